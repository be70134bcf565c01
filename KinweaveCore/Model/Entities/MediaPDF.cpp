#include "KinweaveCore/Model/Entities/MediaPDF.h"

KW_MANAGED_OBJECT_CLASS(MediaPDF)

void MediaPDF::registerDerivedKeys() { }
