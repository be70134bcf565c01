/*
 * Answers for a person's names, birth and death, age and relatives from the stored name parts,
 * events and family links. Birth and death data live on events: getters and setters find the event
 * through firstEventWithIdentifier, and the setters create it when there is something to store.
 * Relatives are reached by way of the families, as partner or as child. The cache methods derive
 * names and dates from the same sources, for one key or for all in one walk, and must give equal
 * results. registerDerivedKeys offers the getters under text keys with the paths they depend on.
 */
#include "KinweaveCore/Model/Entities/Person.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/BulkCachePass.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ModelDates.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"

#include <algorithm>
#include <cmath>

KW_MANAGED_OBJECT_CLASS(Person)

QList<PersonEvent *> Person::events() const
{
    return toManyAs<PersonEvent>(KW_RELATIONSHIP_INDEX("events"));
}

QList<PersonFact *> Person::facts() const
{
    return toManyAs<PersonFact>(KW_RELATIONSHIP_INDEX("facts"));
}

QList<AdditionalName *> Person::additionalNames() const
{
    return toManyAs<AdditionalName>(KW_RELATIONSHIP_INDEX("additionalNames"));
}

QList<ChildRelation *> Person::childRelations() const
{
    return toManyAs<ChildRelation>(KW_RELATIONSHIP_INDEX("childRelations"));
}

QList<Family *> Person::familiesAsMan() const
{
    return toManyAs<Family>(KW_RELATIONSHIP_INDEX("familiesAsMan"));
}

QList<Family *> Person::familiesAsWoman() const
{
    return toManyAs<Family>(KW_RELATIONSHIP_INDEX("familiesAsWoman"));
}

QList<AssociateRelation *> Person::targetAssociateRelations() const
{
    return toManyAs<AssociateRelation>(KW_RELATIONSHIP_INDEX("targetAssociateRelations"));
}

QList<BookPersonSection *> Person::bookPersonSections() const
{
    return toManyAs<BookPersonSection>(KW_RELATIONSHIP_INDEX("bookPersonSections"));
}

// The parts are filled by position: prefix, first, middle, last, suffix. namePartViews and
// computeAllCachedValues list them in the same order, and a change here has to be made there too.
NameFormatter::Parts Person::nameParts() const
{
    return {namePrefix(), firstName(), nameMiddle(), lastName(), nameSuffix()};
}

namespace {
// The name parts as they lie, as nameParts() reads them but without a copy of each text (names are
// built for every record a save logs, on several threads, and a copy counts a reference on a text
// many persons share); false when a part is stored as another type, or unset with a default.
bool namePartViews(const Person *person, NameFormatter::PartViews *views)
{
    // The place in this array is also the place in key.parts and the bit in key.stored, so the
    // order must stay that of the name parts.
    static const std::array<int, 5> indices = {KW_ATTRIBUTE_INDEX_OF(Person, "namePrefix"),
        KW_ATTRIBUTE_INDEX_OF(Person, "firstName"), KW_ATTRIBUTE_INDEX_OF(Person, "nameMiddle"),
        KW_ATTRIBUTE_INDEX_OF(Person, "lastName"), KW_ATTRIBUTE_INDEX_OF(Person, "nameSuffix")};
    NameFormatter::Memo::Key key;
    if (!BulkCachePass::nameKey(person, indices, &key))
        return false;
    const auto &attributes = person->entity()->attributes();
    for (size_t i = 0; i < indices.size(); ++i) {
        // Bit i of "stored" tells whether part i has a value of its own. For lastName i is 3, so
        // the mask is 8: with that bit clear and a default set for the attribute, the view would
        // miss the default, and the caller has to read the parts the slower way.
        if (!(key.stored & (1u << i)) && attributes[size_t(indices[i])].defaultValue.isValid())
            return false;
    }
    *views = {key.parts[0], key.parts[1], key.parts[2], key.parts[3], key.parts[4]};
    return true;
}
} // namespace

// Both ways build the same display name; the views merely save the copies. They point at texts
// held elsewhere, so they are used at once and not kept.
QString Person::fullName() const
{
    NameFormatter::PartViews views;
    return namePartViews(this, &views) ? NameFormatter::displayName(views)
                                       : NameFormatter::displayName(nameParts());
}

QString Person::fullNameForSorting() const
{
    return NameFormatter::sortingName(nameParts());
}

// The date is the text as typed: "Anna Berg (about 1850)". Without one there are no empty
// brackets.
QString Person::fullNameWithBirthDateIfAvailable() const
{
    const QString birth = birthDate();
    return birth.isEmpty() ? fullName() : fullName() + QStringLiteral(" (") + birth + QLatin1Char(')');
}

namespace {
// " (12)" after the name of a numbered ancestor.
QString kekuleSuffix(const Person *person)
{
    return person->hasKekule() ? QStringLiteral(" (") + QString::number(person->kekule()) + QLatin1Char(')')
                               : QString();
}
} // namespace

QString Person::fullNameWithKekule() const
{
    return fullName() + kekuleSuffix(this);
}

QString Person::fullNameWithAllConfiguredAdditionalNames() const
{
    return ListDisplayKeys::fullNameWithAllConfiguredAdditionalNames(this);
}

QString Person::fullNameWithAllConfiguredAdditionalNamesAndKekule() const
{
    return fullNameWithAllConfiguredAdditionalNames() + kekuleSuffix(this);
}

QString Person::objectDescription() const
{
    return fullName();
}

// The cast relies on the "events" of a person being PersonEvents, as events() does. The result is
// null when the person has no event of that type.
PersonEvent *Person::firstEventWithIdentifier(const QString &identifier) const
{
    return static_cast<PersonEvent *>(
        Event::firstEventWithIdentifier(toMany(KW_RELATIONSHIP_INDEX("events")), identifier));
}

namespace {
QString placeText(const PersonEvent *event)
{
    return event ? event->locationString() : QString();
}

// Shared by the setters for the birth and the death place. The text is compared and stored without
// the blanks around it.
void setPlaceText(Person *person, const QString &identifier, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Clearing a place must not bring an event into being, so an empty text looks for an existing
    // event only; any other text creates the event if it is missing.
    PersonEvent *event = trimmed.isEmpty() ? person->firstEventWithIdentifier(identifier)
                                           : person->eventWithIdentifierCreatingIfNeeded(identifier);
    if (!event)
        return;
    if (trimmed.isEmpty()) {
        // The event stays, with its date; just its link to the place is taken away.
        event->setAssignedPlace(nullptr);
        return;
    }
    ManagedObjectContext *context = person->managedObjectContext();
    // An existing place with exactly this name is reused; otherwise a new one holds the whole text.
    for (ManagedObject *o : context->objectsOfEntity(QStringLiteral("Place"))) {
        auto *place = static_cast<Place *>(o);
        // Either the complete location text or the place's own field may match, and the comparison
        // is exact, capitals included. The first match ends the search. Without this reuse, typing
        // the same place for two persons would make two records of it.
        if (place->completeLocationString() == trimmed || place->place() == trimmed) {
            event->setAssignedPlace(place);
            return;
        }
    }
    Place *place = context->createNewPlace();
    place->setPlace(trimmed);
    event->setAssignedPlace(place);
}
} // namespace

// Gives the event that the getters would read, or makes one. An existing event is returned even
// when the person has no context; creating one needs the context, and null is returned without it.
PersonEvent *Person::eventWithIdentifierCreatingIfNeeded(const QString &identifier)
{
    if (PersonEvent *event = firstEventWithIdentifier(identifier))
        return event;
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    ConclusionType *type = context->findConclusionTypeForIdentifier(identifier);
    // The type may not be in the database yet. The standard person event types are then added and
    // the lookup repeated, so that the new event can be given its type.
    if (!type) {
        ConclusionType::addOrUpdateStandardConclusionTypes(
            context, false, QStringLiteral("ConclusionPersonEventType"));
        type = context->findConclusionTypeForIdentifier(identifier);
    }
    // The type is set at once because firstEventWithIdentifier finds events by it: an event left
    // without its type would not be found by the next call, which would then create another.
    PersonEvent *event = createNewPersonEvent();
    if (event)
        event->setConclusionType(type);
    return event;
}

QString Person::birthDate() const
{
    const PersonEvent *event = firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
    return event ? event->date() : QString();
}

// A blank text empties the date of an existing birth event and creates none. The event itself
// stays, with its place and whatever else it holds. Of several birth events, the one that
// birthDate() reads is changed.
void Person::setBirthDate(const QString &date)
{
    if (PersonEvent *event = date.trimmed().isEmpty()
            ? firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
            : eventWithIdentifierCreatingIfNeeded(QLatin1String(ModelKeys::PersonEventBirthIdentifier)))
        event->setDate(date.trimmed());
}

QString Person::deathDate() const
{
    const PersonEvent *event = firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier));
    return event ? event->date() : QString();
}

// Works as setBirthDate. Clearing the date leaves the death event in place, and isLiving() goes by
// the event, not by its date: the person still counts as dead afterwards.
void Person::setDeathDate(const QString &date)
{
    if (PersonEvent *event = date.trimmed().isEmpty()
            ? firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier))
            : eventWithIdentifierCreatingIfNeeded(QLatin1String(ModelKeys::PersonEventDeathIdentifier)))
        event->setDate(date.trimmed());
}

QString Person::birthPlace() const
{
    return placeText(firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier)));
}

void Person::setBirthPlace(const QString &place)
{
    setPlaceText(this, QLatin1String(ModelKeys::PersonEventBirthIdentifier), place);
}

QString Person::deathPlace() const
{
    return placeText(firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier)));
}

void Person::setDeathPlace(const QString &place)
{
    setPlaceText(this, QLatin1String(ModelKeys::PersonEventDeathIdentifier), place);
}

// Invalid without a birth event, and also when the event has no date that can be read; callers
// test isValid() and need not tell the two apart.
QDateTime Person::birthDateAsDate() const
{
    const PersonEvent *event = firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
    return event ? event->dateAsDate() : QDateTime();
}

QDateTime Person::deathDateAsDate() const
{
    const PersonEvent *event = firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier));
    return event ? event->dateAsDate() : QDateTime();
}

// The limit in years after which a person without a recorded death is taken as dead. A missing
// setting, zero or a negative number gives 100, so the callers can add the result to a birth date
// without a check.
int Person::maximumPersonAge()
{
    auto *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(ModelKeys::MaxPersonAgeUserDefaultsKey);
    const qint64 age = defaults->hasKey(key) ? defaults->integerForKey(key) : 100;
    return age > 0 ? int(age) : 100;
}

bool Person::isLiving() const
{
    // A death or burial event settles the question even without a date.
    if (firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier))
        || firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBurialIdentifier)))
        return false;
    const QDateTime birth = birthDateAsDate();
    // Without a birth date nothing speaks for a death, so the person counts as living.
    if (!birth.isValid())
        return true;
    const int maxAge = maximumPersonAge();
    // The comparison is strict. Born on 1 May 1900 with a limit of 100 years, a person counts as
    // living up to 30 April 2000 and no longer on 1 May 2000.
    return birth.date().addYears(maxAge) > QDate::currentDate();
}

// Takes the best date there is for the end of the life: the death, then the burial, then the birth
// plus the maximum age. Born on 10 March 1850 with a limit of 100, that is 10 March 1950, which
// may also lie in the future. With onlyKnownDeathDate the estimate is left out and the result can
// be invalid.
QDate Person::projectedDeathDateAsDate(bool onlyKnownDeathDate) const
{
    for (const char *identifier :
        {ModelKeys::PersonEventDeathIdentifier, ModelKeys::PersonEventBurialIdentifier}) {
        if (const PersonEvent *event = firstEventWithIdentifier(QLatin1String(identifier))) {
            const QDateTime date = event->dateAsDate();
            // An event without a readable date does not end the search: an undated death still
            // lets the date of the burial be used.
            if (date.isValid())
                return date.date();
        }
    }
    if (onlyKnownDeathDate)
        return QDate();
    const QDateTime birth = birthDateAsDate();
    if (!birth.isValid())
        return QDate();
    const int maxAge = maximumPersonAge();
    return birth.date().addYears(maxAge);
}

// A missing date gives -1 here, while ageAtDate gives NaN; callers of the two have to test for
// different values.
double Person::getPersonAgeIfBirthAndDeathEventPresent() const
{
    const QDateTime birth = birthDateAsDate();
    const QDateTime death = deathDateAsDate();
    if (!birth.isValid() || !death.isValid())
        return -1;
    // Whole years count on the anniversary itself.
    return DateParser::yearsAfterDate(birth.date(), death.date());
}

namespace {
// Where a life ends for its age: the death date, today for the living, none for a death without a
// known date.
QDate endOfLife(const Person *person, QString *endText)
{
    // endText tells the caller where the end comes from: the typed text of the death date, or
    // empty when the end is today. With an invalid result it is left untouched.
    const QDateTime death = person->deathDateAsDate();
    if (death.isValid()) {
        *endText = person->deathDate();
        return death.date();
    }
    // This also takes in persons without a death event whose birth lies further back than the
    // maximum age: their age is unknown and does not go on growing to today.
    if (!person->isLiving())
        return QDate();
    endText->clear();
    return QDate::currentDate();
}

// A text naming one exact day: day, month and year, no qualifier, no range.
bool namesExactDay(const QString &text)
{
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    return date.isValid() && date.isFullDate() && !date.hasPhrase()
        && date.qualifier() == GenealogicalDate::Qualifier::None && date.toQDate().isValid();
}

// One has a text of its own without a number to fill in. Zero takes the text for many.
QString countText(int count, const char *one, const char *many)
{
    return count == 1 ? L("CoreCommon", one) : LF("CoreCommon", many, count);
}
} // namespace

// Works with inexact dates too, since it needs no more than the date each text is read as; the
// variant below, which counts days, asks for exact ones.
QString Person::displayPersonAge() const
{
    const QDateTime birth = birthDateAsDate();
    if (!birth.isValid())
        return QString();
    QString endText;
    const QDate end = endOfLife(this, &endText);
    if (!end.isValid())
        return QString();
    const double years = DateParser::yearsAfterDate(birth.date(), end);
    // An end before the birth gives a negative number and so an empty text.
    return years >= 0 ? DateParser::stringFromAge(float(years)) : QString();
}

// Answers only when birth and end are exact days: with a birth of "May 1850" the months and days
// would be invented. The result is empty in the other cases.
QString Person::displayPersonAgeWithSeparateYearMonthAndDay() const
{
    const QString birthText = birthDate();
    if (!namesExactDay(birthText))
        return QString();
    QString endText;
    const QDate end = endOfLife(this, &endText);
    // An empty endText stands for today, which is exact by itself; a typed death date has to pass
    // the same test as the birth.
    if (!end.isValid() || (!endText.isEmpty() && !namesExactDay(endText)))
        return QString();
    const QDate birth = DateParser::genealogicalDateFromString(birthText).toQDate();
    // The counting below expects the end on or after the birth; otherwise it would yield negative
    // parts.
    if (end < birth)
        return QString();
    // Whole years, then whole months after the last birthday, then the days left.
    int years = end.year() - birth.year();
    // The difference of the year numbers is one too many when the birthday has not come yet. Born
    // on 20 November 1850 and died on 5 January 1900: 50 at first, but 20 November 1900 lies after
    // the end, so 49.
    if (birth.addYears(years) > end)
        --years;
    // The months are counted from the last birthday. In the example that is 20 November 1899. For
    // a birth on 29 February, Qt gives 28 February in years without that day.
    const QDate afterYears = birth.addYears(years);
    int months = (end.year() - afterYears.year()) * 12 + end.month() - afterYears.month();
    // The same correction for months: (1900 - 1899) * 12 + 1 - 11 is 2, but 20 January 1900 is
    // past the end, so 1 month remains. From 20 December 1899 to 5 January 1900 there are 16 days,
    // and the age reads 49 years, 1 month, 16 days.
    if (afterYears.addMonths(months) > end)
        --months;
    const int days = int(afterYears.addMonths(months).daysTo(end));
    QStringList parts;
    if (years > 0)
        parts.append(countText(years, "_Common_Age_OneYear", "_Common_Age_Years"));
    if (months > 0)
        parts.append(countText(months, "_Common_Age_OneMonth", "_Common_Age_Months"));
    // Parts that are zero are left out, except when nothing else is there: a death on the day of
    // birth gives zero days, not an empty text.
    if (days > 0 || parts.isEmpty())
        parts.append(countText(days, "_Common_Age_OneDay", "_Common_Age_Days"));
    return parts.join(QStringLiteral(", "));
}

// NaN stands for an unknown age, since a date before the birth can give a negative one. NaN
// compares false with every number, so callers test it with std::isnan.
double Person::ageAtDate(const QDateTime &date) const
{
    const QDateTime birth = birthDateAsDate();
    if (!birth.isValid() || !date.isValid())
        return std::nan("");
    return DateParser::yearsAfterDate(birth.date(), date.date());
}

double Person::ageAtEvent(const Event *event) const
{
    return event ? ageAtDate(event->dateAsDate()) : std::nan("");
}

// For events after the death, such as a burial: with 72.0 years at death and 72.1 at the event,
// the answer is 72.0. Without a death date, or with one before the birth, the age is left as it
// is.
double Person::ageAtEventClampedAtDeath(const Event *event) const
{
    const double age = ageAtEvent(event);
    if (std::isnan(age))
        return age;
    const double atDeath = ageAtDate(deathDateAsDate());
    return !std::isnan(atDeath) && atDeath >= 0 && age > atDeath ? atDeath : age;
}

// A family in which the person holds both roles appears in both lists. Sorting by primary key puts
// the two entries side by side, which std::unique needs, as it removes neighbours only. The order
// by key also decides which family representativeFamily() takes.
QList<Family *> Person::familiesWithPersonAsParent() const
{
    QList<Family *> families = familiesAsMan() + familiesAsWoman();
    std::sort(families.begin(), families.end(),
        [](const Family *a, const Family *b) { return a->primaryKey() < b->primaryKey(); });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// Follows the order of the child relations and lists a family once, even when two relations lead
// to it.
QList<Family *> Person::familiesWithPersonAsChild() const
{
    QList<Family *> families;
    for (ChildRelation *relation : childRelations()) {
        if (Family *f = relation->family(); f && !families.contains(f))
            families.append(f);
    }
    return families;
}

// Families as a partner come first, then those as a child that are not listed yet.
QList<Family *> Person::familiesWithPerson() const
{
    QList<Family *> families = familiesWithPersonAsParent();
    for (Family *f : familiesWithPersonAsChild()) {
        if (!families.contains(f))
            families.append(f);
    }
    return families;
}

// A family of the person's own goes before the one the person was born or taken into; null without
// either.
Family *Person::representativeFamily() const
{
    const QList<Family *> asParent = familiesWithPersonAsParent();
    if (!asParent.isEmpty())
        return asParent.first();
    const QList<Family *> asChild = familiesWithPersonAsChild();
    return asChild.isEmpty() ? nullptr : asChild.first();
}

namespace {
// Keeps the order in which persons are first met and drops missing ones, so the walks below can
// pass on an empty partner unchecked.
void appendUnique(QList<Person *> &list, Person *p)
{
    if (p && !list.contains(p))
        list.append(p);
}
} // namespace

// Covers each family the person is a child of, whatever the type of the relation, so more than two
// parents are possible. Within a family the man comes before the woman.
QList<Person *> Person::allParents() const
{
    QList<Person *> parents;
    for (Family *f : familiesWithPersonAsChild()) {
        appendUnique(parents, f->man());
        appendUnique(parents, f->woman());
    }
    return parents;
}

QList<Person *> Person::allPartners() const
{
    QList<Person *> partners;
    // The const_cast is needed because partnerForPerson takes a plain pointer; it just compares it
    // with the two partners. A family without a second partner gives null, which appendUnique
    // drops.
    for (Family *f : familiesWithPersonAsParent())
        appendUnique(partners, f->partnerForPerson(const_cast<Person *>(this)));
    return partners;
}

QList<Person *> Person::allChildren() const
{
    QList<Person *> children;
    for (Family *f : familiesWithPersonAsParent()) {
        for (Person *c : f->allChildsInFamily())
            appendUnique(children, c);
    }
    return children;
}

// Children of the families this person is a child in. Half-siblings from another family of a
// parent are not among them unless the person is linked to that family as well.
QList<Person *> Person::allSiblings() const
{
    QList<Person *> siblings;
    for (Family *f : familiesWithPersonAsChild()) {
        for (Person *c : f->allChildsInFamily()) {
            if (c != this)
                appendUnique(siblings, c);
        }
    }
    return siblings;
}

// Someone related in two ways is listed once, at the place of the first: parents, partners,
// children, siblings.
QList<Person *> Person::allDirectlyRelatedPersons() const
{
    QList<Person *> related = allParents();
    for (Person *p : allPartners())
        appendUnique(related, p);
    for (Person *p : allChildren())
        appendUnique(related, p);
    for (Person *p : allSiblings())
        appendUnique(related, p);
    return related;
}

// The key is the distance in generations: -1 for parents, 0 for partners and siblings, 1 for
// children. A generation without persons has no entry in the map.
QMap<int, QList<Person *>> Person::allDirectlyRelatedPersonsOrderedByGeneration() const
{
    QMap<int, QList<Person *>> generations;
    QList<Person *> seen;
    const auto add = [&](int generation, const QList<Person *> &persons) {
        for (Person *p : persons) {
            // The first role met wins, so the order of the calls below matters: a person recorded
            // both as partner and as child stays in generation 0 and is not repeated in 1.
            if (p == this || seen.contains(p))
                continue;
            seen.append(p);
            generations[generation].append(p);
        }
    };
    add(-1, allParents());
    add(0, allPartners());
    add(1, allChildren());
    add(0, allSiblings());
    return generations;
}

PersonEvent *Person::createNewPersonEvent()
{
    return createChild<PersonEvent, "person">();
}

void Person::removePersonEvent(PersonEvent *event)
{
    removeChild<PersonEvent, "person">(event);
}

PersonFact *Person::createNewPersonFact()
{
    return createChild<PersonFact, "person">();
}

void Person::removePersonFact(PersonFact *fact)
{
    removeChild<PersonFact, "person">(fact);
}

AdditionalName *Person::addAdditionName()
{
    return createChild<AdditionalName, "person">();
}

void Person::removeAdditionalName(AdditionalName *name)
{
    removeChild<AdditionalName, "person">(name);
}

namespace {
// The first person with a last name that is not blank decides; "except" leaves out the person the
// name is meant for.
QString firstLastName(const QList<Person *> &persons, const Person *except = nullptr)
{
    for (const Person *person : persons) {
        if (person && person != except && !person->lastName().trimmed().isEmpty())
            return person->lastName();
    }
    return QString();
}

bool settingAllows(const char *key)
{
    // Written at launch as on; a missing value counts as on.
    auto *defaults = UserDefaults::standardUserDefaults();
    const QString name = QLatin1String(key);
    return !defaults->hasKey(name) || defaults->boolForKey(name);
}
} // namespace

// Fills in the last name of a person just put into a family, from the relatives there. A name that
// is already present is not touched. Role 0 is a partner, 1 a child, 2 a parent; another role
// changes nothing. Each role has a user setting that can switch it off, children and parents
// sharing one. The family links must be set before the call, as the name is looked up through
// them.
void Person::autoAssignNameFromFamilyRelationsForRole(int role)
{
    if (!isAlive() || !lastName().trimmed().isEmpty())
        return;
    QString name;
    if (role == 0) {
        if (!settingAllows(ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey))
            return;
        name = firstLastName(allPartners());
    } else if (role == 1) {
        if (!settingAllows(ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey))
            return;
        for (Family *family : familiesWithPersonAsChild()) {
            // The man's name is preferred to the woman's. When neither has one, a sibling's is
            // taken, and then the next family is tried.
            name = firstLastName({family->man(), family->woman()});
            if (name.isEmpty())
                name = firstLastName(family->allChildsInFamily(), this);
            if (!name.isEmpty())
                break;
        }
    } else if (role == 2) {
        if (!settingAllows(ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey))
            return;
        // Only families in which the person is the man are searched, so a woman added as a parent
        // does not get the children's last name.
        for (Family *family : familiesAsMan()) {
            name = firstLastName(family->allChildsInFamily());
            if (!name.isEmpty())
                break;
        }
    }
    if (!name.isEmpty())
        setLastName(name);
}

// A single link, event, note, medium or source is enough to make the person count as not empty,
// even without a name. Book sections and links from associates are not asked.
bool Person::isEmpty() const
{
    return fullName().isEmpty() && events().isEmpty() && facts().isEmpty() && additionalNames().isEmpty()
        && childRelations().isEmpty() && familiesAsMan().isEmpty() && familiesAsWoman().isEmpty()
        && !hasNote() && !hasMedia() && !hasSources();
}

namespace {
// The name caches are stored beside the name parts for lists, sorting and search. A name longer
// than anyone reads (a damaged or hostile file) is kept whole in its parts; its caches hold the
// start only, so the store does not keep it three times.
constexpr qsizetype kCachedNameLength = 1000;

QString cachedName(QString name)
{
    // The cut must not part a surrogate pair. If the unit at index 999 is the first half of one,
    // the name ends after 999 units, otherwise after 1000.
    if (name.size() > kCachedNameLength)
        name.truncate(
            name.at(kCachedNameLength - 1).isHighSurrogate() ? kCachedNameLength - 1 : kCachedNameLength);
    return name;
}
} // namespace

// Computes one cache by its key. The numbers in the table carry meaning: from 2 on, even ones are
// date texts and odd ones the dates read from them, in pairs for birth, christening and death. A
// new key has to fit that pattern or get a case of its own.
QVariant Person::computeCachedValue(const QString &key) const
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("cached_fullName"), 0},
        {QStringLiteral("cached_fullNameForSorting"), 1},
        {QStringLiteral("cached_birthDate"), 2},
        {QStringLiteral("cached_birthDateAsDate"), 3},
        {QStringLiteral("cached_christeningDate"), 4},
        {QStringLiteral("cached_christeningDateAsDate"), 5},
        {QStringLiteral("cached_deathDate"), 6},
        {QStringLiteral("cached_deathDateAsDate"), 7},
    };
    const auto eventOf = [this](const char *identifier) {
        return firstEventWithIdentifier(QLatin1String(identifier));
    };
    switch (keys.value(key, -1)) {
    case 0:
        return cachedName(fullName());
    case 1:
        return cachedName(fullNameForSorting());
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        const int k = keys.value(key);
        // Key 5, for example, is below 6 but not below 4, so it takes the christening; being odd,
        // it gives the date and not the text.
        const char *identifier = k < 4
            ? ModelKeys::PersonEventBirthIdentifier
            : (k < 6 ? ModelKeys::PersonEventChristeningIdentifier : ModelKeys::PersonEventDeathIdentifier);
        const PersonEvent *event = eventOf(identifier);
        if (!event)
            return QVariant();
        // An event without a date gives an empty text here, while a missing event gives an invalid
        // QVariant. computeAllCachedValues keeps the same difference.
        if (k % 2 == 0)
            return event->date();
        const QDateTime d = event->dateAsDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        // Keys not in the table get -1 and are left to the base class.
        return AssociateContainer::computeCachedValue(key);
    }
}

// Gives the same values as computeCachedValue for its eight keys, without searching the events
// anew for each. A change to one of the two methods has to be made in the other.
void Person::computeAllCachedValues(CachedValues &values) const
{
    // One walk over the events finds the three that the date caches come from: of each type the
    // earliest dated one, else the first one (as firstEventWithIdentifier).
    const PersonEvent *found[3] = {nullptr, nullptr, nullptr};
    QDateTime dates[3];
    QString texts[3];
    // As texts of their own kind, so that comparing an event's type is a length check and a memory
    // compare (this runs for every event of every person at the end of an import).
    static const QString identifiers[3] = {QLatin1String(ModelKeys::PersonEventBirthIdentifier),
        QLatin1String(ModelKeys::PersonEventChristeningIdentifier),
        QLatin1String(ModelKeys::PersonEventDeathIdentifier)};
    const int typeIndex = KW_RELATIONSHIP_INDEX_OF(Event, "conclusionType");
    const int identifierIndex = KW_ATTRIBUTE_INDEX_OF(ConclusionType, "identifier");
    const int dateIndex = KW_ATTRIBUTE_INDEX_OF(Event, "date");
    for (ManagedObject *o : toMany(KW_RELATIONSHIP_INDEX("events"))) {
        auto *event = static_cast<PersonEvent *>(o);
        // Events without a type cannot be a birth, christening or death and are passed over before
        // their date is read.
        const ManagedObject *conclusion = event->toOne(typeIndex);
        if (!conclusion)
            continue;
        // Seen, not copied: every event's type is one of a few objects all threads read.
        const QStringView type = BulkCachePass::storedText(conclusion, identifierIndex);
        if (type.isEmpty())
            continue;
        for (int k = 0; k < 3; ++k) {
            if (type != identifiers[k])
                continue;
            QString text = BulkCachePass::text(event, dateIndex);
            const QDateTime d = event->dateAsDate(text);
            // The first event of a type is taken even without a date; later ones replace it only
            // with a valid and earlier date. Of an undated birth, one of 1850 and one of 1820,
            // each replaces the one before. With equal dates the first stays.
            if (!found[k] || (d.isValid() && (!dates[k].isValid() || d < dates[k]))) {
                found[k] = event;
                dates[k] = d;
                texts[k] = std::move(text);
            }
        }
    }
    const int textIndices[3] = {KW_ATTRIBUTE_INDEX("cached_birthDate"),
        KW_ATTRIBUTE_INDEX("cached_christeningDate"), KW_ATTRIBUTE_INDEX("cached_deathDate")};
    const int dateIndices[3] = {KW_ATTRIBUTE_INDEX("cached_birthDateAsDate"),
        KW_ATTRIBUTE_INDEX("cached_christeningDateAsDate"), KW_ATTRIBUTE_INDEX("cached_deathDateAsDate")};
    for (int k = 0; k < 3; ++k) {
        // The text depends on whether an event was found, the date on whether it could be read: a
        // birth "unknown" keeps its text and has no date.
        values.append({textIndices[k], found[k] ? QVariant(std::move(texts[k])) : QVariant()});
        values.append({dateIndices[k], dates[k].isValid() ? QVariant(dates[k]) : QVariant()});
    }
    // The names of parts met before in the pass are taken again, shared.
    const std::array<int, 5> partIndices = {KW_ATTRIBUTE_INDEX("namePrefix"), KW_ATTRIBUTE_INDEX("firstName"),
        KW_ATTRIBUTE_INDEX("nameMiddle"), KW_ATTRIBUTE_INDEX("lastName"), KW_ATTRIBUTE_INDEX("nameSuffix")};
    // The memo spares building the same name again for persons whose five parts are equal. There
    // may be none; the names are then built here.
    NameFormatter::Memo *memo = BulkCachePass::nameMemo();
    NameFormatter::Memo::Key key;
    // Parts that form no key can be neither looked up nor added, so the memo is left aside for
    // this person.
    if (memo && !BulkCachePass::nameKey(this, partIndices, &key))
        memo = nullptr;
    const NameFormatter::Memo::Names *names = memo ? memo->find(key) : nullptr;
    // Declared outside the block because "names" may point to it until the end of the method.
    NameFormatter::Memo::Names built;
    if (!names) {
        // As nameParts(), read as the pass reads texts.
        NameFormatter::Parts parts = {BulkCachePass::text(this, partIndices[0]),
            BulkCachePass::text(this, partIndices[1]), BulkCachePass::text(this, partIndices[2]),
            BulkCachePass::text(this, partIndices[3]), BulkCachePass::text(this, partIndices[4])};
        // Shortened before they are stored, so the names taken from the memo later have the cached
        // length already.
        built = {
            cachedName(NameFormatter::displayName(parts)), cachedName(NameFormatter::sortingName(parts))};
        // With a memo, the new names move into it and "names" points to its entry; without one, it
        // points to the local pair.
        names = memo ? &memo->add(key, std::move(parts), std::move(built)) : &built;
    }
    values.append({KW_ATTRIBUTE_INDEX("cached_fullName"), names->display});
    values.append({KW_ATTRIBUTE_INDEX("cached_fullNameForSorting"), names->sorting});
}

namespace {
// An unchecked cast: the getters below are registered for the Person entity and expect its
// objects.
const Person *pe(const ManagedObject *o)
{
    return static_cast<const Person *>(o);
}
QVariant persons(const QList<Person *> &list)
{
    QVariantList result;
    for (Person *p : list)
        result.append(kvcVariant(p));
    return result;
}
QVariant families(const QList<Family *> &list)
{
    QVariantList result;
    for (Family *f : list)
        result.append(kvcVariant(f));
    return result;
}
// Turns an invalid date into no value at all, so a reader of the key does not meet a QVariant
// holding an invalid date.
QVariant dateOrNone(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}
} // namespace

// Joins each text key to its getter and to the paths its answer depends on. Some paths are derived
// keys themselves: "objectDescription" builds on "fullName", which in turn builds on the five name
// parts. Those with a second function can also be written through their key.
void Person::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    const QStringList names = {QStringLiteral("firstName"), QStringLiteral("lastName"),
        QStringLiteral("nameMiddle"), QStringLiteral("namePrefix"), QStringLiteral("nameSuffix")};
    // The type of an event is among the paths because it decides which event is the birth or the
    // death; changing it alters the answer while the dates stay as they are.
    const QStringList eventDates = {
        QStringLiteral("events"), QStringLiteral("events.date"), QStringLiteral("events.conclusionType")};
    // The text of the place itself is included: renaming a place changes the birth place shown
    // although the event still points to the same record.
    const QStringList eventPlaces = {QStringLiteral("events"), QStringLiteral("events.conclusionType"),
        QStringLiteral("events.assignedPlace"), QStringLiteral("events.assignedPlace.locationString")};
    const QStringList asParent = {QStringLiteral("familiesAsMan"), QStringLiteral("familiesAsWoman")};
    const QStringList asChild = {QStringLiteral("childRelations"), QStringLiteral("childRelations.family")};
    using M = ManagedObjectModel;
    M::registerDerivedKey(
        e, QStringLiteral("fullName"), [](const ManagedObject *o) { return QVariant(pe(o)->fullName()); },
        names);
    M::registerDerivedKey(e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(pe(o)->fullName()); }, {QStringLiteral("fullName")});
    M::registerDerivedKey(e, QStringLiteral("objectDescriptionDate"),
        [](const ManagedObject *o) { return QVariant(pe(o)->birthDate()); }, {QStringLiteral("birthDate")});
    M::registerDerivedKey(e, QStringLiteral("fullNameWithBirthDateIfAvailable"),
        [](const ManagedObject *o) { return QVariant(pe(o)->fullNameWithBirthDateIfAvailable()); },
        {QStringLiteral("fullName"), QStringLiteral("birthDate")});
    M::registerDerivedKey(e, QStringLiteral("fullNameWithKekule"),
        [](const ManagedObject *o) { return QVariant(pe(o)->fullNameWithKekule()); },
        {QStringLiteral("fullName"), QStringLiteral("kekule")});
    M::registerDerivedKey(e, QStringLiteral("fullNameWithAllConfiguredAdditionalNamesAndKekule"),
        [](const ManagedObject *o) {
            return QVariant(pe(o)->fullNameWithAllConfiguredAdditionalNamesAndKekule());
        },
        {QStringLiteral("cached_fullName"), QStringLiteral("kekule"), QStringLiteral("additionalNames"),
            QStringLiteral("additionalNames.type"), QStringLiteral("additionalNames.firstName"),
            QStringLiteral("additionalNames.lastName"), QStringLiteral("additionalNames.nameMiddle"),
            QStringLiteral("additionalNames.namePrefix"), QStringLiteral("additionalNames.nameSuffix")});
    M::registerDerivedKey(
        e, QStringLiteral("displayPersonAge"),
        [](const ManagedObject *o) { return QVariant(pe(o)->displayPersonAge()); }, eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("displayPersonAgeWithSeparateYearMonthAndDay"),
        [](const ManagedObject *o) { return QVariant(pe(o)->displayPersonAgeWithSeparateYearMonthAndDay()); },
        eventDates);
    // Writing goes through the setter, which creates the birth event if needed. A value without
    // text becomes an empty string and so clears the date.
    M::registerDerivedKey(
        e, QStringLiteral("birthDate"), [](const ManagedObject *o) { return QVariant(pe(o)->birthDate()); },
        eventDates,
        [](ManagedObject *o, const QVariant &v) { static_cast<Person *>(o)->setBirthDate(v.toString()); });
    M::registerDerivedKey(
        e, QStringLiteral("deathDate"), [](const ManagedObject *o) { return QVariant(pe(o)->deathDate()); },
        eventDates,
        [](ManagedObject *o, const QVariant &v) { static_cast<Person *>(o)->setDeathDate(v.toString()); });
    M::registerDerivedKey(
        e, QStringLiteral("birthPlace"), [](const ManagedObject *o) { return QVariant(pe(o)->birthPlace()); },
        eventPlaces,
        [](ManagedObject *o, const QVariant &v) { static_cast<Person *>(o)->setBirthPlace(v.toString()); });
    M::registerDerivedKey(
        e, QStringLiteral("deathPlace"), [](const ManagedObject *o) { return QVariant(pe(o)->deathPlace()); },
        eventPlaces,
        [](ManagedObject *o, const QVariant &v) { static_cast<Person *>(o)->setDeathPlace(v.toString()); });
    M::registerDerivedKey(
        e, QStringLiteral("birthDateAsDate"),
        [](const ManagedObject *o) { return dateOrNone(pe(o)->birthDateAsDate()); }, eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("deathDateAsDate"),
        [](const ManagedObject *o) { return dateOrNone(pe(o)->deathDateAsDate()); }, eventDates);
    // A person is searched by the date of birth; the key for the date text below follows the same
    // event.
    M::registerDerivedKey(
        e, QStringLiteral("dateForSearching"),
        [](const ManagedObject *o) { return dateOrNone(pe(o)->birthDateAsDate()); }, eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("dateStringForSearching"),
        [](const ManagedObject *o) { return QVariant(pe(o)->birthDate()); }, eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("isLiving"), [](const ManagedObject *o) { return QVariant(pe(o)->isLiving()); },
        eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("getPersonAgeIfBirthAndDeathEventPresent"),
        [](const ManagedObject *o) { return QVariant(pe(o)->getPersonAgeIfBirthAndDeathEventPresent()); },
        eventDates);
    M::registerDerivedKey(
        e, QStringLiteral("familiesWithPersonAsParent"),
        [](const ManagedObject *o) { return families(pe(o)->familiesWithPersonAsParent()); }, asParent);
    M::registerDerivedKey(
        e, QStringLiteral("familiesWithPersonAsChild"),
        [](const ManagedObject *o) { return families(pe(o)->familiesWithPersonAsChild()); }, asChild);
    M::registerDerivedKey(
        e, QStringLiteral("familiesWithPerson"),
        [](const ManagedObject *o) { return families(pe(o)->familiesWithPerson()); }, asParent + asChild);
    M::registerDerivedKey(
        e, QStringLiteral("familiesWithPersonCount"),
        [](const ManagedObject *o) { return QVariant(pe(o)->familiesWithPersonCount()); }, asParent);
    M::registerDerivedKey(
        e, QStringLiteral("allParents"), [](const ManagedObject *o) { return persons(pe(o)->allParents()); },
        asChild
            + QStringList {
                QStringLiteral("childRelations.family.man"), QStringLiteral("childRelations.family.woman")});
    // From a family as man the partner is the woman, and the other way round, so just the opposite
    // role is listed for each.
    M::registerDerivedKey(
        e, QStringLiteral("allPartners"),
        [](const ManagedObject *o) { return persons(pe(o)->allPartners()); },
        asParent
            + QStringList {QStringLiteral("familiesAsMan.woman"), QStringLiteral("familiesAsWoman.man")});
    M::registerDerivedKey(
        e, QStringLiteral("allChildren"),
        [](const ManagedObject *o) { return persons(pe(o)->allChildren()); },
        asParent
            + QStringList {QStringLiteral("familiesAsMan.childRelations"),
                QStringLiteral("familiesAsWoman.childRelations")});
    M::registerDerivedKey(e, QStringLiteral("allDirectlyRelatedPersons"),
        [](const ManagedObject *o) { return persons(pe(o)->allDirectlyRelatedPersons()); },
        {QStringLiteral("allParents"), QStringLiteral("allPartners"), QStringLiteral("allChildren")});
    M::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(pe(o)->isEmpty()); },
        names + eventDates + asParent + asChild);
}

// Rejected FamilySearch matches are kept as a JSON list of identifiers.
QStringList Person::knownBadFamilySearchMatchIDList() const
{
    QStringList ids;
    const QByteArray data = knownBadFamilySearchMatchIDs();
    if (data.isEmpty())
        return ids;
    // Data that are not a JSON array give an empty list, as Qt then returns an empty array.
    // Entries that are no text read as empty and are dropped.
    for (const QJsonValue &value : QJsonDocument::fromJson(data).array()) {
        if (!value.toString().isEmpty())
            ids.append(value.toString());
    }
    return ids;
}

bool Person::hasFamilySearchIDsMarkedAsBadPersonPatches() const
{
    return !knownBadFamilySearchMatchIDList().isEmpty();
}

void Person::addFamilySearchIDToKnownBadPersonMatches(const QString &familySearchID)
{
    addFamilySearchIDsToKnownBadPersonMatches({familySearchID});
}

// Adds the identifiers to those already kept, in the order given, leaving out empty and known
// ones. With A and B stored, adding B and C stores A, B, C.
void Person::addFamilySearchIDsToKnownBadPersonMatches(const QStringList &familySearchIDs)
{
    QStringList ids = knownBadFamilySearchMatchIDList();
    const qsizetype before = ids.size();
    for (const QString &id : familySearchIDs) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    // The list can only grow here, so an equal size means nothing new; the attribute is then not
    // written and the record not changed for nothing.
    if (ids.size() != before)
        setKnownBadFamilySearchMatchIDs(
            QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

void Person::removeAllKnownBadPersonMatches()
{
    // Written only when there is something to remove, for the same reason.
    if (!knownBadFamilySearchMatchIDs().isEmpty())
        setKnownBadFamilySearchMatchIDs(QByteArray());
}
