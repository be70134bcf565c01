#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaAudio : public BaseMedia
{
public:

    static void registerDerivedKeys();
};
