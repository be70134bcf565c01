#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaVideo : public BaseMedia
{
public:

    static void registerDerivedKeys();
};
