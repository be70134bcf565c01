#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaAudio : public BaseMedia
{
public:
    KW_ENTITY(MediaAudio)

    static void registerDerivedKeys();
};
