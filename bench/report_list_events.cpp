// The events report of a 100,000-person database (or N persons, the first argument): every event of
// every person and family in date order, generated and laid out on A4 pages, as the events report
// pane shows it. Prints the time of each part and their sum against the limit; then the same sum for
// the other lists of the whole database.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/AnniversaryReportGenerator.h"
#include "KinweaveCore/Reports/DistinctivePersonReportGenerator.h"
#include "KinweaveCore/Reports/EventsReportGenerator.h"
#include "KinweaveCore/Reports/PersonAnalysisReportGenerator.h"
#include "KinweaveCore/Reports/PlacesReportGenerator.h"
#include "KinweaveCore/Reports/PlausibilityReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "bench/ReportBenchSupport.h"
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
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

    EventsReportGenerator generator(&context);
    QElapsedTimer timer;
    timer.start();
    const qsizetype events = generator.listedEvents().size();
    const double collected = timer.nsecsElapsed() / 1e6;
    figure("list_events_peak_memory_of_the_database", peakMegabytes(), "MiB");
    ReportBench::resetPeakMemory();
    const double resident = residentMegabytes();
    figure("list_events_resident_memory_before_the_report", resident, "MiB");
    const double processorBefore = processorMilliseconds();
    timer.start();
    ReportElementList elements = generator.generateReportElementsWithError(nullptr);
    const double generated = timer.nsecsElapsed() / 1e6;
    const double peakOfGenerating = peakMegabytes();
    ReportController controller;
    controller.setReportElements(elements);
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    timer.start();
    controller.layoutWithPageFormats(formats);
    const double laidOut = timer.nsecsElapsed() / 1e6;
    const double processor = processorMilliseconds() - processorBefore;

    figure("list_events_persons", context.personCountInContext(), "persons");
    figure("list_events_events", events, "events");
    figure("list_events_pages", controller.pageCount(), "pages");
    figure("list_events_collect_and_sort", collected, "ms");
    figure("list_events_generate", generated, "ms");
    figure("list_events_layout", laidOut, "ms");
    // Beside the wall-clock figures: how much was this program's own work on a loaded machine.
    figure("list_events_processor_time", processor, "ms");
    figure("list_events_peak_memory_after_generating", peakOfGenerating, "MiB");
    figure("list_events_peak_memory_after_layout", peakMegabytes(), "MiB");
    // The goal is the program's: 400 MB (381 MiB) at most with the tree open, which takes 190 MiB
    // (that row's goal), so the report itself may take 191 MiB.
    bool ok = figureWithin("list_events_peak_memory_of_the_report", peakMegabytes() - resident, 191, "MiB");
    ok &= figureWithin("list_events_generate_and_layout", generated + laidOut, 2000, "ms");
    controller.setReportElements({});

    // Save as PDF: the pages written one after another, each laid out for itself and let go.
    {
        ReportPDFWriter writer(
            {std::make_shared<ReportContainer>(elements, nullptr, generator.style())}, formats);
        elements.clear();
        QTemporaryDir output;
        const QString pdfPath = output.filePath(QStringLiteral("events.pdf"));
        timer.start();
        if (!writer.writePDFToFile(pdfPath))
            return 1;
        figure("list_events_pdf_write", timer.nsecsElapsed() / 1e6, "ms");
        const qint64 bytes = QFileInfo(pdfPath).size();
        figure("list_events_pdf_size", bytes / 1048576.0, "MiB");
        figure("list_events_pdf_pages", writer.pageCount(), "pages");
        figure("list_events_peak_memory_of_the_report_and_its_pdf", peakMegabytes() - resident, "MiB");
    }

    const auto generateAndLayOut = [&](const char *name, BaseReportGenerator &other) {
        QElapsedTimer clock;
        clock.start();
        ReportController report;
        report.setReportElements(other.generateReportElementsWithError(nullptr));
        QList<ReportPageFormat> pageFormats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        report.layoutWithPageFormats(pageFormats);
        ok &= figureWithin(name, clock.nsecsElapsed() / 1e6, 5000, "ms");
    };
    DistinctivePersonReportGenerator distinctive(&context);
    generateAndLayOut("list_distinctive_persons", distinctive);
    PlausibilityReportGenerator plausibility(&context);
    generateAndLayOut("list_plausibility", plausibility);
    AnniversaryReportGenerator anniversaries(&context);
    generateAndLayOut("list_anniversaries", anniversaries);
    PlacesReportGenerator places(&context);
    generateAndLayOut("list_places", places);
    PersonAnalysisReportGenerator analysis(&context);
    for (const auto &[name, mode] :
        {std::pair {"list_person_analysis_surnames", PersonAnalysisReportGenerator::LastNames},
            std::pair {"list_person_analysis_birth_decades", PersonAnalysisReportGenerator::BirthDecades},
            std::pair {"list_person_analysis_overview", PersonAnalysisReportGenerator::Overview}}) {
        analysis.setDataMode(mode);
        generateAndLayOut(name, analysis);
    }
    return ok ? 0 : 1;
}
