/*
 * Sets the class up as a managed object without derived keys.
 */
#include "ConclusionFamilyEventType.h"

KW_MANAGED_OBJECT_CLASS(ConclusionFamilyEventType)

void ConclusionFamilyEventType::registerDerivedKeys()
{
}
