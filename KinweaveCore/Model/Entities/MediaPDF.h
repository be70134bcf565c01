#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaPDF : public BaseMedia
{
public:
    KW_ENTITY(MediaPDF)

    static void registerDerivedKeys();
};
