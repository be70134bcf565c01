#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class ManagedObject;
class ManagedObjectContext;

// One date text the date parser cannot read, with the record that holds it.
struct MaintenanceFailedDate
{
    ManagedObject *object = nullptr; // the event, source or to-do whose date it is
    QString objectDescription; // what the list shows of that record
    QString kind; // the kind of record, in the user's language
    QString date; // the text as stored
};

// Finds the date texts of events, sources and to-dos that are not dates: a text that is neither a
// date in one of the user's formats or GEDCOM's, nor a phrase, nor a day that exists.
class MaintenanceFailedDates
{
public:
    explicit MaintenanceFailedDates(ManagedObjectContext *context);

    // By kind, then by record, then by text.
    QList<MaintenanceFailedDate> findFailedDates() const;

    static bool isFailedDate(const QString &text);

private:
    QPointer<ManagedObjectContext> m_context;
};
