/*
 * Sets up the family generator's class through the macro; it registers no derived keys.
 */
#include "BookReportGeneratorFamily.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorFamily)

void BookReportGeneratorFamily::registerDerivedKeys()
{
}
