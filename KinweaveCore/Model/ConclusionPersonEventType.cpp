/*
 * Sets the class up as a managed object without derived keys.
 */
#include "ConclusionPersonEventType.h"

KW_MANAGED_OBJECT_CLASS(ConclusionPersonEventType)

void ConclusionPersonEventType::registerDerivedKeys()
{
}
