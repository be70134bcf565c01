/*
 * Registers the person event type class, which adds no derived keys.
 */
#include "KinweaveCore/Model/Entities/ConclusionPersonEventType.h"

KW_MANAGED_OBJECT_CLASS(ConclusionPersonEventType)

void ConclusionPersonEventType::registerDerivedKeys() { }
