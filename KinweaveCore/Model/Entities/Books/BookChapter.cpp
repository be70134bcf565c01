#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

KW_MANAGED_OBJECT_CLASS(BookChapter)

void BookChapter::registerDerivedKeys() { }
