/*
 * Reads and writes the to-one relationship "entry" by its name and casts the result to the entry
 * class.
 */
#include "ChangeLogSubEntry.h"

#include "ChangeLogEntry.h"

KW_MANAGED_OBJECT_CLASS(ChangeLogSubEntry)

ChangeLogEntry *ChangeLogSubEntry::entry() const
{
    return static_cast<ChangeLogEntry *>(toOne(QStringLiteral("entry")));
}

void ChangeLogSubEntry::setEntry(ChangeLogEntry *value)
{
    setToOne(QStringLiteral("entry"), value);
}

void ChangeLogSubEntry::registerDerivedKeys()
{
}
