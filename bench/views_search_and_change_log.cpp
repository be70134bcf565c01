// The database search and the change log on a 100,000-person database (or N persons): how long a
// person search by name takes (what each pause in typing costs), how long the change log of
// 100,000 entries takes to be read into its outline, and what the log adds to a save of one change.
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogOutlineModel.h"
#include "app/FunctionPanes/Edit/Search/SearchPaneQuery.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.value(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    QTemporaryDir folder;
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(
        folder.filePath(QStringLiteral("Bench.kwvpkg")));
    Message error;
    if (!package->open(&error))
        return 1;
    ManagedObjectContext *context = package->managedObjectContext();
    BenchTree::generate(context, personCount);
    context->processPendingChanges();
    QElapsedTimer timer;
    // The log of a whole new tree (an import): its part of the first save, then the save.
    timer.start();
    package->databaseChangesController()->recordChangesOfUnsavedObjects();
    figure("changelog_recording_of_a_new_tree", timer.nsecsElapsed() / 1e6, "ms");
    timer.start();
    package->save(&error);
    figure("changelog_first_save_of_the_new_tree_with_its_log", timer.nsecsElapsed() / 1e6, "ms");

    // Person search: a last name, then a first and a last name, as typed.
    QList<double> searches;
    QList<double> searchProcessor;
    int found = 0;
    for (const QString &text :
        {QStringLiteral("müller"), QStringLiteral("anna schmidt"), QStringLiteral("erik")}) {
        for (int run = 0; run < 3; ++run) {
            SearchPaneQuery::Criteria criteria;
            criteria.insert(QStringLiteral("Persons_Name"), {text});
            const double processorBefore = processorMilliseconds();
            timer.start();
            found = int(SearchPaneQuery::search(context, SearchPaneQuery::Persons, criteria).size());
            searches << timer.nsecsElapsed() / 1e6;
            searchProcessor << processorMilliseconds() - processorBefore;
        }
    }
    figureWithin("search_persons_by_name", median(searches), 100, "ms");
    // Beside the wall clock: the processor time of the search itself, when others load the machine.
    figure("search_persons_by_name_processor", median(searchProcessor), "ms");
    figure("search_persons_by_name_hits_of_last", found, "persons");
    {
        SearchPaneQuery::Criteria criteria;
        criteria.insert(QStringLiteral("All_Text"), {QStringLiteral("anna")});
        criteria.insert(QStringLiteral("All_DateRange"), {QStringLiteral("1850"), QStringLiteral("1900")});
        timer.start();
        SearchPaneQuery::search(context, SearchPaneQuery::All, criteria);
        figure("search_all_by_text_and_dates", timer.nsecsElapsed() / 1e6, "ms");
    }

    // One rename saved: the log's part of the save.
    DatabaseChangesController *log = package->databaseChangesController();
    Person *someone = context->allPersonsInContext().value(personCount / 2);
    QList<double> saves;
    QList<double> recordings;
    for (int run = 0; run < 5; ++run) {
        someone->setFirstName(QStringLiteral("Renamed %1").arg(run));
        context->processPendingChanges();
        timer.start();
        package->save(&error);
        saves << timer.nsecsElapsed() / 1e6;
        // The same work again on its own, for the figure (what it adds to the save).
        someone->setLastName(QStringLiteral("Again %1").arg(run));
        context->processPendingChanges();
        timer.start();
        log->recordChangesOfUnsavedObjects();
        recordings << timer.nsecsElapsed() / 1e6;
        package->save(&error);
    }
    figure("changelog_save_of_one_change", median(saves), "ms");
    figureWithin("changelog_recording_in_a_save_of_one_change", median(recordings), 5, "ms");

    // A log of 100,000 entries with two changes each.
    const int entryCount = 100000 - int(log->allChangeLogEntries().size());
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-400);
    context->beginBulkChanges();
    const QList<Person *> persons = context->allPersonsInContext();
    for (int i = 0; i < entryCount; ++i) {
        auto *entry = context->insertNew<ChangeLogEntry>();
        Person *person = persons.value(i % persons.size());
        entry->setObjectUniqueID(person->uniqueID());
        entry->setObjectName(person->firstName() + QLatin1Char(' ') + person->lastName());
        entry->setObjectClassName(QStringLiteral("Person"));
        const QDateTime when = start.addSecs(qint64(i) * 300);
        entry->setChangeDateForSorting(when);
        for (int change = 0; change < 2; ++change) {
            auto *sub = context->insertNew<ChangeLogSubEntry>();
            sub->setChangeDescription(QStringLiteral("firstName: \"A\" → \"B\""));
            sub->setChangeDateForSorting(when);
            sub->setEntry(entry);
        }
    }
    context->endBulkChanges();
    context->processPendingChanges();
    package->save(&error);
    QList<double> opens;
    QList<double> filtered;
    for (int run = 0; run < 3; ++run) {
        ChangeLogOutlineModel model;
        model.setContext(context);
        timer.start();
        model.fetch();
        opens << timer.nsecsElapsed() / 1e6;
        model.setFilterPredicate(Predicate::predicateWithFormat(
                                     QStringLiteral("objectName CONTAINS[cd] %@"), {QStringLiteral("anna")}),
            true);
        timer.start();
        model.fetch();
        filtered << timer.nsecsElapsed() / 1e6;
    }
    figure("changelog_entries", double(log->allChangeLogEntries().size()), "entries");
    figureWithin("changelog_open_outline", median(opens), 300, "ms");
    figure("changelog_filter_by_word", median(filtered), "ms");
    timer.start();
    log->purgeAllChangesBeforeDate(QDateTime::currentDateTimeUtc().addDays(-200), &error);
    figure("changelog_purge_older_than_200_days", timer.nsecsElapsed() / 1e6, "ms");
    CoreDataPackageController::removePackageController(package);
    return 0;
}
