/*
 * Typed access to an event's family, held in the to-one relationship "family"; the downcast is
 * unchecked.
 */
#include "FamilyEvent.h"

#include "Family.h"

KW_MANAGED_OBJECT_CLASS(FamilyEvent)

Family *FamilyEvent::family() const
{
    return static_cast<Family *>(toOne(QStringLiteral("family")));
}

void FamilyEvent::setFamily(Family *value)
{
    setToOne(QStringLiteral("family"), value);
}

void FamilyEvent::registerDerivedKeys()
{
}
