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
// initializeHistoryDatabase at launch to closeHistoryDatabase at the end.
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

    // The events whose period meets the one from start to end (an event without an end lasts its
    // start day), of the categories named (every category when none are given), in date order.
    QList<HistoryEvent *> eventsBetweenDate(const QDateTime &start, const QDateTime &end,
        const std::optional<QStringList> &categoryNames = std::nullopt) const;

private:
    HistoryDatabase();
    ~HistoryDatabase() override;

    ManagedObjectContext *m_context = nullptr;
};
