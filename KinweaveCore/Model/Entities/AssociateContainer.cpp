/*
 * Lists, creates and removes the relations a person or family holds to other persons, and offers
 * the types that suit the holder. A relation is first created as a child of the holder and only
 * then given its type and person.
 */
#include "KinweaveCore/Model/Entities/AssociateContainer.h"

#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(AssociateContainer)

QList<AssociateRelation *> AssociateContainer::associateRelations() const
{
    return toManyAs<AssociateRelation>(KW_RELATIONSHIP_INDEX("associateRelations"));
}

AssociateRelation *AssociateContainer::createNewAssociateRelationToPerson(Person *person, int type)
{
    // Checked before anything is created, so a null person leaves no half-filled relation behind.
    if (!person)
        return nullptr;
    auto *relation = createChild<AssociateRelation, "associatedContainer">();
    // Creation can yield null, which is handed on, so callers must check the result.
    if (!relation)
        return nullptr;
    relation->setType(type);
    relation->setAssociatedPerson(person);
    return relation;
}

void AssociateContainer::removeAssociateRelation(AssociateRelation *relation)
{
    removeChild<AssociateRelation, "associatedContainer">(relation);
}

QList<int> AssociateContainer::availableAssociateRelationTypes() const
{
    using R = AssociateRelation;
    // A family's associates attend it (a wedding's witnesses and officiant); kin and godparents
    // belong to persons.
    if (isKindOfEntity(QStringLiteral("Family")))
        return {R::WitnessType, R::ClergyType, R::FriendType, R::NeighbourType, R::OtherType};
    // MultipleType appears in neither list and so is not offered for new relations.
    return {R::GodparentType, R::WitnessType, R::FriendType, R::NeighbourType, R::ClergyType, R::FatherType,
        R::MotherType, R::ParentType, R::HusbandType, R::WifeType, R::SpouseType, R::ChildType, R::OtherType};
}

void AssociateContainer::registerDerivedKeys() { }
