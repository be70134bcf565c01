/*
 * Ties an event to its family and gives the sorting order of an event type.
 */
#include "KinweaveCore/Model/Entities/FamilyEvent.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"

KW_MANAGED_OBJECT_CLASS(FamilyEvent)

Family *FamilyEvent::family() const
{
    return static_cast<Family *>(toOne(KW_RELATIONSHIP_INDEX("family")));
}

void FamilyEvent::setFamily(Family *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("family"), value);
}

// Needs only the identifier, not an event; one that matches no standard type gets the order shared
// by the user's own types.
double FamilyEvent::baseNaturalSortingOrderForEventIdentifier(const QString &identifier)
{
    const ConclusionType::StandardType *standard = ConclusionType::standardTypeForIdentifier(identifier);
    return standard ? standard->naturalSortingOrder : ConclusionType::userTypeNaturalSortingOrder;
}

void FamilyEvent::registerDerivedKeys() { }
