/*
 * Implements a saved report, which is given its creation date on insertion.
 */
#include "KinweaveCore/Model/Entities/SavedReport.h"

KW_MANAGED_OBJECT_CLASS(SavedReport)

void SavedReport::registerDerivedKeys() { }

void SavedReport::awakeFromInsert()
{
    setCreationDate(QDateTime::currentDateTime());
}
