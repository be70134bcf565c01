#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionFamilyEventType : public ConclusionType
{
public:

    static void registerDerivedKeys();
};
