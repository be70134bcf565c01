// The ancestor chart of a 100,000-person database (or N persons): a person with ten generations of
// known ancestors among everyone else. Prints how long the chart takes to build (generator and
// container, as the chart pane's rebuild runs them) and to draw every box once.
#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(5000, atoi(argv[1])) : 100000;
    const int generations = 10;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    Person *root = addFullPedigree(&context, generations);

    AncestorDiagramGenerator generator(&context);
    generator.setGenerations(generations);
    generator.setPerson(root);
    DiagramObjectsContainer container;
    QList<double> builds;
    QElapsedTimer timer;
    for (int run = 0; run < 15; ++run) {
        timer.start();
        container.beginChanges();
        generator.buildDiagramInObjectsContainer(&container);
        container.centerAllObjects();
        container.endChanges();
        generator.addTitleToDiagramObjectsContainer(&container);
        builds << timer.nsecsElapsed() / 1e6;
    }
    int boxes = 0;
    for (BaseDiagramObject *object : container.objects())
        boxes += qobject_cast<DiagramPersonBoxObject *>(object) != nullptr;

    // Every box drawn once at zoom 1, as a view shows the whole chart piece by piece.
    timer.start();
    for (BaseDiagramObject *object : container.objects()) {
        object->layerForZoomFactor(1);
        object->displayLayer();
    }
    const double drawing = timer.nsecsElapsed() / 1e6;
    // Again, with the fonts' glyphs at hand, as every later drawing finds them.
    for (BaseDiagramObject *object : container.objects())
        object->objectPropertiesDidChange();
    timer.start();
    for (BaseDiagramObject *object : container.objects())
        object->displayLayer();
    const double redrawing = timer.nsecsElapsed() / 1e6;

    figure("chart_ancestor_persons", personCount, "persons");
    figure("chart_ancestor_boxes", boxes, "boxes");
    figure("chart_ancestor_build_median", median(builds), "ms");
    figure("chart_ancestor_build_worst", *std::max_element(builds.cbegin(), builds.cend()), "ms");
    figure("chart_ancestor_draw_all_boxes_first", drawing, "ms");
    figure("chart_ancestor_draw_all_boxes_again", redrawing, "ms");
    return 0;
}
