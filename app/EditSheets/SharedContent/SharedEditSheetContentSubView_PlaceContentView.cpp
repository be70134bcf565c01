/*
 * Shows an event's place as a grid of four name fields and two coordinate rows, and writes edits
 * back through an EditEventPlaceController. Typed names and picked places go to the controller,
 * which calls back to assign a place, to refresh the names or to ask a question. An assignment
 * changes only the event; the observation of assignedPlace then runs applyPlaceState, which brings
 * controller, watched object, button and coordinates into line. Controls and buttons are created
 * later than the controller, so each refresh tolerates their absence. After teardown the root
 * object is gone and event() gives null.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_PlaceContentView.h"

#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_PlaceContentView)

namespace {
constexpr char textTable[] = "SharedEditSheetContentSubViews";
// Both arrays are indexed by grid row: row 2, for example, is "state" with "_StateTextField". The
// names arrays in controlForRow and showNames and the arguments of the commit use the same order,
// so a reordering has to be made in all of them at once.
const char *const nameKeys[] = {"place", "county", "state", "country"};
const char *const nameLabels[] = {
    "_PlaceTextField", "_CountyTextField", "_StateTextField", "_CountryTextField"};
} // namespace

SharedEditSheetContentSubView_PlaceContentView::SharedEditSheetContentSubView_PlaceContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_objectForPlace(contentView ? contentView->rootObject() : nullptr)
{
    // Without a root object no controller and no observer are created, which is why the other
    // methods test m_controller and m_placeObserver before use.
    if (!m_objectForPlace)
        return;
    // Every change of the event's place comes back through here, whether this view's controller
    // caused it or something else did, so the code that assigns a place does not refresh the view
    // itself.
    m_observations.append(
        m_objectForPlace->addObserver(QStringLiteral("assignedPlace"), this, [this] { applyPlaceState(); }));
    // When the root object goes away its observation ids are dropped too, so a later teardown does
    // not pass them to removeObserver, and event() returns null from then on.
    m_observations.append(m_objectForPlace->observeDestruction(this, [this] {
        m_observations.clear();
        m_objectForPlace = nullptr;
    }));
    // The place is null both for an event without one and for a root object that is no Event; the
    // controller is created in either case.
    Place *place = event() ? event()->assignedPlace() : nullptr;
    m_controller = new EditEventPlaceController(place, event(), managedObjectContext(), this, this);
    m_controller->setUiDelegate(this);
    m_placeObserver = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { placeChanged(); }, this);
    // Runs before any control or button exists; here it serves to start watching the place, and
    // the parts that need widgets find none and do nothing.
    applyPlaceState();
}

SharedEditSheetContentSubView_PlaceContentView::~SharedEditSheetContentSubView_PlaceContentView()
{
    // A virtual call in a destructor runs this class's own version. If teardown has run before,
    // the id list is already empty and the loop below it removes nothing a second time.
    teardown();
}

void SharedEditSheetContentSubView_PlaceContentView::teardown()
{
    // The controller is stopped while the root object is still set; only after the observers are
    // released is the pointer cleared and the base class torn down.
    if (m_controller)
        m_controller->teardown();
    for (int id : std::as_const(m_observations))
        KeyValueCoding::removeObserver(id);
    m_observations.clear();
    if (m_placeObserver)
        m_placeObserver->flushObservedObjects();
    m_objectForPlace = nullptr;
    BaseEditSheetControlMatrixContentSubView::teardown();
}

Event *SharedEditSheetContentSubView_PlaceContentView::event() const
{
    // Tests isAlive before the cast, so a deleted root object and one of another type both come
    // out as null. Callers fetch the event anew each time instead of keeping it.
    return m_objectForPlace && m_objectForPlace->isAlive() ? dynamic_cast<Event *>(m_objectForPlace)
                                                           : nullptr;
}

ManagedObjectContext *SharedEditSheetContentSubView_PlaceContentView::managedObjectContext() const
{
    // Prefers the context of the edited object and falls back to the base class's, for instance
    // after teardown has cleared the object.
    if (m_objectForPlace && m_objectForPlace->managedObjectContext())
        return m_objectForPlace->managedObjectContext();
    return BaseEditSheetControlMatrixContentSubView::managedObjectContext();
}

QString SharedEditSheetContentSubView_PlaceContentView::title() const
{
    return L(textTable, "_SharedEditSheetContentSubView_PlaceContentView_Title");
}

QWidget *SharedEditSheetContentSubView_PlaceContentView::controlForRow(qint64 row, qint64 column)
{
    // Null means that a cell stays empty. Column 2 falls to the default and is the gap between
    // names and coordinates; columns 3 and 4 are filled in rows 0 (latitude) and 1 (longitude)
    // only.
    if (row < 0 || row >= 4)
        return nullptr;
    switch (column) {
    case 0:
        return standardLabelTextFieldWithLabel(L(textTable, nameLabels[row]));
    case 1: {
        LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
        box->setObjectName(QString::fromLatin1(nameKeys[row]));
        box->setName(QStringLiteral("Place"), QString::fromLatin1(nameKeys[row]), managedObjectContext());
        // A field built after the controller starts with the names the controller holds at that
        // moment; later changes reach it through showNames.
        if (m_controller) {
            const QString names[] = {m_controller->placeNameToDisplay(), m_controller->countyNameToDisplay(),
                m_controller->stateNameToDisplay(), m_controller->countryNameToDisplay()};
            box->setEditText(names[row]);
        }
        // Committed when the user leaves the field or picks a suggestion, not at every keystroke.
        if (QLineEdit *edit = box->lineEdit())
            connect(edit, &QLineEdit::editingFinished, this, [this] { placeComponentComboBoxDidChange(); });
        // A pick from the list is reported here at once, without waiting for the field to lose
        // focus. Both signals end in the same method, which reads all four fields, so it does not
        // matter which one changed.
        connect(box, &QComboBox::activated, this, [this] { placeComponentComboBoxDidChange(); });
        return box;
    }
    case 3:
        if (row > 1)
            return nullptr;
        return standardLabelTextFieldWithLabel(
            L(textTable, row == 0 ? "_CoordinateLatitudeTextField" : "_CoordinateLongitudeTextField"));
    case 4: {
        if (row > 1)
            return nullptr;
        const bool editable = !(editSheetView() && editSheetView()->isInReadOnlyMode());
        Place *place = event() ? event()->assignedPlace() : nullptr;
        // The lookup code decides whether it can supply a control for this row; read-only mode is
        // passed on so that the control can be made without editing. Both variants get the same
        // object name and font.
        if (QWidget *control = PlaceCoordinatesLookup::makeCoordinateControl(int(row), place, editable)) {
            control->setObjectName(row == 0 ? QStringLiteral("latitude") : QStringLiteral("longitude"));
            control->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
            return control;
        }
        // Without the coordinate control the coordinate is shown as text.
        auto *value = new QLabel;
        value->setObjectName(row == 0 ? QStringLiteral("latitude") : QStringLiteral("longitude"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(baseFontSize()));
        return value;
    }
    default:
        return nullptr;
    }
}

float SharedEditSheetContentSubView_PlaceContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    // Guards the divisions below: a view that has no width yet gets zero-wide columns.
    if (width <= 0)
        return 0.0f;
    // Labels and fields share 0.45 of the width on each side of a gap of 0.1. With a width of
    // 1000, name labels of 120 and coordinate labels of 90, the columns get 0.12, 0.33, 0.1, 0.09
    // and 0.36, which add up to 1.
    const float labels = float(std::max<qint64>(0, optimalWidthOfColumn(0))) / float(width);
    const float coordinateLabels = float(std::max<qint64>(0, optimalWidthOfColumn(3))) / float(width);
    switch (column) {
    case 0:
        return labels;
    case 1:
        return 0.45f - labels;
    case 2:
        return 0.1f;
    case 3:
        return coordinateLabels;
    case 4:
        return 0.45f - coordinateLabels;
    default:
        return BaseEditSheetControlMatrixContentSubView::percentageWidthOfColumn(column, width);
    }
}

QRectF SharedEditSheetContentSubView_PlaceContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64 row, qint64 column)
{
    // Only the name labels in column 0 are fitted to their text; the coordinate labels in column 3
    // take the base class's frame.
    if (column == 0)
        if (auto *label = qobject_cast<QLabel *>(control))
            return sizeToFitStandardTextFieldLabel(label, bounds);
    return BaseEditSheetControlMatrixContentSubView::controlFrameOfControl(control, bounds, row, column);
}

LightBorderedAutoCompletitionComboBox *SharedEditSheetContentSubView_PlaceContentView::comboBoxForRow(
    qint64 row) const
{
    // The cast gives null for a grid not built yet, so callers have to test the result.
    return qobject_cast<LightBorderedAutoCompletitionComboBox *>(controlAt(row, 1));
}

void SharedEditSheetContentSubView_PlaceContentView::buildButtons()
{
    BaseEditSheetControlMatrixContentSubView::buildButtons();
    const bool readOnly = editSheetView() && editSheetView()->isInReadOnlyMode();
    // In read-only mode only the edit button is made. The other two pointers stay null, and
    // selectExistingPlace relies on that to return early.
    if (!readOnly) {
        m_selectExistingPlaceButton = standardButton();
        m_selectExistingPlaceButton->setObjectName(QStringLiteral("selectExistingPlaceButton"));
        m_selectExistingPlaceButton->setText(
            L(textTable, "_SharedEditSheetContentSubView_PlaceContentView_SelectExistingPlace"));
        connect(m_selectExistingPlaceButton, &QPushButton::clicked, this, [this] { selectExistingPlace(); });
        addButton(m_selectExistingPlaceButton);
    }
    m_editPlaceButton = standardButton();
    m_editPlaceButton->setObjectName(QStringLiteral("editPlaceButton"));
    m_editPlaceButton->setText(L(textTable, "_SharedEditSheetContentSubView_PlaceContentView_EditPlace"));
    connect(m_editPlaceButton, &QPushButton::clicked, this, [this] { editPlace(); });
    addButton(m_editPlaceButton);
    // The lookup button also needs PlaceCoordinatesLookup to be able to look something up;
    // otherwise its accessor gives null.
    if (!readOnly && PlaceCoordinatesLookup::canLookUp()) {
        m_lookupCoordinateButton = standardButton();
        m_lookupCoordinateButton->setObjectName(QStringLiteral("lookupCoordinateButton"));
        m_lookupCoordinateButton->setText(
            L(textTable, "_SharedEditSheetContentSubView_PlaceContentView_LookupCoordinate"));
        connect(m_lookupCoordinateButton, &QPushButton::clicked, this, [this] { lookupCoordinate(); });
        addButton(m_lookupCoordinateButton);
    }
    // The edit button has just been created and does not yet know whether there is a place to
    // edit, so the state is applied again.
    applyPlaceState();
}

void SharedEditSheetContentSubView_PlaceContentView::finishedAddingControlsToControlMatrix()
{
    // The new coordinate cells are still empty and their visibility undecided; this fills them and
    // hides them when the event has no place.
    applyPlaceState();
}

QWidget *SharedEditSheetContentSubView_PlaceContentView::controlAt(qint64 row, qint64 column) const
{
    // Before the grid is built there is nothing to show the state in.
    if (row >= storedNumberOfRows() || column >= storedNumberOfColumns())
        return nullptr;
    return getControlAtRow(row, column);
}

void SharedEditSheetContentSubView_PlaceContentView::applyPlaceState()
{
    // Called from the constructor, after buttons and controls are built, and whenever the event's
    // place changes. It may run any number of times, since each step sets a state outright instead
    // of toggling it.
    Place *place = event() ? event()->assignedPlace() : nullptr;
    // The place is handed over only when the controller shows a different one, so a call that
    // merely follows the building of controls leaves the names in the controller alone.
    if (m_controller && m_controller->assignedPlaceToDisplay() != place)
        m_controller->setCurrentAssignedPlace(place);
    // Replaces the watched objects, so a place the event no longer uses stops calling
    // placeChanged; without a place the list is empty. The key "coordinate" stands for the object
    // being set or exchanged, the dotted keys for new numbers within it.
    if (m_placeObserver)
        m_placeObserver->setObjectsToObserve(
            place ? QList<ManagedObject *> {place} : QList<ManagedObject *>(),
            {QStringLiteral("place"), QStringLiteral("county"), QStringLiteral("state"),
                QStringLiteral("country"), QStringLiteral("coordinate"),
                QStringLiteral("coordinate.latitude"), QStringLiteral("coordinate.longitude")});
    showCoordinateRows();
    if (m_editPlaceButton)
        m_editPlaceButton->setEnabled(place != nullptr);
    showCoordinates();
}

void SharedEditSheetContentSubView_PlaceContentView::placeChanged()
{
    // The place renamed elsewhere (its editor, an undo): the fields show its names again, unless a
    // commit is waiting for an answer.
    Place *place = event() ? event()->assignedPlace() : nullptr;
    // Resetting the controller in the middle of a commit would replace the names the pending
    // question is about. The coordinate below is refreshed in any case, as it is only displayed.
    if (m_controller && place && !m_controller->isCommitting())
        m_controller->setCurrentAssignedPlace(place);
    showCoordinates();
}

void SharedEditSheetContentSubView_PlaceContentView::layoutContentViews()
{
    BaseEditSheetControlMatrixContentSubView::layoutContentViews();
    // The layout shows every control; the coordinate rows are only there with a place.
    showCoordinateRows();
}

void SharedEditSheetContentSubView_PlaceContentView::showCoordinateRows()
{
    const bool hasPlace = event() && event()->assignedPlace();
    // Touches four cells, the label and the value of latitude and longitude; cells that are not
    // built yet are skipped.
    for (qint64 row = 0; row < 2; ++row) {
        for (qint64 column : {3, 4})
            if (QWidget *control = controlAt(row, column))
                control->setVisible(hasPlace);
    }
}

void SharedEditSheetContentSubView_PlaceContentView::showCoordinates()
{
    Place *place = event() ? event()->assignedPlace() : nullptr;
    const Coordinate *coordinate = place ? place->coordinate() : nullptr;
    // Column 4 holds either a CoordinateControl or a plain label, depending on what controlForRow
    // could create. Both kinds are tried, and a cast that does not fit gives null and is passed
    // over.
    for (qint64 row = 0; row < 2; ++row)
        if (auto *control = dynamic_cast<CoordinateControl *>(controlAt(row, 4)))
            control->setPlace(place);
    // A place without a coordinate and a missing place both show "-".
    if (auto *latitude = qobject_cast<QLabel *>(controlAt(0, 4)))
        latitude->setText(coordinate ? Coordinate::userReadableLatitude(float(coordinate->latitude()))
                                     : QStringLiteral("-"));
    if (auto *longitude = qobject_cast<QLabel *>(controlAt(1, 4)))
        longitude->setText(coordinate ? Coordinate::userReadableLongitude(float(coordinate->longitude()))
                                      : QStringLiteral("-"));
}

QString SharedEditSheetContentSubView_PlaceContentView::latitudeText() const
{
    // Asks for the coordinate control first and falls back to the label, matching the two cases in
    // controlForRow; with neither present the result is a null string, not "-".
    if (auto *control = dynamic_cast<CoordinateControl *>(controlAt(0, 4)))
        return control->displayedText();
    auto *label = qobject_cast<QLabel *>(controlAt(0, 4));
    return label ? label->text() : QString();
}

QString SharedEditSheetContentSubView_PlaceContentView::longitudeText() const
{
    if (auto *control = dynamic_cast<CoordinateControl *>(controlAt(1, 4)))
        return control->displayedText();
    auto *label = qobject_cast<QLabel *>(controlAt(1, 4));
    return label ? label->text() : QString();
}

bool SharedEditSheetContentSubView_PlaceContentView::coordinatesShown() const
{
    QWidget *label = controlAt(0, 4);
    // isHidden tells whether the widget itself was hidden, while isVisible would also be false as
    // long as the window is not on screen.
    return label && !label->isHidden();
}

void SharedEditSheetContentSubView_PlaceContentView::showNames()
{
    if (!m_controller)
        return;
    const QString names[] = {m_controller->placeNameToDisplay(), m_controller->countyNameToDisplay(),
        m_controller->stateNameToDisplay(), m_controller->countryNameToDisplay()};
    // Changing the texts can set off the fields' own signals. While the flag is set,
    // placeComponentComboBoxDidChange returns at once, so showing names from the controller does
    // not commit a half-filled mixture of old and new ones.
    m_showingNames = true;
    for (qint64 row = 0; row < 4; ++row) {
        LightBorderedAutoCompletitionComboBox *box = comboBoxForRow(row);
        // A field that already has the right text is left alone, which keeps its cursor and
        // selection while the user is working in it.
        if (box && box->currentText() != names[row])
            box->setEditText(names[row]);
    }
    m_showingNames = false;
}

void SharedEditSheetContentSubView_PlaceContentView::placeComponentComboBoxDidChange()
{
    if (m_showingNames || !m_controller || (editSheetView() && editSheetView()->isInReadOnlyMode()))
        return;
    QStringList names;
    for (qint64 row = 0; row < 4; ++row) {
        LightBorderedAutoCompletitionComboBox *box = comboBoxForRow(row);
        // A missing field adds an empty string instead of being skipped, so that names always has
        // four entries and the at() calls below stay in range.
        names.append(box ? box->currentText() : QString());
    }
    // Leaving a field that was not changed writes nothing: the controller sees the same names.
    m_controller->setCurrentPlaceNameComponentsWithPlaceName(
        names.at(0), names.at(1), names.at(2), names.at(3));
    m_controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([] {});
}

BaseFloatingWidget *SharedEditSheetContentSubView_PlaceContentView::lookupCoordinate()
{
    // No lookup starts while a commit is running, since its result would be passed to the same
    // controller.
    if (!m_controller || m_controller->isCommitting()
        || (editSheetView() && editSheetView()->isInReadOnlyMode()))
        return nullptr;
    QStringList names;
    // The names are trimmed and copied into the callback. The coordinate is therefore stored with
    // the names it was looked up for, even when a field has been edited while the widget was open.
    for (qint64 row = 0; row < 4; ++row) {
        LightBorderedAutoCompletitionComboBox *box = comboBoxForRow(row);
        names.append(box ? box->currentText().trimmed() : QString());
    }
    // The callback can run after this view has been destroyed; the QPointer is null by then and
    // nothing is committed.
    QPointer<SharedEditSheetContentSubView_PlaceContentView> self(this);
    // Without the button, the widget is anchored to the view itself.
    QWidget *anchor = m_lookupCoordinateButton ? static_cast<QWidget *>(m_lookupCoordinateButton) : this;
    return m_coordinatesLookup = PlaceCoordinatesLookup::lookUpNames(names[0], names[1], names[2], names[3],
               managedObjectContext(), anchor, this, [self, names](BaseFloatingWidget *widget) {
                   // As the event's place popover does, then the names are stored with the coordinate.
                   if (self && PlaceCoordinatesLookup::passSelectionTo(widget, self->m_controller, names))
                       self->m_controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([] {});
               });
}

void SharedEditSheetContentSubView_PlaceContentView::selectExistingPlace()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !m_selectExistingPlaceButton)
        return;
    // Closes the floating widget currently on top first, so the selection does not open over
    // another one.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new PlaceSelectionWidget(context);
    widget->setCommitTargetAndAction(
        this, &SharedEditSheetContentSubView_PlaceContentView::placeWidgetDidCommit);
    // Below the button, so the names it will fill stay in view.
    widget->showAttachedToView(m_selectExistingPlaceButton, QSizeF(), BaseFloatingWidget::MaxYEdge);
}

void SharedEditSheetContentSubView_PlaceContentView::placeWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<PlaceSelectionWidget *>(widget);
    if (!selection || !m_controller)
        return;
    const QVariantList places = selection->selectedPlaces();
    // The event has one place, so of several selected ones the last is taken: a selection of A and
    // B gives B. An empty selection changes nothing.
    Place *place = places.isEmpty() ? nullptr : kvcObjectAs<Place>(places.last());
    if (!place)
        return;
    // Same path as for typed names: the controller takes the place first and the commit then makes
    // it call editEventPlaceControllerWantsToAssignPlace where an assignment is needed.
    m_controller->setCurrentAssignedPlace(place);
    m_controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([] {});
}

void SharedEditSheetContentSubView_PlaceContentView::editPlace()
{
    EditSheetView *sheet = editSheetView();
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    if (!delegate || !m_objectForPlace || !m_objectForPlace->isAlive())
        return;
    Event *shown = event();
    // When the root object is no event, the object itself is opened for editing; an event opens
    // its place, and one without a place does nothing.
    if (!shown) {
        delegate->editSheetViewRequestsEditForObject(sheet, m_objectForPlace);
        return;
    }
    if (Place *place = shown->assignedPlace())
        delegate->editSheetViewRequestsEditForObject(sheet, place);
}

void SharedEditSheetContentSubView_PlaceContentView::editEventPlaceControllerWantsToAssignPlace(
    EditEventPlaceController *, Place *place)
{
    Event *shown = event();
    // The equality test also keeps the round trip short: assigning the same place again would set
    // off no useful change.
    if (!shown || shown->assignedPlace() == place)
        return;
    // The observation of the event's place shows the new state.
    shown->setAssignedPlace(place);
}

void SharedEditSheetContentSubView_PlaceContentView::
    editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(EditEventPlaceController *)
{
    showNames();
}

void SharedEditSheetContentSubView_PlaceContentView::editEventPlaceControllerWantsToAskQuestionWithTitle(
    const QString &title, const QString &informative, const QStringList &choices,
    std::function<void(int)> completion)
{
    // The answer goes straight to the controller's completion. The message box is remembered in a
    // QPointer, so openQuestion gives null once the box has been destroyed.
    m_question = askChoiceQuestion(window(), title, informative, choices, std::move(completion));
}
