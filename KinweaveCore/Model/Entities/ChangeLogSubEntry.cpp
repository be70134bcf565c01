/*
 * Ties a sub-entry to its log entry and borrows that entry's record. The sub-entry stores no
 * object ID, so the look-up goes through the owner.
 */
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/EntityDescription.h"

KW_MANAGED_OBJECT_CLASS(ChangeLogSubEntry)

ChangeLogEntry *ChangeLogSubEntry::entry() const
{
    return static_cast<ChangeLogEntry *>(toOne(KW_RELATIONSHIP_INDEX("entry")));
}

void ChangeLogSubEntry::setEntry(ChangeLogEntry *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("entry"), value);
}

ManagedObject *ChangeLogSubEntry::objectToPresentForEdit() const
{
    ChangeLogEntry *owner = entry();
    // A sub-entry not yet attached to an entry has no record to present.
    return owner ? owner->objectToPresentForEdit() : nullptr;
}

void ChangeLogSubEntry::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // Depends on the entry relationship, since moving to another entry changes the record.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectToPresentForEdit"),
        [](const ManagedObject *o) {
            return kvcVariant(static_cast<const ChangeLogSubEntry *>(o)->objectToPresentForEdit());
        },
        {QStringLiteral("entry")});
}
