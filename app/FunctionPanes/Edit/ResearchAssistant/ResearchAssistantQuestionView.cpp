/*
 * Turns a question's description, lists of variant maps for buttons and controls, into widgets,
 * places them by hand, and turns the input back into variant maps for the question. The
 * constructor builds everything and runs the first layout; a resize repeats just the layout.
 * Integer tags, stored on the widgets as a dynamic property, tie a control to its reported state
 * and tell the pickers which fields to fill. When an answer is accepted or the record is ignored,
 * the owning sub view is asked for the next question, and this view may not outlive that call.
 */
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantQuestionView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Lists/SelectionWidgets.h"

#include <QMessageBox>
#include <QTableView>

#include "app/Controls/DateCheckTextField.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane_SubViews.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PanesLogging.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace {
using namespace ResearchAssistantKeys;

// Looks the key up in the pane's own text table; the gender names and the Select title come from
// CoreCommon instead.
QString paneText(const char *key)
{
    return L(ResearchAssistantPaneKeys::TextTable, key);
}

// Name of the dynamic property that holds the integer tag on answer buttons, on controls and on
// the source picker while it is open.
constexpr char tagProperty[] = "researchAssistantTag";
} // namespace

// The order in the body matters: label, buttons, menu and rows must exist before the closing
// frameChanged() can place them. A null question yields an empty label and no buttons, menu or
// rows.
ResearchAssistantQuestionView::ResearchAssistantQuestionView(ResearchAssistantPane_Question *questionSubView,
    const ResearchAssistantQuestionPointer &question, QWidget *parent)
    : QWidget(parent)
    , m_questionSubView(questionSubView)
    , m_question(question)
{
    setObjectName(QStringLiteral("researchAssistantQuestionView"));
    resize(500, 500);
    m_controlsContainerView = new QWidget(this);
    m_controlsContainerView->setObjectName(QStringLiteral("controlsContainerView"));
    m_controlsContainerView->setGeometry(0, 0, 500, 450);

    const QString text = m_question ? m_question->question() : QString();
    m_questionTextField = new QLabel(text, this);
    m_questionTextField->setObjectName(QStringLiteral("questionTextField"));
    m_questionTextField->setWordWrap(true);
    m_questionTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = m_questionTextField->font();
    // The font has to be final before frameChanged() runs, since the label's height is measured
    // with it.
    font.setPointSize(fontSizeForQuestionText(text));
    m_questionTextField->setFont(font);

    generateAnswerButtons();
    buildOptionsMenu();
    buildControls();
    frameChanged();
}

ResearchAssistantQuestionView::~ResearchAssistantQuestionView()
{
    // The alert is a child of the window, not of this view, so it would outlive the view if it
    // were not deleted here. The pointer is already null if the user has closed it.
    if (m_refusalAlert)
        m_refusalAlert->deleteLater();
}

int ResearchAssistantQuestionView::fontSizeForQuestionText(const QString &text)
{
    // Up to 100 characters give 20 points, 101 to 150 give 16, and 151 or more give 12.
    if (text.size() < 101)
        return 20;
    return text.size() <= 150 ? 16 : 12;
}

int ResearchAssistantQuestionView::slotWidthForButton(int fittedWidth, const QString &keyEquivalent)
{
    // A fitted width of 80 becomes 84, or 108 for the button whose key is Return.
    return fittedWidth + 4 + (keyEquivalent == QLatin1String("\r") ? 24 : 0);
}

ManagedObjectContext *ResearchAssistantQuestionView::context() const
{
    // Null without a question or an assistant; buildControls() then leaves out the picker rows,
    // and the picker methods return early.
    ResearchAssistant *assistant = m_question ? m_question->researchAssistant() : nullptr;
    return assistant ? assistant->managedObjectContext() : nullptr;
}

// Building ----------------------------------------------------------------------------------------

void ResearchAssistantQuestionView::generateAnswerButtons()
{
    if (!m_question)
        return;
    for (const QVariant &description : m_question->buttons()) {
        const QVariantMap map = description.toMap();
        auto *button =
            new QPushButton(map.value(QLatin1String(ButtonsTitle)).toString(), m_controlsContainerView);
        // A missing tag reads as 0 here, unlike in buildControls(), where it becomes
        // untaggedControlTag.
        const int tag = map.value(QLatin1String(ButtonsTag)).toInt();
        const QString key = map.value(QLatin1String(ButtonsKeyEquivalent)).toString();
        button->setProperty(tagProperty, tag);
        button->setObjectName(QStringLiteral("answerButton_%1").arg(tag));
        // Return marks the default answer, which is made bold and default and gets no shortcut.
        // Any other non-empty key becomes a shortcut, and an empty one adds nothing.
        if (key == QLatin1String("\r")) {
            QFont bold = button->font();
            bold.setBold(true);
            button->setFont(bold);
            button->setDefault(true);
            button->setAutoDefault(true);
        } else if (!key.isEmpty()) {
            button->setShortcut(QKeySequence(key));
        }
        // The tag is captured by value because the loop variable is gone by the time of the click.
        // With this view as the context object, the connection ends when the view does.
        connect(button, &QPushButton::clicked, this, [this, tag] { answerButtonWithTagClicked(tag); });
        m_answerButtons.append(button);
        // Keys are appended in step with the buttons, even when empty, because
        // layoutAnswerButtons() reads both lists by the same index.
        m_answerKeyEquivalents.append(key);
    }
    layoutAnswerButtons();
}

void ResearchAssistantQuestionView::layoutAnswerButtons()
{
    if (m_answerButtons.isEmpty() || !m_controlsContainerView)
        return;
    QList<int> widths;
    int rowWidth = 0;
    for (int i = 0; i < m_answerButtons.size(); ++i) {
        const int slot =
            slotWidthForButton(m_answerButtons.at(i)->sizeHint().width(), m_answerKeyEquivalents.at(i));
        widths.append(slot);
        rowWidth += slot;
    }
    // The early return above guarantees at least one button, so the number of gaps is never
    // negative. Slots of 84, 84 and 108 add up to 276, and two gaps of 6 make 288. In a container
    // 436 wide the row then starts at 218 - 144 = 74, and the buttons sit at 74, 164 and 254.
    rowWidth += buttonSpacing * int(widths.size() - 1);
    // Centred in the container; the row sits on its bottom edge.
    int x = m_controlsContainerView->width() / 2 - rowWidth / 2;
    for (int i = 0; i < m_answerButtons.size(); ++i) {
        QPushButton *button = m_answerButtons.at(i);
        const int height = button->sizeHint().height();
        button->setGeometry(x, m_controlsContainerView->height() - height, widths.at(i), height);
        x += widths.at(i) + buttonSpacing;
    }
}

void ResearchAssistantQuestionView::buildOptionsMenu()
{
    // Without a record that can be marked as completed there is no menu at all. The second test
    // keeps a repeated call from creating another button.
    BaseObject *object = m_question ? m_question->objectToUseForMarkAsCompleted() : nullptr;
    if (!object || m_optionsButton)
        return;
    m_optionsButton = new QToolButton(this);
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    m_optionsButton->setAutoRaise(true);
    // Opening the menu leaves the keyboard focus in the field the user is typing in.
    m_optionsButton->setFocusPolicy(Qt::NoFocus);
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_optionsButton->setIcon(
        QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditObjectButton"))
                                     .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    m_optionsButton->setIconSize(QSize(24, 24));
    // Hides the small arrow Qt draws on a tool button that has a menu, leaving the icon alone.
    m_optionsButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // These two flags choose the wording of both entries; a record that is neither a person nor a
    // family gets the texts for other objects.
    const bool person = dynamic_cast<Person *>(object) != nullptr;
    const bool family = dynamic_cast<Family *>(object) != nullptr;
    // QToolButton::setMenu() does not take ownership, so the menu needs the button as its parent
    // to be deleted with it.
    auto *menu = new QMenu(m_optionsButton);
    QAction *ignore = menu->addAction(paneText(person ? "_IgnorePersonOption"
            : family                                  ? "_IgnoreFamilyOption"
                                                      : "_IgnoreOtherObjectOption"));
    ignore->setObjectName(QStringLiteral("ignoreObject"));
    connect(ignore, &QAction::triggered, this, &ResearchAssistantQuestionView::ignoreObject);
    menu->addSeparator();
    QAction *edit = menu->addAction(paneText(person ? "_EditPersonOption"
            : family                                ? "_EditFamilyOption"
                                                    : "_EditOtherObjectOption"));
    edit->setObjectName(QStringLiteral("editObject"));
    connect(edit, &QAction::triggered, this, &ResearchAssistantQuestionView::editObject);
    m_optionsButton->setMenu(menu);
}

void ResearchAssistantQuestionView::buildControls()
{
    if (!m_question)
        return;
    ManagedObjectContext *database = context();
    for (const QVariant &value : m_question->controls()) {
        const QVariantMap description = value.toMap();
        const QString type = description.value(QLatin1String(ControlsType)).toString();
        // Presence is tested explicitly because toInt() on a missing value gives 0, and 0 is a
        // real tag: the pickers write into the field that carries it.
        const int tag = description.contains(QLatin1String(ControlsTag))
            ? description.value(QLatin1String(ControlsTag)).toInt()
            : untaggedControlTag;
        // Stays invalid when the description has no value; text fields then start empty and the
        // gender pop-up stays on its first entry.
        const QVariant initial = description.value(QLatin1String(ControlsValue));
        Row row;
        if (type == QLatin1String(ControlsTypeTextField)) {
            auto *field = new QLineEdit(m_controlsContainerView);
            if (initial.isValid())
                field->setText(initial.toString());
            row.control = field;
        } else if (type == QLatin1String(ControlsTypeDatePicker)) {
            auto *field = new DateCheckTextField(m_controlsContainerView, true);
            if (initial.isValid())
                field->setText(initial.toString());
            row.control = field;
            row.widthInset = 10;
        } else if (type == QLatin1String(ControlsTypeGenderPopUp)) {
            auto *popUp = new QComboBox(m_controlsContainerView);
            const char *titles[] = {"_Common_Male", "_Common_Female", "_Common_UnknownGender"};
            const char *icons[] = {"GenderMaleIcon", "GenderFemaleIcon", "GenderUnknownIcon"};
            for (int gender = 0; gender < 3; ++gender) {
                const QImage icon = BRDrawing_ImagesHelper::imageNamed(QLatin1String(icons[gender]))
                                        .scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                // The loop index is stored as item data and read back by controlStates() as the
                // gender, so titles, icons and numbers must keep the same order.
                popUp->addItem(QIcon(QPixmap::fromImage(icon)), L("CoreCommon", titles[gender]), gender);
            }
            // findData() returns -1 for a number that is not in the list; the maximum turns that
            // into the first entry.
            if (initial.isValid())
                popUp->setCurrentIndex(std::max(0, popUp->findData(initial.toInt())));
            row.control = popUp;
        } else if (type == QLatin1String(ControlsTypePlaceSelection)
            || type == QLatin1String(ControlsTypeSourceSelection)) {
            const bool place = type == QLatin1String(ControlsTypePlaceSelection);
            // Nothing to choose from: no row at all, and no gap.
            if (!database
                || (place ? database->placeCountInContext() : database->sourceCountInContext()) == 0)
                continue;
            auto *button =
                new QPushButton(paneText(place ? "_SelectPlaceButtonName" : "_SelectSourceButtonName"),
                    m_controlsContainerView);
            QFont small = button->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            button->setFont(small);
            // Inside a dialog an auto-default button could take the Return key away from the
            // default answer.
            button->setAutoDefault(false);
            // The button is passed on because the picker is attached to it and, for a source,
            // takes over its tag.
            connect(button, &QPushButton::clicked, this, [this, button, place] {
                if (place)
                    selectExisitingPlace(button);
                else
                    selectExisitingSource(button);
            });
            row.control = button;
            row.fittedHeight = true;
        } else {
            qCDebug(lcPanes, "Research Assistant: Unknown Control Type: %s", qPrintable(type));
            // An unknown type is logged and skipped before anything is added to m_controls or
            // m_rows, so the remaining controls are still built.
            continue;
        }
        row.control->setProperty(tagProperty, tag);
        row.control->setObjectName(QStringLiteral("control_%1").arg(tag));
        // The order of this list is the order of the states handed to the question, and it decides
        // which control wins if two share a tag.
        m_controls.append(row.control);
        const QString label = description.value(QLatin1String(ControlsDescription)).toString();
        if (!label.isEmpty()) {
            row.label = new QLabel(label, m_controlsContainerView);
            QFont small = row.label->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            row.label->setFont(small);
        }
        m_rows.append(row);
    }
    // The first line edit is offered for the keyboard focus. A question with nothing but pop-ups
    // or picker buttons leaves the pointer null.
    for (const QPointer<QWidget> &control : std::as_const(m_controls)) {
        if (qobject_cast<QLineEdit *>(control)) {
            m_firstResponderControl = control;
            break;
        }
    }
    layoutControls();
}

void ResearchAssistantQuestionView::layoutControls()
{
    if (!m_controlsContainerView)
        return;
    // What remains beside the label column: a container 436 wide leaves 286 for a control, and a
    // date field with its inset of 10 gets 276.
    const int width = std::max(0, m_controlsContainerView->width() - labelColumnWidth);
    int y = 0;
    for (const Row &row : std::as_const(m_rows)) {
        // A control that has been destroyed is passed over before y advances, so the rows below
        // move up without a gap.
        if (!row.control)
            continue;
        const int height = row.fittedHeight ? row.control->sizeHint().height() : rowHeight;
        row.control->setGeometry(labelColumnWidth, y, width - row.widthInset, height);
        if (row.label) {
            const int labelHeight = row.label->sizeHint().height();
            // Centres the label on its control: with y 30, a control height of 24 and a label
            // height of 16 it lands at 30 + 12 - 8 = 34.
            row.label->setGeometry(0, y + height / 2 - labelHeight / 2, labelColumnWidth, labelHeight);
        }
        // Rows of the standard height therefore start at 0, 30, 60 and so on.
        y += height + rowSpacing;
    }
}

void ResearchAssistantQuestionView::frameChanged()
{
    if (!m_questionTextField || !m_controlsContainerView)
        return;
    const int textWidth = std::max(0, width() - 64);
    const QFontMetrics metrics(m_questionTextField->font());
    // Measured 4 points narrower than the label, so a line that just fits here also fits there.
    // The lower bound of 1 keeps the rectangle valid in a very narrow view.
    const int height = metrics
                           .boundingRect(QRect(0, 0, std::max(1, textWidth - 4), 1000),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_questionTextField->text())
                           .height();
    // The text hangs 16 points below the top; the controls fill what is left below it.
    m_questionTextField->setGeometry(32, 16, textWidth, height);
    // With a view of 500 by 500 and a text 30 high, the container is 436 wide and runs from y 78
    // for 406 points, which leaves 16 free at the bottom.
    m_controlsContainerView->setGeometry(
        32, height + 48, std::max(0, width() - 64), std::max(0, this->height() - height - 64));
    if (m_optionsButton)
        m_optionsButton->setGeometry(width() - 64, 16, 48, 24);
    // Both calls read the container's size, so they must come after its geometry has been set.
    layoutControls();
    layoutAnswerButtons();
}

void ResearchAssistantQuestionView::resizeEvent(QResizeEvent *event)
{
    // No layout manager is installed, so nothing would move on a resize without the call that
    // follows.
    QWidget::resizeEvent(event);
    frameChanged();
}

// Reading and answering ---------------------------------------------------------------------------

int ResearchAssistantQuestionView::tagOfControl(const QWidget *control)
{
    // A null control and one without the property both count as untagged, while a stored 0 is kept
    // as a real tag.
    const QVariant tag = control ? control->property(tagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : untaggedControlTag;
}

QWidget *ResearchAssistantQuestionView::controlWithTag(int tag) const
{
    // The first match in building order wins. Answer buttons are not searched, so an answer and a
    // control may carry the same number.
    for (const QPointer<QWidget> &control : m_controls) {
        if (control && tagOfControl(control) == tag)
            return control;
    }
    return nullptr;
}

QVariantList ResearchAssistantQuestionView::controlStates() const
{
    // A text field always reports its tag but adds a value only when it has text; a pop-up always
    // reports both; a picker button appears only after a choice. With "Oslo" under tag 0, an empty
    // field under tag 1 and an unused picker, the result has two entries, and the second has no
    // value.
    QVariantList states;
    for (const QPointer<QWidget> &control : m_controls) {
        if (!control)
            continue;
        QVariantMap state;
        const int tag = tagOfControl(control);
        if (auto *field = qobject_cast<QLineEdit *>(control)) {
            state.insert(QLatin1String(ControlsTag), tag);
            if (!field->text().isEmpty())
                state.insert(QLatin1String(ControlsValue), field->text());
        } else if (auto *popUp = qobject_cast<QComboBox *>(control)) {
            state.insert(QLatin1String(ControlsTag), tag);
            state.insert(QLatin1String(ControlsValue), popUp->currentData().toInt());
        } else if (qobject_cast<QPushButton *>(control)) {
            // Only the source picker stores anything here, so a place button adds no state and its
            // choice is reported through the text fields it fills.
            const QVariant chosen = m_additionalControlData.value(QString::number(tag));
            if (chosen.isValid()) {
                state.insert(QLatin1String(ControlsTag), tag);
                state.insert(QLatin1String(ControlsValue), chosen);
            }
        } else {
            qCDebug(lcPanes, "ResearchAssistant: Control State not handled for Control of Class %s",
                control->metaObject()->className());
        }
        if (!state.isEmpty())
            states.append(state);
    }
    return states;
}

void ResearchAssistantQuestionView::answerButtonWithTagClicked(int tag)
{
    if (!m_question)
        return;
    // Read once, so the check and the recording work on exactly the same input.
    const QVariantList states = controlStates();
    QString reason;
    if (m_question->canQuestionBeAnsweredWithButtonTag(tag, states, &reason)) {
        // The pane replaces this view on the next question: keep the question and the sub-view.
        const ResearchAssistantQuestionPointer question = m_question;
        QPointer<ResearchAssistantPane_Question> subView = m_questionSubView;
        // The answer is recorded before the pane moves on, and the sub view is tested again
        // afterwards because the pointer turns null if it went away in the meantime.
        question->questionHasBeenAsweredWithButtonTag(tag, states);
        if (subView)
            subView->nextQuestion();
        // This view may already be gone at this point, so nothing after the call to nextQuestion()
        // may use a member.
        return;
    }
    // A second refusal replaces the alert of the first, so no more than one stays referenced.
    if (m_refusalAlert)
        m_refusalAlert->deleteLater();
    m_refusalAlert = new QMessageBox(window());
    m_refusalAlert->setObjectName(QStringLiteral("researchAssistantRefusalAlert"));
    m_refusalAlert->setText(reason);
    m_refusalAlert->setIconPixmap(
        QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ResearchAssistantListIcon"))
                               .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_refusalAlert->setStandardButtons(QMessageBox::Ok);
    m_refusalAlert->setWindowModality(Qt::WindowModal);
    // Closing deletes the box, which sets the guarded pointer to null; the check above and the
    // destructor depend on that.
    m_refusalAlert->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and blocks just this window. The question and the typed input are
    // left as they are, so the user can correct them and answer again.
    m_refusalAlert->open();
}

void ResearchAssistantQuestionView::ignoreObject()
{
    if (!m_question)
        return;
    QPointer<ResearchAssistantPane_Question> subView = m_questionSubView;
    // The record is marked first, then the pane advances. The sub view was copied to a local
    // variable so that the last step does not depend on this view.
    ResearchAssistant::markAsCompletedForAllQuestions(m_question->objectToUseForMarkAsCompleted());
    if (subView)
        subView->nextQuestion();
}

void ResearchAssistantQuestionView::editObject()
{
    // Editing does not call nextQuestion(), so the question is neither answered nor skipped by it.
    BaseObject *object = m_question ? m_question->object() : nullptr;
    PathPaneContainerController *path =
        m_questionSubView ? m_questionSubView->pathPaneContainerController() : nullptr;
    if (!object || !path)
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    // An empty pane name means there is no edit pane to present for this record, and the click
    // then has no effect.
    if (!description.functionPaneName().isEmpty())
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

// Pickers -----------------------------------------------------------------------------------------

void ResearchAssistantQuestionView::selectExisitingPlace(QWidget *sender)
{
    ManagedObjectContext *database = context();
    if (!database || !sender)
        return;
    auto *widget = new PlaceSelectionWidget(database, this);
    // The choice arrives later through this callback, not as a result of showing the picker.
    widget->setCommitTargetAndAction(this, &ResearchAssistantQuestionView::selectExistingPlaceWidgetCommited);
    widget->showAttachedToView(sender, QSizeF(300, 400), 1);
}

void ResearchAssistantQuestionView::selectExistingPlaceWidgetCommited(BaseFloatingWidget *widget)
{
    auto *picker = qobject_cast<PlaceSelectionWidget *>(widget);
    const QVariantList places = picker ? picker->selectedPlaces() : QVariantList();
    // If several places are selected the last one counts. A commit without a selection leaves the
    // fields as they were.
    auto *place = places.isEmpty() ? nullptr : kvcObjectAs<Place>(places.last());
    if (!place)
        return;
    // The array index is the tag of the field to fill: 0 place, 1 county, 2 state, 3 country. A
    // question that offers this picker has to tag its fields the same way. Tags without a text
    // field are skipped, and an empty part clears what was typed.
    const QString parts[4] = {place->place(), place->county(), place->state(), place->country()};
    for (int tag = 0; tag < 4; ++tag) {
        if (auto *field = qobject_cast<QLineEdit *>(controlWithTag(tag)))
            field->setText(parts[tag]);
    }
}

void ResearchAssistantQuestionView::selectExisitingSource(QWidget *sender)
{
    ManagedObjectContext *database = context();
    // A source can be picked only if the question's record is a SourceContainer; for other records
    // the click does nothing.
    if (!database || !sender || !dynamic_cast<SourceContainer *>(m_question ? m_question->object() : nullptr))
        return;
    auto *widget = new SourceSelectionWidget(database, this);
    widget->setOKButtonTitle(L("CoreCommon", "_Common_SelectButton"));
    // The callback receives just the picker, so the tag of the button that opened it travels along
    // as a property.
    widget->setProperty(tagProperty, tagOfControl(sender));
    widget->setCommitTargetAndAction(
        this, &ResearchAssistantQuestionView::selectExistingSourceWidgetCommited);
    widget->showAttachedToView(sender, QSizeF(300, 400), 1);
}

void ResearchAssistantQuestionView::selectExistingSourceWidgetCommited(BaseFloatingWidget *widget)
{
    auto *picker = qobject_cast<SourceSelectionWidget *>(widget);
    const QVariantList sources = picker ? picker->selectedSources() : QVariantList();
    auto *source = sources.isEmpty() ? nullptr : kvcObjectAs<Source>(sources.last());
    if (!source)
        return;
    // The choice is reported under the tag of the button that opened the picker.
    const int tag = widget->property(tagProperty).isValid() ? widget->property(tagProperty).toInt() : 100;
    // Stored under the tag as a string, the same key controlStates() looks up: a button tagged 7
    // uses "7". Picking again replaces the earlier source.
    m_additionalControlData.insert(QString::number(tag), kvcVariant(source));
    const QString values[2] = {source->title(), source->date()};
    for (int field = 0; field < 2; ++field) {
        if (auto *control = qobject_cast<QLineEdit *>(controlWithTag(field))) {
            // Field 0 takes the title and field 1 the date. They are then locked so that the text
            // stays in line with the chosen source; controlStates() still reports them, and a
            // later pick can still overwrite them.
            control->setText(values[field]);
            control->setEnabled(false);
        }
    }
}
