#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookGenericReportGeneratorSection)

void BookGenericReportGeneratorSection::registerDerivedKeys() { }
