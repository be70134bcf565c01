/*
 * Shows the current research question, a table of answered and open questions, and a family tree
 * around the record concerned, as three sub-views of one pane. Each sub-view finds the pane
 * through functionPane(), connects to its signals when added to the container, refreshes once at
 * that moment and disconnects when removed. Input runs the other way: a selected row, a menu item,
 * a button or a clicked person calls the pane, and the pane's signals bring the views up to date.
 * The views don't call each other across sub-views, so the pane remains the single place for
 * shared state.
 */
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane_SubViews.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Lists/SelectionWidgets.h"

#include <QMessageBox>
#include <QTableView>

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantQuestionView.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

// The registered class names are spelled the same as the three SubViewName constants in the pane's
// header. Renaming a class means changing its constant too.
KW_REGISTER_SUBVIEW_CONTROLLER(ResearchAssistantPane_Question)
KW_REGISTER_SUBVIEW_CONTROLLER(ResearchAssistantPane_QuestionList)
KW_REGISTER_SUBVIEW_CONTROLLER(ResearchAssistantPane_Context)

namespace {
using namespace ResearchAssistantPaneKeys;

QString text(const char *key)
{
    // The key is looked up at run time, so a misspelled one is not noticed by the compiler.
    return L(TextTable, key);
}

// A content view whose one child fills it.
QWidget *fillingContentView(int width, int height)
{
    auto *view = new QWidget;
    // Just a starting size; the container's layout decides the real one later.
    view->resize(width, height);
    auto *layout = new QVBoxLayout(view);
    // Layouts have a margin by default, which would leave a border around the child.
    layout->setContentsMargins(0, 0, 0, 0);
    return view;
}
} // namespace

// Background and no-more-questions view -----------------------------------------------------------

void ResearchAssistantPane_Question_BackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

// Whether there is a button is decided once, here, while message() looks at the restriction on
// each paint. updateQuestionView() builds a new view whenever it runs without a question, which
// brings the button in line with the restriction again.
ResearchAssistantNoMoreQuestionsView::ResearchAssistantNoMoreQuestionsView(
    const QRect &frame, ResearchAssistantPane_Question *questionSubView, QWidget *parent)
    : QWidget(parent)
    , m_questionSubView(questionSubView)
{
    setGeometry(frame);
    ResearchAssistantPane *researchPane = pane();
    if (researchPane && !researchPane->objectsToAskQuestions().isEmpty()) {
        m_useAllObjectsButton = new QPushButton(text("_UseAllObjectsButton"), this);
        m_useAllObjectsButton->setObjectName(QStringLiteral("useAllObjectsButton"));
        m_useAllObjectsButton->setDefault(true);
        m_useAllObjectsButton->setAutoDefault(true);
        m_useAllObjectsButton->adjustSize();
        connect(m_useAllObjectsButton, &QPushButton::clicked, this,
            &ResearchAssistantNoMoreQuestionsView::useAllObjects);
    }
}

ResearchAssistantPane *ResearchAssistantNoMoreQuestionsView::pane() const
{
    // Can be null, either without a question sub-view or when that one has no research pane, so
    // each caller checks it.
    return m_questionSubView ? m_questionSubView->pane() : nullptr;
}

QString ResearchAssistantNoMoreQuestionsView::message() const
{
    ResearchAssistantPane *researchPane = pane();
    return text(researchPane && !researchPane->objectsToAskQuestions().isEmpty() ? "_NoMoreQuestionsForPerson"
                                                                                 : "_NoMoreQuestions");
}

void ResearchAssistantNoMoreQuestionsView::useAllObjects()
{
    if (ResearchAssistantPane *researchPane = pane()) {
        // The restriction has to go first: nextQuestion() would otherwise still find the old
        // objects and could end up here again. It can also lead to updateQuestionView() replacing
        // this very view while its click is still running, which is why that method deletes with a
        // delay.
        researchPane->setObjectsToAskQuestions({});
        researchPane->nextQuestion();
    }
}

void ResearchAssistantNoMoreQuestionsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_useAllObjectsButton)
        return;
    // In the bottom right corner (the view is drawn top down).
    const QSize size = m_useAllObjectsButton->sizeHint();
    // With a view of 468 x 468 and a size hint of 120 x 30 the button goes to x = 468 - 16 - 120 =
    // 332 and y = 468 - 30 - 10 = 428. The 4 extra pixels of width grow to the right, so the gap
    // on that side is 12 and not 16.
    m_useAllObjectsButton->setGeometry(
        width() - 16 - size.width(), height() - size.height() - 10, size.width() + 4, size.height());
}

void ResearchAssistantNoMoreQuestionsView::paintEvent(QPaintEvent *)
{
    const QString message = this->message();
    if (message.isEmpty())
        return;
    QPainter painter(this);
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(18);
    painter.setFont(font);
    // The text wraps within 80 percent of the view, so that a long message keeps clear of the
    // edges. In a view of 500 x 300 that is 400 x 240.
    const QRectF limit(0, 0, width() * 0.8, height() * 0.8);
    QRectF measured = painter.boundingRect(limit, Qt::AlignCenter | Qt::TextWordWrap, message);
    // The limit starts at the top left corner, so the measured rectangle is centred in the limit
    // and not in the view. Without this move the message would sit too far up and left.
    measured.moveCenter(QRectF(rect()).center());
    // Embossed: a light line under the dark text.
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(measured.translated(0, 1), Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(measured, Qt::AlignCenter | Qt::TextWordWrap, message);
}

// Question sub-view -------------------------------------------------------------------------------

ResearchAssistantPane_Question::ResearchAssistantPane_Question(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

ResearchAssistantPane_Question::~ResearchAssistantPane_Question()
{
    // For a controller destroyed without having been removed first. After subViewWillBeRemoved()
    // the connection is empty, and disconnecting it does nothing.
    disconnect(m_observation);
}

ResearchAssistantPane *ResearchAssistantPane_Question::pane() const
{
    // Null when the owning pane is of another class or there is none; the methods below check for
    // that before using it.
    return qobject_cast<ResearchAssistantPane *>(functionPane());
}

bool ResearchAssistantPane_Question::manuallyCreateContentView()
{
    QWidget *view = fillingContentView(500, 500);
    m_backgroundView = new ResearchAssistantPane_Question_BackgroundView(view);
    m_backgroundView->setObjectName(QStringLiteral("questionBackgroundView"));
    view->layout()->addWidget(m_backgroundView);
    setContentView(view);
    return true;
}

QString ResearchAssistantPane_Question::subViewDisplayName() const
{
    return text("ResearchAssistantPane_QuestionName");
}

void ResearchAssistantPane_Question::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    if (ResearchAssistantPane *researchPane = pane(); researchPane && !m_observation) {
        // The check for an existing connection keeps a second add from connecting twice, which
        // would run the update twice for each signal.
        m_observation = connect(researchPane, &ResearchAssistantPane::currentQuestionChanged, this,
            &ResearchAssistantPane_Question::updateQuestionView);
    }
    // Signals sent before the connection was made are lost, so the present state is fetched once
    // by hand.
    updateQuestionView();
}

void ResearchAssistantPane_Question::subViewWillBeRemoved()
{
    disconnect(m_observation);
    // Emptied so that adding the sub-view again finds no connection and makes a new one.
    m_observation = {};
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
}

void ResearchAssistantPane_Question::nextQuestion()
{
    if (ResearchAssistantPane *researchPane = pane())
        researchPane->nextQuestion();
}

// Brings the view in line with the pane's current question by replacing it, since a question view
// belongs to one question for its whole life. Runs when the sub-view is added and on each
// currentQuestionChanged().
void ResearchAssistantPane_Question::updateQuestionView()
{
    ResearchAssistantPane *researchPane = pane();
    if (!researchPane || !m_backgroundView)
        return;
    const ResearchAssistantQuestionPointer question = researchPane->currentQuestion();
    // The same question keeps its view, and with it whatever the user has already entered there.
    // Without a question view this doesn't return early, so the no-more-questions view is built
    // anew each time.
    if (m_questionView && m_questionView->question() == question)
        return;
    // The old view may be the one whose button answered: it goes once its click has returned.
    for (QWidget *old : {static_cast<QWidget *>(m_questionView.data()),
             static_cast<QWidget *>(m_noMoreQuestionsView.data())}) {
        if (!old)
            continue;
        // The old view lives on until the event loop gets to it. Hiding it and taking it out of
        // the layout keeps it from being seen beside the new one or taking up room until then.
        old->hide();
        if (m_backgroundView->layout())
            m_backgroundView->layout()->removeWidget(old);
        old->deleteLater();
    }
    // Cleared at once and not when the deletion happens, so that the test at the top and
    // makeSuitableControlFirstResponder() don't pick up a view that is on its way out.
    m_questionView = nullptr;
    m_noMoreQuestionsView = nullptr;
    const QRect frame = m_backgroundView->rect().adjusted(16, 16, -16, -16);
    // The layout is made on the first update and used again afterwards; a widget can have only
    // one.
    auto *layout =
        m_backgroundView->layout() ? m_backgroundView->layout() : new QVBoxLayout(m_backgroundView);
    layout->setContentsMargins(16, 16, 16, 16);
    if (question) {
        m_questionView = new ResearchAssistantQuestionView(this, question, m_backgroundView);
        m_questionView->setGeometry(frame);
        layout->addWidget(m_questionView);
        m_questionView->show();
        // Comes after show(), because a hidden widget can't take the focus right away.
        makeSuitableControlFirstResponder();
    } else {
        m_noMoreQuestionsView = new ResearchAssistantNoMoreQuestionsView(frame, this, m_backgroundView);
        m_noMoreQuestionsView->setObjectName(QStringLiteral("noMoreQuestionsView"));
        layout->addWidget(m_noMoreQuestionsView);
        m_noMoreQuestionsView->show();
    }
}

// Gives the keyboard focus to the control the question view names, if there is one. With the
// no-more-questions view m_questionView is null and the focus stays where it is.
void ResearchAssistantPane_Question::makeSuitableControlFirstResponder()
{
    PathPaneContainerController *path = pathPaneContainerController();
    // While a pane animation is running the focus is left alone, and nothing here tries again
    // later; the method has to be called once more after the animation. Without a path controller
    // it goes ahead.
    if (path && path->areAnyPaneAnimationsInProgress())
        return;
    if (QWidget *control = m_questionView ? m_questionView->firstResponderControl() : nullptr)
        control->setFocus(Qt::OtherFocusReason);
}

// Question list -----------------------------------------------------------------------------------

ResearchAssistantPane_QuestionList::ResearchAssistantPane_QuestionList(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

ResearchAssistantPane_QuestionList::~ResearchAssistantPane_QuestionList()
{
    for (const QMetaObject::Connection &c : std::as_const(m_observations))
        disconnect(c);
}

ResearchAssistantPane *ResearchAssistantPane_QuestionList::pane() const
{
    return qobject_cast<ResearchAssistantPane *>(functionPane());
}

bool ResearchAssistantPane_QuestionList::manuallyCreateContentView()
{
    QWidget *view = fillingContentView(300, 500);
    m_tableView = new AquaSelectionContextualTableView(view);
    m_tableView->setObjectName(QStringLiteral("questionsToAskTableView"));
    // The column names are the keys that tableViewObjectValue() compares with, so the two places
    // have to agree.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("icon"), QString(), TableViewDataSourceModel::ColumnKind::Icon},
            {QStringLiteral("question"), QString(), TableViewDataSourceModel::ColumnKind::Text}},
        m_tableView);
    m_tableView->setModel(m_model);
    m_tableView->setContextualMenuDelegate(this);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setWordWrap(true);
    m_tableView->setIconSize(QSize(16, 16));
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    // The header has sections only once the model is set, so the settings for column 0 have to
    // come after setModel(). The icon column stays 24 wide and the question takes the rest.
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_tableView->horizontalHeader()->resizeSection(0, 24);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    // Questions wrap to several lines, so each row gets its height from its contents.
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // setModel() gives the table a new selection model, so a connection made before it would hang
    // on the wrong object.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ResearchAssistantPane_QuestionList::selectionDidChange);
    view->layout()->addWidget(m_tableView);
    setContentView(view);
    return true;
}

QString ResearchAssistantPane_QuestionList::subViewDisplayName() const
{
    return text("ResearchAssistantPane_QuestionListName");
}

void ResearchAssistantPane_QuestionList::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    ResearchAssistantPane *researchPane = pane();
    // One test on the list stands for all three connections, as they are made and dropped
    // together.
    if (researchPane && m_observations.isEmpty()) {
        m_observations.append(
            connect(researchPane, &ResearchAssistantPane::previouslyAnsweredQuestionsChanged, this,
                &ResearchAssistantPane_QuestionList::reload));
        m_observations.append(connect(researchPane, &ResearchAssistantPane::currentQuestionsChanged, this,
            &ResearchAssistantPane_QuestionList::reload));
        m_observations.append(connect(researchPane, &ResearchAssistantPane::currentQuestionChanged, this,
            &ResearchAssistantPane_QuestionList::selectCurrentQuestion));
    }
    reload();
}

void ResearchAssistantPane_QuestionList::subViewWillBeRemoved()
{
    for (const QMetaObject::Connection &c : std::as_const(m_observations))
        disconnect(c);
    // An empty list is what lets subViewDidAddToContainerView() connect again.
    m_observations.clear();
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
}

void ResearchAssistantPane_QuestionList::reload()
{
    if (!m_model)
        return;
    m_model->reloadData();
    // Rows shift when a question moves to the answered ones or a new batch arrives, so the
    // selection is found again from the question and not kept by row number.
    selectCurrentQuestion();
}

int ResearchAssistantPane_QuestionList::numberOfRowsInTableView() const
{
    ResearchAssistantPane *researchPane = pane();
    return researchPane
        ? int(researchPane->previouslyAnsweredQuestions().size() + researchPane->currentQuestions().size())
        : 0;
}

// Maps a row to its question: the answered ones come first, the batch follows. With 3 answered and
// 5 in the batch, row 2 is the last answered question, row 4 is number 4 - 3 = 1 of the batch, and
// row 8 gives null.
ResearchAssistantQuestionPointer ResearchAssistantPane_QuestionList::questionForRow(int row) const
{
    ResearchAssistantPane *researchPane = pane();
    if (!researchPane || row < 0)
        return nullptr;
    const ResearchAssistantQuestionList answered = researchPane->previouslyAnsweredQuestions();
    if (row < answered.size())
        return answered.at(row);
    row -= int(answered.size());
    const ResearchAssistantQuestionList &batch = researchPane->currentQuestions();
    return row < batch.size() ? batch.at(row) : nullptr;
}

// The reverse of questionForRow(): with 3 answered questions, number 1 of the batch is in row 1 +
// 3 = 4. A question that is in neither list, or a null one, gives the largest qint64, which
// callers must test for before narrowing the result to int.
qint64 ResearchAssistantPane_QuestionList::rowForQuestion(
    const ResearchAssistantQuestionPointer &question) const
{
    ResearchAssistantPane *researchPane = pane();
    if (!researchPane || !question)
        return std::numeric_limits<qint64>::max();
    const ResearchAssistantQuestionList answered = researchPane->previouslyAnsweredQuestions();
    // The batch is searched first, so a question that is in both lists is reported at its open
    // row.
    if (const qsizetype index = researchPane->currentQuestions().indexOf(question); index >= 0)
        return index + answered.size();
    if (const qsizetype index = answered.indexOf(question); index >= 0)
        return index;
    return std::numeric_limits<qint64>::max();
}

QVariant ResearchAssistantPane_QuestionList::tableViewObjectValue(const QString &column, int row) const
{
    const ResearchAssistantQuestionPointer question = questionForRow(row);
    if (!question)
        return QVariant();
    // The two columns share a row's question; a column name that is neither of them gives an empty
    // value.
    if (column == QLatin1String("icon"))
        return question->questionClass()->iconAsTemplate().scaled(
            16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (column == QLatin1String("question"))
        return question->question();
    return QVariant();
}

bool ResearchAssistantPane_QuestionList::tableViewIsCellTextActive(const QString &, int row) const
{
    ResearchAssistantPane *researchPane = pane();
    // Answered questions stand grey above the open ones.
    return !researchPane || row >= researchPane->previouslyAnsweredQuestions().size();
}

void ResearchAssistantPane_QuestionList::selectCurrentQuestion()
{
    ResearchAssistantPane *researchPane = pane();
    if (!researchPane || !m_tableView || !m_model)
        return;
    const qint64 row = rowForQuestion(researchPane->currentQuestion());
    // No current question, or one outside both lists: the selection stays as it was.
    if (row == std::numeric_limits<qint64>::max())
        return;
    // select() emits selectionChanged before it returns. The flag makes selectionDidChange()
    // ignore that, as otherwise a change coming from the pane would be sent back to it as if the
    // user had clicked.
    m_selecting = true;
    m_tableView->selectionModel()->select(
        m_model->index(int(row), 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tableView->scrollTo(m_model->index(int(row), 0));
    m_selecting = false;
}

void ResearchAssistantPane_QuestionList::selectionDidChange()
{
    if (m_selecting || !m_tableView)
        return;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    // An emptied selection doesn't clear the pane's current question.
    if (rows.isEmpty())
        return;
    if (const ResearchAssistantQuestionPointer question = questionForRow(rows.first().row())) {
        if (ResearchAssistantPane *researchPane = pane())
            researchPane->setCurrentQuestion(question);
    }
}

// Offers the selected row number as the one object of the menu, and menuForSelectedObjects() turns
// it back into a question. No selection, or a row without a question, gives no value.
std::optional<QVariantList> ResearchAssistantPane_QuestionList::selectedObjectsForContextualMenu()
{
    if (!m_tableView)
        return std::nullopt;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty() || !questionForRow(rows.first().row()))
        return std::nullopt;
    return QVariantList {rows.first().row()};
}

QMenu *ResearchAssistantPane_QuestionList::menuForSelectedObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return nullptr;
    const ResearchAssistantQuestionPointer question = questionForRow(objects.first().toInt());
    if (!question)
        return nullptr;
    auto *menu = new QMenu(m_tableView);
    QAction *ignoreObject =
        menu->addAction(text("_ResearchAssistantPane_QuestionList_IgnoreObjectForFurtherQuestionsMenuItem"));
    ignoreObject->setObjectName(QStringLiteral("ignoreObjectForAllQuestions"));
    // The action captures the question and not the row, because the rows can shift between opening
    // the menu and choosing from it.
    connect(
        ignoreObject, &QAction::triggered, this, [this, question] { ignoreObjectForAllQuestion(question); });
    QAction *ignoreQuestion =
        menu->addAction(text("_ResearchAssistantPane_QuestionList_IgnoreThisQuestionMenuItem"));
    ignoreQuestion->setObjectName(QStringLiteral("ignoreThisQuestion"));
    connect(ignoreQuestion, &QAction::triggered, this, [this, question] { ignoreThisQuestion(question); });
    return menu;
}

// Marks the question's record as completed for all kinds of questions, then has the pane move on,
// since the present batch may still hold questions about that record. It works on the question of
// the menu, which may also be an answered one.
void ResearchAssistantPane_QuestionList::ignoreObjectForAllQuestion(
    const ResearchAssistantQuestionPointer &question)
{
    if (!question)
        return;
    ResearchAssistant::markAsCompletedForAllQuestions(question->objectToUseForMarkAsCompleted());
    if (ResearchAssistantPane *researchPane = pane())
        researchPane->nextQuestion();
}

void ResearchAssistantPane_QuestionList::ignoreThisQuestion(const ResearchAssistantQuestionPointer &question)
{
    if (!question)
        return;
    // Narrower than ignoreObjectForAllQuestion(): the mark goes through this question's own class
    // and carries its info value, so it isn't set for the other kinds of questions.
    question->questionClass()->markQuestionAsCompletedForObject(
        question->objectToUseForMarkAsCompleted(), question->infoValue());
    if (ResearchAssistantPane *researchPane = pane())
        researchPane->nextQuestion();
}

// Context -----------------------------------------------------------------------------------------

void ResearchAssistantPane_ContextPlaceholder::paintEvent(QPaintEvent *)
{
    const QImage image =
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ResearchAssistantContextPlaceholder"));
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(0.25);
    const QRectF bounds = QRectF(rect()).adjusted(16, 16, -16, -16);
    QSizeF size = image.size();
    // Fits the image into the view less a margin of 16 without distorting it. In a view of 500 x
    // 300 the room is 468 x 268, so an image of 400 x 200 grows by 1.17 to 468 x 234 and, once
    // centred, starts at y = 33.
    size.scale(bounds.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(bounds.center());
    painter.drawImage(target, image);
}

ResearchAssistantPane_Context::ResearchAssistantPane_Context(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

ResearchAssistantPane_Context::~ResearchAssistantPane_Context()
{
    // Disconnected before the tree goes, so that no question change can reach updateContextView()
    // during the release.
    disconnect(m_observation);
    releaseTree();
}

ResearchAssistantPane *ResearchAssistantPane_Context::pane() const
{
    return qobject_cast<ResearchAssistantPane *>(functionPane());
}

bool ResearchAssistantPane_Context::manuallyCreateContentView()
{
    setContentView(fillingContentView(500, 300));
    return true;
}

QString ResearchAssistantPane_Context::subViewDisplayName() const
{
    return text("ResearchAssistantPane_ContextName");
}

void ResearchAssistantPane_Context::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    if (ResearchAssistantPane *researchPane = pane(); researchPane && !m_observation) {
        m_observation = connect(researchPane, &ResearchAssistantPane::currentQuestionChanged, this,
            &ResearchAssistantPane_Context::updateContextView);
    }
    updateContextView();
}

void ResearchAssistantPane_Context::subViewWillBeRemoved()
{
    disconnect(m_observation);
    m_observation = {};
    // The tree was given this controller as its delegate. Taking it back first keeps the teardown
    // from calling into a sub-view that is being removed.
    if (m_interactiveTreeView)
        m_interactiveTreeView->setInteractiveTreeViewDelegate(nullptr);
    releaseTree();
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
}

void ResearchAssistantPane_Context::teardown()
{
    // The tree and the placeholder are children of the content view, so they are released before
    // the base class does its own teardown.
    releaseTree();
    delete m_placeholderView;
    BaseFunctionPaneContainerSubViewController::teardown();
}

// Called on removal, on teardown and from the destructor; without a tree it does nothing. The
// tree's own teardown() has to run while the object still exists, hence before the delete.
void ResearchAssistantPane_Context::releaseTree()
{
    if (!m_interactiveTreeView)
        return;
    m_interactiveTreeView->teardown();
    delete m_interactiveTreeView;
}

// Shows the current question's person in the tree, or the placeholder when there is none. Both
// widgets are created when first needed and then hidden and shown in turn, so a question without a
// person doesn't cost the tree.
void ResearchAssistantPane_Context::updateContextView()
{
    QWidget *content = contentView();
    ResearchAssistantPane *researchPane = pane();
    if (!content || !researchPane)
        return;
    const ResearchAssistantQuestionPointer question = researchPane->currentQuestion();
    BaseObject *object = question ? question->objectToUseForVisualization() : nullptr;
    // A family is shown through its representative person. A record of another type, a family
    // without such a person and no question at all leave this null, which leads to the
    // placeholder.
    Person *person = dynamic_cast<Person *>(object);
    if (auto *family = dynamic_cast<Family *>(object))
        person = family->representativePerson();
    if (!m_placeholderView) {
        m_placeholderView = new ResearchAssistantPane_ContextPlaceholder(content);
        m_placeholderView->setObjectName(QStringLiteral("contextPlaceholderView"));
        content->layout()->addWidget(m_placeholderView);
    }
    if (person && !m_interactiveTreeView) {
        m_interactiveTreeView = new InteractiveTreeView(
            content->rect(), managedObjectContext(), nullptr, QString(), QString(), this, content);
        // Taken over from the pane once, when the tree is made; a later change of the pane's mode
        // isn't passed on here.
        m_interactiveTreeView->setIsInReadOnlyMode(researchPane->isInReadOnlyMode());
        // Shares the layout with the placeholder. A layout gives hidden widgets no room, so the
        // visible one of the two fills the view.
        content->layout()->addWidget(m_interactiveTreeView);
    }
    if (person) {
        // Two questions in a row about the same person leave the tree as it is, and with it the
        // place the user has moved the camera to.
        if (m_interactiveTreeView->rootObject() != kvcVariant(person))
            m_interactiveTreeView->setRootObject(kvcVariant(person));
        m_placeholderView->hide();
        m_interactiveTreeView->show();
    } else {
        if (m_interactiveTreeView)
            m_interactiveTreeView->hide();
        m_placeholderView->show();
    }
}

// A click on a person in the tree limits the questions to that person, in place of an earlier
// restriction, and asks for the next one. Clicks on other kinds of entries are ignored.
void ResearchAssistantPane_Context::interactiveTreeViewDidClickOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *info, int, const QPointF &)
{
    auto *personInfo = dynamic_cast<InteractiveTreeViewLocalPersonInfo *>(info);
    ResearchAssistantPane *researchPane = pane();
    if (!personInfo || !personInfo->person() || !researchPane)
        return;
    researchPane->setObjectsToAskQuestions({personInfo->person()});
    researchPane->nextQuestion();
}

// Acts only when the root is a new one; a rebuild around the same root keeps the camera where the
// user left it. The zero vector is the position of the root object itself, as the focus is given
// relative to it.
void ResearchAssistantPane_Context::interactiveTreeViewDidRebuild(
    InteractiveTreeView *view, bool rootObjectHasChanged)
{
    // A new record of a question: the camera looks at it, wherever the user had moved it.
    if (rootObjectHasChanged && view && view->viewer())
        view->viewer()->setCameraFocusPositionInSceneRelativeToRootObject(QVector3D());
}
