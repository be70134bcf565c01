#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class HistoryEvent;

class HistoryCategory : public ManagedObject
{
public:
    KW_ENTITY(HistoryCategory)
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("name"), value); }
    QList<HistoryEvent *> historyEvents() const;

    static void registerDerivedKeys();
};
