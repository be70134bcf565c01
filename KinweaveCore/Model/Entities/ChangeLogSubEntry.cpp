#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"

KW_MANAGED_OBJECT_CLASS(ChangeLogSubEntry)

ChangeLogEntry *ChangeLogSubEntry::entry() const
{
    return static_cast<ChangeLogEntry *>(toOne(KW_RELATIONSHIP_INDEX("entry")));
}

void ChangeLogSubEntry::setEntry(ChangeLogEntry *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("entry"), value);
}

void ChangeLogSubEntry::registerDerivedKeys() { }
