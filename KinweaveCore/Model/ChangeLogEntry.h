/*
 * Records which object a change concerns by name, class name and unique ID, all as text attributes
 * and not as a relationship, so reading them doesn't need the object itself. A date for sorting
 * and a list of sub-entries complete the entry.
 */
#pragma once

#include "ManagedObject.h"

class ChangeLogSubEntry;

class ChangeLogEntry : public ManagedObject
{
public:
    QString objectName() const { return attributeValue(QStringLiteral("objectName")).toString(); }
    void setObjectName(const QString &value) { setAttributeValue(QStringLiteral("objectName"), value); }
    QString objectClassName() const { return attributeValue(QStringLiteral("objectClassName")).toString(); }
    void setObjectClassName(const QString &value) { setAttributeValue(QStringLiteral("objectClassName"), value); }
    QString objectUniqueID() const { return attributeValue(QStringLiteral("objectUniqueID")).toString(); }
    void setObjectUniqueID(const QString &value) { setAttributeValue(QStringLiteral("objectUniqueID"), value); }
    /* An invalid QVariant gives an invalid QDateTime, which Qt orders before valid ones. */
    QDateTime changeDateForSorting() const { return attributeValue(QStringLiteral("changeDateForSorting")).toDateTime(); }
    void setChangeDateForSorting(const QDateTime &value) { setAttributeValue(QStringLiteral("changeDateForSorting"), value); }
    QList<ChangeLogSubEntry *> subEntries() const;

    static void registerDerivedKeys();
};
