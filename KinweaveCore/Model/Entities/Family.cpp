/*
 * Works out what a family shows (its name, marriage, partners and children) from its stored
 * relationships, and adds or removes its members and events. The getters keep no results: each
 * call reads the relationships again. The marriage getters and both cache methods go through
 * firstEventWithIdentifier, so they speak of the same event. Adding and removing a child go
 * through childRelationForChild, which finds the link that is already there. registerDerivedKeys
 * offers the getters under text keys, with the paths each answer depends on; a getter that starts
 * to read something new needs its path added there.
 */
#include "KinweaveCore/Model/Entities/Family.h"

#include "KinweaveCore/Model/DeniedDivorce.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ModelDates.h"

#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"

KW_MANAGED_OBJECT_CLASS(Family)

Person *Family::man() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("man")));
}

void Family::setMan(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("man"), value);
}

Person *Family::woman() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("woman")));
}

void Family::setWoman(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("woman"), value);
}

QList<ChildRelation *> Family::childRelations() const
{
    return toManyAs<ChildRelation>(KW_RELATIONSHIP_INDEX("childRelations"));
}

QList<FamilyEvent *> Family::events() const
{
    return toManyAs<FamilyEvent>(KW_RELATIONSHIP_INDEX("events"));
}

QList<BookFamilySection *> Family::bookFamilySections() const
{
    return toManyAs<BookFamilySection>(KW_RELATIONSHIP_INDEX("bookFamilySections"));
}

// The separator is set only between two names that are both there: a family with just a woman
// "Anna Berg" is called "Anna Berg". A partner without a name counts like a missing one, and
// without any name the result is empty.
QString Family::familyName() const
{
    const Person *m = man();
    const Person *w = woman();
    const QString a = m ? m->fullName() : QString();
    const QString b = w ? w->fullName() : QString();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QStringLiteral(" & ") + b;
    return a.isEmpty() ? b : a;
}

FamilyEvent *Family::firstEventWithIdentifier(const QString &identifier) const
{
    return static_cast<FamilyEvent *>(
        Event::firstEventWithIdentifier(toMany(KW_RELATIONSHIP_INDEX("events")), identifier));
}

// With several marriage events the earliest dated one speaks, by the choice made in
// Event::firstEventWithIdentifier. The text is the date as typed; it is empty both without a
// marriage event and with an undated one.
QString Family::marriageDate() const
{
    const FamilyEvent *e = firstEventWithIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier));
    return e ? e->date() : QString();
}

QDateTime Family::marriageDateAsDate() const
{
    const FamilyEvent *e = firstEventWithIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier));
    return e ? e->dateAsDate() : QDateTime();
}

QString Family::marriagePlace() const
{
    const FamilyEvent *e = firstEventWithIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier));
    return e ? e->locationString() : QString();
}

// The event itself is enough: a marriage without date or place counts too.
bool Family::isMarried() const
{
    return firstEventWithIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier)) != nullptr;
}

bool Family::isDivorced() const
{
    return DeniedDivorce::divorceOf(this) != nullptr;
}

// A person linked by two relations is listed once, and a relation without a child is skipped. The
// list can therefore be shorter than numberOfChildren(), which counts the relations.
QList<Person *> Family::allChildsInFamily() const
{
    QList<Person *> children;
    for (ChildRelation *relation : childRelations()) {
        if (Person *c = relation->child(); c && !children.contains(c))
            children.append(c);
    }
    return children;
}

// The man comes before the woman; one person in both roles is listed once.
QList<Person *> Family::allParentsInFamily() const
{
    QList<Person *> parents;
    if (Person *m = man())
        parents.append(m);
    if (Person *w = woman(); w && !parents.contains(w))
        parents.append(w);
    return parents;
}

QList<Person *> Family::allPersonsInFamily() const
{
    QList<Person *> all = allParentsInFamily();
    for (Person *c : allChildsInFamily()) {
        if (!all.contains(c))
            all.append(c);
    }
    return all;
}

QString Family::stringWithAllChildNames() const
{
    QStringList names;
    for (Person *c : allChildsInFamily())
        names.append(c->fullName());
    return names.join(QStringLiteral(", "));
}

Person *Family::partnerForPerson(Person *person) const
{
    // The test for null matters: a null person would otherwise equal an empty man, and the woman
    // would be returned as the partner of nobody.
    if (person && man() == person)
        return woman();
    if (person && woman() == person)
        return man();
    return nullptr;
}

ChildRelation *Family::childRelationForChild(Person *child) const
{
    if (!child)
        return nullptr;
    // Looked for among the child's families, a few, not among the family's children, which may be
    // tens of thousands in a file made by a program (adding each would cost the square). Read in
    // place: an import asks this for every child it adds; the relationship holds only relations.
    const int familyIndex = KW_RELATIONSHIP_INDEX_OF(ChildRelation, "family");
    for (ManagedObject *relation : child->toMany(KW_RELATIONSHIP_INDEX_OF(Person, "childRelations"))) {
        if (relation->toOne(familyIndex) == this)
            return static_cast<ChildRelation *>(relation);
    }
    return nullptr;
}

// Falls back from the man to the woman to the first child; null for a family without persons.
Person *Family::representativePerson() const
{
    if (Person *m = man())
        return m;
    if (Person *w = woman())
        return w;
    const QList<Person *> children = allChildsInFamily();
    return children.isEmpty() ? nullptr : children.first();
}

namespace {
// The earliest (or latest) valid date among the events of the partners.
QDateTime boundaryDateOfPartners(const Family *family, bool earliest)
{
    QDateTime found;
    for (Person *partner : family->allParentsInFamily()) {
        for (PersonEvent *event : partner->events()) {
            const QDateTime date = event->dateAsDate();
            // An invalid "found" means none yet, so the first valid date is taken whichever way
            // the search goes. For the earliest of 1850, an undated event and 1820, found becomes
            // 1850, stays, then becomes 1820. Only the partners' own events are read, not those of
            // the family such as its marriage.
            if (date.isValid() && (!found.isValid() || (earliest ? date < found : date > found)))
                found = date;
        }
    }
    return found;
}
} // namespace

QDateTime Family::eariestDateOfManAndWoman() const
{
    return boundaryDateOfPartners(this, true);
}

QDateTime Family::latestDateOfManAndWoman() const
{
    return boundaryDateOfPartners(this, false);
}

ChildRelation *Family::addChildToFamily(Person *child)
{
    if (!child || !managedObjectContext())
        return nullptr;
    // Adding a child twice gives the relation that exists, with its type as it was; the biological
    // type below is for new relations.
    if (ChildRelation *existing = childRelationForChild(child))
        return existing;
    auto *relation = createChild<ChildRelation, "family">();
    if (!relation)
        return nullptr;
    relation->setType(int(ChildRelationType::Biological));
    relation->setChild(child);
    return relation;
}

bool Family::removePersonFromFamily(Person *person)
{
    if (!person)
        return false;
    // The three roles are checked one after the other, without an early return, so a person
    // entered both as a partner and as a child loses both links in one call.
    bool removed = false;
    if (man() == person) {
        setMan(nullptr);
        removed = true;
    }
    if (woman() == person) {
        setWoman(nullptr);
        removed = true;
    }
    if (ChildRelation *relation = childRelationForChild(person)) {
        removeChild<ChildRelation, "family">(relation);
        removed = true;
    }
    return removed;
}

FamilyEvent *Family::createNewFamilyEvent()
{
    return createChild<FamilyEvent, "family">();
}

void Family::removeFamilyEvent(FamilyEvent *event)
{
    removeChild<FamilyEvent, "family">(event);
}

// Child relations and events count by their presence, even when they hold nothing themselves. Book
// sections that show the family are not asked.
bool Family::isEmpty() const
{
    return !man() && !woman() && childRelations().isEmpty() && events().isEmpty() && !hasNote() && !hasMedia()
        && !hasSources();
}

// A missing marriage date is cached as an invalid QVariant, not as an empty text or an invalid
// date. computeAllCachedValues follows the same rule for both keys, so the two methods must change
// together. Other keys go to the base class.
QVariant Family::computeCachedValue(const QString &key) const
{
    if (key == QLatin1String("cached_marriageDate")) {
        const QString d = marriageDate();
        return d.isEmpty() ? QVariant() : QVariant(d);
    }
    if (key == QLatin1String("cached_marriageDateAsDate")) {
        const QDateTime d = marriageDateAsDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return AssociateContainer::computeCachedValue(key);
}

void Family::computeAllCachedValues(CachedValues &values) const
{
    // Both caches come from one event; find it once, its date read once.
    static const QString marriage = QLatin1String(ModelKeys::FamilyEventMarriageIdentifier);
    const FamilyEvent *e = firstEventWithIdentifier(marriage);
    const QString date = e ? e->date() : QString();
    // The text just read is handed on, so the event does not fetch its date a second time.
    const QDateTime asDate = e ? e->dateAsDate(date) : QDateTime();
    values.append({KW_ATTRIBUTE_INDEX("cached_marriageDate"), date.isEmpty() ? QVariant() : QVariant(date)});
    values.append(
        {KW_ATTRIBUTE_INDEX("cached_marriageDateAsDate"), asDate.isValid() ? QVariant(asDate) : QVariant()});
}

namespace {
// The cast is unchecked: it relies on the getters below being registered for the entity of this
// class and called with its objects.
const Family *fa(const ManagedObject *o)
{
    return static_cast<const Family *>(o);
}
QVariant persons(const QList<Person *> &list)
{
    QVariantList result;
    for (Person *p : list)
        result.append(kvcVariant(p));
    return result;
}
} // namespace

// Each registration names the key, the getter behind it and the paths whose change alters the
// answer. The path lists are shared where getters read the same things.
void Family::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    const QStringList partners = {QStringLiteral("man"), QStringLiteral("woman"),
        QStringLiteral("man.fullName"), QStringLiteral("woman.fullName")};
    // The type belongs to the paths as well as the date: giving an event another type can make it
    // the marriage, or stop it being one, while its date stays the same.
    const QStringList marriage = {
        QStringLiteral("events"), QStringLiteral("events.date"), QStringLiteral("events.conclusionType")};
    const QStringList children = {QStringLiteral("childRelations"), QStringLiteral("childRelations.child")};
    using M = ManagedObjectModel;
    M::registerDerivedKey(
        e, QStringLiteral("familyName"), [](const ManagedObject *o) { return QVariant(fa(o)->familyName()); },
        partners);
    M::registerDerivedKey(
        e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(fa(o)->familyName()); }, partners);
    M::registerDerivedKey(
        e, QStringLiteral("marriageDate"),
        [](const ManagedObject *o) { return QVariant(fa(o)->marriageDate()); }, marriage);
    M::registerDerivedKey(
        e, QStringLiteral("objectDescriptionDate"),
        [](const ManagedObject *o) { return QVariant(fa(o)->marriageDate()); }, marriage);
    M::registerDerivedKey(
        e, QStringLiteral("marriageDateAsDate"),
        [](const ManagedObject *o) {
            const QDateTime d = fa(o)->marriageDateAsDate();
            return d.isValid() ? QVariant(d) : QVariant();
        },
        marriage);
    // The place adds its own paths to those of the marriage: the text changes when the event gets
    // another place, and also when the same place is renamed.
    M::registerDerivedKey(
        e, QStringLiteral("marriagePlace"),
        [](const ManagedObject *o) { return QVariant(fa(o)->marriagePlace()); },
        marriage
            + QStringList {QStringLiteral("events.assignedPlace"),
                QStringLiteral("events.assignedPlace.locationString")});
    M::registerDerivedKey(
        e, QStringLiteral("allChildsInFamily"),
        [](const ManagedObject *o) { return persons(fa(o)->allChildsInFamily()); }, children);
    M::registerDerivedKey(
        e, QStringLiteral("allPersonsInFamily"),
        [](const ManagedObject *o) { return persons(fa(o)->allPersonsInFamily()); }, children + partners);
    M::registerDerivedKey(
        e, QStringLiteral("numberOfChildren"),
        [](const ManagedObject *o) { return QVariant(fa(o)->numberOfChildren()); }, children);
    // The names are part of the answer, so renaming a child counts, while the plain list of
    // children above does without that path.
    M::registerDerivedKey(
        e, QStringLiteral("stringWithAllChildNames"),
        [](const ManagedObject *o) { return QVariant(fa(o)->stringWithAllChildNames()); },
        children + QStringList {QStringLiteral("childRelations.child.fullName")});
    M::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(fa(o)->isEmpty()); },
        partners + marriage + children);
}
