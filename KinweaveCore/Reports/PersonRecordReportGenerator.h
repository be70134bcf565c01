#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QDateTime>

#include <algorithm>

class Event;
class NoteContainer;
class PersonEvent;
class ReportElementsBuilder;

// What the reports of one person's or one family's records share: the names of event types and
// persons in the report's language, the dates of a life, and the table of a person's events and the
// notes of a record.
class PersonRecordReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
public:
    using BaseReportGenerator::BaseReportGenerator;

    // Events in the order of their dates; undated ones by the natural order of their types.
    template<class E>
    static QList<E *> sortedEvents(QList<E *> events)
    {
        std::stable_sort(events.begin(), events.end(), [](const E *a, const E *b) {
            const QDateTime da = a->dateAsDate();
            const QDateTime db = b->dateAsDate();
            if (da.isValid() && db.isValid() && da != db)
                return da < db;
            if (da.isValid() != db.isValid() && a->naturalSortingOrder() == b->naturalSortingOrder())
                return da.isValid();
            return a->naturalSortingOrder() < b->naturalSortingOrder();
        });
        return events;
    }
    // The person's own families by their marriage dates; undated ones after, as they were.
    static QList<Family *> familiesInMarriageOrder(const Person *person);
    // The family's children by their birth dates; undated ones after, as they were.
    static QList<Person *> childrenInBirthOrder(const Family *family);

protected:
    // The person's full name, or the report's word for a person without one.
    QString nameOf(const Person *person) const;
    // The name of an event's type in the report's language.
    QString typeNameOfEvent(const Event *event) const;
    // "1850, Leeds": the date and place of the person's first event of the type.
    QString lifeDatesOf(const Person *person, const char *eventIdentifier) const;
    // The person's events of the enabled types as a table (event, date, place, details), with the
    // extra rows given (world-history events, say) in date order; nothing without rows.
    void addEventsTable(ReportElementsBuilder &builder, Person *person, const QString &heading) const;
    void addNotes(ReportElementsBuilder &builder, const NoteContainer *container) const;
};
