/*
 * Registers the family event type class, which adds no derived keys.
 */
#include "KinweaveCore/Model/Entities/ConclusionFamilyEventType.h"

KW_MANAGED_OBJECT_CLASS(ConclusionFamilyEventType)

void ConclusionFamilyEventType::registerDerivedKeys() { }
