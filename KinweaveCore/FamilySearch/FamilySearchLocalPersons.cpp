/*
 * Translates persons between the local database and the service's records, in both directions.
 * Outgoing, a person becomes an entry with names, gender and events, and a list of persons becomes
 * a document that also links couples and children by id. Incoming, an entry is written onto a
 * person, and a whole document is built persons first, families second, because parents and
 * children are looked up in the map of persons just created. The two tables at the top serve both
 * directions, so a new kind of event or name is added there once. Places are shared through one
 * map that lives as long as the object.
 */
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <QSet>
#include <QStringList>

namespace {

struct EventKind
{
    const char *identifier;
    const char *type;
};

// The events the service and the database both know, in the order a life has them.
constexpr EventKind eventKinds[] = {
    {ModelKeys::PersonEventBirthIdentifier, FamilySearchTypes::Birth},
    {ModelKeys::PersonEventChristeningIdentifier, FamilySearchTypes::Christening},
    {ModelKeys::PersonEventDeathIdentifier, FamilySearchTypes::Death},
    {ModelKeys::PersonEventBurialIdentifier, FamilySearchTypes::Burial},
};

// Additional-name types of the database and the service's name types.
struct NameKind
{
    int local;
    const char *type;
};
// Searched from either side with the first match taken, so neither column may hold a value twice.
// A type without a row takes the fallback: local type 5 goes out as AlsoKnownAs and comes back as
// 2.
constexpr NameKind nameKinds[] = {
    {3, "http://gedcomx.org/MarriedName"},
    {7, "http://gedcomx.org/Nickname"},
    {8, "http://gedcomx.org/AdoptiveName"},
    {9, "http://gedcomx.org/FormalName"},
    {10, "http://gedcomx.org/ReligiousName"},
    {0, FamilySearchTypes::BirthName},
};
// Has no row in the table on purpose of the lookup: 2 goes out as AlsoKnownAs and comes back as 2.
constexpr int otherNameType = 2;

QString serviceNameType(int local)
{
    for (const NameKind &kind : nameKinds) {
        if (kind.local == local)
            return QLatin1String(kind.type);
    }
    return QLatin1String(FamilySearchTypes::AlsoKnownAs);
}

int localNameType(const QString &type)
{
    for (const NameKind &kind : nameKinds) {
        if (type == QLatin1String(kind.type))
            return kind.local;
    }
    return otherNameType;
}

// Puts a space only between two filled parts, so a missing middle name leaves no blank at the end.
// The parts are not trimmed here; callers do that first.
QString joined(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a + QLatin1Char(' ') + b;
}

// A name the service sent as text only: the last word is taken for the surname.
void splitFullText(FamilySearchName &name)
{
    // Parts the service did send win over the full text, even if only one of them is filled.
    if (!name.given.isEmpty() || !name.surname.isEmpty())
        return;
    const QString text = name.fullText.simplified();
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    // A single word, or no text at all, goes into given and leaves the surname empty.
    if (space < 0) {
        name.given = text;
        return;
    }
    // "Anna Maria Berg" gives "Anna Maria" and "Berg". simplified() has reduced each run of blanks
    // to one, so no blank is left on either side of the cut.
    name.given = text.left(space);
    name.surname = text.mid(space + 1);
}

QString formalPoint(const GenealogicalDate::Point &point)
{
    // The sign is always written, since gedcomPoint refuses a point without one. The year is
    // padded to four digits, month and day to two: 1850, 3, 12 gives +1850-03-12.
    QString text = (point.beforeCommonEra ? QStringLiteral("-") : QStringLiteral("+"))
        + QStringLiteral("%1").arg(point.year, 4, 10, QLatin1Char('0'));
    // Zero means the part is not known. The day is nested under the month because a day alone has
    // no place in this form.
    if (point.month != 0) {
        text += QStringLiteral("-%1").arg(point.month, 2, 10, QLatin1Char('0'));
        if (point.day != 0)
            text += QStringLiteral("-%1").arg(point.day, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// "+1850-03-12" → "12 MAR 1850" (GEDCOM spelling, which DateParser reads); empty when it is no point.
QString gedcomPoint(QString formal)
{
    static const char *months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The sign has to come off before the split below: a leading minus would be taken for a
    // separator and leave the year part empty.
    bool before = false;
    if (formal.startsWith(QLatin1Char('+'))) {
        formal.remove(0, 1);
    } else if (formal.startsWith(QLatin1Char('-'))) {
        before = true;
        formal.remove(0, 1);
    } else {
        return QString();
    }
    // A time of day is cut off, as the local text has no use for it: 1850-03-12T10:00 becomes
    // 1850-03-12.
    const qsizetype time = formal.indexOf(QLatin1Char('T'));
    if (time >= 0)
        formal.truncate(time);
    const QStringList parts = formal.split(QLatin1Char('-'));
    bool ok = false;
    const int year = parts.value(0).toInt(&ok);
    if (!ok || year <= 0)
        return QString();
    QString text = QString::number(year) + (before ? QStringLiteral(" B.C.") : QString());
    const int month = parts.size() > 1 ? parts.at(1).toInt() : 0;
    // Text is built from the year towards the front, and a part out of range ends it early:
    // +1850-13-05 gives "1850", +1850-02-40 gives "FEB 1850". Missing or unreadable parts count as
    // 0 and end it the same way.
    if (month >= 1 && month <= 12) {
        text = QLatin1String(months[month - 1]) + QLatin1Char(' ') + text;
        const int day = parts.size() > 2 ? parts.at(2).toInt() : 0;
        if (day >= 1 && day <= 31)
            text = QString::number(day) + QLatin1Char(' ') + text;
    }
    return text;
}

QString gedcomFromFormal(const QString &formal)
{
    QString text = formal.trimmed();
    QString qualifier;
    // The leading A marks an approximate date. It shows only in a single date, where A+1850
    // becomes "ABT 1850"; the range forms below carry no qualifier of their own.
    if (text.startsWith(QLatin1Char('A'))) {
        qualifier = QStringLiteral("ABT ");
        text.remove(0, 1);
    }
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const QString point = gedcomPoint(text);
        return point.isEmpty() ? QString() : qualifier + point;
    }
    // An open side is empty text, for which gedcomPoint answers empty. So +1850/+1860 gives "BET
    // 1850 AND 1860", +1850/ gives "AFT 1850" and /+1850 gives "BEF 1850".
    const QString from = gedcomPoint(text.left(slash));
    const QString to = gedcomPoint(text.mid(slash + 1));
    if (!from.isEmpty() && !to.isEmpty())
        return QStringLiteral("BET %1 AND %2").arg(from, to);
    if (!from.isEmpty())
        return QStringLiteral("AFT ") + from;
    if (!to.isEmpty())
        return QStringLiteral("BEF ") + to;
    return QString();
}

// The id under which a person appears in an outgoing document. The person's entry and every link
// to it must both come from here, or a couple or child would name an id that no entry has.
QString serviceIDOfLocalPerson(const Person *person)
{
    const QString id = person->familySearchID();
    return id.isEmpty() ? person->uniqueID() : id;
}

} // namespace

FamilySearchLocalPersons::FamilySearchLocalPersons(ManagedObjectContext *context)
    : m_context(context)
{
}

QString FamilySearchLocalPersons::localDateText(const FamilySearchDate &date)
{
    // The wording entered at the service comes first when the parser reads it, and the standard
    // form is only the second choice. With an unreadable original and the formal A+1850, "ABT
    // 1850" is what gets reformatted.
    const QString original = date.original.trimmed();
    if (!original.isEmpty() && DateParser::genealogicalDateFromString(original).isValid())
        return DateParser::reformatDateStringToDefaultFormat(original);
    const QString fromFormal = gedcomFromFormal(date.formal);
    if (!fromFormal.isEmpty())
        return DateParser::reformatDateStringToDefaultFormat(fromFormal);
    // A text no parser reads is kept as the user there wrote it.
    return original;
}

FamilySearchDate FamilySearchLocalPersons::familySearchDate(const QString &localText)
{
    FamilySearchDate result;
    result.original = localText.trimmed();
    if (result.original.isEmpty())
        return result;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(result.original);
    // original is already filled here, so a phrase or a date of another calendar still goes out as
    // text, only without a standard form.
    if (!date.isValid() || date.isPhraseOnly()
        || date.first().calendar != GenealogicalDate::Calendar::Gregorian)
        return result;
    using Q = GenealogicalDate::Qualifier;
    const QString first = formalPoint(date.first());
    switch (date.qualifier()) {
    case Q::None:
        result.formal = first;
        break;
    // The three share one mark, so what sets them apart survives only in original.
    case Q::About:
    case Q::Calculated:
    case Q::Estimated:
        result.formal = QLatin1Char('A') + first;
        break;
    // Before 1850 and to 1850 both become /+1850, an open start; after and from mirror this with
    // +1850/.
    case Q::Before:
    case Q::To:
        result.formal = QLatin1Char('/') + first;
        break;
    case Q::After:
    case Q::From:
        result.formal = first + QLatin1Char('/');
        break;
    case Q::Between:
    case Q::FromTo:
        // Both ends must be Gregorian. Otherwise formal stays empty rather than holding half of
        // the range.
        if (date.second().calendar == GenealogicalDate::Calendar::Gregorian)
            result.formal = first + QLatin1Char('/') + formalPoint(date.second());
        break;
    case Q::Interpreted:
        break;
    }
    return result;
}

PersonFamilySearchEntry FamilySearchLocalPersons::entryForLocalPerson(const Person *person)
{
    PersonFamilySearchEntry entry;
    if (!person)
        return entry;
    entry.familySearchID = person->familySearchID();
    entry.living = person->isLiving();
    const int gender = person->gender();
    // Codes outside 0 to 2 are sent as Unknown.
    entry.gender = gender >= 0 && gender <= 2 ? gender : PersonFamilySearchEntry::Unknown;
    FamilySearchName own;
    own.type = QLatin1String(FamilySearchTypes::BirthName);
    own.preferred = true;
    own.prefix = person->namePrefix().trimmed();
    // The middle name travels inside given: "Anna" and "Maria" go out as "Anna Maria".
    // applyEntryToLocalPerson does not split them again.
    own.given = joined(person->firstName().trimmed(), person->nameMiddle().trimmed());
    own.surname = person->lastName().trimmed();
    own.suffix = person->nameSuffix().trimmed();
    // The person's own name is added even when it is empty, so names has at least this one entry;
    // empty additional names are left out below.
    entry.names.append(own);
    for (const AdditionalName *additional : person->additionalNames()) {
        FamilySearchName name;
        name.type = serviceNameType(additional->type());
        name.prefix = additional->namePrefix().trimmed();
        name.given = joined(additional->firstName().trimmed(), additional->nameMiddle().trimmed());
        name.surname = additional->lastName().trimmed();
        name.suffix = additional->nameSuffix().trimmed();
        if (!name.displayText().isEmpty())
            entry.names.append(name);
    }
    for (const EventKind &kind : eventKinds) {
        // Only the first event of a kind is sent; a second birth stays local.
        const PersonEvent *event = person->firstEventWithIdentifier(QLatin1String(kind.identifier));
        if (!event)
            continue;
        FamilySearchFact fact;
        fact.type = QLatin1String(kind.type);
        fact.date = familySearchDate(event->date());
        if (const Place *place = event->assignedPlace())
            fact.place = place->completeLocationString();
        if (!fact.date.isEmpty() || !fact.place.isEmpty())
            entry.facts.append(fact);
    }
    return entry;
}

FamilySearchGedcomXDocument FamilySearchLocalPersons::documentForLocalPersons(const QList<Person *> &persons)
{
    FamilySearchGedcomXDocument document;
    // The list must hold no null pointers, since each person's id is read below. The set limits
    // couples and children to listed persons, so every id used in a link also has an entry in the
    // document.
    const QSet<const Person *> included(persons.cbegin(), persons.cend());
    QSet<const Family *> families;
    for (const Person *person : persons) {
        PersonFamilySearchEntry entry = entryForLocalPerson(person);
        // Replaces the id set by entryForLocalPerson, which is empty for a person not linked yet.
        entry.familySearchID = serviceIDOfLocalPerson(person);
        document.persons.append(entry);
        for (Family *family : person->familiesWithPerson())
            families.insert(family);
    }
    // In the persons' order, so the same persons give the same document.
    QList<const Family *> ordered;
    for (const Person *person : persons) {
        for (Family *family : person->familiesWithPerson()) {
            // remove() succeeds only the first time, so a family shared by several listed persons
            // is written once, at the place of its first listed member.
            if (families.remove(family))
                ordered.append(family);
        }
    }
    for (const Family *family : std::as_const(ordered)) {
        Person *man = family->man();
        Person *woman = family->woman();
        // A parent who is not in the list is treated like one who is not known: the id stays
        // empty.
        const QString manID = man && included.contains(man) ? serviceIDOfLocalPerson(man) : QString();
        const QString womanID = woman && included.contains(woman) ? serviceIDOfLocalPerson(woman) : QString();
        if (!manID.isEmpty() && !womanID.isEmpty())
            document.couples.append({QString(), manID, womanID, {}});
        for (Person *child : family->allChildsInFamily()) {
            if (!included.contains(child) || (manID.isEmpty() && womanID.isEmpty()))
                continue;
            // A single parent goes into the first place: if only the mother is listed, her id
            // comes first and the second stays empty.
            document.childAndParents.append({QString(), manID.isEmpty() ? womanID : manID,
                manID.isEmpty() ? QString() : womanID, serviceIDOfLocalPerson(child)});
        }
    }
    return document;
}

Place *FamilySearchLocalPersons::placeForText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    // Read at the first lookup instead of in the constructor, so a pass without places does not
    // load them. The flag, not an empty map, says it was done, because a database may have no
    // places.
    if (!m_placesRead) {
        m_placesRead = true;
        for (ManagedObject *object : m_context->objectsOfEntity(QStringLiteral("Place"))) {
            auto *place = static_cast<Place *>(object);
            // The complete text takes its key outright, while the short name only fills a free
            // one. With "Paris, France" read first and a place whose complete text is "Paris" read
            // later, "Paris" ends up at the later one.
            m_places.insert(place->completeLocationString(), place);
            if (!m_places.contains(place->place()))
                m_places.insert(place->place(), place);
        }
    }
    if (Place *place = m_places.value(trimmed))
        return place;
    // As a place typed into an event: the whole text is its name.
    Place *place = m_context->createNewPlace();
    place->setPlace(trimmed);
    // Kept in the map so that the next fact with this text finds the same place instead of
    // creating another.
    m_places.insert(trimmed, place);
    return place;
}

void FamilySearchLocalPersons::setEvent(Person *person, const char *identifier, const FamilySearchFact *fact)
{
    // No fact of this kind in the entry leaves the local event as it is; it is not cleared.
    if (!fact)
        return;
    PersonEvent *event = person->eventWithIdentifierCreatingIfNeeded(QLatin1String(identifier));
    if (!event)
        return;
    // Date and place are both written, even if the fact has only one of them.
    // applyFactToLocalPerson is the way to change a single value.
    event->setDate(localDateText(fact->date));
    event->setAssignedPlace(placeForText(fact->place));
}

void FamilySearchLocalPersons::applyEntryToLocalPerson(const PersonFamilySearchEntry &entry, Person *person)
{
    if (!person)
        return;
    // Without a preferred name the person's own name stays, and all names of the entry become
    // additional ones below.
    if (const FamilySearchName *preferred = entry.preferredName()) {
        FamilySearchName name = *preferred;
        splitFullText(name);
        person->setFirstName(name.given);
        // The middle name is part of given now. If an old "Maria" stayed here beside the new given
        // "Anna Maria", the next upload would send "Anna Maria Maria".
        person->setNameMiddle(QString());
        person->setLastName(name.surname);
        person->setNamePrefix(name.prefix);
        person->setNameSuffix(name.suffix);
    }
    // The loop below only adds, so without this step applying the same entry twice would double
    // the additional names.
    for (AdditionalName *old : person->additionalNames())
        person->removeAdditionalName(old);
    const FamilySearchName *preferred = entry.preferredName();
    for (const FamilySearchName &other : entry.names) {
        // Compared by address, which relies on preferredName() pointing into entry.names. Another
        // name with the same text is therefore still added.
        if (&other == preferred)
            continue;
        FamilySearchName name = other;
        splitFullText(name);
        AdditionalName *additional = person->addAdditionName();
        if (!additional)
            continue;
        additional->setType(localNameType(name.type));
        additional->setNamePrefix(name.prefix);
        additional->setFirstName(name.given);
        additional->setLastName(name.surname);
        additional->setNameSuffix(name.suffix);
    }
    person->setGender(entry.gender);
    for (const EventKind &kind : eventKinds)
        setEvent(person, kind.identifier, entry.factOfType(QLatin1String(kind.type)));
}

void FamilySearchLocalPersons::applyFactToLocalPerson(
    const FamilySearchFact &fact, Person *person, bool date, bool place)
{
    for (const EventKind &kind : eventKinds) {
        // A null person or a fact outside the four kinds falls through to the end and changes
        // nothing.
        if (!person || fact.type != QLatin1String(kind.type))
            continue;
        PersonEvent *event = person->eventWithIdentifierCreatingIfNeeded(QLatin1String(kind.identifier));
        if (!event)
            return;
        // Each flag guards its own value: with date true and place false, the event keeps the
        // place it had.
        if (date)
            event->setDate(localDateText(fact.date));
        if (place)
            event->setAssignedPlace(placeForText(fact.place));
        return;
    }
}

bool FamilySearchLocalPersons::allPersonsInTreeConnectedToFamilySearch(const Person *person)
{
    if (!person)
        return false;
    // A person is marked when put in the list, not when taken out. So nobody is visited twice, and
    // the walk ends although parent and child lead back to each other.
    QSet<const Person *> seen {person};
    QList<const Person *> next {person};
    while (!next.isEmpty()) {
        const Person *current = next.takeLast();
        // One person without a link settles the answer, and the rest need not be visited.
        if (current->familySearchID().isEmpty())
            return false;
        for (const Person *relative : current->allDirectlyRelatedPersons()) {
            if (!seen.contains(relative)) {
                seen.insert(relative);
                next.append(relative);
            }
        }
    }
    return true;
}

Person *FamilySearchLocalPersons::createLocalPerson(const PersonFamilySearchEntry &entry)
{
    Person *person = m_context->createNewPerson();
    if (!person)
        return nullptr;
    // Set here because applyEntryToLocalPerson leaves the link alone.
    person->setFamilySearchID(entry.familySearchID);
    applyEntryToLocalPerson(entry, person);
    return person;
}

QHash<QString, Person *> FamilySearchLocalPersons::createLocalPersons(
    const FamilySearchGedcomXDocument &document)
{
    QHash<QString, Person *> byID;
    for (const PersonFamilySearchEntry &entry : document.persons) {
        // The first entry of an id wins. Creating a second person for it would replace the first
        // in the map and leave that one in the database without any family.
        if (!byID.contains(entry.familySearchID))
            byID.insert(entry.familySearchID, createLocalPerson(entry));
    }
    // One family per pair of parents; a woman named first still takes the woman's place.
    QHash<QString, Family *> families;
    // Finds or creates the family of two service ids. One of them may be empty or unknown, which
    // gives a family with one parent; with neither known there is no family.
    const auto familyOf = [&](const QString &a, const QString &b) -> Family * {
        Person *first = byID.value(a);
        Person *second = byID.value(b);
        if (!first && !second)
            return nullptr;
        // Named as Anna, Karl, the two are swapped so that Karl is the man. A mother named alone
        // moves to second and leaves first null. Parents of unknown gender stay in the order
        // given.
        if ((first && first->gender() == PersonFamilySearchEntry::Female)
            || (second && second->gender() == PersonFamilySearchEntry::Male))
            std::swap(first, second);
        // Built after the swap, so a man and a woman find the same family whichever is named
        // first. The bar keeps a father alone, "X|", apart from a mother alone, "|X".
        const QString key = (first ? first->uniqueID() : QString()) + QLatin1Char('|')
            + (second ? second->uniqueID() : QString());
        if (Family *family = families.value(key))
            return family;
        Family *family = m_context->createNewFamily();
        family->setMan(first);
        family->setWoman(second);
        families.insert(key, family);
        return family;
    };
    // The answer is not needed: the call puts the family into families, so a couple without
    // children gets one too.
    for (const FamilySearchCoupleEntry &couple : document.couples)
        familyOf(couple.person1, couple.person2);
    for (const FamilySearchChildAndParentsEntry &entry : document.childAndParents) {
        // familyOf runs only for a child that was created, so an unknown child does not bring an
        // empty family into being.
        Person *child = byID.value(entry.child);
        Family *family = child ? familyOf(entry.parent1, entry.parent2) : nullptr;
        // A child listed twice with the same parents is added once.
        if (family && !family->childRelationForChild(child))
            family->addChildToFamily(child);
    }
    return byID;
}
