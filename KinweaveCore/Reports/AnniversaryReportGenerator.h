#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

#include <QDate>

// The anniversaries of the persons of the database (or of a scope of persons): their births,
// marriages and deaths (or the event types enabled) with a known day, by calendar day through the
// year, month by month, each with its year and how many years ago it was. Dates that are vague
// ("about", "before", a month alone) have no anniversary.
class AnniversaryReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_AnniversaryReport_Name";
    static constexpr char reportMaskIconName[] = "AnniversaryReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CoreAnniversaryReport";
    static constexpr char titleKey[] = "_AnniversaryReportGeneratorTitle";

    struct Anniversary
    {
        Event *event = nullptr;
        // The day in the Gregorian calendar.
        QDate date;
        int yearsAgo = 0;
    };

    explicit AnniversaryReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;

    // The day the years are counted to; today unless set.
    QDate referenceDate() const;
    void setReferenceDate(const QDate &date) { m_referenceDate = date; }

    // The anniversaries listed, from 1 January to 31 December, the earlier years first.
    QList<Anniversary> anniversaries() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QDate m_referenceDate;
};
