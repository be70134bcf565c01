/*
 * Gives typed access to a change's description, sorting date and entry, which the base class keeps
 * under key names. The class has no fields of its own, so the key strings must match the names in
 * the model.
 */
#pragma once

#include "ManagedObject.h"

class ChangeLogEntry;

class ChangeLogSubEntry : public ManagedObject
{
public:
    QString changeDescription() const { return attributeValue(QStringLiteral("changeDescription")).toString(); }
    void setChangeDescription(const QString &value) { setAttributeValue(QStringLiteral("changeDescription"), value); }
    QDateTime changeDateForSorting() const { return attributeValue(QStringLiteral("changeDateForSorting")).toDateTime(); }
    void setChangeDateForSorting(const QDateTime &value) { setAttributeValue(QStringLiteral("changeDateForSorting"), value); }
    ChangeLogEntry *entry() const;
    void setEntry(ChangeLogEntry *value);

    static void registerDerivedKeys();
};
