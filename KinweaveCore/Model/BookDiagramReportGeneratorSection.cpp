/*
 * Sets up the diagram section's class through the macro; it registers no derived keys.
 */
#include "BookDiagramReportGeneratorSection.h"

KW_MANAGED_OBJECT_CLASS(BookDiagramReportGeneratorSection)

void BookDiagramReportGeneratorSection::registerDerivedKeys()
{
}
