/*
 * Links relatives to persons of the tree, either new persons made by RelativeCreation or existing
 * ones the user picked. Both paths check first that the engine may write and that the objects are
 * alive, then change the families, record the person in the info container as newly created and
 * rebuild. The helpers at the top find or make the family that takes the link, so an existing
 * family is used before a new one is made.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

namespace {

// Looks among the person's families as a child for one with the father's place free (man true) or
// the mother's. A family that has only a woman is returned for man true and passed over for man
// false; null tells the caller to make a new family.
Family *familyWithFreeParentSlot(Person *person, bool man)
{
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (family->isAlive() && !(man ? family->man() : family->woman()))
            return family;
    }
    return nullptr;
}

// Takes the first family still alive, whether or not its parents' places are filled, because a
// sibling needs only the shared family. Null when the person has none.
Family *firstParentsFamily(Person *person)
{
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (family->isAlive())
            return family;
    }
    return nullptr;
}

// A new family with the person as its only child.
Family *newParentsFamily(ManagedObjectContext *context, Person *child)
{
    Family *family = context->createNewFamily();
    family->addChildToFamily(child);
    return family;
}

// The family an existing partner joins: as the new relatives do, the last family of the person whose
// partner's place is free, else a new one; each in the place of their gender (the person as "man"
// unless female).
Family *familyForPartners(ManagedObjectContext *context, Person *person, Person *partner)
{
    const QList<Family *> families = person->familiesWithPersonAsParent();
    for (auto it = families.crbegin(); it != families.crend(); ++it) {
        Family *family = *it;
        if (family->isAlive() && !family->partnerForPerson(person)) {
            // The person keeps the place they already have, whatever their gender: someone stored
            // as man gets the partner set as woman.
            if (family->man() == person)
                family->setWoman(partner);
            else
                family->setMan(partner);
            return family;
        }
    }
    Family *family = context->createNewFamily();
    const bool personIsMan = person->gender() != 1;
    family->setMan(personIsMan ? person : partner);
    family->setWoman(personIsMan ? partner : person);
    return family;
}

// A chosen family that is no longer alive counts as none. The new family then gets the parent as
// woman when the gender is 1, otherwise as man, and the caller adds the child.
Family *familyAsParent(ManagedObjectContext *context, Person *parent, Family *chosen)
{
    if (chosen && chosen->isAlive())
        return chosen;
    Family *family = context->createNewFamily();
    if (parent->gender() == 1)
        family->setWoman(parent);
    else
        family->setMan(parent);
    return family;
}

} // namespace

void InteractiveTreeEngine::createRelative(Person *person, RelativeKind kind, Family *family)
{
    if (!writable() || !person || !person->isAlive())
        return;
    using Relative = RelativeCreation::Relative;
    Relative relative = Relative::Child;
    switch (kind) {
    case Father:
        relative = Relative::Father;
        break;
    case Mother:
        relative = Relative::Mother;
        break;
    case Partner:
        relative = Relative::Partner;
        break;
    case Child:
        relative = Relative::Child;
        break;
    case Brother:
        relative = Relative::Brother;
        break;
    case Sister:
        relative = Relative::Sister;
        break;
    case Sibling:
        // Nothing offers a new sibling of unknown gender.
        return;
    }
    const RelativeCreation::Result created = RelativeCreation::createRelative(person, relative, family);
    if (!created.person)
        return;
    m_infoContainer->addToNewlyUserCreatedObjects(created.person);
    rebuild();
}

void InteractiveTreeEngine::addExistingPersonAsRelative(Person *chosen, const QVariant &user)
{
    const QVariantMap info = user.toMap();
    ManagedObject *object = kvcObjectAs<ManagedObject>(info.value(QStringLiteral("object")));
    // A missing kind becomes -1, which matches no case below; 0 would mean Father.
    const int kind = info.value(QStringLiteral("kind"), -1).toInt();
    if (!writable() || !chosen || !chosen->isAlive() || !object || !object->isAlive() || object == chosen)
        return;
    ManagedObjectContext *context = m_context;
    if (auto *family = dynamic_cast<Family *>(object)) {
        if (kind == Child && !family->childRelationForChild(chosen)
            && !family->allParentsInFamily().contains(chosen))
            family->addChildToFamily(chosen);
    } else if (auto *person = dynamic_cast<Person *>(object)) {
        switch (kind) {
        case Father:
        case Mother: {
            const bool man = kind == Father;
            if (person->allParents().contains(chosen))
                return;
            Family *parents = familyWithFreeParentSlot(person, man);
            if (!parents)
                parents = newParentsFamily(context, person);
            man ? parents->setMan(chosen) : parents->setWoman(chosen);
            break;
        }
        case Partner:
            if (person->allPartners().contains(chosen))
                return;
            familyForPartners(context, person, chosen);
            break;
        case Child:
            if (person->allChildren().contains(chosen))
                return;
            // The family may depend on the user's answer to a question, so the link is made in the
            // callback, which checks both persons again because either may have been deleted
            // meanwhile. The callback records and rebuilds by itself, hence the return after it,
            // which skips the shared ending below.
            chooseFamilyOfNewChild(person, [this, person, chosen](Family *chosenFamily) {
                if (!person->isAlive() || !chosen->isAlive())
                    return;
                familyAsParent(m_context, person, chosenFamily)->addChildToFamily(chosen);
                m_infoContainer->addToNewlyUserCreatedObjects(chosen);
                rebuild();
            });
            return;
        case Sibling: {
            if (person->allSiblings().contains(chosen))
                return;
            Family *parents = firstParentsFamily(person);
            if (!parents)
                parents = newParentsFamily(context, person);
            parents->addChildToFamily(chosen);
            break;
        }
        default:
            return;
        }
    } else {
        return;
    }
    m_infoContainer->addToNewlyUserCreatedObjects(chosen);
    rebuild();
}
