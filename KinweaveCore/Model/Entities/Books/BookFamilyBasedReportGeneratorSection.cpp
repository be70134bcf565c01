#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookFamilyBasedReportGeneratorSection)

void BookFamilyBasedReportGeneratorSection::registerDerivedKeys() { }
