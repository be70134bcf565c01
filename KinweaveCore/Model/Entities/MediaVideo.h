/*
 * A media record whose video path is BaseMedia's stored file path.
 */
#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaVideo : public BaseMedia
{
public:
    KW_ENTITY(MediaVideo)
    QString videoFilePath() const { return storedFilePath(); }

    static void registerDerivedKeys();
};
