/*
 * Supplies three list blocks of a person's edit sheet: the person's own events, the events of the
 * families where the person is a parent, and the person's facts. Each block gives the shared base
 * its columns, cell values, sorting values, writes and menus, and passes on to the base the
 * columns it does not handle itself. A row stands for a stored object or for a ready row known by
 * a key; in the family block that key also names the family. The cached person can be null or
 * dead, so its members are reached only behind an isAlive test, and teardown drops it before the
 * base tears down.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_EventsContentViews.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetListPlaceControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>

#include <cmath>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_PersonEventsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_FamilyEventsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonSheetPane_PersonFactsContentView)

namespace {
QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Gives null when there is no content view or when its root object is not a Person. The views
// store the result unchecked, so every later read of the person has to allow for null.
Person *personOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<Person *>(contentView->rootObject()) : nullptr;
}

// Takes null as well as a dead object, so callers can use this one test in place of a separate
// null check.
bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}

template<class T>
QList<ManagedObject *> asObjects(const QList<T *> &list)
{
    // The range constructor converts each pointer to its base type, so T must be a complete class
    // derived from ManagedObject. Order and length stay as they are, and dead objects are not
    // filtered out here.
    return QList<ManagedObject *>(list.cbegin(), list.cend());
}

// Room for "100 years" at the list's font.
constexpr qint64 ageColumnPixels = 84;

// The place of an event, edited in its popover.
EditSheetListControlFactory placeCellFactory()
{
    // The lambda captures nothing, so the factory does not depend on the view that handed it out.
    return [](BaseEditSheetListContentSubViewRowView *row) {
        return new EditSheetListPlaceControl(row);
    };
}

// Combines the cast and the life test: null, an object that is not an event and a dead event all
// come back as null. Callers therefore need only a null check on the result.
Event *eventOf(ManagedObject *object)
{
    auto *event = dynamic_cast<Event *>(object);
    return isAlive(event) ? event : nullptr;
}

// A missing place gives an invalid QVariant, not a valid one that wraps a null pointer, so isValid
// tells the two cases apart.
QVariant placeValue(Event *event)
{
    Place *place = event ? event->assignedPlace() : nullptr;
    return place ? QVariant::fromValue(place) : QVariant();
}

// An unknown age (NaN) or one before birth (below zero) has no text, while 0 counts as an age. For
// example, -0.5 gives an empty string and 0.0 goes to the parser's age text.
QString ageText(double years)
{
    return !std::isnan(years) && years >= 0 ? DateParser::stringFromAge(float(years)) : QString();
}

// Uses the same range test as ageText, so an age that has no text has no number either. The
// invalid QVariant keeps "no age" distinct from an age of 0.
QVariant ageNumber(double years)
{
    return !std::isnan(years) && years >= 0 ? QVariant(years) : QVariant();
}

// "%d" of the count of all events of the families.
qsizetype familyEventCount(const QList<Family *> &families)
{
    // Dead families are passed over, so two living families with 2 and 3 events and one dead
    // family give 5.
    qsizetype count = 0;
    for (Family *family : families)
        if (isAlive(family))
            count += family->events().size();
    return count;
}

// Joins the type identifier and the family's ID in a row key. Keys are split at the first match,
// so a type identifier must not contain these five colons. The array also holds the terminating
// zero, which is why parsing subtracts 1 from its sizeof.
constexpr char keySeparator[] = ":::::";
} // namespace

// Person events

EditPersonSheetPane_PersonEventsContentView::EditPersonSheetPane_PersonEventsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetConclusionListContentSubView(sheet, contentView)
    , m_person(personOf(contentView))
{
    // The ages follow the birth and the death.
    watchRootObject(m_person,
        {QStringLiteral("events"), QStringLiteral("birthDateAsDate"), QStringLiteral("deathDateAsDate")});
    // Comes after m_person is set, because the overrides below read it. In this constructor's body
    // virtual calls reach this class's overrides; from the base constructor they would not.
    updatePlaceholders();
}

QString EditPersonSheetPane_PersonEventsContentView::title() const
{
    return text("_PersonEventsContentView_Title");
}

QString EditPersonSheetPane_PersonEventsContentView::countDisplayString() const
{
    // Empty ready rows hold no event and are not counted.
    return countString(isAlive(m_person) ? m_person->events().size() : 0);
}

QString EditPersonSheetPane_PersonEventsContentView::presetTypesTextTable() const
{
    return QString::fromLatin1(EditPersonKeys::TextTable);
}

QString EditPersonSheetPane_PersonEventsContentView::placeholderStringForEmptyList()
{
    return text("_PersonEventsContentView_NoEventsPresentPlaceholder");
}

const QList<EditSheetListColumn> &EditPersonSheetPane_PersonEventsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // Built on the first call and then shared by all instances, so the returned reference stays
    // valid and nothing in it may depend on one person. The shares add up to 1 (0.2 + 0.2 + 0.45 +
    // 0.15), so widening one column means narrowing another. The age column has a fixed width on
    // top of that, and the place column is the one declared as giving up room for it.
    static const QList<EditSheetListColumn> columns = leadingColumns(Column::share(0.2f))
        + QList<EditSheetListColumn> {
            {.key = "date",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Date",
                .width = Column::share(0.2f),
                .cell = Cell::Date},
            {.key = "place",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Place",
                .width = Column::shareLessFixedColumns(0.45f)},
            {.key = "description",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Description",
                .width = Column::share(0.15f),
                .cell = Cell::TextField},
            {.key = "age",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Age",
                .width = Column::fixed(ageColumnPixels),
                .cell = Cell::Label},
        };
    return columns;
}

EditSheetListControlFactory EditPersonSheetPane_PersonEventsContentView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    // The place entry in listColumns names no cell kind; its control comes from here instead.
    if (column == placeColumn)
        return placeCellFactory();
    return SharedEditSheetConclusionListContentSubView::controlClassForRow(object, column);
}

void EditPersonSheetPane_PersonEventsContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    // The base runs first, and the settings for single columns are then laid over its result. The
    // cast guards against a control of another kind, which is left as it is.
    SharedEditSheetConclusionListContentSubView::configureControl(control, object, column);
    if (column == ageColumn)
        if (auto *age = qobject_cast<EditSheetListLabelControl *>(control))
            age->setHasPlaceholderColoring(true);
}

void EditPersonSheetPane_PersonEventsContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    // What depends on the row's object is set here and not in configureControl. An empty ready row
    // has no event, so the place control is then given null, which also replaces an event set for
    // an earlier row.
    SharedEditSheetConclusionListContentSubView::reconfigureControl(control, object, column);
    if (column == placeColumn)
        if (auto *place = qobject_cast<EditSheetListPlaceControl *>(control))
            place->setAssociatedEvent(eventOf(objectOfRow(object)));
}

QVariant EditPersonSheetPane_PersonEventsContentView::valueForRow(const QVariant &object, qint64 column)
{
    // Null for an empty ready row, and also for an event that is not a PersonEvent. The columns
    // handled here then return an invalid value, while the base still gets the row for its own
    // columns.
    auto *event = dynamic_cast<PersonEvent *>(eventOf(objectOfRow(object)));
    switch (column) {
    case dateColumn:
        return event ? QVariant(event->date()) : QVariant();
    case placeColumn:
        return placeValue(event);
    case descriptionColumn:
        return event ? QVariant(event->userDescription()) : QVariant();
    case ageColumn:
        // The clamped age is used both here and for sorting, so the order of the rows agrees with
        // the ages they show.
        return event ? QVariant(event->ageOfPersonAtEventStringClampedAtDeath()) : QVariant();
    default:
        return SharedEditSheetConclusionListContentSubView::valueForRow(object, column);
    }
}

QVariant EditPersonSheetPane_PersonEventsContentView::sortingValueForRow(
    const QVariant &object, qint64 column)
{
    // Only the age column needs the event itself; the other event columns hand the row to the
    // shared helper.
    auto *event = dynamic_cast<PersonEvent *>(eventOf(objectOfRow(object)));
    switch (column) {
    case dateColumn:
        return eventSortingValue(object, EventCell::Date);
    case placeColumn:
        return eventSortingValue(object, EventCell::Place);
    case descriptionColumn:
        return eventSortingValue(object, EventCell::Description);
    case ageColumn:
        // Sorts by the age and not by its text: as text "100 years" would come before "9 years".
        return event ? event->ageOfPersonAtEventClampedAtDeath() : QVariant();
    default:
        return SharedEditSheetConclusionListContentSubView::sortingValueForRow(object, column);
    }
}

void EditPersonSheetPane_PersonEventsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    // Writes go through the row and not through an event looked up here, because a ready row may
    // have no event yet.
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

QVariant EditPersonSheetPane_PersonEventsContentView::typeSortingValue(const QVariant &row) const
{
    // The family block calls the same helper with the order function of FamilyEvent; only that
    // function differs between the two.
    return naturalOrderSortingValue(row, &PersonEvent::baseNaturalSortingOrderForEventIdentifier);
}

QList<ManagedObject *> EditPersonSheetPane_PersonEventsContentView::allObjects() const
{
    return isAlive(m_person) ? asObjects(m_person->events()) : QList<ManagedObject *>();
}

QStringList EditPersonSheetPane_PersonEventsContentView::watchedKeys() const
{
    // Besides the assigned place itself, the location text of that place is watched, so renaming a
    // place counts as a change even though the event still points to the same one.
    return {QStringLiteral("date"), QStringLiteral("userDescription"), QStringLiteral("locationString"),
        QStringLiteral("assignedPlace"), QStringLiteral("assignedPlace.locationString"),
        QStringLiteral("ageOfPersonAtEventString")};
}

QStringList EditPersonSheetPane_PersonEventsContentView::flaggedTypeIdentifiers() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers()
                   : QStringList();
}

ManagedObject *EditPersonSheetPane_PersonEventsContentView::createObjectForKey(const QVariant &key)
{
    // With no living person nothing is created, and null is passed on in place of a new event.
    return withTypeOfKey(isAlive(m_person) ? m_person->createNewPersonEvent() : nullptr, key);
}

void EditPersonSheetPane_PersonEventsContentView::removeListObject(ManagedObject *object)
{
    // An object of another class, a dead event or a dead person makes this do nothing. The event
    // is removed through its person, which is also where it was created.
    if (auto *event = dynamic_cast<PersonEvent *>(object); isAlive(event) && isAlive(m_person))
        m_person->removePersonEvent(event);
}

void EditPersonSheetPane_PersonEventsContentView::fillAddMenu(QMenu *menu)
{
    // Runs only while the list is there (and reads its person then).
    appendAddItems(menu, [this]() -> ManagedObject * {
        return isAlive(m_person) ? m_person->createNewPersonEvent() : nullptr;
    });
}

QString EditPersonSheetPane_PersonEventsContentView::editItemText() const
{
    return text("_EditPersonEventButton");
}

QString EditPersonSheetPane_PersonEventsContentView::removeItemText(bool placeholder) const
{
    return text(placeholder ? "_RemovePlaceholderPersonEventButton" : "_RemovePersonEventButton");
}

QString EditPersonSheetPane_PersonEventsContentView::addButtonTitle() const
{
    return text("_AddPersonEventButton");
}

void EditPersonSheetPane_PersonEventsContentView::teardown()
{
    // Cleared before the base tears down, so that a call from there into these overrides finds no
    // person and gets empty lists and a count of 0.
    m_person = nullptr;
    SharedEditSheetConclusionListContentSubView::teardown();
}

// Family events

EditPersonSheetPane_FamilyEventsContentView::EditPersonSheetPane_FamilyEventsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetConclusionListContentSubView(sheet, contentView)
    , m_person(personOf(contentView))
{
    // Filled before updatePlaceholders, because the ready row keys are built from this list. It
    // also gives updateRows something to compare with, so an unchanged set of families is not
    // taken for a new one.
    if (isAlive(m_person))
        m_families = m_person->familiesWithPersonAsParent();
    // The two family keys cover the person's role as either parent, from which m_families is
    // derived. The birth date is watched for the age column.
    watchRootObject(m_person,
        {QStringLiteral("familiesAsMan"), QStringLiteral("familiesAsWoman"),
            QStringLiteral("birthDateAsDate")});
    updatePlaceholders();
}

QString EditPersonSheetPane_FamilyEventsContentView::title() const
{
    return text("_AdditionalFamilyEventsContentView_Title");
}

QString EditPersonSheetPane_FamilyEventsContentView::countDisplayString() const
{
    // Counts from the cached families and not from the rows, so empty ready rows add nothing.
    return countString(familyEventCount(m_families));
}

QString EditPersonSheetPane_FamilyEventsContentView::placeholderStringForEmptyList()
{
    // Two different reasons for an empty list: the person is a parent in no family, or there are
    // families but no events to show.
    return text(m_families.isEmpty() ? "_NoPartnerFoundPlaceholder" : "_NoFamilyEventsFoundPlaceholder");
}

// Builds the key that identifies a ready row by type and family together, since the same type can
// be ready once in each family. Type "T1" in a family with ID "F7" gives "T1:::::F7". Keys must be
// built only here, or the strings for one row would no longer match.
QString EditPersonSheetPane_FamilyEventsContentView::eventKeyForFamily(
    Family *family, const QString &typeIdentifier) const
{
    ManagedObjectContext *context = isAlive(family) ? family->managedObjectContext() : nullptr;
    // Without a living family in a context the separator is still added, so typeIdentifierOfKey
    // can still read the type from the key.
    if (!context)
        return typeIdentifier + QLatin1String(keySeparator);
    // A family made since the last save keeps its key through the save.
    if (family->isInserted())
        context->obtainPermanentIDsForObjects({family});
    return typeIdentifier + QLatin1String(keySeparator) + context->idForObject(family);
}

// The reverse of eventKeyForFamily for the family part. Looks the family up by its ID on each
// call, so a key can be kept while the family is deleted; the result is then null.
Family *EditPersonSheetPane_FamilyEventsContentView::familyOfKey(const QVariant &key) const
{
    const QString text = key.toString();
    const qsizetype at = text.indexOf(QLatin1String(keySeparator));
    ManagedObjectContext *context = managedObjectContext();
    // A plain type identifier has no separator and so names no family.
    if (at < 0 || !context)
        return nullptr;
    // Skips the separator: for "T1:::::F7" the match is at 2, and 2 + 6 - 1 = 7 is where "F7"
    // starts.
    auto *family =
        dynamic_cast<Family *>(context->objectForID(text.mid(at + qsizetype(sizeof(keySeparator)) - 1)));
    return isAlive(family) ? family : nullptr;
}

Family *EditPersonSheetPane_FamilyEventsContentView::familyOfRow(const QVariant &row) const
{
    // A ready row is resolved through its key even when it already holds an event. This way an
    // empty ready row has a family too, which the partner column and the family menu item rely on.
    if (isPlaceholderRow(row))
        return familyOfKey(row);
    auto *event = dynamic_cast<FamilyEvent *>(objectOfRow(row));
    Family *family = isAlive(event) ? event->family() : nullptr;
    return isAlive(family) ? family : nullptr;
}

// The type part of a key, such as "T1" from "T1:::::F7". A text without the separator is returned
// whole, so a plain identifier passes through unchanged.
QString EditPersonSheetPane_FamilyEventsContentView::typeIdentifierOfKey(const QVariant &key) const
{
    const QString text = key.toString();
    const qsizetype at = text.indexOf(QLatin1String(keySeparator));
    return at < 0 ? text : text.left(at);
}

QVariant EditPersonSheetPane_FamilyEventsContentView::placeholderKeyOfObject(ManagedObject *object) const
{
    auto *event = dynamic_cast<FamilyEvent *>(object);
    ConclusionType *type = typeOfObject(object);
    // An event without a type or without a living family cannot be matched to a ready row, because
    // the key needs both parts.
    if (!isAlive(event) || !type || !isAlive(event->family()))
        return QVariant();
    // Uses the same builder as placeholderKeysForIdentifiers, so an event's key equals the key of
    // the ready row for its type and family.
    return eventKeyForFamily(event->family(), type->identifier());
}

QVariantList EditPersonSheetPane_FamilyEventsContentView::placeholderKeysForIdentifiers(
    const QStringList &identifiers) const
{
    // One key for each pair of living family and identifier, grouped by family: 2 families and 3
    // identifiers give 6 keys, the first three for the first family.
    QVariantList keys;
    for (Family *family : m_families)
        if (isAlive(family))
            for (const QString &identifier : identifiers)
                keys.append(eventKeyForFamily(family, identifier));
    return keys;
}

QStringList EditPersonSheetPane_FamilyEventsContentView::flaggedTypeIdentifiers() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->allFamilyEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers()
                   : QStringList();
}

void EditPersonSheetPane_FamilyEventsContentView::updateRows()
{
    // Another set of families starts every adoption afresh, with a ready row per family.
    const QList<Family *> families =
        isAlive(m_person) ? m_person->familiesWithPersonAsParent() : QList<Family *>();
    // The comparison looks at order as well as content, so the same families in another order also
    // count as a change.
    if (families != m_families) {
        // Stored before the call below. If that call leads back into updateRows, the lists are
        // then equal and the normal path is taken, not this branch again.
        m_families = families;
        SharedEditSheetConclusionListContentSubView::updatePlaceholders();
        return;
    }
    // An event added to a family, or a changed partner, is a change of the family and not of the
    // person, so the families are watched as well. This runs on each normal pass, after the list
    // of families has been confirmed.
    watchMoreObjects(
        asObjects(m_families), {QStringLiteral("events"), QStringLiteral("man"), QStringLiteral("woman")});
    SharedEditSheetConclusionListContentSubView::updateRows();
}

QList<ManagedObject *> EditPersonSheetPane_FamilyEventsContentView::allObjects() const
{
    // Events follow the order of m_families, and within a family the order in which it returns
    // them.
    QList<ManagedObject *> events;
    for (Family *family : m_families)
        if (isAlive(family))
            events += asObjects(family->events());
    return events;
}

QStringList EditPersonSheetPane_FamilyEventsContentView::watchedKeys() const
{
    return {QStringLiteral("date"), QStringLiteral("locationString"), QStringLiteral("assignedPlace"),
        QStringLiteral("assignedPlace.locationString"), QStringLiteral("family")};
}

QVariantList EditPersonSheetPane_FamilyEventsContentView::rowsForObjects(
    const QList<ManagedObject *> &objects)
{
    // The base makes the full set of rows first, and the filter below only takes rows away.
    QVariantList rows = SharedEditSheetConclusionListContentSubView::rowsForObjects(objects);
    // A type that is switched off gets no empty ready row (an event of it keeps its row).
    ManagedObjectContext *context = managedObjectContext();
    rows.removeIf([this, context](const QVariant &row) {
        // Rows of stored events and ready rows that already hold an event are kept before the type
        // is looked at, so switching off a type does not hide data.
        if (!isPlaceholderRow(row) || objectOfRow(row))
            return false;
        // The key has to be cut down to its type part before the lookup, since the whole key also
        // contains the family. If there is no context or no such type, the empty ready row is
        // dropped.
        ConclusionType *type =
            context ? context->findConclusionTypeForIdentifier(typeIdentifierOfKey(row)) : nullptr;
        return !type || !type->isEnabled();
    });
    return rows;
}

ManagedObject *EditPersonSheetPane_FamilyEventsContentView::createObjectForKey(const QVariant &key)
{
    // The new event belongs to the family named in the key, so a key that no longer leads to a
    // living family creates nothing.
    Family *family = familyOfKey(key);
    return withTypeOfKey(
        family && family->managedObjectContext() ? family->createNewFamilyEvent() : nullptr, key);
}

void EditPersonSheetPane_FamilyEventsContentView::removeListObject(ManagedObject *object)
{
    auto *event = dynamic_cast<FamilyEvent *>(object);
    // The event is removed through its own family and not through m_families, so it does not
    // matter whether that list is up to date.
    if (Family *family = isAlive(event) ? event->family() : nullptr; isAlive(family))
        family->removeFamilyEvent(event);
}

const QList<EditSheetListColumn> &EditPersonSheetPane_FamilyEventsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // As in the person's event block, one shared list for all instances, with shares that add up
    // to 1 (0.2 + 0.2 + 0.4 + 0.2) beside the fixed age column. Place and partner name no cell
    // kind because controlClassForRow supplies their controls.
    static const QList<EditSheetListColumn> columns = leadingColumns(Column::share(0.2f))
        + QList<EditSheetListColumn> {
            {.key = "date",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Date",
                .width = Column::share(0.2f),
                .cell = Cell::Date},
            {.key = "place",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Place",
                .width = Column::shareLessFixedColumns(0.4f)},
            {.key = "partner",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Partner",
                .width = Column::share(0.2f)},
            {.key = "age",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Age",
                .width = Column::fixed(ageColumnPixels),
                .cell = Cell::Label},
        };
    return columns;
}

EditSheetListControlFactory EditPersonSheetPane_FamilyEventsContentView::controlClassForRow(
    const QVariant &object, qint64 column)
{
    if (column == placeColumn)
        return placeCellFactory();
    if (column == partnerColumn)
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPersonControl(row);
        };
    return SharedEditSheetConclusionListContentSubView::controlClassForRow(object, column);
}

void EditPersonSheetPane_FamilyEventsContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    // The base runs first here too. The text for a missing partner and the grey age are the same
    // for every row, so they are set here; what differs by row is in reconfigureControl.
    SharedEditSheetConclusionListContentSubView::configureControl(control, object, column);
    if (column == partnerColumn) {
        if (auto *partner = qobject_cast<EditSheetListPersonControl *>(control))
            partner->setPlaceholderStringIfNoPersonPresent(text("_NoPartnerFound"));
    } else if (column == ageColumn) {
        if (auto *age = qobject_cast<EditSheetListLabelControl *>(control))
            age->setHasPlaceholderColoring(true);
    }
}

void EditPersonSheetPane_FamilyEventsContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    SharedEditSheetConclusionListContentSubView::reconfigureControl(control, object, column);
    if (column == placeColumn) {
        if (auto *place = qobject_cast<EditSheetListPlaceControl *>(control))
            place->setAssociatedEvent(eventOf(objectOfRow(object)));
    } else if (column == partnerColumn) {
        // The partner of an empty ready row is greyed with it.
        if (auto *partner = qobject_cast<EditSheetListPersonControl *>(control))
            partner->setHasPlaceholderColoring(isPlaceholderRow(object) && !objectOfRow(object));
    }
}

// The one source of the age for both display and sorting. Invalid when the row has no event, the
// person is gone, or the age is unknown or negative.
QVariant EditPersonSheetPane_FamilyEventsContentView::ageAtRow(const QVariant &row) const
{
    Event *event = eventOf(objectOfRow(row));
    if (!event || !isAlive(m_person))
        return QVariant();
    return ageNumber(m_person->ageAtEvent(event));
}

QVariant EditPersonSheetPane_FamilyEventsContentView::valueForRow(const QVariant &object, qint64 column)
{
    Event *event = eventOf(objectOfRow(object));
    switch (column) {
    case dateColumn:
        return event ? QVariant(event->date()) : QVariant();
    case placeColumn:
        return placeValue(event);
    case partnerColumn: {
        // Taken from the row and not from the event, so an empty ready row also shows the partner
        // of its family.
        Family *family = familyOfRow(object);
        Person *partner = family && isAlive(m_person) ? family->partnerForPerson(m_person) : nullptr;
        return isAlive(partner) ? kvcVariant(partner) : QVariant();
    }
    case ageColumn: {
        const QVariant age = ageAtRow(object);
        return age.isValid() ? QVariant(ageText(age.toDouble())) : QVariant();
    }
    default:
        return SharedEditSheetConclusionListContentSubView::valueForRow(object, column);
    }
}

QVariant EditPersonSheetPane_FamilyEventsContentView::sortingValueForRow(
    const QVariant &object, qint64 column)
{
    Event *event = eventOf(objectOfRow(object));
    switch (column) {
    case dateColumn:
        // Sorts by dateAsDate, while the cell shows date.
        return event ? QVariant(event->dateAsDate()) : QVariant();
    case placeColumn:
        return event ? event->locationString() : QString();
    // Uses the family's position, so two families stay apart even if both lack a partner. The
    // first family gives 0; a row whose family is not in the list gives -1 and so ranks below it.
    case partnerColumn:
        // The rows of one family stay together.
        return qint64(m_families.indexOf(familyOfRow(object)));
    case ageColumn:
        return ageAtRow(object);
    default:
        return SharedEditSheetConclusionListContentSubView::sortingValueForRow(object, column);
    }
}

void EditPersonSheetPane_FamilyEventsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    switch (column) {
    case dateColumn:
        // The text is written as it was entered, under the same name that watchedKeys lists.
        writeValue(value.toString(), object, QStringLiteral("date"));
        break;
    case placeColumn: {
        Place *place = placeOfCellValue(value);
        // The second argument is true when the cell holds no place. The event is looked up from
        // the target passed to the lambda, not from the row. An event that already has this place
        // is left alone, so confirming a cell without a change does not write to it.
        writeToRow(object, !place, [place](ManagedObject *target) {
            if (Event *event = eventOf(target); event && event->assignedPlace() != place)
                event->setAssignedPlace(place);
        });
        break;
    }
    // Partner and age are derived from the family and the dates, so a value from these cells is
    // dropped here and does not reach the base.
    case partnerColumn:
    case ageColumn:
        break;
    default:
        SharedEditSheetConclusionListContentSubView::setValueOfRow(value, object, column);
    }
}

QVariant EditPersonSheetPane_FamilyEventsContentView::typeSortingValue(const QVariant &row) const
{
    return naturalOrderSortingValue(row, &FamilyEvent::baseNaturalSortingOrderForEventIdentifier);
}

bool EditPersonSheetPane_FamilyEventsContentView::offersAddButton() const
{
    // Decided when the block is made: without a family there is nothing to add an event to.
    return !m_families.isEmpty();
}

// Adds the items that create an event in one given family. The family is dereferenced at once, so
// it must not be null; fillAddMenu passes only living ones.
void EditPersonSheetPane_FamilyEventsContentView::appendTypeItemsForFamily(QMenu *menu, Family *family)
{
    // The items may run after the view, the context or the family has gone. The first two are held
    // by QPointer, and the family is kept only as an ID that is looked up again on the click.
    QPointer<EditPersonSheetPane_FamilyEventsContentView> self(this);
    QPointer<ManagedObjectContext> context = family->managedObjectContext();
    const QString familyID = context ? context->idForObject(family) : QString();
    appendTypeItems(menu, [self, context, familyID](ConclusionType *type) {
        auto *target = context ? dynamic_cast<Family *>(context->objectForID(familyID)) : nullptr;
        // With no context the target is null as well, so this one test covers a lost view, context
        // and family.
        if (!self || !isAlive(target))
            return;
        // The key is built for the chosen type and this family, so the new event can be matched to
        // the ready row of that pair.
        self->addObjectOfType(
            type, [target] { return target->createNewFamilyEvent(); },
            self->eventKeyForFamily(target, type->identifier()));
    });
}

void EditPersonSheetPane_FamilyEventsContentView::fillAddMenu(QMenu *menu)
{
    // Dead families are sorted out first, so the choice between a flat menu and submenus depends
    // on the living ones alone. With none, the menu stays as it was.
    QList<Family *> families;
    for (Family *family : m_families)
        if (isAlive(family))
            families.append(family);
    // A single family needs no choice, so its types go straight into the menu. With two families
    // the menu gets two submenus instead.
    if (families.size() == 1) {
        appendTypeItemsForFamily(menu, families.first());
        return;
    }
    // One submenu per family, titled with the family.
    for (Family *family : std::as_const(families)) {
        QMenu *submenu = menu->addMenu(family->objectDescription());
        appendTypeItemsForFamily(submenu, family);
    }
}

void EditPersonSheetPane_FamilyEventsContentView::addRowMenuItems(QMenu *menu, const QVariant &row)
{
    menu->addSeparator();
    QPointer<EditPersonSheetPane_FamilyEventsContentView> self(this);
    // The row is captured by value and resolved to a family only when the item is chosen. Passing
    // this as the context object also makes Qt drop the connection when the view is destroyed.
    QAction *edit = menu->addAction(text("_EditFamilyButton"), this, [self, row] {
        if (self)
            self->editFamily(row);
    });
    edit->setObjectName(QStringLiteral("editFamilyItem"));
}

void EditPersonSheetPane_FamilyEventsContentView::editFamily(const QVariant &row)
{
    // Works for empty ready rows as well, since their key names the family. If the family has gone
    // in the meantime, nothing is requested.
    if (Family *family = familyOfRow(row))
        requestEditOfObject(family);
}

QString EditPersonSheetPane_FamilyEventsContentView::editItemText() const
{
    return text("_EditFamilyEventButton");
}

QString EditPersonSheetPane_FamilyEventsContentView::removeItemText(bool placeholder) const
{
    return text(placeholder ? "_RemovePlaceholderFamilyEventButton" : "_RemoveFamilyEventButton");
}

QString EditPersonSheetPane_FamilyEventsContentView::addButtonTitle() const
{
    return text("_AddFamilyEventButton");
}

void EditPersonSheetPane_FamilyEventsContentView::teardown()
{
    // Person and families are both cleared before the base tears down; a list of families left
    // behind would still feed allObjects and the ready row keys.
    m_person = nullptr;
    m_families.clear();
    SharedEditSheetConclusionListContentSubView::teardown();
}

// Facts

EditPersonSheetPane_PersonFactsContentView::EditPersonSheetPane_PersonFactsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetConclusionListContentSubView(sheet, contentView)
    , m_person(personOf(contentView))
{
    // Only the list of facts matters here, as this block shows no ages and nothing else derived
    // from the person.
    watchRootObject(m_person, {QStringLiteral("facts")});
    // Comes last, once m_person is set, for the same reason as in the other two blocks.
    updatePlaceholders();
}

QString EditPersonSheetPane_PersonFactsContentView::title() const
{
    return text("_PersonFactsContentView_Title");
}

QString EditPersonSheetPane_PersonFactsContentView::countDisplayString() const
{
    return countString(isAlive(m_person) ? m_person->facts().size() : 0);
}

QString EditPersonSheetPane_PersonFactsContentView::presetTypesTextTable() const
{
    return QString::fromLatin1(EditPersonKeys::TextTable);
}

QString EditPersonSheetPane_PersonFactsContentView::editTypesLabel() const
{
    return ApplicationTexts::mainTableText(QStringLiteral("_ConclusionType_Menus_ManageFactTypes"));
}

QString EditPersonSheetPane_PersonFactsContentView::placeholderStringForEmptyList()
{
    return text("_PersonFactsContentView_NoFactsPresentPlaceholder");
}

const QList<EditSheetListColumn> &EditPersonSheetPane_PersonFactsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    // Shared by all instances after the first call. The leading share and the value column split
    // the width evenly, 0.5 + 0.5.
    static const QList<EditSheetListColumn> columns = leadingColumns(Column::share(0.5f))
        + QList<EditSheetListColumn> {
            {.key = "value",
                .titleTable = "CoreCommon",
                .titleKey = "_Common_Value",
                .width = Column::shareLessFixedColumns(0.5f),
                .cell = EditSheetListColumn::Cell::TextField},
        };
    return columns;
}

QVariant EditPersonSheetPane_PersonFactsContentView::valueForRow(const QVariant &object, qint64 column)
{
    // Reads the value by its name; setValueOfRow writes under the same name, so the two have to be
    // changed together.
    if (column == valueColumn)
        return valueOfRowObject(object, QStringLiteral("value"));
    return SharedEditSheetConclusionListContentSubView::valueForRow(object, column);
}

QVariant EditPersonSheetPane_PersonFactsContentView::sortingValueForRow(const QVariant &object, qint64 column)
{
    // Turned into text so that all rows compare as strings; a row without a value then gives an
    // empty string, not an invalid value.
    if (column == valueColumn)
        return valueOfRowObject(object, QStringLiteral("value")).toString();
    return SharedEditSheetConclusionListContentSubView::sortingValueForRow(object, column);
}

void EditPersonSheetPane_PersonFactsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    if (column == valueColumn)
        writeValue(value.toString(), object, QStringLiteral("value"));
    else
        SharedEditSheetConclusionListContentSubView::setValueOfRow(value, object, column);
}

// Tries the type of the row's fact first and falls back to the type named by the key of a ready
// row. A row with neither gives an empty string.
QVariant EditPersonSheetPane_PersonFactsContentView::typeSortingValue(const QVariant &row) const
{
    // Facts sort by the types' names.
    if (ManagedObject *fact = objectOfRow(row))
        if (ConclusionType *type = typeOfObject(fact))
            return type->localizedTypeNameStringForDisplay();
    if (!isPlaceholderRow(row))
        return QString();
    ManagedObjectContext *context = managedObjectContext();
    // The row's text is used whole as the identifier, because the keys of facts carry no family
    // part to cut off.
    ConclusionType *type = context ? context->findConclusionTypeForIdentifier(row.toString()) : nullptr;
    return type ? type->localizedTypeNameStringForDisplay() : QString();
}

QList<ManagedObject *> EditPersonSheetPane_PersonFactsContentView::allObjects() const
{
    return isAlive(m_person) ? asObjects(m_person->facts()) : QList<ManagedObject *>();
}

QStringList EditPersonSheetPane_PersonFactsContentView::flaggedTypeIdentifiers() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->allPersonFactConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers()
                   : QStringList();
}

ManagedObject *EditPersonSheetPane_PersonFactsContentView::createObjectForKey(const QVariant &key)
{
    // Follows the same pattern as the person's events: no living person, no new fact, and null is
    // passed on.
    return withTypeOfKey(isAlive(m_person) ? m_person->createNewPersonFact() : nullptr, key);
}

void EditPersonSheetPane_PersonFactsContentView::removeListObject(ManagedObject *object)
{
    // The cast and both life tests must hold before the person is asked to remove the fact;
    // otherwise nothing happens.
    if (auto *fact = dynamic_cast<PersonFact *>(object); isAlive(fact) && isAlive(m_person))
        m_person->removePersonFact(fact);
}

void EditPersonSheetPane_PersonFactsContentView::fillAddMenu(QMenu *menu)
{
    // Runs only while the list is there (and reads its person then).
    appendAddItems(menu, [this]() -> ManagedObject * {
        return isAlive(m_person) ? m_person->createNewPersonFact() : nullptr;
    });
}

QString EditPersonSheetPane_PersonFactsContentView::editItemText() const
{
    return text("_EditPersonFactButton");
}

QString EditPersonSheetPane_PersonFactsContentView::removeItemText(bool placeholder) const
{
    return text(placeholder ? "_RemovePlaceholderPersonFactButton" : "_RemovePersonFactButton");
}

QString EditPersonSheetPane_PersonFactsContentView::addButtonTitle() const
{
    return text("_AddPersonFactButton");
}

void EditPersonSheetPane_PersonFactsContentView::teardown()
{
    // Cleared first, so that allObjects and countDisplayString see no person if the base calls
    // them while tearing down.
    m_person = nullptr;
    SharedEditSheetConclusionListContentSubView::teardown();
}
