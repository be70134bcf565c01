/*
 * Binds four name fields, a coordinate display and a list of places to one controller. Typed names
 * go to the controller through placeNamesChanged(), and its change report fills the fields and the
 * list selection again; m_showingValues keeps the second direction from setting off the first.
 * Closing leads to save(), whose completion may run at once or only after a question has been
 * answered, with m_saved recording success. cancel() clears m_shouldSaveEditing before it closes,
 * so the closing hooks then skip the save.
 */
#include "app/EditSheets/EditEventPlaceWidget.h"

#include "app/Controls/ChoiceQuestion.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/PlaceNameParts.h"

#include "platform/Localization.h"

#include <QLineEdit>
#include <QMessageBox>

namespace {
constexpr char textTable[] = "EditEventPlaceWidget";
constexpr char labelTable[] = "SharedEditSheetContentSubViews";

QString coordinateText(const std::optional<double> &value, bool latitude)
{
    // Tests for presence, not for zero: a stored 0.0 is still written as a coordinate, and only a
    // missing value gives the dash.
    if (!value)
        return QStringLiteral("-");
    return latitude ? Coordinate::userReadableLatitude(float(*value))
                    : Coordinate::userReadableLongitude(float(*value));
}
} // namespace

EditEventPlaceWidget::EditEventPlaceWidget(EditEventPlaceController *controller, QObject *parent)
    : BaseObjectSelectionWidget(controller ? controller->context() : nullptr, parent)
    , m_controller(controller)
{
    if (controller)
        controller->setParent(this);
}

EditEventPlaceWidget::~EditEventPlaceWidget()
{
    // The inspector goes first, while the controller its callbacks consult still exists. The
    // controller is a child object, so it is deleted only later, in the QObject destructor.
    teardownInspector();
    if (m_controller)
        m_controller->teardown();
}

QList<AutoCompletitionComboBox *> EditEventPlaceWidget::comboBoxes() const
{
    // The order place, county, state, country is relied on by each caller that pairs an index with
    // a key or a name. Entries can be null when the loaded view lacks a field.
    return {m_placeNameComboBox, m_countyNameComboBox, m_stateNameComboBox, m_countryNameComboBox};
}

void EditEventPlaceWidget::nibDidLoad()
{
    BaseObjectSelectionWidget::nibDidLoad();
    // The field labels are those of the event editors' place block.
    for (QLabel *label : contentView()->findChildren<QLabel *>()) {
        // A leading underscore marks the text as a key to translate; other texts stay as they are.
        if (label->text().startsWith(QLatin1Char('_')))
            label->setText(L(labelTable, label->text().toLatin1().constData()));
    }
    for (QPushButton *button : contentView()->findChildren<QPushButton *>()) {
        if (button->text().startsWith(QLatin1Char('_')))
            button->setText(L(textTable, button->text().toLatin1().constData()));
    }
    // Parallel to comboBoxes(): the key at an index belongs to the field at the same index.
    static const char *const keys[] = {"place", "county", "state", "country"};
    const QList<AutoCompletitionComboBox *> boxes = comboBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (!boxes.at(i))
            continue;
        boxes.at(i)->setName(QStringLiteral("Place"), QString::fromLatin1(keys[i]), m_context);
        // editTextChanged also fires for setEditText, not just for typing, which is why
        // placeNamesChanged() checks m_showingValues.
        connect(boxes.at(i), &QComboBox::editTextChanged, this, [this] { placeNamesChanged(); });
        // Return in a name field saves, as the Save button does.
        if (QLineEdit *field = boxes.at(i)->lineEdit())
            connect(field, &QLineEdit::returnPressed, this, [this] {
                if (m_saveButton && m_saveButton->isEnabled())
                    commit(this);
            });
    }
    if (m_saveButton)
        connect(m_saveButton, &QPushButton::clicked, this, [this] { commit(this); });
    if (m_cancelButton)
        connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(this); });
    if (m_removeButton)
        connect(m_removeButton, &QPushButton::clicked, this, [this] { removePlaceFromEvent(); });
    if (m_editButton)
        connect(m_editButton, &QPushButton::clicked, this, [this] { editPlace(); });
    // The coordinate lookup, where the program has it: its choice becomes the coordinate (and, if
    // asked, the names) the popover's commit stores.
    if (m_lookupCoordinatesButton) {
        m_lookupCoordinatesButton->setVisible(PlaceCoordinatesLookup::canLookUp());
        connect(m_lookupCoordinatesButton, &QPushButton::clicked, this, [this] { lookupCoordinates(); });
    }
    if (m_controller) {
        // From here on changes are reported; the values the controller already holds are shown by
        // the direct call that follows.
        m_controller->setUiDelegate(this);
        editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(m_controller);
    }
}

QList<SegmentedInspectorSectionedBaseListContentView *> EditEventPlaceWidget::makeTabs(const QRect &frame)
{
    return {new SegmentedInspectorSectionedPlaceListContentView(
                frame, segmentedInspectorView(), false, false, false, m_context),
        new SegmentedInspectorSectionedPlaceListContentView(
            frame, segmentedInspectorView(), true, false, false, m_context)};
}

std::optional<QVariantList> EditEventPlaceWidget::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    Place *place = m_controller ? m_controller->assignedPlaceToDisplay() : nullptr;
    return place ? QVariantList {kvcVariant(place)} : QVariantList();
}

void EditEventPlaceWidget::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    // An empty selection is ignored, so losing the selection in the list does not take the place
    // off the event; removePlaceFromEvent() does that explicitly. m_showingValues filters out
    // selections made by the display method itself.
    if (m_showingValues || !m_controller || objects.isEmpty() || m_controller->isCommitting())
        return;
    auto *place = kvcObjectAs<Place>(objects.first());
    if (place && place != m_controller->assignedPlaceToDisplay())
        m_controller->setCurrentAssignedPlace(place);
}

void EditEventPlaceWidget::segmentedInspectorViewDidDoubleClickObject(
    SegmentedInspectorView *, KeyValueCoding *object)
{
    auto *place = dynamic_cast<Place *>(object);
    if (!m_controller || !place || m_controller->isCommitting())
        return;
    m_controller->setCurrentAssignedPlace(place);
    commit(this);
}

void EditEventPlaceWidget::editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(
    EditEventPlaceController *controller)
{
    if (!controller || !contentView())
        return;
    // Showing the controller's values is no edit of them.
    m_showingValues = true;
    // Same order as comboBoxes(), since the loop below pairs them by index.
    const QStringList names {controller->placeNameToDisplay(), controller->countyNameToDisplay(),
        controller->stateNameToDisplay(), controller->countryNameToDisplay()};
    const QList<AutoCompletitionComboBox *> boxes = comboBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // Rewriting an equal text would still move the cursor to the end, which would disturb
        // someone typing when the controller reports back.
        if (boxes.at(i) && boxes.at(i)->currentText() != names.at(i))
            boxes.at(i)->setEditText(names.at(i));
    }
    if (SegmentedInspectorView *inspector = segmentedInspectorView()) {
        Place *place = controller->assignedPlaceToDisplay();
        inspector->setSelectedObjects(place ? QVariantList {kvcVariant(place)} : QVariantList());
    }
    if (m_latitudeCoordinateLabel)
        m_latitudeCoordinateLabel->setText(coordinateText(controller->latitudeCoordinateToDisplay(), true));
    if (m_longitudeCoordinateLabel)
        m_longitudeCoordinateLabel->setText(
            coordinateText(controller->longitudeCoordinateToDisplay(), false));
    m_showingValues = false;
    updatePlaceButtons();
}

BaseFloatingWidget *EditEventPlaceWidget::lookupCoordinates()
{
    if (!m_controller || m_controller->isCommitting())
        return nullptr;
    QStringList names;
    // A missing field adds an empty string instead of being skipped, so that the later names keep
    // their positions.
    for (AutoCompletitionComboBox *box : comboBoxes())
        names.append(box ? box->currentText().trimmed() : QString());
    while (names.size() < 4)
        names.append(QString());
    // The lookup can outlive this widget, so its callback checks a guarded pointer before touching
    // the controller.
    QPointer<EditEventPlaceWidget> self(this);
    return m_coordinatesLookup = PlaceCoordinatesLookup::lookUpNames(
               names[0], names[1], names[2], names[3], m_context,
               m_lookupCoordinatesButton ? static_cast<QWidget *>(m_lookupCoordinatesButton) : contentView(),
               this,
               [self](BaseFloatingWidget *widget) {
                   if (self)
                       PlaceCoordinatesLookup::passSelectionTo(widget, self->m_controller);
               },
               true);
}

void EditEventPlaceWidget::updatePlaceButtons()
{
    if (!m_controller)
        return;
    if (m_editButton)
        m_editButton->setEnabled(m_controller->canAskDelegatesToEditAssignedPlaceToDisplay());
    if (m_removeButton)
        m_removeButton->setEnabled(m_controller->assignedPlaceToDisplay() != nullptr);
    // Blank text does not count: a field holding only spaces trims to nothing and leaves the
    // lookup button disabled.
    bool anyName = false;
    for (AutoCompletitionComboBox *box : comboBoxes())
        anyName = anyName || (box && !box->currentText().trimmed().isEmpty());
    if (m_lookupCoordinatesButton)
        m_lookupCoordinatesButton->setEnabled(anyName);
}

void EditEventPlaceWidget::editEventPlaceControllerWantsToAskQuestionWithTitle(const QString &title,
    const QString &informative, const QStringList &choices, std::function<void(int)> completion)
{
    QWidget *view = attachedToView();
    m_question = askChoiceQuestion(
        view ? view->window() : nullptr, title, informative, choices, std::move(completion));
}

void EditEventPlaceWidget::placeNamesChanged()
{
    if (m_showingValues || !m_controller)
        return;
    QStringList names;
    for (AutoCompletitionComboBox *box : comboBoxes())
        names.append(box ? box->currentText() : QString());
    // All four names go over together, even if only one field changed, and untrimmed, unlike those
    // handed to the lookup.
    m_controller->setCurrentPlaceNameComponentsWithPlaceName(
        names.at(0), names.at(1), names.at(2), names.at(3));
    updatePlaceButtons();
}

void EditEventPlaceWidget::widgetDidOpen()
{
    BaseObjectSelectionWidget::widgetDidOpen();
    if (m_placeNameComboBox && m_placeNameComboBox->isEnabled()) {
        m_placeNameComboBox->setFocus(Qt::TabFocusReason);
        // With the whole name selected, typing replaces it.
        if (QLineEdit *field = m_placeNameComboBox->lineEdit())
            field->selectAll();
    }
}

void EditEventPlaceWidget::splitPlaceTypedOnOneLine()
{
    if (!m_placeNameComboBox || !m_placeNameComboBox->currentText().contains(QLatin1Char(',')))
        return;
    const QList<AutoCompletitionComboBox *> boxes = comboBoxes();
    // Any other field that is filled or missing leaves the typed line whole: "Köln, Germany" with
    // a state already entered stays in the first field. Passing this loop also proves that no box
    // is null, which the unchecked access further down depends on.
    for (qsizetype i = 1; i < boxes.size(); ++i)
        if (!boxes.at(i) || !boxes.at(i)->currentText().trimmed().isEmpty())
            return;
    const PlaceNameParts parts = PlaceNameParts::fromText(m_placeNameComboBox->currentText());
    const QString names[] = {parts.place, parts.county, parts.state, parts.country};
    // One change of the names: the controller hears of them together below.
    m_showingValues = true;
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setEditText(names[i]);
    m_showingValues = false;
}

void EditEventPlaceWidget::removePlaceFromEvent()
{
    if (!m_controller || m_controller->isCommitting())
        return;
    // A null place stands for no place; the commit that follows stores the removal.
    m_controller->setCurrentAssignedPlace(nullptr);
    commit(this);
}

void EditEventPlaceWidget::editPlace()
{
    if (m_controller)
        m_controller->askDelegatesToEditAssignedPlaceToDisplay();
}

void EditEventPlaceWidget::cancel(QObject *sender)
{
    // Not while a question is open: its answer decides.
    if (m_controller && m_controller->isCommitting())
        return;
    // Must be cleared before the base class closes the widget, because widgetShouldClose() and
    // widgetWillClose() read it to decide whether to save.
    m_shouldSaveEditing = false;
    BaseObjectSelectionWidget::cancel(sender);
}

void EditEventPlaceWidget::save()
{
    // Keeps a second commit from starting after a successful one or while one is still waiting for
    // its answer.
    if (!m_controller || m_saved || m_controller->isCommitting())
        return;
    // The field being typed in hands its text on first.
    splitPlaceTypedOnOneLine();
    // Has to follow the split, whose changes to the fields were muted by m_showingValues and have
    // not reached the controller yet.
    placeNamesChanged();
    // Tells the completion whether it runs inside this call. If it does, m_saved is set and
    // widgetShouldClose() returns true, so the closing under way simply goes on. If a question
    // delays it, widgetShouldClose() has already returned false and m_inSave is false again, so
    // the completion calls close() itself.
    m_inSave = true;
    QPointer<EditEventPlaceWidget> self(this);
    m_controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([self] {
        if (!self || !self->m_controller)
            return;
        // Cancelled in the question: nothing was written, the user goes on editing.
        if (self->m_controller->lastCommitWasCancelled())
            return;
        // Set before close(), so that the closing hooks find the work done and do not save again.
        self->m_saved = true;
        if (!self->m_inSave)
            self->close();
    });
    // The completion may have led to the widget's deletion, so the member is touched only if the
    // widget is still there.
    if (self)
        m_inSave = false;
}

bool EditEventPlaceWidget::widgetShouldClose()
{
    if (!m_shouldSaveEditing || m_saved)
        return true;
    save();
    // False while a question is open or after it was cancelled, which keeps the popover open with
    // the typed names.
    return m_saved;
}

void EditEventPlaceWidget::widgetWillClose()
{
    // Closing without being asked (the view it hangs from went away) still saves what was typed.
    if (m_shouldSaveEditing && !m_saved)
        save();
    BaseObjectSelectionWidget::widgetWillClose();
}
