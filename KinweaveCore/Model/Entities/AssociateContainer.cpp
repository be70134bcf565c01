#include "KinweaveCore/Model/Entities/AssociateContainer.h"

#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(AssociateContainer)

QList<AssociateRelation *> AssociateContainer::associateRelations() const
{
    return toManyAs<AssociateRelation>(KW_RELATIONSHIP_INDEX("AssociateContainer", "associateRelations"));
}

AssociateRelation *AssociateContainer::createNewAssociateRelationToPerson(Person *person, int type)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !person)
        return nullptr;
    auto *relation = context->insertNew<AssociateRelation>(QStringLiteral("AssociateRelation"));
    relation->setType(type);
    relation->setAssociatedPerson(person);
    relation->setAssociatedContainer(this);
    return relation;
}

void AssociateContainer::removeAssociateRelation(AssociateRelation *relation)
{
    if (relation && relation->associatedContainer() == this && managedObjectContext())
        managedObjectContext()->deleteObject(relation);
}

void AssociateContainer::registerDerivedKeys()
{
}
