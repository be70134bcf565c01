// The FamilySearch dashboard on a tree of 100,000 persons (a third linked): what the background
// tasks take of the main thread at a time (the persons read once at the start, then each slice of
// persons sorted out), the dashboard's count of linked persons, and the results list's diff of its row views
// for an update of 5,000 rows.

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"

#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPaneRowViews.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The tasks' test of one person, as a slice runs it.
template<class Task>
class Exposed : public Task
{
public:
    using Task::Task;
    using Task::wantsPerson;
};

struct Named : FamilySearchBackgroundTasksListControllerSectionRow
{
    explicit Named(const QString &id) { m_identifier = id; }
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    UserDefaults::setStorageFolder(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DateParser::initDateParser();

    ManagedObjectContext context;
    BenchTree::generate(&context, 100000);
    const QList<Person *> all = context.allPersonsInContext();
    for (qsizetype i = 0; i < all.size(); i += 3) {
        all.at(i)->setFamilySearchID(QStringLiteral("KW%1-ZZZ").arg(i, 6, 10, QLatin1Char('0')));
        all.at(i)->setFamilySearchVersionMarkedCurrent(QStringLiteral("1000"));
    }
    FamilySearchCoordinator coordinator(&context);

    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<Person *> persons = context.allPersonsInContext();
        reads.push_back(timer.nsecsElapsed() / 1e6);
        if (persons.size() != all.size())
            return 1;
    }
    figureWithin("familysearch_tasks_read_persons_100000", median(reads), 5, "ms");

    // The dashboard's count of linked persons, read again only after the database changed (an
    // action of the user's, not a step of the tasks).
    std::vector<double> pinned;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype count = context.allPersonsPinnedOnFamilySearch().size();
        pinned.push_back(timer.nsecsElapsed() / 1e6);
        if (count == 0)
            return 1;
    }
    figureWithin("familysearch_dashboard_linked_persons_100000", median(pinned), 100, "ms");

    Exposed<FamilySearchPersonMatchesBackgroundTask> matches(&coordinator);
    Exposed<FamilySearchUpdatedPersonsBackgroundTask> updated(&coordinator);
    Exposed<FamilySearchFurtherInformationBackgroundTask> further(&coordinator, 7);
    std::vector<double> slices;
    int wanted = 0;
    for (qsizetype start = 0; start + FamilySearchBackgroundTask::personsPerSlice <= all.size();
         start += FamilySearchBackgroundTask::personsPerSlice) {
        QElapsedTimer timer;
        timer.start();
        for (qsizetype i = start; i < start + FamilySearchBackgroundTask::personsPerSlice; ++i) {
            Person *person = all.at(i);
            wanted += person->isAlive() && matches.wantsPerson(person) ? 1 : 0;
            wanted += person->isAlive() && updated.wantsPerson(person) ? 1 : 0;
            wanted += person->isAlive() && further.wantsPerson(person) ? 1 : 0;
        }
        slices.push_back(timer.nsecsElapsed() / 1e6);
    }
    figureWithin("familysearch_tasks_slice_of_2000_persons_three_tasks_max",
        *std::max_element(slices.begin(), slices.end()), 5, "ms");
    figure("familysearch_tasks_persons_wanted", wanted, "persons");

    // 5,000 rows listed; the update drops every tenth, adds 500 new and moves a block of 100.
    QList<FamilySearchBackgroundTasksListRow> rows;
    for (int i = 0; i < 5000; ++i)
        rows.append(std::make_shared<Named>(QStringLiteral("row%1").arg(i)));
    const FamilySearchBackgroundTasksListPane::RowViewMaker make =
        [](const FamilySearchBackgroundTasksListRow &row) {
            auto *view = new FamilySearchBackgroundTasksListPaneSectionRowView(row, nullptr);
            view->setIdentifier(row->identifier());
            return view;
        };
    std::vector<double> diffs;
    for (int run = 0; run < 5; ++run) {
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> views;
        QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> byIdentifier;
        FamilySearchBackgroundTasksListPane::diffRowViews(rows, views, byIdentifier, make, nullptr);
        QList<FamilySearchBackgroundTasksListRow> next;
        for (int i = 0; i < rows.size(); ++i) {
            if (i % 10 != 0)
                next.append(rows.at(i));
        }
        for (int i = 0; i < 500; ++i)
            next.insert(i * 9, std::make_shared<Named>(QStringLiteral("new%1-%2").arg(run).arg(i)));
        const QList<FamilySearchBackgroundTasksListRow> block = next.mid(2000, 100);
        next.remove(2000, 100);
        next.append(block);
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> dropped;
        QElapsedTimer timer;
        timer.start();
        FamilySearchBackgroundTasksListPane::diffRowViews(next, views, byIdentifier, make, &dropped);
        diffs.push_back(timer.nsecsElapsed() / 1e6);
        qDeleteAll(views);
        qDeleteAll(dropped);
    }
    figureWithin("familysearch_results_row_diff_5000_rows", median(diffs), 20, "ms");
    return 0;
}
