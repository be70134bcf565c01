/*
 * Joins one child to one family. Both ends are to-one relationships addressed by name, and the
 * unchecked casts rely on the model holding the matching class under each.
 */
#include "ChildRelation.h"

#include "Family.h"
#include "Person.h"

KW_MANAGED_OBJECT_CLASS(ChildRelation)

Person *ChildRelation::child() const
{
    return static_cast<Person *>(toOne(QStringLiteral("child")));
}

void ChildRelation::setChild(Person *value)
{
    setToOne(QStringLiteral("child"), value);
}

Family *ChildRelation::family() const
{
    return static_cast<Family *>(toOne(QStringLiteral("family")));
}

void ChildRelation::setFamily(Family *value)
{
    setToOne(QStringLiteral("family"), value);
}

void ChildRelation::registerDerivedKeys()
{
}
