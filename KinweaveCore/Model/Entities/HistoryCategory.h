#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QImage>

class HistoryEvent;

class HistoryCategory : public ManagedObject
{
public:
    KW_ENTITY(HistoryCategory)
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("name"), value); }
    QList<HistoryEvent *> historyEvents() const;
    // The name shown (from the texts of "CoreHistory"; the name itself when they have none).
    QString localizedName() const;
    // A small round badge in the category's own colour.
    QImage icon() const;

    static void registerDerivedKeys();
};
