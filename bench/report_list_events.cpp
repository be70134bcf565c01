// The events report of a 100,000-person database (or N persons, the first argument): every event of
// every person and family in date order, generated and laid out on A4 pages, as the events report
// pane shows it. Prints the time of each part and their sum against the limit.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/EventsReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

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
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

    EventsReportGenerator generator(&context);
    QElapsedTimer timer;
    timer.start();
    const qsizetype events = generator.listedEvents().size();
    const double collected = timer.nsecsElapsed() / 1e6;
    timer.start();
    ReportElementList elements = generator.generateReportElementsWithError(nullptr);
    const double generated = timer.nsecsElapsed() / 1e6;
    ReportController controller;
    controller.setReportElements(elements);
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    timer.start();
    controller.layoutWithPageFormats(formats);
    const double laidOut = timer.nsecsElapsed() / 1e6;

    figure("list_events_persons", context.personCountInContext(), "persons");
    figure("list_events_events", events, "events");
    figure("list_events_pages", controller.pageCount(), "pages");
    figure("list_events_collect_and_sort", collected, "ms");
    figure("list_events_generate", generated, "ms");
    figure("list_events_layout", laidOut, "ms");
    figure("list_events_peak_memory", peakMegabytes(), "MiB");
    const bool ok = figureWithin("list_events_generate_and_layout", generated + laidOut, 5000, "ms");
    return ok ? 0 : 1;
}
