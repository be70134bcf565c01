/*
 * Registers the person fact type class, which adds no derived keys.
 */
#include "KinweaveCore/Model/Entities/ConclusionPersonFactType.h"

KW_MANAGED_OBJECT_CLASS(ConclusionPersonFactType)

void ConclusionPersonFactType::registerDerivedKeys() { }
