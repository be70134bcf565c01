/*
 * Puts people into families as parents, siblings, children or partners, creating the person or the
 * family where needed. Calls that change anything first get the context from a living person or
 * family and do nothing without one. createRelative() and addExistingRelative() share
 * placeRelative(), which picks the family and fills the place; the calls that start from a family
 * fill it directly. A created person is named last, after its placing and the processing of
 * pending changes, because the name is drawn from the family.
 */
#include "KinweaveCore/Model/RelativeCreation.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

namespace {
bool isFemale(const Person *person)
{
    // Unknown gender counts as not female, so such a person takes the man's place in
    // newFamilyWithPartner() and is given a female partner.
    return person && person->gender() == int(Gender::Female);
}

// A new family with person as a partner, in the place its gender gives.
Family *newFamilyWithPartner(ManagedObjectContext *context, Person *person)
{
    Family *family = context->createNewFamily();
    if (isFemale(person))
        family->setWoman(person);
    else
        family->setMan(person);
    return family;
}

Family *newFamilyWithChild(ManagedObjectContext *context, Person *person)
{
    Family *family = context->createNewFamily();
    family->addChildToFamily(person);
    return family;
}

bool isUsable(const Family *family, const ManagedObjectContext *context)
{
    // A family that is not alive or belongs to another context is treated as if none had been
    // given.
    return family && family->isAlive() && family->managedObjectContext() == context;
}

// The family a new parent goes into: the given one while its place is free, else the first family
// with person as a child whose place is free, else a new one.
Family *familyForParent(ManagedObjectContext *context, Person *person, Family *given, bool mother)
{
    const auto placeIsFree = [mother](const Family *family) {
        return mother ? !family->woman() : !family->man();
    };
    // The caller answers for person being a child of the given family.
    if (isUsable(given, context) && placeIsFree(given))
        return given;
    // With two such families, the first with a mother and the second without, a new mother goes
    // into the second. When none has room, person becomes a child of a further family and the
    // parents already there stay.
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (placeIsFree(family))
            return family;
    }
    return newFamilyWithChild(context, person);
}

// The family a new child or partner goes into: the given one, else the last family with person as a
// partner, else a new one.
Family *familyAsPartner(ManagedObjectContext *context, Person *person, Family *given)
{
    // Taken places are not looked at here, unlike in familyForParent(): a child needs none, and
    // placeRelative() sorts them out for a partner.
    if (isUsable(given, context))
        return given;
    const QList<Family *> families = person->familiesWithPersonAsParent();
    return families.isEmpty() ? newFamilyWithPartner(context, person) : families.last();
}
} // namespace

int RelativeCreation::genderOfNewRelative(Relative relative, const Person *of)
{
    switch (relative) {
    case Relative::Father:
    case Relative::Brother:
        return int(Gender::Male);
    case Relative::Mother:
    case Relative::Sister:
        return int(Gender::Female);
    case Relative::Child:
        return int(Gender::Unknown);
    case Relative::Partner:
        return isFemale(of) ? int(Gender::Male) : int(Gender::Female);
    }
    return int(Gender::Unknown);
}

int RelativeCreation::namingRoleOfRelative(Relative relative)
{
    switch (relative) {
    case Relative::Partner:
        return 0;
    // Siblings share the child's role because they too enter the family as its children.
    case Relative::Brother:
    case Relative::Sister:
    case Relative::Child:
        return 1;
    case Relative::Father:
    case Relative::Mother:
        return 2;
    }
    return 1;
}

namespace {
// Puts relative into its place as person's relative; answers the family it joined.
Family *placeRelative(ManagedObjectContext *context, Person *person, RelativeCreation::Relative relative,
    Person *placed, Family *family)
{
    using Relative = RelativeCreation::Relative;
    Family *target = nullptr;
    switch (relative) {
    case Relative::Father:
    case Relative::Mother: {
        const bool mother = relative == Relative::Mother;
        target = familyForParent(context, person, family, mother);
        // familyForParent() gives a family whose place is free, so nobody is replaced. The
        // relative decides the place, not the gender of placed.
        if (mother)
            target->setWoman(placed);
        else
            target->setMan(placed);
        break;
    }
    case Relative::Brother:
    case Relative::Sister: {
        if (isUsable(family, context)) {
            target = family;
        } else {
            const QList<Family *> families = person->familiesWithPersonAsChild();
            target = families.isEmpty() ? newFamilyWithChild(context, person) : families.first();
        }
        target->addChildToFamily(placed);
        break;
    }
    case Relative::Child:
        target = familyAsPartner(context, person, family);
        target->addChildToFamily(placed);
        break;
    case Relative::Partner: {
        target = familyAsPartner(context, person, family);
        Person *man = target->man();
        Person *woman = target->woman();
        // Exactly one place is free, as in a family just made by familyAsPartner(); it is filled
        // whatever the gender of placed.
        if (man && !woman) {
            target->setWoman(placed);
        } else if (woman && !man) {
            target->setMan(placed);
        } else {
            // Both places taken (or a family without partners): the couple gets a family of its own.
            if (man && woman)
                target = newFamilyWithPartner(context, person);
            else if (isFemale(person))
                target->setWoman(person);
            else
                target->setMan(person);
            // By now person holds one of the places and placed gets the other. If the family found
            // was full, a person of unknown gender is the man of the new one and placed its woman.
            if (target->man() == person)
                target->setWoman(placed);
            else
                target->setMan(placed);
        }
        break;
    }
    }
    // May differ from the family passed in, so callers must go by this one.
    return target;
}

ManagedObjectContext *contextOfLiving(Person *person)
{
    return person && person->isAlive() ? person->managedObjectContext() : nullptr;
}
} // namespace

RelativeCreation::Result RelativeCreation::createRelative(Person *person, Relative relative, Family *family)
{
    ManagedObjectContext *context = contextOfLiving(person);
    if (!context)
        return {};
    Person *created = context->createNewPerson();
    created->setGender(genderOfNewRelative(relative, person));
    Family *target = placeRelative(context, person, relative, created, family);
    context->processPendingChanges();
    created->autoAssignNameFromFamilyRelationsForRole(namingRoleOfRelative(relative));
    return {created, target};
}

Family *RelativeCreation::addExistingRelative(
    Person *person, Relative relative, Person *existing, Family *family)
{
    ManagedObjectContext *context = contextOfLiving(person);
    // The context is not null by the last test, which therefore also turns away an existing person
    // that is null or not alive.
    if (!context || existing == person || contextOfLiving(existing) != context)
        return nullptr;
    Family *target = placeRelative(context, person, relative, existing, family);
    context->processPendingChanges();
    return target;
}

Family *RelativeCreation::newFamilyWithPartner(Person *person)
{
    ManagedObjectContext *context = contextOfLiving(person);
    // The leading :: picks the helper above; inside the class the plain name would find this
    // one-argument method. Pending changes are left unprocessed here and in newFamilyWithChild(),
    // unlike in the calls that add a relative.
    return context ? ::newFamilyWithPartner(context, person) : nullptr;
}

Family *RelativeCreation::newFamilyWithChild(Person *person)
{
    ManagedObjectContext *context = contextOfLiving(person);
    return context ? ::newFamilyWithChild(context, person) : nullptr;
}

Person *RelativeCreation::createPartnerInFamily(Family *family, bool asWoman)
{
    ManagedObjectContext *context = family && family->isAlive() ? family->managedObjectContext() : nullptr;
    // Only the requested place has to be empty, and the test comes before createNewPerson() so
    // that a refusal leaves no person without a family behind.
    if (!context || (asWoman ? family->woman() : family->man()))
        return nullptr;
    Person *created = context->createNewPerson();
    created->setGender(asWoman ? int(Gender::Female) : int(Gender::Male));
    if (asWoman)
        family->setWoman(created);
    else
        family->setMan(created);
    context->processPendingChanges();
    created->autoAssignNameFromFamilyRelationsForRole(0);
    return created;
}

Person *RelativeCreation::createChildInFamily(Family *family)
{
    ManagedObjectContext *context = family && family->isAlive() ? family->managedObjectContext() : nullptr;
    if (!context)
        return nullptr;
    Person *created = context->createNewPerson();
    created->setGender(int(Gender::Unknown));
    // Children have no place that could be taken, so a living family with a context is enough;
    // role 1 below is the one Relative::Child gets.
    family->addChildToFamily(created);
    context->processPendingChanges();
    created->autoAssignNameFromFamilyRelationsForRole(1);
    return created;
}
