// A chart of over 2,000 objects (an eleven-generation ancestor chart among 20,000 persons, or N) cut into
// 6 × 6 pages with numbers and cut marks and printed into a PDF file, as the chart editor prints
// it. Prints the median and worst time of the whole print and the file's size; the limit is 2 s.
#include "app/FunctionPanes/Charts/DiagramPrinter.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>

// The chart is built, paged and scaled once, untimed. Each run then sets up a new printer and
// prints the whole chart over the same file. A failed print ends main with 1 before any figure
// appears.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir folder;
    UserDefaults::setStorageFolder(folder.path());
    // Eleven full generations are 2^11 - 1 = 2047 persons, which the least count of 5000 leaves
    // room for.
    const int personCount = argc > 1 ? std::max(5000, atoi(argv[1])) : 20000;
    const int generations = 11;
    const int pagesEachWay = 6;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    Person *root = addFullPedigree(&context, generations);

    AncestorDiagramGenerator generator(&context);
    generator.setGenerations(generations);
    generator.setPerson(root);
    DiagramObjectsContainer container;
    container.beginChanges();
    generator.buildDiagramInObjectsContainer(&container);
    container.endChanges();
    generator.addTitleToDiagramObjectsContainer(&container);

    // QPageLayout measures in points unless told otherwise, so each margin is half an inch.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36));
    container.setPaginationEnabled(true);
    container.configurePageSettingsFromPrintInfo(a4);
    // Hands the container its own page size and scaling back, so that only the page counts change,
    // to 6 by 6. It has to follow the page settings, which come from the layout, and precede the
    // scaling, which fits the chart to these counts.
    container.setPageSize(container.pageSize(), container.pageScalingFactor(), pagesEachWay, pagesEachWay);
    container.scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(false);
    container.setPrintPageNumber(true);
    container.setPrintCutMarks(true);
    // 18 points are a quarter of an inch.
    container.setPageOverlapPoints(18);

    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    QList<double> prints;
    int pages = 0;
    QElapsedTimer timer;
    for (int run = 0; run < 5; ++run) {
        timer.start();
        // Made inside the timed part, so setting up the printer and its file counts as printing.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(container.lastUsedPrintInfo());
        DiagramPrinter diagramPrinter(&container);
        // The page range comes back through the two pointers. Only the last page is kept beyond
        // the loop, for the figure below.
        int first = 1;
        diagramPrinter.knowsPageRange(&first, &pages);
        if (!diagramPrinter.print(&printer))
            return 1;
        prints << timer.nsecsElapsed() / 1e6;
    }
    std::sort(prints.begin(), prints.end());

    figure("chart_print_pages_objects", container.objects().size(), "objects");
    figure("chart_print_pages_pages", pages, "pages");
    // Each run writes to the same path, so this is the size of the last print.
    figure("chart_print_pages_bytes", double(QFileInfo(path).size()), "bytes");
    figure("chart_print_pages_median", prints.at(prints.size() / 2), "ms");
    figure("chart_print_pages_worst", prints.last(), "ms");
    // Only printed; a slower print still returns 0.
    figure("chart_print_pages_limit", 2000, "ms");
    return 0;
}
