#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionPersonEventType : public ConclusionType
{
public:

    static void registerDerivedKeys();
};
