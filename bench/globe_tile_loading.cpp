// Globe frames while the tile loading is at its limits: 51 tiles on their way and 5 being drawn on
// the workers (offline map tiles: the globe without a tile server), with each finished tile uploaded
// between frames as the program does. A 1280 × 800 view at zoom level 6. Needs an OpenGL display
// (run under xvfb-run).

#include "bench/BenchSupport.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"

#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
class TiledGlobe : public GlobeTestView, public OSMTileLoadingView
{
public:
    TiledGlobe()
        : GlobeTestView([](int, int, int) { return QColor(Qt::gray); })
        , controller(std::make_unique<OSMTileLoadingController>(this))
    {
    }
    ~TiledGlobe() override
    {
        makeCurrent();
        controller.reset();
        doneCurrent();
    }
    bool makeTileContextCurrent() override
    {
        makeCurrent();
        return true;
    }
    int maximumTextureSize() const override { return 4096; }
    OSMConnectionProblemLayer *connectionProblemLayer() const override { return nullptr; }
    OSMTileLoader *tileLoadingController() const override { return controller.get(); }
    std::unique_ptr<OSMTileLoadingController> controller;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TiledGlobe view;
    view.resize(1280, 800);
    view.show();
    view.stopRendering();
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    // The view of the quadtree's own benchmark: the 7 × 6 tiles of level 6 about longitude 0.
    view.setCamera(3.2, true, 9);
    view.setTarget(6, 29, 35, 29, 34);
    OSMTileLoadingController &controller = *view.controller;
    // Tiles far from the view keep the loading at its limit.
    std::vector<std::unique_ptr<OSMQuadTreeNode>> extra;
    int next = 0;
    const auto saturate = [&] {
        while (controller.pendingConnectionCount() < OSMTileLoadingController::maxPendingConnections) {
            extra.push_back(
                std::make_unique<OSMQuadTreeNode>(next % 4096, 2048, 12, 12, 0, 0, 0, 0, nullptr, nullptr));
            ++next;
            controller.connectTileCacheObjectToNode(extra.back().get());
        }
    };

    view.makeCurrent();
    QOpenGLFunctions_2_1 *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(view.context());
    const auto frame = [&] {
        view.makeCurrent();
        view.context()->functions()->glBindFramebuffer(
            0x8D40 /* GL_FRAMEBUFFER */, view.defaultFramebufferObject());
        gl->glViewport(0, 0, 1280 * view.devicePixelRatio(), 800 * view.devicePixelRatio());
        view.renderFrame(0.02);
        gl->glFinish();
    };
    for (int i = 0; i < 5; ++i) {
        frame();
        saturate();
        QCoreApplication::processEvents();
    }

    const int frames = 300;
    std::vector<double> times;
    int pendingLow = 1000, decodesLow = 1000, uploaded = 0;
    QObject::connect(&controller, &OSMTileLoadingController::tileStored, [&uploaded] { ++uploaded; });
    QElapsedTimer timer;
    const double processorBefore = processorMilliseconds();
    for (int i = 0; i < frames; ++i) {
        saturate();
        pendingLow = std::min(pendingLow, controller.pendingConnectionCount());
        decodesLow = std::min(decodesLow, controller.runningDecodeCount());
        timer.restart();
        // The results that came in since the last frame (uploads), then the frame.
        QCoreApplication::processEvents();
        frame();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double processor = (processorMilliseconds() - processorBefore) / frames;
    // The same frames once every tile is there and nothing loads: what the loading adds.
    controller.clearTileCache();
    extra.clear();
    while (controller.pendingConnectionCount() > 0 || controller.runningDecodeCount() > 0) {
        frame();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 20; ++i) {
        frame();
        QCoreApplication::processEvents();
    }
    QElapsedTimer quiet;
    quiet.start();
    for (int i = 0; i < frames; ++i) {
        QCoreApplication::processEvents();
        frame();
    }
    const double idle = double(quiet.nsecsElapsed()) / 1e6 / frames;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    view.doneCurrent();
    figureWithin("globe_tile_loading_frame_mean", sum / frames, 16, "ms");
    figure("globe_tile_loading_frame_p95", times[size_t(frames * 95 / 100)], "ms");
    figure("globe_tile_loading_frame_max", times.back(), "ms");
    figure("globe_tile_loading_frame_processor", processor, "ms");
    figure("globe_tile_loading_frame_without_loading", idle, "ms");
    figure("globe_tile_loading_frame_added_by_loading", sum / frames - idle, "ms");
    figure("globe_tile_loading_pending_at_least", pendingLow, "loads");
    figure("globe_tile_loading_decodes_at_least", decodesLow, "decodes");
    figure("globe_tile_loading_tiles_uploaded", uploaded, "tiles");
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        figure("machine_load_1min", loadAverage.readAll().split(' ').value(0).toDouble(), "load");
    return 0;
}
