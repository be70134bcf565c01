#include "KinweaveCore/Model/Entities/MediaURL.h"

KW_MANAGED_OBJECT_CLASS(MediaURL)

void MediaURL::registerDerivedKeys() { }
