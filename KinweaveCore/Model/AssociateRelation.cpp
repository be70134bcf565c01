/*
 * Stores the two ends of an associate relation as to-one relationships, each under its own key.
 */
#include "AssociateRelation.h"

#include "AssociateContainer.h"
#include "Person.h"

KW_MANAGED_OBJECT_CLASS(AssociateRelation)

AssociateContainer *AssociateRelation::associatedContainer() const
{
    // The cast is unchecked, so whatever is stored under this key has to be an AssociateContainer.
    return static_cast<AssociateContainer *>(toOne(QStringLiteral("associatedContainer")));
}

void AssociateRelation::setAssociatedContainer(AssociateContainer *value)
{
    setToOne(QStringLiteral("associatedContainer"), value);
}

Person *AssociateRelation::associatedPerson() const
{
    return static_cast<Person *>(toOne(QStringLiteral("associatedPerson")));
}

void AssociateRelation::setAssociatedPerson(Person *value)
{
    setToOne(QStringLiteral("associatedPerson"), value);
}

void AssociateRelation::registerDerivedKeys()
{
}
