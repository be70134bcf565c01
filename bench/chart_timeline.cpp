// The timeline of a 10,000-person database (or N persons): how long the chart takes to build, as the
// chart pane's rebuild runs it, and to draw the pieces one screen shows.
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/TimelineDiagramGenerator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

// No person is set on the generator, as the chart covers the database and not one family line. The
// build is repeated seven times in one container, and the drawing is then timed once on the chart
// that the last run left.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();

    TimelineDiagramGenerator generator(&context);
    DiagramObjectsContainer container;
    QList<double> builds;
    QElapsedTimer timer;
    for (int run = 0; run < 7; ++run) {
        timer.start();
        container.beginChanges();
        generator.buildDiagramInObjectsContainer(&container);
        container.centerAllObjects();
        container.endChanges();
        generator.addTitleToDiagramObjectsContainer(&container);
        builds << timer.nsecsElapsed() / 1e6;
    }
    std::sort(builds.begin(), builds.end());
    // What one screen of 1200 by 800 points shows at zoom 1, drawn once.
    const QRectF chart = container.boundsForAllObjects();
    // The lower left corner of the chart. If it spans 5000 by 3000 points from (0, 0), the screen
    // starts at (0, 2200). In a chart lower than 800 points it would begin above the chart's top.
    const QRectF screen(chart.x(), chart.bottom() - 800, 1200, 800);
    int drawn = 0;
    timer.start();
    for (BaseDiagramObject *object : container.objects()) {
        // An object that is only partly on the screen is drawn whole. Those outside cost just this
        // test, which is part of the drawing time.
        if (!object->frame().intersects(screen))
            continue;
        // The layer is asked for at zoom 1 before it is displayed.
        object->layerForZoomFactor(1);
        object->displayLayer();
        ++drawn;
    }
    const double drawing = timer.nsecsElapsed() / 1e6;
    figure("chart_timeline_persons", personCount, "persons");
    figure("chart_timeline_objects", double(container.objects().size()), "objects");
    // Index 3 of the seven sorted times.
    figure("chart_timeline_build_median", builds.at(builds.size() / 2), "ms");
    figure("chart_timeline_build_worst", builds.last(), "ms");
    figure("chart_timeline_draw_one_screen", drawing, "ms");
    figure("chart_timeline_objects_on_one_screen", drawn, "objects");
    return 0;
}
