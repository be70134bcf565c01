#include "KinweaveCore/Model/Entities/AssociateRelation.h"

#include "KinweaveCore/Model/Entities/AssociateContainer.h"
#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(AssociateRelation)

AssociateContainer *AssociateRelation::associatedContainer() const
{
    return static_cast<AssociateContainer *>(toOne(KW_RELATIONSHIP_INDEX("associatedContainer")));
}

void AssociateRelation::setAssociatedContainer(AssociateContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("associatedContainer"), value);
}

Person *AssociateRelation::associatedPerson() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("associatedPerson")));
}

void AssociateRelation::setAssociatedPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("associatedPerson"), value);
}

void AssociateRelation::registerDerivedKeys() { }
