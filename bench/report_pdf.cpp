// A report of about 500 A4 pages written as one PDF by the report PDF writer (the path of Save as
// PDF and sharing), and its archive, as a saved report keeps it, read back. Prints each figure with
// its limit.
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ReportBenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

using namespace ReportBench;

// The controller serves to find the report's size and later to make the archive. The PDF runs
// build their own elements from the same number of persons and never touch the controller.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    const QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    auto style = std::make_shared<BaseReportGeneratorLightStyle>();
    auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
    renderer->setShowPageNumber(true);
    renderer->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
    renderer->setTopOrnamentIdentifier(QStringLiteral("ornament.flourish"));

    // As many persons as make 500 pages.
    int persons = 1400;
    ReportController controller;
    controller.setPageBackgroundRenderer(renderer);
    controller.setStyle(style);
    for (int tries = 0; tries < 6; ++tries) {
        controller.setReportElements(makeReport(persons, style));
        // The layout gets a copy, so the list the writers use below stays as it was made.
        QList<ReportPageFormat> laid = formats;
        controller.layoutWithPageFormats(laid);
        // Leaving here keeps persons at the number just laid out, which the PDF runs use again.
        if (controller.pageCount() >= 500)
            break;
        // For example, 1400 persons on 350 pages become 1400 * 510 / 350 = 2040.
        persons = persons * 510 / std::max(1, controller.pageCount());
    }

    QElapsedTimer timer;
    QList<double> writes;
    int pages = 0;
    qint64 bytes = 0;
    for (int run = 0; run < 3; ++run) {
        // Elements, container and writer are made anew for each run and before the clock starts,
        // so only generating the data is timed.
        ReportPDFWriter writer(
            {std::make_shared<ReportContainer>(makeReport(persons, style), renderer, style)}, formats);
        timer.start();
        const QByteArray data = writer.generatePDFData();
        writes << timer.nsecsElapsed() / 1e6;
        // Read after the data is generated; the values of the last run are the ones printed.
        pages = writer.pageCount();
        bytes = data.size();
    }

    // Archived once, outside the timing, from the report the sizing loop left in the controller.
    const QByteArray archive = controller.dataFromReportController();
    QList<double> reads;
    for (int run = 0; run < 9; ++run) {
        timer.start();
        std::unique_ptr<ReportController> read = ReportController::reportControllerFromData(archive);
        // Noted while the controller read back is still alive, so releasing it at the end of the
        // run is not counted.
        reads << timer.nsecsElapsed() / 1e6;
        // An archive that cannot be read ends the program with 1 before any figure is printed.
        if (!read)
            return 1;
    }

    figure("report_pdf_pages", pages, "pages");
    figure("report_pdf_size", bytes / 1048576.0, "MiB");
    figure("report_pdf_write_median", median(writes), "ms");
    // The limits are printed as figures of their own and are not compared here: the exit code is 0
    // whatever the medians are.
    figure("report_pdf_write_limit", 5000, "ms");
    figure("report_archive_size", archive.size() / 1048576.0, "MiB");
    figure("report_archive_read_median", median(reads), "ms");
    figure("report_archive_read_limit", 200, "ms");
    return 0;
}
