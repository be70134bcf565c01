#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookBaseObjectsBasedReportGeneratorSection)

void BookBaseObjectsBasedReportGeneratorSection::registerDerivedKeys() { }
