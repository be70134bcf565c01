/*
 * Finds the sub-entries of a log entry and the record the entry is about. The record is known by
 * its unique ID, not by a relationship, so both derived keys run a look-up in the entry's context.
 */
#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"

#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KW_MANAGED_OBJECT_CLASS(ChangeLogEntry)

QList<ChangeLogSubEntry *> ChangeLogEntry::subEntries() const
{
    return toManyAs<ChangeLogSubEntry>(KW_RELATIONSHIP_INDEX("subEntries"));
}

ManagedObject *ChangeLogEntry::objectToPresentForEdit() const
{
    ManagedObjectContext *context = managedObjectContext();
    // Without a context there is nowhere to search, so the answer is null and isObjectStillPresent
    // is false.
    return context ? context->objectForUniqueID(objectUniqueID(), QString()) : nullptr;
}

void ChangeLogEntry::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("isObjectStillPresent"),
        [](const ManagedObject *o) {
            // The cast holds because the key is registered under this class's own entity name.
            return QVariant(static_cast<const ChangeLogEntry *>(o)->isObjectStillPresent());
        },
        {QStringLiteral("objectUniqueID")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectToPresentForEdit"),
        [](const ManagedObject *o) {
            return kvcVariant(static_cast<const ChangeLogEntry *>(o)->objectToPresentForEdit());
        },
        {QStringLiteral("objectUniqueID")});
}
