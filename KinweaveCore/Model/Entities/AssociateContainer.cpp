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
    if (!person)
        return nullptr;
    auto *relation = createChild<AssociateRelation, "associatedContainer">();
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

void AssociateContainer::registerDerivedKeys() { }
