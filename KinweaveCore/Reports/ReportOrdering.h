#pragma once

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QDateTime>
#include <QList>

#include <algorithm>

// The orders in which reports tell a life: events by date, families by marriage, children by birth.
namespace ReportOrdering {
// Events in the order of their dates; undated ones by the natural order of their types.
template<class E>
QList<E *> sortedEvents(QList<E *> events)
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
inline QList<Family *> familiesInMarriageOrder(const Person *person)
{
    QList<Family *> families = person->familiesWithPersonAsParent();
    std::stable_sort(families.begin(), families.end(), [](const Family *a, const Family *b) {
        const QDateTime da = a->marriageDateAsDate();
        const QDateTime db = b->marriageDateAsDate();
        return da.isValid() && (!db.isValid() || da < db);
    });
    return families;
}

// The family's children by their birth dates; undated ones after, as they were.
inline QList<Person *> childrenInBirthOrder(const Family *family)
{
    QList<Person *> children = family->allChildsInFamily();
    std::stable_sort(children.begin(), children.end(), [](const Person *a, const Person *b) {
        const QDateTime da = a->birthDateAsDate();
        const QDateTime db = b->birthDateAsDate();
        return da.isValid() && (!db.isValid() || da < db);
    });
    return children;
}
} // namespace ReportOrdering
