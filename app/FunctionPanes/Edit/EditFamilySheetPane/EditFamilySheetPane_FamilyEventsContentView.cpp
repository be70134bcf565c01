/*
 * Lists a family's events in the family editor, with editable date, description and place cells
 * after the columns shared with other conclusion lists. The base class drives the list and asks
 * this class for columns, controls, values, and the creation and removal of events. Calls about
 * the date, description and place columns are answered here and the others go to the base class.
 * Rows may have no event behind them, so an event is looked up through eventOf, which answers null
 * for such a row. The family is held until teardown and checked for being alive before its events
 * are read or changed.
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_FamilyEventsContentView.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListPlaceControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QPushButton>

// Makes the view available by its class name, the form in which the pane's
// contentSubViewClassNamesForEditSheetView names its content views.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilySheetPane_FamilyEventsContentView)

namespace {
constexpr char textTable[] = "EditFamilySheetPane";

QString text(const char *key)
{
    return L(textTable, key);
}

bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}

// Null for a missing object, one of another type or a deleted event, so callers need a single
// test.
FamilyEvent *eventOf(ManagedObject *object)
{
    auto *event = dynamic_cast<FamilyEvent *>(object);
    return isAlive(event) ? event : nullptr;
}

// The four icon columns take 24 points each; the date and the description give up that room.
constexpr qint64 iconColumnsHalfWidth = 48;
} // namespace

// The family is the content view's root object; m_family is null if there is no content view or
// its root is something else.
EditFamilySheetPane_FamilyEventsContentView::EditFamilySheetPane_FamilyEventsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetConclusionListContentSubView(sheet, contentView)
    , m_family(contentView ? dynamic_cast<Family *>(contentView->rootObject()) : nullptr)
{
    watchRootObject(m_family, {QStringLiteral("events")});
    // Runs here, once m_family is set, because this class's overrides for placeholders are not
    // reachable while the base constructor runs.
    updatePlaceholders();
}

QString EditFamilySheetPane_FamilyEventsContentView::title() const
{
    return text("_FamilyEventsContentViewTitle");
}

QString EditFamilySheetPane_FamilyEventsContentView::countDisplayString() const
{
    // Empty ready rows hold no event and are not counted.
    return countString(isAlive(m_family) ? m_family->events().size() : 0);
}

QString EditFamilySheetPane_FamilyEventsContentView::placeholderStringForEmptyList()
{
    return text("_NoFamilyEventsFoundPlaceholder");
}

// Built once and shared by all instances, so it holds title keys, not translated texts. The order
// must agree with dateColumn, descriptionColumn and placeColumn, by which the other methods
// choose. The shares of 0.2 for the leading columns and 0.2, 0.2 and 0.4 here add up to 1, so the
// icon columns' room has to be taken back in columnWidthPercentageOfColumn. The place column names
// no cell kind, as controlClassForRow supplies its control.
const QList<EditSheetListColumn> &EditFamilySheetPane_FamilyEventsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    static const QList<EditSheetListColumn> columns = leadingColumns(Column::share(0.2f))
        + QList<EditSheetListColumn> {
            {.key = "date",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Date",
                .width = Column::share(0.2f),
                .cell = Cell::Date},
            {.key = "description",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Description",
                .width = Column::share(0.2f),
                .cell = Cell::TextField},
            {.key = "place",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Place",
                .width = Column::share(0.4f)},
        };
    return columns;
}

// Turns the fixed 48 points into a share of the present width. In a table of 960 points that is
// 0.05, so a column with a share of 0.2 drops to 0.15, or from 192 to 144 points. Date and
// description together free the 96 points of the icons. The test for a positive width prevents a
// division by zero before the table has a size.
float EditFamilySheetPane_FamilyEventsContentView::columnWidthPercentageOfColumn(
    qint64 column, qint64 tableWidth)
{
    const float share =
        SharedEditSheetConclusionListContentSubView::columnWidthPercentageOfColumn(column, tableWidth);
    if ((column == dateColumn || column == descriptionColumn) && tableWidth > 0)
        return share - float(iconColumnsHalfWidth) / float(tableWidth);
    return share;
}

// Only the place needs a control of its own; the base class chooses for the other columns,
// including date and description by their cell kind.
EditSheetListControlFactory EditFamilySheetPane_FamilyEventsContentView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    if (column == placeColumn)
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPlaceControl(row);
        };
    return SharedEditSheetConclusionListContentSubView::controlClassForRow(object, column);
}

void EditFamilySheetPane_FamilyEventsContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetConclusionListContentSubView::reconfigureControl(control, object, column);
    // Done after the base class has set the control up. The event is passed on even when it is
    // null, so a control that served another row does not keep that row's event.
    if (column == placeColumn)
        if (auto *place = qobject_cast<EditSheetListPlaceControl *>(control))
            place->setAssociatedEvent(eventOf(objectOfRow(object)));
}

// An empty QVariant stands for a row without an event in these three columns.
QVariant EditFamilySheetPane_FamilyEventsContentView::valueForRow(const QVariant &object, qint64 column)
{
    FamilyEvent *event = eventOf(objectOfRow(object));
    switch (column) {
    case dateColumn:
        return event ? QVariant(event->date()) : QVariant();
    case descriptionColumn:
        return event ? QVariant(event->userDescription()) : QVariant();
    case placeColumn: {
        Place *place = event ? event->assignedPlace() : nullptr;
        // A missing place gives an empty QVariant rather than one that holds a null pointer, so a
        // test for validity is enough to tell that there is none.
        return place ? QVariant::fromValue(place) : QVariant();
    }
    default:
        return SharedEditSheetConclusionListContentSubView::valueForRow(object, column);
    }
}

// Sorting uses the shared event helper instead of valueForRow, whose place value is an object
// pointer and has no useful order.
QVariant EditFamilySheetPane_FamilyEventsContentView::sortingValueForRow(
    const QVariant &object, qint64 column)
{
    switch (column) {
    case dateColumn:
        return eventSortingValue(object, EventCell::Date);
    case descriptionColumn:
        return eventSortingValue(object, EventCell::Description);
    case placeColumn:
        return eventSortingValue(object, EventCell::Place);
    default:
        return SharedEditSheetConclusionListContentSubView::sortingValueForRow(object, column);
    }
}

// The row itself is passed on, not its event, so the shared setter also sees rows that have no
// event yet.
void EditFamilySheetPane_FamilyEventsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    switch (column) {
    case dateColumn:
        setEventValue(value, object, EventCell::Date);
        break;
    case descriptionColumn:
        setEventValue(value, object, EventCell::Description);
        break;
    case placeColumn:
        setEventValue(value, object, EventCell::Place);
        break;
    default:
        SharedEditSheetConclusionListContentSubView::setValueOfRow(value, object, column);
    }
}

// Supplies the family events' own natural order to the shared sorting by type.
QVariant EditFamilySheetPane_FamilyEventsContentView::typeSortingValue(const QVariant &row) const
{
    return naturalOrderSortingValue(row, &FamilyEvent::baseNaturalSortingOrderForEventIdentifier);
}

QList<ManagedObject *> EditFamilySheetPane_FamilyEventsContentView::allObjects() const
{
    if (!isAlive(m_family))
        return {};
    const QList<FamilyEvent *> events = m_family->events();
    // A list of FamilyEvent pointers does not convert to a list of ManagedObject pointers, so it
    // is copied element by element. The copy holds the same objects.
    return QList<ManagedObject *>(events.cbegin(), events.cend());
}

// The place is watched in two ways: "assignedPlace" covers the event getting another place, and
// "assignedPlace.locationString" covers a change of text in the place it already has.
QStringList EditFamilySheetPane_FamilyEventsContentView::watchedKeys() const
{
    return {QStringLiteral("date"), QStringLiteral("userDescription"), QStringLiteral("locationString"),
        QStringLiteral("assignedPlace"), QStringLiteral("assignedPlace.locationString")};
}

// The event types to offer as empty ready rows come from the database; without a context there are
// none.
QStringList EditFamilySheetPane_FamilyEventsContentView::flaggedTypeIdentifiers() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->allFamilyEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers()
                   : QStringList();
}

// Without a living family in a context no event is made, and null goes to withTypeOfKey in its
// stead. Otherwise the new event belongs to the family first and then receives the type of the
// key.
ManagedObject *EditFamilySheetPane_FamilyEventsContentView::createObjectForKey(const QVariant &key)
{
    return withTypeOfKey(
        isAlive(m_family) && m_family->managedObjectContext() ? m_family->createNewFamilyEvent() : nullptr,
        key);
}

// The family removes the event itself; an object that is no living event is ignored.
void EditFamilySheetPane_FamilyEventsContentView::removeListObject(ManagedObject *object)
{
    if (FamilyEvent *event = eventOf(object); event && isAlive(m_family))
        m_family->removeFamilyEvent(event);
}

void EditFamilySheetPane_FamilyEventsContentView::fillAddMenu(QMenu *menu)
{
    // Runs only while the list is there (and reads its family then).
    appendAddItems(menu, [this]() -> ManagedObject * {
        return isAlive(m_family) ? m_family->createNewFamilyEvent() : nullptr;
    });
}

QString EditFamilySheetPane_FamilyEventsContentView::editItemText() const
{
    return text("_EditFamilyEventButton");
}

// The text for removing a placeholder row comes from the person editor's table, the one for a real
// event from this editor's own, so the two keys must be kept in different tables.
QString EditFamilySheetPane_FamilyEventsContentView::removeItemText(bool placeholder) const
{
    return placeholder ? L("EditPersonSheetPane", "_RemovePlaceholderFamilyEventButton")
                       : text("_RemoveFamilyEventButton");
}

QString EditFamilySheetPane_FamilyEventsContentView::addButtonTitle() const
{
    return text("_AddFamilyEventButton");
}

void EditFamilySheetPane_FamilyEventsContentView::teardown()
{
    // Cleared before the base class is torn down: if that still asks for the count or the objects,
    // it gets 0 and an empty list instead of reaching into the family.
    m_family = nullptr;
    SharedEditSheetConclusionListContentSubView::teardown();
}
