// The map pane's content over a 100,000-person database (or N persons): reading the events once,
// switching between the kinds of events and moving the span of years (medians of several runs), and
// panning a 1280 × 800 map with 5,000 pins (milliseconds a frame, over cached tiles).
#include "KinweaveCore/Geo/MapsController.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/MapCanvas.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// With an even count the upper of the two middle values is returned: of 4 values, the one at index
// 2.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Every tile at hand, as the cache has them once they came.
class CachedTiles : public MapTileSource
{
public:
    CachedTiles()
        : m_tile(256, 256, QImage::Format_RGB32)
    {
        m_tile.fill(QColor(232, 226, 206));
    }
    // Ignores which tile is asked for. QImage shares its pixels between copies, so handing one out
    // copies no picture data and the frame times below hold drawing, not loading.
    QImage tile(int, int, int) override { return m_tile; }

private:
    QImage m_tile;
};

} // namespace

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

    QElapsedTimer timer;
    MapsController controller(&context);
    controller.mapView()->setViewportSize(QSize(1280, 800));
    timer.start();
    controller.start();
    figure("maps_persons", context.personCountInContext(), "persons");
    figure("maps_indexed_events", controller.indexedEventCount(), "events");
    figure("maps_start", timer.nsecsElapsed() / 1e6, "ms");

    QList<double> switches;
    double worst = 0;
    // Three rounds over every source give the median several samples of each kind, while the worst
    // keeps the single slowest switch.
    for (int round = 0; round < 3; ++round) {
        for (BaseMapsControllerDataSource *source : controller.availableDataSources()) {
            timer.start();
            controller.setCurrentDataSource(source);
            const double ms = timer.nsecsElapsed() / 1e6;
            switches << ms;
            worst = std::max(worst, ms);
        }
    }
    // The loop above leaves its last source current, so this one is made current again, outside
    // the timing, before its pins are counted and its span is moved.
    BaseMapsControllerDataSource *all = controller.dataSourceForIdentifier(QStringLiteral("allEvents"));
    controller.setCurrentDataSource(all);
    figure("maps_all_events_pins", controller.mapView()->pins().size(), "pins");
    QList<double> spans;
    for (int i = 0; i < 9; ++i) {
        timer.start();
        // A window of 50 years slides by 10: the first run shows minYear to minYear + 50, the
        // ninth minYear + 80 to minYear + 130. No two runs in a row ask for the same span.
        all->setFromAndToYear(all->minYear() + 10 * i, all->minYear() + 10 * i + 50);
        spans << timer.nsecsElapsed() / 1e6;
    }
    figure("maps_switch_data_source_worst", worst, "ms");
    figure("maps_span_change_median", median(spans), "ms");

    // Panning over 5,000 pins.
    MapCanvas map;
    CachedTiles tiles;
    map.setTileSource(&tiles);
    map.setViewportSize(QSize(1280, 800));
    // The fixed seed puts the pins at the same places in every run, which keeps the figures
    // comparable. They fall within longitudes -10 to 30 and latitudes 36 to 58.
    QRandomGenerator random(5000);
    QList<MapPin> pins;
    for (int i = 0; i < 5000; ++i) {
        MapPin pin;
        pin.longitude = -10 + random.generateDouble() * 40;
        pin.latitude = 36 + random.generateDouble() * 22;
        pin.title = QStringLiteral("Place %1").arg(i);
        pins << pin;
    }
    map.setPins(pins);
    // Needs the viewport size and the pins set above. The 60 steps below then move the map by 240
    // and 60 in all, small against 1280 × 800, so the view stays near the fitted one.
    map.fitToPins();
    QImage frame(map.viewportSize(), QImage::Format_ARGB32_Premultiplied);
    QList<double> frames;
    for (int i = 0; i < 60; ++i) {
        timer.start();
        map.panBy(QPointF(4, 1));
        QPainter painter(&frame);
        map.paint(painter);
        // Ends the painting before the clock is read, so that the painter's closing work belongs
        // to the frame.
        painter.end();
        // The first frame makes the pin pictures.
        if (i > 0)
            frames << timer.nsecsElapsed() / 1e6;
    }
    figure("maps_pan_frame_5000_pins_median", median(frames), "ms");
    figure("maps_pan_pins_drawn", map.lastDrawnPinCount(), "pins");
    // Evaluated ahead of the return statement, so this figure is printed even when the one for
    // switching misses its limit; inside the && it could be skipped. 16.7 ms is one frame at 60
    // frames per second.
    const bool panOk = figureWithin(
        "maps_pan_frame_5000_pins_worst", *std::max_element(frames.begin(), frames.end()), 16.7, "ms");
    return figureWithin("maps_switch_data_source_median", median(switches), 100, "ms") && panOk ? 0 : 1;
}
