#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaVideo : public BaseMedia
{
public:
    KW_ENTITY(MediaVideo)

    static void registerDerivedKeys();
};
