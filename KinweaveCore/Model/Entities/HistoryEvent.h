#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class HistoryCategory;

class HistoryEvent : public ManagedObject
{
public:
    KW_ENTITY(HistoryEvent)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QDateTime startDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("startDate")).toDateTime(); }
    void setStartDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("startDate"), value); }
    QDateTime endDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("endDate")).toDateTime(); }
    void setEndDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("endDate"), value); }
    QDateTime dateForSorting() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("dateForSorting")).toDateTime();
    }
    void setDateForSorting(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("dateForSorting"), value);
    }
    QString link() const { return attributeValue(KW_ATTRIBUTE_INDEX("link")).toString(); }
    void setLink(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("link"), value); }
    HistoryCategory *historyCategory() const;
    void setHistoryCategory(HistoryCategory *value);

    static void registerDerivedKeys();
};
