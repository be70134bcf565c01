/*
 * Connects the research assistant, which supplies questions in batches, with the views that show
 * them, the Touch Bar and the options. Whatever changes the basis of the questions, be it a chosen
 * person, the enabled kinds or a reset, ends in nextQuestion, which fetches a new batch and
 * announces it by signals. The layout is computed from one offset per splitter, kept in the
 * splitter's user info; subview rectangles and splitter positions come from the same two functions
 * and so agree. The Touch Bar is built on demand and thrown away whenever the current question
 * changes.
 */
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Lists/SelectionWidgets.h"

#include <QMessageBox>
#include <QTableView>

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantOptionsPresenter.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane_SubViews.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantQuestionView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <algorithm>

KW_REGISTER_FUNCTION_PANE(ResearchAssistantPane)

namespace {
using namespace ResearchAssistantPaneKeys;

// The entry in a splitter's user info that holds how far it was dragged from its standard
// position.
constexpr char offsetKey[] = "offset";
// The list is 300 points wide at offset 0 and may be dragged to between 199 and 499 points.
constexpr qint64 listStandardWidth = 300;
constexpr qint64 listMinimumOffset = -200;
constexpr qint64 listMaximumOffset = 100;
// The question above the tree takes at least 320 points and leaves the tree at least 200.
constexpr qint64 contextMinimumPosition = 320;
constexpr qint64 contextMinimumTreeHeight = 200;
// Separates the prefix, the index and the title in the identifier of an answer button;
// touchBarMakeItemForIdentifier splits at it again.
constexpr char touchBarSeparator[] = "###";

QString text(const char *key)
{
    return L(TextTable, key);
}
} // namespace

ResearchAssistantPane::ResearchAssistantPane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
{
    m_researchAssistant = new ResearchAssistant(managedObjectContext(), this);
    connect(m_researchAssistant, &ResearchAssistant::previouslyAnsweredQuestionsChanged, this,
        &ResearchAssistantPane::previouslyAnsweredQuestionsChanged);
    m_personSelectionWidget = new PersonSelectionWidget(managedObjectContext(), this);
    m_personSelectionWidget->setCommitTargetAndAction(this, &ResearchAssistantPane::selectPersonDidEnd);
}

ResearchAssistantPane::~ResearchAssistantPane()
{
    teardown();
}

void ResearchAssistantPane::teardown()
{
    // Cut off first, so that the assistant cannot make the pane announce changes while its
    // questions are being dropped.
    if (m_researchAssistant)
        disconnect(m_researchAssistant, nullptr, this, nullptr);
    m_currentQuestion.reset();
    m_currentQuestions.clear();
    delete m_selectPersonButton;
    if (m_personSelectionWidget) {
        // The target is removed before closing, so a commit during the close cannot reach
        // selectPersonDidEnd, which would fetch questions for a pane that is being taken down.
        m_personSelectionWidget->setCommitTarget(nullptr);
        if (m_personSelectionWidget->isOpen())
            m_personSelectionWidget->close();
    }
    BaseOptionsFunctionPaneController::teardown();
}

QString ResearchAssistantPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_ResearchAssistantPaneName");
}

QImage ResearchAssistantPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ResearchAssistantMaskIcon"));
}

bool ResearchAssistantPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(800, 600);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QString ResearchAssistantPane::nibName() const
{
    return QStringLiteral("ResearchAssistantPane");
}

QStringList ResearchAssistantPane::subViewControllerClassNames() const
{
    // These are class names as well as lookup names: rectOfSubViewController compares them with
    // the name in the controller's meta object, so a renamed class needs its constant changed too.
    return {QString::fromLatin1(QuestionSubViewName), QString::fromLatin1(QuestionListSubViewName),
        QString::fromLatin1(ContextSubViewName)};
}

QString ResearchAssistantPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(ContextSubViewName);
}

// Null while the content view is missing or is no container, or while the subview is not there;
// callers have to test the result.
ResearchAssistantPane_Question *ResearchAssistantPane::questionSubView() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<ResearchAssistantPane_Question *>(
               container->functionPaneSubViewControllerWithName(QString::fromLatin1(QuestionSubViewName)))
                     : nullptr;
}

// Questions.

ResearchAssistantQuestionList ResearchAssistantPane::previouslyAnsweredQuestions() const
{
    return m_researchAssistant ? m_researchAssistant->previouslyAnsweredQuestions()
                               : ResearchAssistantQuestionList();
}

// Fetches a whole new batch rather than stepping through the present one, and makes its first
// question the current one, or none if the batch is empty.
void ResearchAssistantPane::nextQuestion()
{
    if (!m_researchAssistant)
        return;
    // Has to precede the fetch, or the batch would still be about the objects set before.
    m_researchAssistant->setObjectsToUseForQuestions(m_objectsToAskQuestions);
    m_currentQuestions = m_researchAssistant->questions(batchSize);
    m_currentQuestion = m_currentQuestions.isEmpty() ? nullptr : m_currentQuestions.first();
    // The batch is announced before the current question, and both members are already set, so a
    // listener to either signal sees a matching pair.
    emit currentQuestionsChanged();
    emit currentQuestionChanged();
    updateTouchBar();
}

// Picks another question without fetching a batch. Setting the current one again is ignored, which
// spares the listeners a signal and keeps the Touch Bar.
void ResearchAssistantPane::setCurrentQuestion(const ResearchAssistantQuestionPointer &question)
{
    if (question == m_currentQuestion)
        return;
    m_currentQuestion = question;
    emit currentQuestionChanged();
    updateTouchBar();
}

void ResearchAssistantPane::resetAllQuestions()
{
    if (m_researchAssistant)
        m_researchAssistant->resetAllQuestions();
    // The batch at hand was chosen before the reset, so it is replaced; without an assistant
    // nextQuestion returns at once.
    nextQuestion();
}

void ResearchAssistantPane::resetAllLaterQuestions()
{
    if (m_researchAssistant)
        m_researchAssistant->resetAllQuestionsAnsweredWithLaterWithTimeout(0.0);
    nextQuestion();
}

QStringList ResearchAssistantPane::disabledQuestionClassNames()
{
    return optionsController()->valueForKey(QString::fromLatin1(DisabledQuestionKindsKey)).toStringList();
}

// Passes on the kinds that are not disabled, in the assistant's own order: with three kinds and
// one of them disabled, two are handed over. If all are disabled the list is empty. The closing
// nextQuestion matters because the present batch may still hold questions of a kind just switched
// off.
void ResearchAssistantPane::setEnabledQuestionClassesInResearchAssistant()
{
    const QStringList disabled = disabledQuestionClassNames();
    QList<const ResearchAssistantQuestionClass *> classes;
    for (const ResearchAssistantQuestionClass *questionClass : ResearchAssistant::allQuestionClasses()) {
        if (!disabled.contains(questionClass->className()))
            classes.append(questionClass);
    }
    if (m_researchAssistant)
        m_researchAssistant->setQuestionClassesToAsk(classes);
    nextQuestion();
}

// Takes up a box switched in the options. The batch is fetched anew, so the current question
// becomes the first of the new batch.
void ResearchAssistantPane::optionsDidChangeForOptionsController(BaseOptionsController *)
{
    setEnabledQuestionClassesInResearchAssistant();
}

QString ResearchAssistantPane::optionsNibName() const
{
    return QStringLiteral("ResearchAssistantOptionsPresenter");
}

OptionsPresenter *ResearchAssistantPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new ResearchAssistantOptionsPresenter(controller, optionsNibName());
}

// Adding and the bar.

void ResearchAssistantPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // The first batch is fetched here; the constructor creates the assistant but asks for no
    // questions.
    setEnabledQuestionClassesInResearchAssistant();
    countPaneUsage();
}

void ResearchAssistantPane::didEndOrderInPaneAnimation()
{
    BaseOptionsFunctionPaneController::didEndOrderInPaneAnimation();
    // Left until the animation has ended; the subview can be missing, and then the focus stays
    // where it is.
    if (ResearchAssistantPane_Question *question = questionSubView())
        question->makeSuitableControlFirstResponder();
}

void ResearchAssistantPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // The button is made the first time and used again when the bar is filled later; teardown
    // deletes it.
    if (!m_selectPersonButton) {
        m_selectPersonButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LookingGlassButton")),
                text("_ResearchAssistantPane_SelectPersonButton"),
                text("_ResearchAssistantPane_SelectPersonTooltip"), this,
                [this](QWidget *sender) { selectPerson(sender); });
        m_selectPersonButton->setObjectName(QStringLiteral("selectPersonButton"));
    }
    bar->addView(m_selectPersonButton, true, ButtonBar::PositionCenter);
}

void ResearchAssistantPane::selectPerson(QWidget *sender)
{
    // The sender is the view the widget is attached to, so without one nothing opens.
    if (m_personSelectionWidget && sender)
        m_personSelectionWidget->showAttachedToView(sender, QSizeF(400, 300), 1);
}

void ResearchAssistantPane::selectPersonDidEnd(BaseFloatingWidget *)
{
    Person *person = m_personSelectionWidget ? m_personSelectionWidget->selectedPerson() : nullptr;
    if (!person)
        return;
    // Replaces the earlier objects, and the choice lasts: later batches, also those after a reset
    // or a change of options, are about this person until another is picked. Ending without a
    // person keeps the former choice and batch.
    m_objectsToAskQuestions = {person};
    nextQuestion();
}

// Layout.

qint64 ResearchAssistantPane::splitterOffset(const char *identifier) const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    FunctionPaneContainerViewSplitterView *splitter =
        container ? container->splitterForIdentifier(QLatin1String(identifier)) : nullptr;
    return splitter ? splitter->userInfo().toMap().value(QLatin1String(offsetKey)).toLongLong() : 0;
}

qint64 ResearchAssistantPane::questionListSplitterPosition(const QRectF &bounds) const
{
    // Measured from the left: in a width of 1000, offset 0 gives 700, -200 gives 500 and 100 gives
    // 800. A negative offset therefore widens the list.
    return qint64(bounds.width()) - listStandardWidth + splitterOffset(QuestionListSplitter);
}

// In a height of 600, offset 50 gives 370, while 150 would give 470 and is held at 400 to leave
// the tree its 200 points. The limit is applied on each call because the height can change after
// the offset was stored.
qint64 ResearchAssistantPane::contextSplitterPosition(const QRectF &bounds) const
{
    const qint64 offset = splitterOffset(ContextSplitter);
    if (offset < 0)
        return contextMinimumPosition;
    return std::min(contextMinimumPosition + offset, qint64(bounds.height()) - contextMinimumTreeHeight);
}

QRectF ResearchAssistantPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    if (!controller)
        return QRectF();
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    // With bounds of 800 by 600 at the origin and both offsets 0, the splitters stand at 500 and
    // 320. The question gets 500 by 319, the tree 500 by 280 from y 320, and the list 299 by 600
    // from x 501; the missing point in each direction is the gap at the splitter.
    const qint64 list = questionListSplitterPosition(forBounds);
    const qint64 context = contextSplitterPosition(forBounds);
    if (name == QLatin1String(QuestionSubViewName))
        return QRectF(forBounds.x(), forBounds.y(), list, context - 1);
    if (name == QLatin1String(ContextSubViewName))
        return QRectF(forBounds.x(), context, list, forBounds.height() - context);
    if (name == QLatin1String(QuestionListSubViewName))
        return QRectF(list + 1, forBounds.y(), forBounds.width() - list - 1, forBounds.height());
    return QRectF();
}

QList<FunctionPaneContainerViewSplitterView *> ResearchAssistantPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    // Gives null without a container, so the splitters are still created, just with no subview
    // attached.
    const auto subView = [container](const char *name) {
        return container ? container->functionPaneSubViewControllerWithName(QString::fromLatin1(name))
                         : nullptr;
    };
    // Each splitter is tied to the edge that moves with it: the left edge of the list here, the
    // top edge of the tree below.
    auto *list = new FunctionPaneContainerViewSplitterView(
        QLatin1String(QuestionListSplitter), FunctionPaneContainerViewSplitterView::Vertical, this);
    list->setAttachedSubViewControllerForVisualization(subView(QuestionListSubViewName));
    list->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinXEdge);
    auto *context = new FunctionPaneContainerViewSplitterView(
        QLatin1String(ContextSplitter), FunctionPaneContainerViewSplitterView::Horizontal, this);
    context->setAttachedSubViewControllerForVisualization(subView(ContextSubViewName));
    context->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinYEdge);
    return {list, context};
}

// The two pointer arguments are left unwritten; the limits of dragging are applied in
// splitterHasBeenDraggedByDelta instead. An unknown splitter gets -1.
qint64 ResearchAssistantPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    if (!splitter)
        return -1;
    if (splitter->identifier() == QLatin1String(QuestionListSplitter))
        return questionListSplitterPosition(inBounds);
    if (splitter->identifier() == QLatin1String(ContextSplitter))
        return contextSplitterPosition(inBounds);
    return -1;
}

void ResearchAssistantPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds)
{
    if (!splitter)
        return;
    const qint64 stored = splitter->userInfo().toMap().value(QLatin1String(offsetKey)).toLongLong();
    qint64 offset = stored + delta;
    if (splitter->identifier() == QLatin1String(QuestionListSplitter)) {
        offset = std::clamp(offset, listMinimumOffset, listMaximumOffset);
    } else if (splitter->identifier() == QLatin1String(ContextSplitter)) {
        // Takes back the part of the drag that goes past a limit. In a height of 600 with offset
        // 50 the splitter stands at 370; dragging by 100 would reach 470, 70 too far, so 150
        // becomes 80 and the splitter stops at 400. Dragging by -100 would reach 270, and the 50
        // points added back make the offset 0.
        const qint64 position = contextSplitterPosition(inBounds) + delta;
        const qint64 lowest = qint64(inBounds.height()) - contextMinimumTreeHeight;
        if (position < contextMinimumPosition)
            offset += contextMinimumPosition - position;
        else if (position > lowest)
            offset -= position - lowest;
    } else {
        // A splitter with another identifier keeps its user info untouched.
        return;
    }
    splitter->setUserInfo(QVariantMap {{QLatin1String(offsetKey), offset}});
}

// Touch Bar.

QObject *ResearchAssistantPane::touchBar() const
{
    // Built at the first request after a change of question and kept until updateTouchBar drops
    // it. The cast is needed because this const getter makes the pane the parent of the bar and
    // calls a method that is not const.
    if (!m_touchBar) {
        auto *self = const_cast<ResearchAssistantPane *>(this);
        auto *bar = new TouchBar(self);
        QStringList identifiers;
        const QVariantList buttons = m_currentQuestion ? m_currentQuestion->buttons() : QVariantList();
        for (int i = 0; i < buttons.size(); ++i) {
            const QString title =
                buttons.at(i).toMap().value(QLatin1String(ResearchAssistantKeys::ButtonsTitle)).toString();
            // The second answer, titled "Later", becomes the prefix followed by "###1###Later".
            // The index finds the button again, so two answers with the same title still have
            // different identifiers.
            identifiers.append(QString::fromLatin1(TouchBarAnswerButtonPrefix)
                + QLatin1String(touchBarSeparator) + QString::number(i) + QLatin1String(touchBarSeparator)
                + title);
        }
        for (const QString &identifier : std::as_const(identifiers))
            self->touchBarMakeItemForIdentifier(bar, identifier);
        // Appended after the loop, so no item is made here for this placeholder.
        identifiers.append(QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier));
        bar->setDefaultItemIdentifiers(identifiers);
        m_touchBar = bar;
    }
    return m_touchBar;
}

bool ResearchAssistantPane::touchBarMakeItemForIdentifier(TouchBar *bar, const QString &identifier)
{
    if (!bar || !identifier.startsWith(QLatin1String(TouchBarAnswerButtonPrefix)) || !m_currentQuestion)
        return false;
    const QStringList parts = identifier.split(QLatin1String(touchBarSeparator));
    bool ok = false;
    // The index is the second part, so separators within the title do no harm. If the part is
    // missing or is no number, ok stays false and no item is made.
    const int index = parts.size() > 1 ? parts.at(1).toInt(&ok) : -1;
    const QVariantList buttons = m_currentQuestion->buttons();
    if (!ok || index < 0 || index >= buttons.size())
        return false;
    const QVariantMap button = buttons.at(index).toMap();
    const int tag = button.value(QLatin1String(ResearchAssistantKeys::ButtonsTag)).toInt();
    // The item's action may be called when the pane is already gone; the guarded pointer then
    // makes it do nothing. The tag is copied, so the action does not depend on the question's
    // button list later.
    QPointer<ResearchAssistantPane> self(this);
    bar->addItem(TouchBar::buttonItem(identifier,
        button.value(QLatin1String(ResearchAssistantKeys::ButtonsTitle)).toString(), QColor(), [self, tag] {
            if (self)
                self->answerButtonInTouchBarClicked(tag);
        }));
    return true;
}

void ResearchAssistantPane::updateTouchBar()
{
    // Deleted later, not at once, because a tap on one of the bar's own buttons can lead here
    // while its action is still running.
    if (m_touchBar)
        m_touchBar->deleteLater();
    // Cleared before the signal, so a listener that asks for the bar right away gets one built for
    // the new question.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

// Hands the answer to the question view, so the view deals with it and the pane needs no answer
// logic of its own. Without a question view the tap has no effect.
void ResearchAssistantPane::answerButtonInTouchBarClicked(int tag)
{
    ResearchAssistantPane_Question *subView = questionSubView();
    if (ResearchAssistantQuestionView *view = subView ? subView->questionView() : nullptr)
        view->answerButtonWithTagClicked(tag);
}
