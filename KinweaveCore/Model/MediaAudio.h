/*
 * Declares a BaseMedia subclass that adds only static key registration.
 */
#pragma once

#include "BaseMedia.h"

class MediaAudio : public BaseMedia
{
public:

    static void registerDerivedKeys();
};
