#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookDiagramReportGeneratorSection)

void BookDiagramReportGeneratorSection::registerDerivedKeys() { }
