#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"

class ConclusionPersonFactType : public ConclusionType
{
public:

    static void registerDerivedKeys();
};
