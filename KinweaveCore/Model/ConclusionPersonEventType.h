/*
 * Declares a ConclusionType subclass that adds no attributes of its own.
 */
#pragma once

#include "ConclusionType.h"

class ConclusionPersonEventType : public ConclusionType
{
public:

    static void registerDerivedKeys();
};
