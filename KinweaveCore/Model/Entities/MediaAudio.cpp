/*
 * Registers the audio class with the model; it adds no derived keys.
 */
#include "KinweaveCore/Model/Entities/MediaAudio.h"

KW_MANAGED_OBJECT_CLASS(MediaAudio)

void MediaAudio::registerDerivedKeys() { }
