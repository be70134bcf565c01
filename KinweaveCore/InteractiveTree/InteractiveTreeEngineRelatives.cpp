#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

Family *familyWithFreeParentSlot(Person *person, bool man)
{
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (family->isAlive() && !(man ? family->man() : family->woman()))
            return family;
    }
    return nullptr;
}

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

// A new family of two partners, each in the slot of their gender (the person as man unless female).
Family *newFamilyOfPartners(ManagedObjectContext *context, Person *person, Person *partner)
{
    Family *family = context->createNewFamily();
    const bool personIsMan = person->gender() != 1 && !(person->gender() == 2 && partner->gender() == 0);
    family->setMan(personIsMan ? person : partner);
    family->setWoman(personIsMan ? partner : person);
    return family;
}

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
    ManagedObjectContext *context = m_context;
    Person *relative = context->createNewPerson();
    switch (kind) {
    case Father:
    case Mother: {
        const bool man = kind == Father;
        relative->setGender(man ? 0 : 1);
        Family *parents = familyWithFreeParentSlot(person, man);
        if (!parents)
            parents = newParentsFamily(context, person);
        man ? parents->setMan(relative) : parents->setWoman(relative);
        break;
    }
    case Partner:
        relative->setGender(person->gender() == 1 ? 0 : 1);
        newFamilyOfPartners(context, person, relative);
        break;
    case Child:
        relative->setGender(2);
        familyAsParent(context, person, family)->addChildToFamily(relative);
        break;
    case Sibling: {
        relative->setGender(2);
        Family *parents = firstParentsFamily(person);
        if (!parents)
            parents = newParentsFamily(context, person);
        parents->addChildToFamily(relative);
        break;
    }
    }
    m_infoContainer->addToNewlyUserCreatedObjects(relative);
    rebuild();
}

void InteractiveTreeEngine::addExistingPersonAsRelative(Person *chosen, const QVariant &user)
{
    const QVariantMap info = user.toMap();
    ManagedObject *object = kvcObjectAs<ManagedObject>(info.value(QStringLiteral("object")));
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
            newFamilyOfPartners(context, person, chosen);
            break;
        case Child:
            if (person->allChildren().contains(chosen))
                return;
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
