#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class HistoryCategory;

class HistoryEvent : public ManagedObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "title"), value); }
    QDateTime startDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "startDate")).toDateTime(); }
    void setStartDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "startDate"), value); }
    QDateTime endDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "endDate")).toDateTime(); }
    void setEndDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "endDate"), value); }
    QDateTime dateForSorting() const { return attributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "dateForSorting")).toDateTime(); }
    void setDateForSorting(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "dateForSorting"), value); }
    QString link() const { return attributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "link")).toString(); }
    void setLink(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("HistoryEvent", "link"), value); }
    HistoryCategory *historyCategory() const;
    void setHistoryCategory(HistoryCategory *value);

    static void registerDerivedKeys();
};
