#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaPDF : public BaseMedia
{
public:

    static void registerDerivedKeys();
};
