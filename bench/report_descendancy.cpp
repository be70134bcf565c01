// The descendancy report of a founder of a 100,000-person database of connected families (or N
// persons), every generation listed: generated, laid out on A4 pages as the report pane shows it,
// its pages drawn one after another into a file as Save as PDF writes them. Prints the time of each part and
// the peak memory of the whole run against its goal.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/DescendancyReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ReportBenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QFileInfo>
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
    const BenchFamilies::Generated tree = BenchFamilies::generate(&context, personCount, 40);
    context.processPendingChanges();
    figure("descendancy_persons", context.personCountInContext(), "persons");
    figure("descendancy_peak_memory_of_the_database", peakMegabytes(), "MiB");
    ReportBench::resetPeakMemory();
    const double resident = residentMegabytes();
    figure("descendancy_resident_memory_before_the_report", resident, "MiB");

    DescendancyReportGenerator generator(&context);
    generator.setPerson(tree.generations.first().first());
    generator.setGenerations(100);
    QElapsedTimer timer;
    timer.start();
    ReportElementList elements = generator.generateReportElementsWithError(nullptr);
    const double generated = timer.nsecsElapsed() / 1e6;
    figure("descendancy_peak_memory_after_generating", peakMegabytes(), "MiB");
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    ReportController controller;
    controller.setReportElements(elements);
    timer.start();
    controller.layoutWithPageFormats(formats);
    const double laidOut = timer.nsecsElapsed() / 1e6;
    figure("descendancy_pages", controller.pageCount(), "pages");
    figure("descendancy_generate", generated, "ms");
    figure("descendancy_layout", laidOut, "ms");
    figure("descendancy_peak_memory_after_layout", peakMegabytes(), "MiB");
    controller.setReportElements({});

    ReportPDFWriter writer({std::make_shared<ReportContainer>(elements,
                               std::make_shared<ReportPageBackgroundRenderer>(), generator.style())},
        ReportPageFormat::defaultPageFormatsWithPrintInfo(a4));
    elements.clear();
    // Written to a file as Save as PDF does, page after page.
    QTemporaryDir output;
    const QString pdfPath = output.filePath(QStringLiteral("report.pdf"));
    timer.start();
    if (!writer.writePDFToFile(pdfPath))
        return 1;
    figure("descendancy_pdf_write", timer.nsecsElapsed() / 1e6, "ms");
    const qint64 bytes = QFileInfo(pdfPath).size();
    figure("descendancy_pdf_size", bytes / 1048576.0, "MiB");
    figure("descendancy_peak_memory", peakMegabytes(), "MiB");
    // The goal: what the strongest open peer takes for the same report, beside the program's own
    // database (whose part here is the resident memory before the report).
    return figureWithin("descendancy_peak_memory_of_the_report", peakMegabytes() - resident, 396 - 190, "MiB")
        ? 0
        : 1;
}
