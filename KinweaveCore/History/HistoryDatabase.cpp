/*
 * Keeps one process-wide set of history events in a context of its own and answers which of them
 * fall in a period. A rebuild reads the built-in file and then the user's file into a fresh
 * context, swaps it in between two notifications and lets the old one go later. The paths are
 * plain globals consulted at each rebuild, so a changed path takes effect only when the files are
 * next collected. The shared object is null before initialization and after closing.
 */
#include "KinweaveCore/History/HistoryDatabase.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/History/HistoryEventsFile.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {
HistoryDatabase *g_shared = nullptr;
QString g_builtInPath = QStringLiteral(":/data/history/WorldHistory.hdbref");
QString g_customPath;

ManagedObjectContext *newHistoryContext(QObject *parent)
{
    auto *context = new ManagedObjectContext(parent);
    // The history events are reference data: nothing in them is the user's to undo.
    context->setUndoManager(nullptr);
    return context;
}

// Turns lines into events, making a category the first time its name turns up. The hash is passed
// in so that several files filled into one context share their categories; a non-empty
// forcedCategory overrides the name in each line.
void addEvents(ManagedObjectContext *context, const QList<HistoryEventsFile::Line> &lines,
    QHash<QString, HistoryCategory *> &categories, const QString &forcedCategory)
{
    for (const HistoryEventsFile::Line &line : lines) {
        const QDateTime start = HistoryDatabase::dateFromFileValue(line.startDate);
        // An event without a start cannot be placed in time.
        if (!start.isValid() || line.title.trimmed().isEmpty())
            continue;
        const QString name = forcedCategory.isEmpty() ? line.category.trimmed() : forcedCategory;
        if (name.isEmpty())
            continue;
        // Looking up a missing name inserts a null pointer, which the reference then fills in. The
        // reference holds only until the next insertion into the hash, so it must not be kept
        // across lines.
        HistoryCategory *&category = categories[name];
        if (!category) {
            category = context->insertNew<HistoryCategory>();
            category->setName(name);
        }
        auto *event = context->insertNew<HistoryEvent>();
        event->setTitle(line.title.trimmed());
        event->setStartDate(start);
        const QDateTime end = HistoryDatabase::dateFromFileValue(line.endDate);
        // An end that is unreadable or before the start is left out, and the event stays as one
        // without an end.
        if (end.isValid() && end >= start)
            event->setEndDate(end);
        event->setDateForSorting(start);
        event->setLink(line.link.trimmed());
        event->setHistoryCategory(category);
    }
}
} // namespace

HistoryDatabase::HistoryDatabase()
    : m_context(newHistoryContext(this))
{
}

HistoryDatabase::~HistoryDatabase() = default;

void HistoryDatabase::initializeHistoryDatabase()
{
    if (!g_shared) {
        g_shared = new HistoryDatabase;
        // The pointer is set before this call, so whoever hears the rebuild's notifications can
        // already reach the shared database.
        g_shared->collectFilesAndRebuildDatabase();
    }
}

void HistoryDatabase::setBuiltInEventsPath(const QString &path)
{
    g_builtInPath = path;
}

QString HistoryDatabase::builtInEventsPath()
{
    return g_builtInPath;
}

void HistoryDatabase::setCustomEventsPath(const QString &path)
{
    g_customPath = path;
}

QString HistoryDatabase::customEventsPath()
{
    // An empty custom path means the default place in the user's data folder.
    return g_customPath.isEmpty() ? HistoryEventsFile::customEventsFilePath() : g_customPath;
}

QDateTime HistoryDatabase::dateFromFileValue(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return QDateTime();
    static const QRegularExpression iso(QStringLiteral(R"(^(-?\d{1,4})(?:-(\d{1,2}))?(?:-(\d{1,2}))?$)"));
    QDate date;
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch()) {
        // A missing month or day counts as 1, so "1860-05" is 1 May 1860. Text of this shape with
        // impossible numbers, such as "1860-13", ends up invalid and is not offered to DateParser.
        date = QDate(match.captured(1).toInt(), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(),
            match.captured(3).isEmpty() ? 1 : match.captured(3).toInt());
    } else {
        date = DateParser::dateFromString(text);
    }
    // At noon UTC the day stays the same when shown in a zone less than twelve hours away.
    return date.isValid() ? QDateTime(date, QTime(12, 0), QTimeZone::utc()) : QDateTime();
}

void HistoryDatabase::collectFilesAndRebuildDatabase()
{
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(HistoryKeys::HistoryDatabaseWillChangeNotification), this);
    // Filled on the side while m_context still holds the old events, so the first notification's
    // listeners find the previous data intact.
    ManagedObjectContext *fresh = newHistoryContext(this);
    QHash<QString, HistoryCategory *> categories;
    addEvents(fresh, HistoryEventsFile::read(builtInEventsPath()), categories, QString());
    // The user's events are theirs whatever category the file names.
    addEvents(fresh, HistoryEventsFile::read(customEventsPath()), categories,
        QString::fromLatin1(HistoryEventsFile::customCategoryName));
    fresh->processPendingChanges();
    // Remembered so that it can be released after the second notification, when listeners may
    // still hold its objects.
    ManagedObjectContext *old = m_context;
    m_context = fresh;
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(HistoryKeys::HistoryDatabaseDidChangeNotification), this);
    if (old)
        old->deleteLater();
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
    // No list at all means no filter, whereas an empty list matches nothing; the later test is on
    // the optional, not on this set.
    const QSet<QString> wanted =
        categoryNames ? QSet<QString>(categoryNames->cbegin(), categoryNames->cend()) : QSet<QString>();
    for (HistoryEvent *event : m_context->objectsOfEntityAs<HistoryEvent>(QStringLiteral("HistoryEvent"))) {
        const QDateTime from = event->startDate();
        const QDateTime to = event->endDate().isValid() ? event->endDate() : from;
        // Two periods meet when each begins no later than the other ends, shared end points
        // included: 1914–1918 meets 1916–1920.
        if (!from.isValid() || from > end || to < start)
            continue;
        if (categoryNames) {
            const HistoryCategory *category = event->historyCategory();
            if (!category || !wanted.contains(category->name()))
                continue;
        }
        found << event;
    }
    // Events with equal dates keep the order in which the context listed them. One without a date
    // for sorting is placed by its start.
    std::stable_sort(found.begin(), found.end(), [](const HistoryEvent *a, const HistoryEvent *b) {
        const QDateTime da = a->dateForSorting().isValid() ? a->dateForSorting() : a->startDate();
        const QDateTime db = b->dateForSorting().isValid() ? b->dateForSorting() : b->startDate();
        return da < db;
    });
    return found;
}
