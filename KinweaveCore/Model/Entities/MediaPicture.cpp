#include "KinweaveCore/Model/Entities/MediaPicture.h"

KW_MANAGED_OBJECT_CLASS(MediaPicture)

void MediaPicture::registerDerivedKeys() { }
