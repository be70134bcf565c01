/*
 * Applies KW_MANAGED_OBJECT_CLASS to MediaAudio, which registers no derived keys.
 */
#include "MediaAudio.h"

KW_MANAGED_OBJECT_CLASS(MediaAudio)

void MediaAudio::registerDerivedKeys()
{
}
