#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseReportGeneratorSection)

void BookBaseReportGeneratorSection::registerDerivedKeys() { }
