/*
 * Gives family event types their own entity, with ConclusionType's behaviour.
 */
#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionFamilyEventType : public ConclusionType
{
public:
    KW_ENTITY(ConclusionFamilyEventType)

    static void registerDerivedKeys();
};
