/*
 * Declares a ConclusionType subclass that adds no attributes of its own.
 */
#pragma once

#include "ConclusionType.h"

class ConclusionPersonFactType : public ConclusionType
{
public:

    static void registerDerivedKeys();
};
