#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

#include <vector>

class Event;

// The events of the persons of the database (or of a scope of persons) and of their families, of the
// enabled types ("enabledEventIdentifiers"), in the order of their dates: one table with the date,
// the event, who it concerns and the place. Undated events follow the dated ones.
class EventsReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_EventsReport_Name";
    static constexpr char reportMaskIconName[] = "EventsReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CoreEventsReport";
    static constexpr char titleKey[] = "_EventsReportTitle";

    explicit EventsReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;

    // The events the report lists, in its order.
    QList<Event *> listedEvents() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    // A listed event with its date as read for sorting it.
    struct Listed
    {
        Event *event;
        QString date;
    };
    std::vector<Listed> sortedEvents() const;
};
