#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseObjectSection)

void BookBaseObjectSection::registerDerivedKeys() { }
