#include "KinweaveCore/History/HistoryDatabase.h"

#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

namespace {
HistoryDatabase *g_shared = nullptr;
} // namespace

HistoryDatabase::HistoryDatabase()
    : m_context(new ManagedObjectContext(this))
{
    // The history events are reference data: nothing in them is the user's to undo.
    m_context->setUndoManager(nullptr);
}

HistoryDatabase::~HistoryDatabase() = default;

void HistoryDatabase::initializeHistoryDatabase()
{
    if (!g_shared)
        g_shared = new HistoryDatabase;
}

void HistoryDatabase::closeHistoryDatabase()
{
    delete g_shared;
    g_shared = nullptr;
}

HistoryDatabase *HistoryDatabase::sharedHistoryDatabase()
{
    return g_shared;
}

QList<HistoryEvent *> HistoryDatabase::eventsBetweenDate(
    const QDateTime &start, const QDateTime &end, const std::optional<QStringList> &categoryNames) const
{
    QList<HistoryEvent *> found;
    if (!start.isValid() || !end.isValid() || end < start)
        return found;
    const QSet<QString> wanted =
        categoryNames ? QSet<QString>(categoryNames->cbegin(), categoryNames->cend()) : QSet<QString>();
    for (HistoryEvent *event : m_context->objectsOfEntityAs<HistoryEvent>(QStringLiteral("HistoryEvent"))) {
        const QDateTime from = event->startDate();
        const QDateTime to = event->endDate().isValid() ? event->endDate() : from;
        if (!from.isValid() || from > end || to < start)
            continue;
        if (categoryNames) {
            const HistoryCategory *category = event->historyCategory();
            if (!category || !wanted.contains(category->name()))
                continue;
        }
        found << event;
    }
    std::stable_sort(found.begin(), found.end(), [](const HistoryEvent *a, const HistoryEvent *b) {
        const QDateTime da = a->dateForSorting().isValid() ? a->dateForSorting() : a->startDate();
        const QDateTime db = b->dateForSorting().isValid() ? b->dateForSorting() : b->startDate();
        return da < db;
    });
    return found;
}
