/*
 * Sets up the person generator's class through the macro; it registers no derived keys.
 */
#include "BookReportGeneratorPerson.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorPerson)

void BookReportGeneratorPerson::registerDerivedKeys()
{
}
