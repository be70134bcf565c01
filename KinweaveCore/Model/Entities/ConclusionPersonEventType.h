/*
 * Gives person event types their own entity, with ConclusionType's behaviour.
 */
#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionPersonEventType : public ConclusionType
{
public:
    KW_ENTITY(ConclusionPersonEventType)

    static void registerDerivedKeys();
};
