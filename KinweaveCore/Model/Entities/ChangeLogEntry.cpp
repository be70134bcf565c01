#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"

#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"

KW_MANAGED_OBJECT_CLASS(ChangeLogEntry)

QList<ChangeLogSubEntry *> ChangeLogEntry::subEntries() const
{
    return toManyAs<ChangeLogSubEntry>(KW_RELATIONSHIP_INDEX("subEntries"));
}

void ChangeLogEntry::registerDerivedKeys() { }
