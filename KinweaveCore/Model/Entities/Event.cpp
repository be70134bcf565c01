/*
 * Works out what an event tells beyond its stored attributes: its date as a point in time, its
 * place's text, what its type says about it, and whether it holds anything worth keeping. The
 * getters read the event's own attributes and follow two to-one relationships, conclusionType and
 * assignedPlace, either of which may be unset, so each has an answer for that case.
 * registerDerivedKeys offers these answers as derived keys, each with the keys it is computed
 * from, so a getter that starts to read something else needs its key list changed too.
 */
#include "KinweaveCore/Model/Entities/Event.h"

#include "KinweaveCore/Model/BulkCachePass.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ModelDates.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(Event)

ConclusionType *Event::conclusionType() const
{
    // Null for an event without a type, which the getters below test for; the cast itself checks
    // nothing.
    return static_cast<ConclusionType *>(toOne(KW_RELATIONSHIP_INDEX("conclusionType")));
}

void Event::setConclusionType(ConclusionType *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("conclusionType"), value);
}

Place *Event::assignedPlace() const
{
    return static_cast<Place *>(toOne(KW_RELATIONSHIP_INDEX("assignedPlace")));
}

void Event::setAssignedPlace(Place *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("assignedPlace"), value);
}

QDateTime Event::dateAsDate() const
{
    QDate told;
    // A hint that is given is final: if its date is invalid the answer is an empty QDateTime, and
    // the text is not parsed. A valid day becomes its start in UTC, so the local time zone cannot
    // shift it.
    if (bulkDateHint(KW_ATTRIBUTE_INDEX("date"), &told))
        return told.isValid() ? told.startOfDay(Qt::UTC) : QDateTime();
    return modelDateFromText(date());
}

// For a caller that already has the date text. A bulk hint wins over it, so the text must be this
// event's own date.
QDateTime Event::dateAsDate(const QString &text) const
{
    QDate told;
    if (bulkDateHint(KW_ATTRIBUTE_INDEX("date"), &told))
        return told.isValid() ? told.startOfDay(Qt::UTC) : QDateTime();
    return modelDateFromText(text);
}

QString Event::locationString() const
{
    const Place *place = assignedPlace();
    return place ? place->locationString() : QString();
}

QString Event::typeIdentifier() const
{
    const ConclusionType *type = conclusionType();
    return type ? type->identifier() : QString();
}

double Event::naturalSortingOrder() const
{
    const ConclusionType *type = conclusionType();
    // Without a type the order is 1000, a higher number than the 600 of types the user creates.
    return type ? type->naturalSortingOrder() : 1000.0;
}

bool Event::isLDSEvent() const
{
    const ConclusionType *type = conclusionType();
    return type && type->isLDSEvent();
}

QString Event::objectDescription() const
{
    const ConclusionType *type = conclusionType();
    QString text = type ? type->localizedTypeNameStringForDisplay() : QString();
    const QString d = date();
    // The space is added only between two texts: "Birth" and "1850" give "Birth 1850", while a
    // missing type gives just "1850".
    if (!d.isEmpty())
        text = text.isEmpty() ? d : text + QLatin1Char(' ') + d;
    return text;
}

// Picks the earliest dated match; an undated one is kept only while no dated one turns up, and on
// equal dates the first in the range stays. Matches in the order undated, 1850, 1840 give the 1840
// event. Null when nothing matches. The range must hold only events, as the cast is unchecked.
Event *Event::firstEventWithIdentifier(ObjectRange events, const QString &identifier)
{
    Event *best = nullptr;
    QDateTime bestDate;
    bool bestDateRead = false;
    const int identifierIndex = KW_ATTRIBUTE_INDEX_OF(ConclusionType, "identifier");
    for (ManagedObject *o : events) {
        auto *event = static_cast<Event *>(o);
        // Compared where it is stored: the types' texts are shared by every event of a tree.
        const ConclusionType *type = event->conclusionType();
        // An event without a type compares as empty text, so it matches only an empty identifier.
        if ((type ? BulkCachePass::storedText(type, identifierIndex) : QStringView()) != identifier)
            continue;
        if (!best) {
            best = event;
            continue;
        }
        // Dates are parsed only when a type occurs twice: most persons have one birth.
        if (!bestDateRead) {
            bestDate = best->dateAsDate();
            bestDateRead = true;
        }
        const QDateTime d = event->dateAsDate();
        if (d.isValid() && (!bestDate.isValid() || d < bestDate)) {
            best = event;
            bestDate = d;
        }
    }
    return best;
}

// The type alone does not count as content. A temple index of 0 does, since only a negative one
// means none, whereas an ldsStatus of 0 means none.
bool Event::isEmpty() const
{
    // Labels, to-dos and the temple of an ordinance are content too: an event that holds only them
    // is kept.
    return date().isEmpty() && userDescription().isEmpty() && address().isEmpty() && agency().isEmpty()
        && cause().isEmpty() && !assignedPlace() && !hasNote() && !hasMedia() && !hasSources()
        && templeCodeIndex() < 0 && ldsStatus() == 0 && labelRelations().isEmpty()
        && toDoRelations().isEmpty();
}

namespace {
const Event *ev(const ManagedObject *o)
{
    return static_cast<const Event *>(o);
}
} // namespace

void Event::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    const QString date = QStringLiteral("date");
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("dateAsDate"),
        [](const ManagedObject *o) {
            const QDateTime d = ev(o)->dateAsDate();
            // A missing date becomes a null QVariant instead of one wrapping an invalid QDateTime.
            return d.isValid() ? QVariant(d) : QVariant();
        },
        {date});
    // Two keys, because the text changes both when another place is assigned and when the assigned
    // place's own text changes.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("locationString"),
        [](const ManagedObject *o) { return QVariant(ev(o)->locationString()); },
        {QStringLiteral("assignedPlace"), QStringLiteral("assignedPlace.locationString")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("naturalSortingOrder"),
        [](const ManagedObject *o) { return QVariant(ev(o)->naturalSortingOrder()); },
        {QStringLiteral("conclusionType")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("isLDSEvent"),
        [](const ManagedObject *o) { return QVariant(ev(o)->isLDSEvent()); },
        {QStringLiteral("conclusionType")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(ev(o)->objectDescription()); },
        {date, QStringLiteral("conclusionType")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("dateForSearching"),
        [](const ManagedObject *o) {
            const QDateTime d = ev(o)->dateAsDate();
            return d.isValid() ? QVariant(d) : QVariant();
        },
        {date});
    // Names the attributes and relationships behind each test in isEmpty, such as "notes" for
    // hasNote; a new test there needs its key here.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("isEmpty"),
        [](const ManagedObject *o) { return QVariant(ev(o)->isEmpty()); },
        {date, QStringLiteral("userDescription"), QStringLiteral("address"), QStringLiteral("agency"),
            QStringLiteral("cause"), QStringLiteral("templeCodeIndex"), QStringLiteral("ldsStatus"),
            QStringLiteral("assignedPlace"), QStringLiteral("notes"), QStringLiteral("sourceRelations"),
            QStringLiteral("mediaRelations"), QStringLiteral("labelRelations"),
            QStringLiteral("toDoRelations")});
}
