#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookPersonBasedReportGeneratorSection)

void BookPersonBasedReportGeneratorSection::registerDerivedKeys() { }
