/*
 * Joins a child to a family through two to-one relationships, each read and written separately.
 */
#include "KinweaveCore/Model/Entities/ChildRelation.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(ChildRelation)

Person *ChildRelation::child() const
{
    // The downcast needs the full Person class, hence the include; the header only
    // forward-declares it.
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("child")));
}

void ChildRelation::setChild(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("child"), value);
}

Family *ChildRelation::family() const
{
    return static_cast<Family *>(toOne(KW_RELATIONSHIP_INDEX("family")));
}

void ChildRelation::setFamily(Family *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("family"), value);
}

void ChildRelation::registerDerivedKeys() { }
