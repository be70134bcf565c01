#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorFamily.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorFamily)

void BookReportGeneratorFamily::registerDerivedKeys() { }
