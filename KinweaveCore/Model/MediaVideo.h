/*
 * A media kind that stores nothing beyond the keys of BaseMedia.
 */
#pragma once

#include "BaseMedia.h"

class MediaVideo : public BaseMedia
{
public:

    static void registerDerivedKeys();
};
