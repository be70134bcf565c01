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

    // Shown and derived.
    QString localizedTitle() const { return title(); }
    // The years of the period: "1914" or "1914–1918".
    QString dateString() const;
    // The age at the event's start of someone born at the reference date, in years with fraction;
    // NaN without either date.
    double ageAtStartSinceDate(const QDateTime &reference) const;
    // That age as text ("10 years"); empty without either date or before the reference date.
    QString ageSinceDateAsString(const QDateTime &reference) const;
    // The link as the web-browser popover takes it: a web address as it is, anything else as the
    // title of a wiki article ("wiki/" and the title); empty without a link.
    QString wikiLink() const;

    static void registerDerivedKeys();
};
