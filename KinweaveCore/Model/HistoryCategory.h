/*
 * Typed accessors over values stored by string key, so each literal here must match the model's
 * key exactly.
 */
#pragma once

#include "ManagedObject.h"

class HistoryEvent;

class HistoryCategory : public ManagedObject
{
public:
    QString name() const { return attributeValue(QStringLiteral("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(QStringLiteral("name"), value); }
    QList<HistoryEvent *> historyEvents() const;

    static void registerDerivedKeys();
};
