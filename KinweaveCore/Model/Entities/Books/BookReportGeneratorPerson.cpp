#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorPerson)

void BookReportGeneratorPerson::registerDerivedKeys() { }
