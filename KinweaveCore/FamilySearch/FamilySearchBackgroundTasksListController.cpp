/*
 * Turns what the coordinator's background tasks found into one flat list, in which each section
 * row is followed by the rows of its persons. A task's notification does not rebuild anything
 * itself: it starts a short timer, whose end marks the list stale and tells the delegate. The rows
 * are built when allOrderedRowsFilteredByString is asked for them. Row objects are looked up by
 * identifier in the previous build and used again, so a view can hold on to them across updates.
 * Between start() and stop() the built list is kept until it turns stale; outside of that each
 * query builds it anew.
 */
#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasksListController.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QCollator>

#include <algorithm>

namespace K = FamilySearchKeys;

namespace {

QString text(const char *key)
{
    return L("CoreFamilySearch", key);
}

// Takes the words furtherInformationForPerson returns; a type without a label of its own is shown
// as it came.
QString factName(const QString &type)
{
    if (type == QLatin1String(FamilySearchTypes::Birth))
        return text("_FamilySearchFurtherInformation_Birth");
    if (type == QLatin1String(FamilySearchTypes::Christening))
        return text("_FamilySearchFurtherInformation_Christening");
    if (type == QLatin1String(FamilySearchTypes::Death))
        return text("_FamilySearchFurtherInformation_Death");
    // The two relations arrive as plain words, not as type addresses, so these literals must match
    // what the task writes.
    if (type == QLatin1String("parents"))
        return text("_FamilySearchFurtherInformation_Parents");
    if (type == QLatin1String("partners"))
        return text("_FamilySearchFurtherInformation_Partners");
    return type;
}

// With one date missing the dash stays, which tells birth from death: "1850" and no death gives
// "1850 – ".
QString lifeDates(const Person *person)
{
    const QString birth = person->birthDate();
    const QString death = person->deathDate();
    if (birth.isEmpty() && death.isEmpty())
        return QString();
    return QStringLiteral("%1 – %2").arg(birth, death);
}

} // namespace

// The view has to cope with a null image, given when there is no person or the person is no longer
// alive.
QImage FamilySearchBackgroundTasksListControllerResultRow::platformIcon() const
{
    return m_person && m_person->isAlive() ? ListDisplayKeys::genderIconOfPerson(m_person) : QImage();
}

// Does nothing once the task is destroyed, since m_task is then null and so is the cast. The row
// itself stays as it is until the next rebuild.
void FamilySearchBackgroundTasksListControllerMatchResultRow::rejectAllMatches()
{
    if (auto *task = qobject_cast<FamilySearchPersonMatchesBackgroundTask *>(m_task.data()))
        task->rejectAllMatchesForPerson(m_person);
}

void FamilySearchBackgroundTasksListControllerUpdatedResultRow::markAsCurrent()
{
    if (auto *task = qobject_cast<FamilySearchUpdatedPersonsBackgroundTask *>(m_task.data()))
        task->markAsCurrent(m_person);
}

void FamilySearchBackgroundTasksListControllerFurtherInformationResultRow::rejectAllFurtherInformation()
{
    if (auto *task = qobject_cast<FamilySearchFurtherInformationBackgroundTask *>(m_task.data()))
        task->rejectAllFurtherInformationForPerson(m_person);
}

// Nothing is observed before start(). The delegate is a plain pointer and must stay valid while
// the controller runs.
FamilySearchBackgroundTasksListController::FamilySearchBackgroundTasksListController(
    FamilySearchCoordinator *coordinator, FamilySearchBackgroundTasksListControllerDelegate *delegate)
    : m_coordinator(coordinator)
    , m_delegate(delegate)
{
    // Progress reports come with every answer of the service; the list follows them in steps.
    m_updateTimer.setSingleShot(true);
    // Twenty reports within 50 ms lead to one call of the delegate.
    m_updateTimer.setInterval(50);
    // The rows are not built here, only when the delegate asks for them.
    connect(&m_updateTimer, &QTimer::timeout, this, [this] {
        m_stale = true;
        if (m_delegate)
            m_delegate->familySearchBackgroundTasksListControllerDidUpdate(this);
    });
}

// The observers capture this, so they have to be removed before the object goes.
FamilySearchBackgroundTasksListController::~FamilySearchBackgroundTasksListController()
{
    stop();
}

// Values out of range move to the nearest sorting: 7 becomes ByDate, -1 becomes ByLastName.
void FamilySearchBackgroundTasksListController::setSorting(int sorting)
{
    sorting = std::clamp(sorting, 0, 2);
    if (sorting == m_sorting)
        return;
    m_sorting = sorting;
    m_stale = true;
    if (m_running)
        scheduleUpdate();
}

// A second call must not get through, or each notification would be observed twice.
void FamilySearchBackgroundTasksListController::start()
{
    if (m_running)
        return;
    m_running = true;
    // Changes made while stopped were not observed, so rows built earlier can't be relied on.
    m_stale = true;
    NotificationCenter *center = NotificationCenter::defaultCenter();
    const auto changed = [this](const Notification &notification) {
        auto *task = notification.objectAs<FamilySearchBackgroundTask>();
        // Tasks of another coordinator are ignored; a notification without a task as object still
        // leads to an update.
        if (!task || task->coordinator() == m_coordinator)
            scheduleUpdate();
    };
    for (const char *name : {K::BackgroundTaskDidStartNotificationName,
             K::BackgroundTaskDidStopNotificationName, K::BackgroundTaskDidUpdateResultsNotificationName,
             K::BackgroundTaskDidUpdateCompletedTasksNotificationName})
        center->addObserver(this, QLatin1String(name), changed);
}

// An update still waiting in the timer is dropped, and the delegate hears nothing more until the
// next start().
void FamilySearchBackgroundTasksListController::stop()
{
    m_running = false;
    m_updateTimer.stop();
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// A running timer is not started again. Otherwise a steady stream of reports would push the update
// off for as long as it lasts.
void FamilySearchBackgroundTasksListController::scheduleUpdate()
{
    if (m_running && !m_updateTimer.isActive())
        m_updateTimer.start();
}

// Looks in the rows of the previous build; an unknown identifier or a row of another type gives a
// new row. The caller has to enter the row in the new hash, or it is not found next time.
template<class Row>
std::shared_ptr<Row> FamilySearchBackgroundTasksListController::rowFor(const QString &identifier)
{
    std::shared_ptr<Row> row = std::dynamic_pointer_cast<Row>(m_rowsByIdentifier.value(identifier));
    if (!row) {
        row = std::make_shared<Row>();
        row->m_identifier = identifier;
    }
    return row;
}

// Collects into local containers and replaces the members at the end, because rowFor still reads
// the old hash meanwhile. A row that is not found again leaves the hash and lives on only where
// someone holds it.
void FamilySearchBackgroundTasksListController::rebuild()
{
    m_stale = false;
    QList<FamilySearchBackgroundTasksListRow> rows;
    QHash<QString, FamilySearchBackgroundTasksListRow> byIdentifier;
    // Without a login the list is empty; not even the sections are shown.
    if (!m_coordinator || !m_coordinator->isLoggedIn()) {
        m_rows.clear();
        m_rowsByIdentifier.clear();
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "Berg 2" comes before "Berg 10".
    collator.setNumericMode(true);
    // The second name decides between equal first ones. By date the key stays empty, as the dates
    // are compared directly.
    const auto sortKey = [this](const Person *person) {
        switch (m_sorting) {
        case ByFirstName:
            return person->firstName() + QLatin1Char('\t') + person->lastName();
        case ByDate:
            return QString();
        default:
            return person->lastName() + QLatin1Char('\t') + person->firstName();
        }
    };

    // Fills what all sections share; makeRow supplies the row of the right type with the fields
    // special to it.
    const auto addSection = [&](FamilySearchBackgroundTask *task, const char *identifier, const char *nameKey,
                                const auto &makeRow) {
        auto section = rowFor<FamilySearchBackgroundTasksListControllerSectionRow>(QLatin1String(identifier));
        section->m_sectionName = text(nameKey);
        // A running task without results shows -1 until its first person is checked, then 0; a
        // stopped one shows its count at once.
        const int found = task->numberOfResults();
        section->m_taskIsRunning = !task->isStopped();
        // Nothing counted yet while the task has not begun to answer.
        section->m_foundObjectsCount =
            section->m_taskIsRunning && found == 0 && task->completedNumberOfTasks() == 0 ? -1 : found;
        section->m_completedObjectsCount = task->completedNumberOfTasks();
        section->m_totalObjectsToCompleteCount = task->totalNumberOfTasks();
        // Set back to empty when there is no failure, as the section row may carry the note of an
        // earlier build.
        section->m_failureNote = task->hasFailed() ? task->failure().text() : QString();
        rows.append(section);
        byIdentifier.insert(section->identifier(), section);

        QList<Person *> persons = task->resultPersons();
        // The keys are made once per person instead of at each comparison.
        QList<std::pair<QString, Person *>> keyed;
        keyed.reserve(persons.size());
        for (Person *person : persons)
            keyed.append({sortKey(person), person});
        if (m_sorting == ByDate) {
            // Stable, so persons born on the same date keep the task's order.
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
                const QDateTime da = a.second->cached_birthDateAsDate();
                const QDateTime db = b.second->cached_birthDateAsDate();
                // Persons without a date go last.
                if (da.isValid() != db.isValid())
                    return da.isValid();
                return da < db;
            });
        } else {
            std::stable_sort(keyed.begin(), keyed.end(),
                [&collator](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
        }
        // The section is part of the identifier because a person may be listed in several sections
        // and needs a row in each.
        for (const auto &[key, person] : keyed) {
            auto row =
                makeRow(QLatin1String(identifier) + QLatin1Char('/') + person->objectIDString(), person);
            row->m_person = person;
            row->m_task = task;
            if (row->m_title.isEmpty() || row->m_title != person->fullName())
                row->m_title = person->fullName();
            rows.append(row);
            byIdentifier.insert(row->identifier(), row);
        }
    };

    // The order of these blocks is the order of the sections. The include switches are read here,
    // so a changed one shows with the next rebuild.
    if (m_includeUpdated) {
        for (FamilySearchBackgroundTask *task : m_coordinator->backgroundTasksForClass(
                 FamilySearchUpdatedPersonsBackgroundTask::staticMetaObject))
            addSection(task, "updated", "_FamilySearchBackgroundTasks_UpdatedSection",
                [this](const QString &identifier, Person *person) {
                    auto row = rowFor<FamilySearchBackgroundTasksListControllerUpdatedResultRow>(identifier);
                    row->m_subline = lifeDates(person);
                    return row;
                });
    }
    if (m_includeMatched) {
        for (FamilySearchBackgroundTask *task : m_coordinator->backgroundTasksForClass(
                 FamilySearchPersonMatchesBackgroundTask::staticMetaObject)) {
            // The cast relies on backgroundTasksForClass returning just tasks of the class asked
            // for.
            auto *matches = static_cast<FamilySearchPersonMatchesBackgroundTask *>(task);
            addSection(task, "matches", "_FamilySearchBackgroundTasks_MatchedSection",
                [this, matches](const QString &identifier, Person *person) {
                    auto row = rowFor<FamilySearchBackgroundTasksListControllerMatchResultRow>(identifier);
                    const QList<FamilySearchMatchResult> results = matches->matchesForPerson(person);
                    // The best match rates the row: scores of 0.4 and 0.9 give 0.9.
                    double best = 0;
                    for (const FamilySearchMatchResult &result : results)
                        best = std::max(best, result.score);
                    row->m_rating = std::clamp(best, 0.0, 1.0);
                    row->m_subline = results.size() == 1
                        ? text("_FamilySearchBackgroundTasks_OneMatch")
                        : text("_FamilySearchBackgroundTasks_Matches").arg(results.size());
                    return row;
                });
        }
    }
    if (m_includeFurtherInformation) {
        for (FamilySearchBackgroundTask *task : m_coordinator->backgroundTasksForClass(
                 FamilySearchFurtherInformationBackgroundTask::staticMetaObject)) {
            auto *further = static_cast<FamilySearchFurtherInformationBackgroundTask *>(task);
            addSection(task, "further", "_FamilySearchBackgroundTasks_FurtherInformationSection",
                [this, further](const QString &identifier, Person *person) {
                    auto row = rowFor<FamilySearchBackgroundTasksListControllerFurtherInformationResultRow>(
                        identifier);
                    QStringList names;
                    for (const QString &type : further->furtherInformationForPerson(person))
                        names.append(factName(type));
                    row->m_subline = names.join(QStringLiteral(", "));
                    return row;
                });
        }
    }
    m_rows = rows;
    m_rowsByIdentifier = byIdentifier;
}

QList<FamilySearchBackgroundTasksListRow>
FamilySearchBackgroundTasksListController::allOrderedRowsFilteredByString(const QString &filter)
{
    // While stopped no notification can mark the rows stale, so they are built for each call.
    if (m_stale || !m_running)
        rebuild();
    // A filter of nothing but spaces leaves no words and shows everything.
    const QStringList words = filter.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return m_rows;
    QList<FamilySearchBackgroundTasksListRow> rows;
    for (const FamilySearchBackgroundTasksListRow &row : m_rows) {
        const auto *result =
            dynamic_cast<const FamilySearchBackgroundTasksListControllerResultRow *>(row.get());
        // Sections stay even when none of their persons fit, and their counts remain those of the
        // whole task.
        if (!result) {
            rows.append(row);
            continue;
        }
        // The order of the words doesn't matter and parts suffice: "ber ann" finds "Anna Berg".
        // The subline is not searched.
        const bool matches = std::all_of(words.cbegin(), words.cend(),
            [result](const QString &word) { return result->title().contains(word, Qt::CaseInsensitive); });
        if (matches)
            rows.append(row);
    }
    return rows;
}
