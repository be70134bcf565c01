/*
 * Names a sound's stored file path; storage itself is inherited from BaseMedia.
 */
#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaAudio : public BaseMedia
{
public:
    KW_ENTITY(MediaAudio)
    QString audioFilePath() const { return storedFilePath(); }

    static void registerDerivedKeys();
};
