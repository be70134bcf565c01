/*
 * Computes list column values from persons, families, sources, to-dos and places and publishes
 * them to the object model as derived keys. The public functions do the shared work; one lambda,
 * run during static initialisation, registers callbacks that take a plain ManagedObject and cast
 * it to the entity they are registered for. Each registration names the keys its value is read
 * from, so a callback that starts to read something else needs its list changed as well. Missing
 * images, dates and texts leave as an invalid QVariant, which stands for no value.
 */
#include "KinweaveCore/Model/ColumnDisplayKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ModelDates.h"
#include "platform/Localization.h"

#include <QCryptographicHash>

namespace {

// A null image becomes an invalid QVariant, because a QVariant wrapped around a null QImage would
// still report itself as valid.
QVariant image(const QImage &i)
{
    return i.isNull() ? QVariant() : QVariant(i);
}

// Text that could not be read as a date arrives here as an invalid QDateTime and leaves as no
// value, so it cannot be mistaken for a date when rows are sorted.
QVariant dateOrNone(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Null and empty strings both become no value, while "1950" passes through unchanged.
QVariant textOrNone(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Sorts a local list of the labels, so the text and the number built from it do not depend on the
// order in which labels were assigned. A null object gives an empty list.
QList<Label *> sortedLabels(const BaseObject *object)
{
    QList<Label *> labels = object ? object->assignedLabels() : QList<Label *>();
    std::sort(labels.begin(), labels.end(), [](const Label *a, const Label *b) {
        const int c = QString::localeAwareCompare(a->title(), b->title());
        // Labels with equal titles are ordered by unique ID. Without this second step their order
        // could differ between two objects and give the same set of labels two different numbers.
        return c != 0 ? c < 0 : a->uniqueID() < b->uniqueID();
    });
    return labels;
}

// The places of a person's or family's events, one entry per event with a place.
QList<const Place *> eventPlaces(const ManagedObject *object)
{
    QList<const Place *> places;
    // The casts find out the entity at run time. Null or an object of another class matches
    // neither branch and gives an empty list. A place shared by two events is listed twice, which
    // does no harm to the checks below.
    if (const auto *person = dynamic_cast<const Person *>(object)) {
        for (const PersonEvent *event : person->events()) {
            if (const Place *place = event->assignedPlace())
                places.append(place);
        }
    } else if (const auto *family = dynamic_cast<const Family *>(object)) {
        for (const FamilyEvent *event : family->events()) {
            if (const Place *place = event->assignedPlace())
                places.append(place);
        }
    }
    return places;
}

// The paths cover a change of the relations, a relation pointing to another label, and a renamed
// label. The title matters even for the number, because it decides the order in which the IDs are
// hashed.
const QStringList &labelKeys()
{
    static const QStringList keys = {QStringLiteral("labelRelations"), QStringLiteral("labelRelations.label"),
        QStringLiteral("labelRelations.label.title")};
    return keys;
}

// The paths cover a change of the events, an event moved to another place, and a change of that
// place's coordinate.
const QStringList &placeKeys()
{
    static const QStringList keys = {QStringLiteral("events"), QStringLiteral("events.assignedPlace"),
        QStringLiteral("events.assignedPlace.coordinate")};
    return keys;
}

} // namespace

QString ColumnDisplayKeys::decadeString(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    // Integer division drops the last digit: 1957 gives 195 * 10 = 1950, and the years 1 to 9 give
    // 0. Negative years round away from zero instead: -10 gives (10 + 9) / 10 = 1 and so "-10",
    // while -11 gives 20 / 10 = 2 and so "-20".
    const int year = date.date().year();
    // Years before Christ have no year 0: -1 to -10 are one decade, shown by its earlier end.
    const int decade = year >= 0 ? (year / 10) * 10 : -(((-year) + 9) / 10) * 10;
    return QString::number(decade);
}

// Hashes the unique IDs in sorted order, so equal sets meet in one number. The number serves to
// group rows; its size says nothing about the alphabetical order of the titles.
QVariant ColumnDisplayKeys::labelsSortingNumber(const BaseObject *object)
{
    const QList<Label *> labels = sortedLabels(object);
    if (labels.isEmpty())
        return QVariant();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Label *label : labels) {
        hash.addData(label->uniqueID().toUtf8());
        // The line break closes each ID. Without it the IDs "a" and "bc" would feed the hash the
        // same bytes as "ab" and "c".
        hash.addData(QByteArrayView("\n"));
    }
    const QByteArray digest = hash.result();
    // Seven bytes fill 56 bits, which keeps the signed 64-bit number positive. The cast to quint8
    // stops a byte such as 0xFF from being sign-extended over the higher bits. As the lowest bit
    // is set at the end, 55 bits of the hash remain to tell sets apart.
    qint64 number = 0;
    for (int i = 0; i < 7; ++i)
        number = (number << 8) | quint8(digest.at(i));
    // Never 0, so a number always means "has labels".
    return QVariant(number | 1);
}

// Uses the same order as the number. A label without a title still adds an empty part, so "A" and
// an untitled label give ", A".
QString ColumnDisplayKeys::labelsSortingString(const BaseObject *object)
{
    QStringList titles;
    for (const Label *label : sortedLabels(object))
        titles.append(label->title());
    return titles.join(QStringLiteral(", "));
}

// Events without a place are not in the list and so do not count. The result is also false when
// there are no places at all, which callers have to tell apart themselves.
bool ColumnDisplayKeys::hasEventsWithoutCoordinate(const ManagedObject *personOrFamily)
{
    for (const Place *place : eventPlaces(personOrFamily)) {
        if (!place->hasCoordinate())
            return true;
    }
    return false;
}

QImage ColumnDisplayKeys::hasCoordinatesImage(const ManagedObject *personOrFamily)
{
    const QList<const Place *> places = eventPlaces(personOrFamily);
    // This check has to come before the pin is chosen: for an empty list
    // hasEventsWithoutCoordinate is false, which would otherwise select the pin for complete
    // coordinates.
    if (places.isEmpty())
        return QImage();
    return ListDisplayKeys::coordinatePinIcon(!hasEventsWithoutCoordinate(personOrFamily));
}

namespace {

// This cast and the three below are unchecked. They hold only as long as a callback is registered
// for the entity it casts to or for one derived from it.
const BaseObject *base(const ManagedObject *o)
{
    return static_cast<const BaseObject *>(o);
}
const Person *person(const ManagedObject *o)
{
    return static_cast<const Person *>(o);
}
const Source *source(const ManagedObject *o)
{
    return static_cast<const Source *>(o);
}
const ToDo *toDo(const ManagedObject *o)
{
    return static_cast<const ToDo *>(o);
}

// The lambda is called on the spot to initialise the constant, so the registry in
// ManagedObjectModel must already be usable during static initialisation. The returned true only
// gives the constant a value.
const bool kwRegisteredColumnDisplayKeys = [] {
    using M = ManagedObjectModel;
    M::registerDerivedKey(QStringLiteral("BaseObject"), QStringLiteral("hasNoteIcon"),
        [](const ManagedObject *o) {
            // The null image of the second branch turns into no value, so only objects with a note
            // show an icon. The sources icon below works the same way.
            return image(base(o)->hasNote()
                    ? BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HasNoteTableHeader"))
                    : QImage());
        },
        {QStringLiteral("hasNote")});
    M::registerDerivedKey(QStringLiteral("BaseObject"), QStringLiteral("hasSourcesIcon"),
        [](const ManagedObject *o) {
            return image(base(o)->hasSources()
                    ? BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HasSourceTableHeader"))
                    : QImage());
        },
        {QStringLiteral("hasSources")});
    M::registerDerivedKey(
        QStringLiteral("BaseObject"), QStringLiteral("labelsSortingNumber"),
        [](const ManagedObject *o) { return ColumnDisplayKeys::labelsSortingNumber(base(o)); }, labelKeys());
    // The same as a whole number that is 0 without labels, for lists that sort those first.
    M::registerDerivedKey(
        QStringLiteral("BaseObject"), QStringLiteral("labelsSorting"),
        [](const ManagedObject *o) {
            const QVariant number = ColumnDisplayKeys::labelsSortingNumber(base(o));
            // The final "| 1" makes real label numbers odd, so 0 cannot collide with one.
            return number.isValid() ? number : QVariant(qint64(0));
        },
        labelKeys());
    M::registerDerivedKey(
        QStringLiteral("BaseObject"), QStringLiteral("labelsSortingString"),
        [](const ManagedObject *o) { return textOrNone(ColumnDisplayKeys::labelsSortingString(base(o))); },
        labelKeys());

    // The decade comes from the date cached on the person, which is therefore the only key it
    // depends on. An invalid date gives an empty decade and so no value. The christening, death
    // and marriage keys follow the same pattern.
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("birthDateDecadeString"),
        [](const ManagedObject *o) {
            return textOrNone(ColumnDisplayKeys::decadeString(person(o)->cached_birthDateAsDate()));
        },
        {QStringLiteral("cached_birthDateAsDate")});
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("christeningDateDecadeString"),
        [](const ManagedObject *o) {
            return textOrNone(ColumnDisplayKeys::decadeString(person(o)->cached_christeningDateAsDate()));
        },
        {QStringLiteral("cached_christeningDateAsDate")});
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("deathDateDecadeString"),
        [](const ManagedObject *o) {
            return textOrNone(ColumnDisplayKeys::decadeString(person(o)->cached_deathDateAsDate()));
        },
        {QStringLiteral("cached_deathDateAsDate")});
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("localizedGenderString"),
        [](const ManagedObject *o) {
            // A number other than 0 or 1 gets the text for an unknown gender rather than no value.
            switch (person(o)->gender()) {
            case 0:
                return QVariant(L("CoreCommon", "_Common_Male"));
            case 1:
                return QVariant(L("CoreCommon", "_Common_Female"));
            default:
                return QVariant(L("CoreCommon", "_Common_UnknownGender"));
            }
        },
        {QStringLiteral("gender")});
    // Persons and families use the same event key names, so one loop makes four registrations, two
    // for each entity. The lambdas need no capture, because eventPlaces determines the entity from
    // the object itself.
    for (const char *entity : {"Person", "Family"}) {
        M::registerDerivedKey(
            QLatin1String(entity), QStringLiteral("hasEventsWithoutCoordinate"),
            [](const ManagedObject *o) { return QVariant(ColumnDisplayKeys::hasEventsWithoutCoordinate(o)); },
            placeKeys());
        M::registerDerivedKey(
            QLatin1String(entity), QStringLiteral("hasCoordinatesImage"),
            [](const ManagedObject *o) { return image(ColumnDisplayKeys::hasCoordinatesImage(o)); },
            placeKeys());
    }

    M::registerDerivedKey(QStringLiteral("Family"), QStringLiteral("marriageDateDecadeString"),
        [](const ManagedObject *o) {
            return textOrNone(
                ColumnDisplayKeys::decadeString(static_cast<const Family *>(o)->cached_marriageDateAsDate()));
        },
        {QStringLiteral("cached_marriageDateAsDate")});

    // A source keeps its date as text, which is parsed again whenever the callback runs. This key
    // and the decade key below share the parser, so text without a valid date leaves both without
    // a value.
    M::registerDerivedKey(QStringLiteral("Source"), QStringLiteral("dateAsDate"),
        [](const ManagedObject *o) { return dateOrNone(modelDateFromText(source(o)->date())); },
        {QStringLiteral("date")});
    M::registerDerivedKey(QStringLiteral("Source"), QStringLiteral("dateDecadeString"),
        [](const ManagedObject *o) {
            return textOrNone(ColumnDisplayKeys::decadeString(modelDateFromText(source(o)->date())));
        },
        {QStringLiteral("date")});
    // A source without relations yields the number 0 here, not a missing value. The key after this
    // one returns the same count under a second name.
    M::registerDerivedKey(QStringLiteral("Source"), QStringLiteral("objectsCount"),
        [](const ManagedObject *o) { return QVariant(o->countOf(QStringLiteral("sourceRelations"))); },
        {QStringLiteral("sourceRelations")});
    M::registerDerivedKey(QStringLiteral("Source"), QStringLiteral("objectsCountAsNumber"),
        [](const ManagedObject *o) { return QVariant(o->countOf(QStringLiteral("sourceRelations"))); },
        {QStringLiteral("sourceRelations")});

    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("dueDateAsDate"),
        [](const ManagedObject *o) { return dateOrNone(modelDateFromText(toDo(o)->dueDate())); },
        {QStringLiteral("dueDate")});
    // For the type, status and priority keys an empty text is passed on as no value.
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("localizedToDoType"),
        [](const ManagedObject *o) { return textOrNone(ToDo::localizedToDoTypeForType(toDo(o)->type())); },
        {QStringLiteral("type")});
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("localizedToDoStatus"),
        [](const ManagedObject *o) {
            return textOrNone(ToDo::localizedToDoStatusForStatus(toDo(o)->status()));
        },
        {QStringLiteral("status")});
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("localizedToDoPriority"),
        [](const ManagedObject *o) {
            return textOrNone(ToDo::localizedToDoTypeForPriority(toDo(o)->priority()));
        },
        {QStringLiteral("priority")});
    // Counts the objects found through the relations, so it depends both on the relations and on
    // the object each one points to. The list size is narrowed to int, as a QList size may be
    // wider.
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("objectsInToDoCount"),
        [](const ManagedObject *o) { return QVariant(int(toDo(o)->objectsInToDo().size())); },
        {QStringLiteral("toDoRelations"), QStringLiteral("toDoRelations.baseObject")});
    // The same count as text: a to-do without objects gives "0", not an empty string.
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("objectsInToDoString"),
        [](const ManagedObject *o) { return QVariant(QString::number(toDo(o)->objectsInToDo().size())); },
        {QStringLiteral("toDoRelations"), QStringLiteral("toDoRelations.baseObject")});

    // The place list's sections by number of events: none for places without events.
    M::registerDerivedKey(QStringLiteral("Place"), QStringLiteral("eventsAtThisPlaceSectionKey"),
        [](const ManagedObject *o) {
            const int count = o->countOf(QStringLiteral("events"));
            return count > 0 ? QVariant(count) : QVariant();
        },
        {QStringLiteral("events")});
    M::registerDerivedKey(QStringLiteral("Place"), QStringLiteral("eventsAtThisPlaceSectionName"),
        [](const ManagedObject *o) {
            // Unlike the section key, the name exists for 0 events too. A count of 1 picks the
            // "_One" text; 0 and 5 both pick the other one, with the count passed to the format.
            const int count = o->countOf(QStringLiteral("events"));
            return QVariant(
                Localization::format(L("CoreSectionedList",
                                         count == 1 ? "_SectionedList_PlaceList_Section_By_EventsCount_One"
                                                    : "_SectionedList_PlaceList_Section_By_EventsCount"),
                    {count}));
        },
        {QStringLiteral("events")});
    return true;
}();

} // namespace
