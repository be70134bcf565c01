// The bars of the statistics chart over a 100,000-person database (or N persons): the months of
// birth, which read every person's birth date, each of them a median of several runs.
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    StatisticsDiagramGenerator generator(&context);
    QList<double> times;
    double counted = 0;
    QElapsedTimer timer;
    for (int i = 0; i < 7; ++i) {
        timer.start();
        const QList<DiagramBarChartObject::Entry> entries =
            generator.entriesOfType(StatisticsDiagramGenerator::BirthMonthsType);
        times << timer.nsecsElapsed() / 1e6;
        counted = 0;
        for (const DiagramBarChartObject::Entry &entry : entries)
            counted += entry.value;
    }
    std::sort(times.begin(), times.end());
    figure("statistics_persons", context.personCountInContext(), "persons");
    figure("statistics_birth_months_counted", counted, "births");
    return figureWithin("statistics_birth_months_median", times.at(times.size() / 2), 100, "ms") ? 0 : 1;
}
