#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class ChangeLogSubEntry;

class ChangeLogEntry : public ManagedObject
{
public:
    QString objectName() const { return attributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectName")).toString(); }
    void setObjectName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectName"), value); }
    QString objectClassName() const { return attributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectClassName")).toString(); }
    void setObjectClassName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectClassName"), value); }
    QString objectUniqueID() const { return attributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectUniqueID")).toString(); }
    void setObjectUniqueID(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "objectUniqueID"), value); }
    QDateTime changeDateForSorting() const { return attributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "changeDateForSorting")).toDateTime(); }
    void setChangeDateForSorting(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ChangeLogEntry", "changeDateForSorting"), value); }
    QList<ChangeLogSubEntry *> subEntries() const;

    static void registerDerivedKeys();
};
