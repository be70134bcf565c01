/*
 * Holds one logged change as plain attributes: the record's name, class name and unique ID, and a
 * date. The name and class are kept in the entry itself, so they can be read without finding the
 * record.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class ChangeLogSubEntry;

class ChangeLogEntry : public ManagedObject
{
public:
    KW_ENTITY(ChangeLogEntry)
    QString objectName() const { return attributeValue(KW_ATTRIBUTE_INDEX("objectName")).toString(); }
    void setObjectName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("objectName"), value); }
    QString objectClassName() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("objectClassName")).toString();
    }
    void setObjectClassName(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("objectClassName"), value);
    }
    // The key objectToPresentForEdit searches with; changing it points the entry at another
    // record.
    QString objectUniqueID() const { return attributeValue(KW_ATTRIBUTE_INDEX("objectUniqueID")).toString(); }
    void setObjectUniqueID(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("objectUniqueID"), value);
    }
    QDateTime changeDateForSorting() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("changeDateForSorting")).toDateTime();
    }
    void setChangeDateForSorting(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("changeDateForSorting"), value);
    }
    QList<ChangeLogSubEntry *> subEntries() const;
    // The logged record while it exists in this database; none once it was deleted.
    ManagedObject *objectToPresentForEdit() const;
    // Runs the whole look-up again on each call, so use objectToPresentForEdit directly when the
    // record is needed too.
    bool isObjectStillPresent() const { return objectToPresentForEdit() != nullptr; }

    static void registerDerivedKeys();
};
