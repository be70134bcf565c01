/*
 * Typed accessors for an event's title, dates, link and category, where attributes are converted
 * to and from the QVariant stored under a string key. A value that is missing or cannot be
 * converted reads as an empty string or an invalid QDateTime, so test isValid() before using a
 * date.
 */
#pragma once

#include "ManagedObject.h"

class HistoryCategory;

class HistoryEvent : public ManagedObject
{
public:
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QDateTime startDate() const { return attributeValue(QStringLiteral("startDate")).toDateTime(); }
    void setStartDate(const QDateTime &value) { setAttributeValue(QStringLiteral("startDate"), value); }
    QDateTime endDate() const { return attributeValue(QStringLiteral("endDate")).toDateTime(); }
    void setEndDate(const QDateTime &value) { setAttributeValue(QStringLiteral("endDate"), value); }
    /* Has a key of its own; the setters for startDate and endDate write only theirs. */
    QDateTime dateForSorting() const { return attributeValue(QStringLiteral("dateForSorting")).toDateTime(); }
    void setDateForSorting(const QDateTime &value) { setAttributeValue(QStringLiteral("dateForSorting"), value); }
    QString link() const { return attributeValue(QStringLiteral("link")).toString(); }
    void setLink(const QString &value) { setAttributeValue(QStringLiteral("link"), value); }
    HistoryCategory *historyCategory() const;
    void setHistoryCategory(HistoryCategory *value);

    static void registerDerivedKeys();
};
