// The maintenance tools on a tree of 100,000 persons: a search as the user types (every key runs
// one), the rewrite of all names to upper case and back by undo, the list of empty entries and the
// list of failed dates.
#include "KinweaveCore/Maintenance/MaintenanceFailedDates.h"
#include "KinweaveCore/Maintenance/MaintenanceSearchAndReplace.h"
#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Set before the application object exists, so that whatever reads the configuration folder
    // from here on finds the temporary one, not the user's own.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    // An argument below 100, or one that is no number (atoi gives 0), becomes 100 persons.
    const int personCount = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();

    QElapsedTimer timer;
    MaintenanceSearchAndReplace search(&context);
    search.setEntityName(QStringLiteral("Person"));
    search.setEntityProperties({QStringLiteral("lastName")});
    search.setCompareMode(MaintenanceSearchAndReplace::Contains);
    search.setMatchMode(MaintenanceSearchAndReplace::IgnoreCase);
    double slowest = 0;
    // Overwritten by every search, so after the loop it holds the count for the last text, "sson";
    // the slowest time is kept over all four.
    qsizetype matches = 0;
    // What each key of "sson" finds, the widest first.
    for (const char *typed : {"s", "ss", "sso", "sson"}) {
        search.setMatchString(QString::fromLatin1(typed));
        timer.start();
        matches = search.matchedObjects().size();
        // The clock is started again for each text, so this compares single searches and not their
        // sum.
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    }
    figureWithin("search_keystroke_slowest", slowest, 200, "ms");
    figure("search_matches_sson", double(matches), "persons");

    // Filled by the rewrite through the pointer and printed only after the time has been taken.
    MaintenanceTools::NameFormatCounts counts;
    timer.start();
    MaintenanceTools::adjustNameFormats(&context, {0, 2, 0, 0, 0}, &counts);
    figure("name_formats_upper_case", double(timer.nsecsElapsed()) / 1e6, "ms");
    figure("name_formats_changed", counts.changed, "names");
    timer.start();
    // Nothing else may change the model between the rewrite and this call, because undo takes back
    // the latest step. The two lists below then work on the names as they were generated.
    context.undoManager()->undo();
    figure("name_formats_undo", double(timer.nsecsElapsed()) / 1e6, "ms");

    timer.start();
    const qsizetype empty = MaintenanceTools::emptyEntries(&context).size();
    figure("empty_entries_list", double(timer.nsecsElapsed()) / 1e6, "ms");
    figure("empty_entries_found", double(empty), "entries");

    timer.start();
    // The finder is a temporary, so its construction counts in the time as well as the search.
    const qsizetype failed = MaintenanceFailedDates(&context).findFailedDates().size();
    figure("failed_dates_list", double(timer.nsecsElapsed()) / 1e6, "ms");
    figure("failed_dates_found", double(failed), "dates");
    // Read last, so that the peak covers building the tree and all the tools, not one of them.
    figure("peak_memory", peakMegabytes(), "MiB");
    return 0;
}
