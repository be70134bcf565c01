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
    // The person-box settings of the options (the chart boxes' values); a colouring of none leaves
    // the partners' blocks of the family sheet untinted.
    Q_PROPERTY(int personBoxStyle MEMBER m_personBoxStyle)
    Q_PROPERTY(int personBoxShadow MEMBER m_personBoxShadow)
    Q_PROPERTY(int personBoxColoring MEMBER m_personBoxColoring)
public:
    using BaseReportGenerator::BaseReportGenerator;

    void configureWithOptionsController(BaseOptionsController *controller) override;
    int personBoxStyle() const { return m_personBoxStyle; }
    int personBoxShadow() const { return m_personBoxShadow; }
    int personBoxColoring() const { return m_personBoxColoring; }

    // A divorce a file denied (see DeniedDivorce): the reports leave it out.
    static bool isDeniedDivorce(const Event *event);

    // Events in the order of their dates; undated ones by the natural order of their types. Denied
    // divorces are left out.
    template<class E>
    static QList<E *> sortedEvents(QList<E *> events)
    {
        events.removeIf([](const E *event) { return isDeniedDivorce(event); });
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
    // "1850, Leeds": the date and place of the person's first event of the type.
    QString lifeDatesOf(const Person *person, const char *eventIdentifier) const;
    // The person's events of the enabled types as a table (event, date, place, details), with the
    // extra rows given (world-history events, say) in date order; nothing without rows.
    void addEventsTable(ReportElementsBuilder &builder, Person *person, const QString &heading) const;
    void addNotes(ReportElementsBuilder &builder, const NoteContainer *container) const;

private:
    int m_personBoxStyle = 1; // rounded
    int m_personBoxShadow = 1; // light
    int m_personBoxColoring = 1; // by gender
};
