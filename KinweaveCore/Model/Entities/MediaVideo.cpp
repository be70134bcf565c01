/*
 * Registers the video entity class, which adds no derived keys.
 */
#include "KinweaveCore/Model/Entities/MediaVideo.h"

KW_MANAGED_OBJECT_CLASS(MediaVideo)

void MediaVideo::registerDerivedKeys() { }
