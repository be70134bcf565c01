// The map under the place editor over a database of 10,000 places with coordinates (or N): the
// rebuild when another place is chosen (the fetch of every placed place, their kept pins and the
// colours), and panning the 900 × 500 map with every pin over the offline tiles, in milliseconds a
// frame (60 frames a second is 16.7 ms). Usage: views_place_editor_map [places] [choices] [frames].
// Lines starting with "#" explain.
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"
#include "app/FunctionPanes/View/Maps/EditPlaceSheetPane_MapSubView.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Paints until the tiles the map asks for have come.
void settle(MapView *view, OSMTileLoadingController *loader)
{
    for (int round = 0; round < 40; ++round) {
        view->repaint();
        QEventLoop loop;
        QTimer::singleShot(25, &loop, &QEventLoop::quit);
        loop.exec();
        if (loader->pendingConnectionCount() == 0 && loader->runningDecodeCount() == 0
            && loader->waitingDecodeCount() == 0 && round > 3)
            break;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    kwInitResources();
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int placeCount = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const int choices = argc > 2 ? std::max(5, atoi(argv[2])) : 40;
    const int frames = argc > 3 ? std::max(10, atoi(argv[3])) : 120;

    // Places spread over Europe, as a tree of emigrants and their villages has them.
    ManagedObjectContext context;
    QList<Place *> places;
    for (int i = 0; i < placeCount; ++i) {
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Town %1").arg(i));
        place->setCountry(QStringLiteral("Country %1").arg(i % 7));
        Coordinate *coordinate = place->createCoordinate();
        coordinate->setLatitude(38.0 + (i * 7919 % 2000) * 0.01);
        coordinate->setLongitude(-8.0 + (i * 104729 % 3000) * 0.01);
        places.append(place);
    }
    context.processPendingChanges();
    std::printf("# %d places with coordinates\n", placeCount);

    EditPlaceSheetPane pane {FunctionPaneDescription(QStringLiteral("EditPlaceSheetPane"), &context)};
    auto *container = new FunctionPaneContainerView;
    container->setFunctionPaneController(&pane);
    auto *mapPart = new EditPlaceSheetPane_MapSubView(container);
    EditPlaceSheetPane_MapSubView &map = *mapPart;
    map.initializeSubView();
    // The map alone in a window of its own.
    QWidget *content = map.contentView();
    content->setParent(nullptr);
    content->resize(900, 500);
    content->show();

    QElapsedTimer timer;
    timer.start();
    map.pathPaneContainerControllerDidFinishAddingPane();
    figure("first_rebuild", double(timer.nsecsElapsed()) / 1e6, "ms");

    // Choosing one place after another: each rebuild fetches every placed place again.
    QList<double> rebuilds;
    double worst = 0;
    for (int i = 0; i < choices; ++i) {
        timer.restart();
        map.setSelectedPlace(places.at((i * 397) % placeCount));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        rebuilds.append(ms);
        worst = std::max(worst, ms);
    }
    std::printf("# %d pins on the map\n", int(map.canvas()->pins().size()));
    figureWithin("rebuild_median", median(rebuilds), 50, "ms");
    figureWithin("rebuild_worst", worst, 50, "ms");

    // Panning over the whole of Europe with every pin in view, as a drag moves it.
    MapView *view = map.mapView();
    map.canvas()->setCamera({48, 6, 3'500'000});
    OSMTileLoadingController *loader = map.tileSource()->loader();
    settle(view, loader);
    QList<double> frameTimes;
    double worstFrame = 0;
    for (int i = 0; i < frames; ++i) {
        // Back and forth, so that the tiles stay those already come.
        map.canvas()->panBy(QPointF((i / 20) % 2 ? -6 : 6, 0));
        timer.restart();
        view->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frameTimes.append(ms);
        worstFrame = std::max(worstFrame, ms);
    }
    std::printf("# %d pins drawn in the last frame\n", map.canvas()->lastDrawnPinCount());
    figureWithin("pan_frame_median", median(frameTimes), 1000.0 / 60, "ms");
    figureWithin("pan_frame_worst", worstFrame, 1000.0 / 60, "ms");
    map.teardown();
    delete mapPart;
    delete container;
    return 0;
}
