#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class HistoryEvent;
class ManagedObjectContext;

namespace HistoryKeys {
inline constexpr char HistoryDatabaseWillChangeNotification[] = "HistoryDatabaseWillChange";
inline constexpr char HistoryDatabaseDidChangeNotification[] = "HistoryDatabaseDidChange";
} // namespace HistoryKeys

// The world-history events shown beside a family's events: one shared database with a context of
// its own (categories and their events), apart from every family-tree database. It exists from
// initializeHistoryDatabase at launch to closeHistoryDatabase at the end, and is filled from the
// built-in events and the user's own file (see HistoryEventsFile).
class HistoryDatabase : public QObject
{
    Q_OBJECT
public:
    // Creates the shared database when there is none.
    static void initializeHistoryDatabase();
    // Closes the shared database; sharedHistoryDatabase answers none afterwards.
    static void closeHistoryDatabase();
    static HistoryDatabase *sharedHistoryDatabase();

    ManagedObjectContext *managedObjectContext() const { return m_context; }

    // Reads the built-in events and the user's file again into a new context, between the notices
    // "HistoryDatabaseWillChange" and "HistoryDatabaseDidChange". The objects of the previous
    // context live on until the event loop runs again, so lists can refresh on the second notice.
    void collectFilesAndRebuildDatabase();
    // The files read: the built-in events (a resource unless changed) and the user's own.
    static void setBuiltInEventsPath(const QString &path);
    static QString builtInEventsPath();
    static void setCustomEventsPath(const QString &path);
    static QString customEventsPath();

    // A date of the files: "1860", "1860-05" or "1860-05-14" (a year means its first day), else the
    // user's date formats; invalid when none fits.
    static QDateTime dateFromFileValue(const QString &value);

    // The events whose period meets the one from start to end (an event without an end lasts its
    // start day), of the categories named (every category when none are given), in date order.
    QList<HistoryEvent *> eventsBetweenDate(const QDateTime &start, const QDateTime &end,
        const std::optional<QStringList> &categoryNames = std::nullopt) const;

private:
    HistoryDatabase();
    ~HistoryDatabase() override;

    ManagedObjectContext *m_context = nullptr;
};
