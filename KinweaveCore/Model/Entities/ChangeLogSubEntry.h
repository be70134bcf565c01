/*
 * Holds one line of detail below a log entry: a description, its own sorting date and the link to
 * the entry. The record it concerns is reached through that link, so set the entry before asking
 * for the record.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class ChangeLogEntry;

class ChangeLogSubEntry : public ManagedObject
{
public:
    KW_ENTITY(ChangeLogSubEntry)
    QString changeDescription() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("changeDescription")).toString();
    }
    void setChangeDescription(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("changeDescription"), value);
    }
    QDateTime changeDateForSorting() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("changeDateForSorting")).toDateTime();
    }
    void setChangeDateForSorting(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("changeDateForSorting"), value);
    }
    ChangeLogEntry *entry() const;
    void setEntry(ChangeLogEntry *value);
    // The logged record of the entry, while it exists.
    ManagedObject *objectToPresentForEdit() const;

    static void registerDerivedKeys();
};
