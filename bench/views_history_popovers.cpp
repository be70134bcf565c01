// How long the research popovers take to fill: the history popover of a person over 5,000 world
// events, the events of a span of years, and the oldest ancestors and youngest descendants of a
// person in a tree of 100,000 persons with a 20-generation pedigree. Each figure is the slowest of
// five runs. Lines starting with "#" explain.
#include "app/FunctionPanes/Edit/History/HistoryEventsWidget.h"
#include "app/FunctionPanes/Edit/History/HistoryWidget.h"
#include "app/FunctionPanes/Edit/History/OldestAncestorsWidget.h"
#include "app/FunctionPanes/Edit/History/YoungestDescendantsWidget.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/History/HistoryEventsFile.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

namespace {

// Keeps the largest of the five times, so a single slow run shows in the figure where a median
// would hide it. The time covers the whole callable: a widget made inside it is also destroyed
// within the measurement.
double slowestOfFive(const std::function<void()> &run)
{
    double slowest = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    return slowest;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    UserDefaults::setStorageFolder(folder.path());

    // 5,000 events over five centuries in nine categories.
    QList<HistoryEventsFile::Line> lines;
    // Ten events fall in each year, from 1500 to 1999, and the months go round by i % 12: event
    // 1234 is dated 1623-11-01.
    for (int i = 0; i < 5000; ++i) {
        HistoryEventsFile::Line line;
        line.startDate = QStringLiteral("%1-%2-01").arg(1500 + i / 10).arg(1 + i % 12);
        line.title = QStringLiteral("Event %1").arg(i);
        line.category = QStringLiteral("_HDB_Category%1").arg(i % 9);
        line.link = QStringLiteral("Event %1").arg(i);
        lines.append(line);
    }
    // The file must be written and both paths set before the database is initialized. The custom
    // path names a file in the same new folder that nothing here writes, which keeps a user's own
    // events out of the count.
    const QString builtIn = folder.filePath(QStringLiteral("events.hdbref"));
    HistoryEventsFile::write(builtIn, lines);
    HistoryDatabase::setBuiltInEventsPath(builtIn);
    HistoryDatabase::setCustomEventsPath(folder.filePath(QStringLiteral("none.hdbref")));
    QElapsedTimer rebuild;
    rebuild.start();
    // Timed once and not five times, and reported without a limit.
    HistoryDatabase::initializeHistoryDatabase();
    figure("history_database_rebuild_5000_events", rebuild.nsecsElapsed() / 1e6, "ms");

    ManagedObjectContext context;
    std::printf("# generating 100,000 persons\n");
    BenchTree::generate(&context, 100000);
    int pedigree = 0;
    Person *root = BenchTree::addPedigree(&context, &pedigree);
    context.processPendingChanges();
    std::printf("# pedigree of %d persons\n", pedigree);
    // The life spans the years of the generated events, 1500 to 1999, and the history popover
    // below is given the same span, so all 5,000 events fall within it.
    root->setBirthDate(QStringLiteral("1500"));
    root->setDeathDate(QStringLiteral("1999"));
    // The new dates are settled now, so that the first timed popover doesn't pay for them.
    context.processPendingChanges();

    // The widget is constructed but not shown, so the figure is the time to gather and build the
    // rows, without painting. Too few rows print a note and the run goes on.
    const double history = slowestOfFive([&] {
        HistoryWidget widget(root, QDateTime(QDate(1500, 1, 1), QTime(0, 0)),
            QDateTime(QDate(1999, 12, 31), QTime(0, 0)), nullptr);
        if (widget.rows().size() < 5000)
            std::printf("# only %zu rows\n", widget.rows().size());
    });
    figureWithin("history_popover_open_5000_events", history, 50, "ms");
    const double years = slowestOfFive([] { HistoryEventsWidget widget(1600, 1700); });
    figureWithin("history_years_popover_open", years, 50, "ms");
    const double ancestors = slowestOfFive([&] { OldestAncestorsWidget widget(root); });
    figureWithin("oldest_ancestors_100000_persons", ancestors, 100, "ms");
    // Takes the person of the last row that has one, because the loop goes on overwriting; rows
    // without a person are passed over. This ancestor is the starting point for the descendants
    // below.
    Person *top = nullptr;
    {
        // The block ends this widget's life before the descendants are timed; only the pointer to
        // the person is carried out of it.
        OldestAncestorsWidget widget(root);
        for (const FamilyLineEndsWidget::Row &row : widget.rows())
            if (row.person)
                top = row.person;
        std::printf("# %lld rows of oldest ancestors\n", static_cast<long long>(widget.rows().size()));
    }
    const double descendants = slowestOfFive([&] { YoungestDescendantsWidget widget(top, nullptr); });
    figureWithin("youngest_descendants_100000_persons", descendants, 100, "ms");
    // Closed by hand before the return, because the temporary folder with the events file is
    // removed when main's locals are destroyed.
    HistoryDatabase::closeHistoryDatabase();
    return 0;
}
