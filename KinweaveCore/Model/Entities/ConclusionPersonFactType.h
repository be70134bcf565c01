/*
 * Gives person fact types their own entity, with ConclusionType's behaviour.
 */
#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionPersonFactType : public ConclusionType
{
public:
    KW_ENTITY(ConclusionPersonFactType)

    static void registerDerivedKeys();
};
