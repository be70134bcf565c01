// The person list report of a 100,000-person database (or N persons): generating its table and
// laying it out on A4 pages, together and apart, the median of several runs, and the pages it
// makes.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/PersonListReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "bench/ReportBenchSupport.h"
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
    figure("persons", context.personCountInContext(), "persons");
    figure("peak_memory_of_the_database", peakMegabytes(), "MiB");
    ReportBench::resetPeakMemory();
    const double resident = residentMegabytes();
    figure("resident_memory_before_the_report", resident, "MiB");

    PersonListReportGenerator generator(&context);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    QList<double> generating;
    QList<double> layingOut;
    QList<double> together;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        const double generated = timer.nsecsElapsed() / 1e6;
        ReportController controller;
        controller.setReportElements(elements);
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        controller.layoutWithPageFormats(formats);
        const double total = timer.nsecsElapsed() / 1e6;
        pages = controller.pageCount();
        generating << generated;
        layingOut << total - generated;
        together << total;
    }
    figure("pages", pages, "pages");
    figure("generate_median", ReportBench::median(generating), "ms");
    figure("layout_median", ReportBench::median(layingOut), "ms");
    figure("peak_memory", peakMegabytes(), "MiB");
    // The program's goal is 400 MB (381 MiB) with the tree open, which takes 190 MiB (that row's
    // goal): the report itself may take 191 MiB.
    bool ok = figureWithin("peak_memory_of_the_report", peakMegabytes() - resident, 191, "MiB");
    ok &= figureWithin("generate_and_layout_median", ReportBench::median(together), 3000, "ms");
    return ok ? 0 : 1;
}
