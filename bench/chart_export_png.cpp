// A ten-generation fan chart of a 100,000-person database (or N persons) saved as a 300-dpi PNG file,
// the way the share menu's PNG export writes it: render, encode with the resolution, write. Prints the
// median and worst time of the whole export and the image's size; the limit is 1 s.
#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/FanDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

// The database, the pedigree and the fan chart are made once, before any timer starts. Both loops
// then work on that one container, so the times hold no chart building. Main returns 1 only when
// the PNG file can't be opened or fully written.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    // One temporary folder takes both the settings and the PNG file, and QTemporaryDir removes it
    // with its contents when main ends.
    QTemporaryDir folder;
    UserDefaults::setStorageFolder(folder.path());
    // A smaller number, or text that atoi reads as 0, is raised to 5000.
    const int personCount = argc > 1 ? std::max(5000, atoi(argv[1])) : 100000;
    const int generations = 10;
    const int resolution = 300;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    Person *root = addFullPedigree(&context, generations);

    FanDiagramGenerator generator(&context);
    generator.setGenerations(generations);
    generator.setPerson(root);
    DiagramObjectsContainer container;
    container.beginChanges();
    generator.buildDiagramInObjectsContainer(&container);
    container.centerAllObjects();
    container.endChanges();
    generator.addTitleToDiagramObjectsContainer(&container);

    QList<double> exports;
    QList<double> renders;
    QSize size;
    qint64 bytes = 0;
    QElapsedTimer timer;
    for (int run = 0; run < 5; ++run) {
        timer.start();
        DiagramBitmapRenderer renderer(&container);
        // The cast keeps the fraction: 300 / 72 is about 4.17, where whole numbers would give 4
        // and a smaller image.
        renderer.setScalingFactorForImage(float(resolution) / 72);
        size = renderer.resultImageSize();
        const QImage image = renderer.generateImage();
        // The timer runs on after this reading, so each render time is also part of the export
        // time taken below.
        renders << timer.nsecsElapsed() / 1e6;
        const QByteArray data = BRDrawing_ImagesHelper::pngDataFromCGImageRef(image, resolution);
        QFile file(folder.filePath(QStringLiteral("chart.png")));
        // A short write counts as a failure too, and ends the run before any figure is printed.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return 1;
        // Closing flushes what QFile still buffers, so that work falls within the export time.
        file.close();
        bytes = data.size();
        exports << timer.nsecsElapsed() / 1e6;
    }
    // The drawing on one thread, for comparison with the banded drawing above.
    QList<double> serialRenders;
    // These runs neither encode nor write, so they compare with the render median, not with the
    // export median. The limit goes back to 0 after the loop.
    Parallel::setWorkerLimit(1);
    for (int run = 0; run < 3; ++run) {
        timer.start();
        DiagramBitmapRenderer renderer(&container);
        renderer.setScalingFactorForImage(float(resolution) / 72);
        const QImage image = renderer.generateImage();
        serialRenders << timer.nsecsElapsed() / 1e6;
    }
    Parallel::setWorkerLimit(0);
    // Once sorted, the middle element is the median (index 1 of 3, index 2 of 5) and the last one
    // is the worst.
    std::sort(serialRenders.begin(), serialRenders.end());
    std::sort(exports.begin(), exports.end());
    std::sort(renders.begin(), renders.end());

    figure("chart_export_png_persons", personCount, "persons");
    figure("chart_export_png_objects", container.objects().size(), "objects");
    figure("chart_export_png_width", size.width(), "px");
    figure("chart_export_png_height", size.height(), "px");
    figure("chart_export_png_bytes", double(bytes), "bytes");
    figure("chart_export_png_render_median", renders.at(renders.size() / 2), "ms");
    figure("chart_export_png_render_one_thread_median", serialRenders.at(serialRenders.size() / 2), "ms");
    figure("chart_export_png_median", exports.at(exports.size() / 2), "ms");
    figure("chart_export_png_worst", exports.last(), "ms");
    // Printed beside the times for the reader; the exit code doesn't depend on it.
    figure("chart_export_png_limit", 1000, "ms");
    return 0;
}
