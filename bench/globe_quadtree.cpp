// The tile quadtree of the globe at zoom level 6 in a 1280 × 800 view: updating the tree to the
// visible tiles, their fades and tile requests, and drawing the shaded mesh, each frame. Needs an
// OpenGL display (run under xvfb-run, where Mesa's llvmpipe draws).

#include "bench/BenchSupport.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GlobeTestView view(
        [](int x, int y, int z) { return QColor::fromHsv((x * 37 + y * 11 + z * 5) % 360, 150, 220); });
    view.resize(1280, 800);
    view.show();
    view.stopRendering();
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    // Looking at longitude 0 on the equator from 1.2 radii above the surface: the 7 × 6 tiles
    // of level 6 around it fill the view, at the mesh density of the globe (grid three levels finer).
    view.setCamera(3.2, true, 9);
    view.setTarget(6, 29, 35, 29, 34);
    view.makeCurrent();
    QOpenGLFunctions_2_1 *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(view.context());
    view.context()->functions()->glBindFramebuffer(
        0x8D40 /* GL_FRAMEBUFFER */, view.defaultFramebufferObject());
    gl->glViewport(0, 0, 1280 * view.devicePixelRatio(), 800 * view.devicePixelRatio());
    // Grow to level 6 and let the tiles fade in.
    for (int i = 0; i < 10; ++i)
        view.renderFrame(0.1);
    gl->glFinish();

    // The machine is shared: each figure is timed in short batches taken in turn, so all see the
    // same load, and the median batch is reported beside the best (the closest to an idle machine).
    constexpr int batches = 15;
    constexpr int framesPerBatch = 20;
    std::vector<double> frameTimes, processorTimes, updateTimes, clearTimes, submitTimes;
    QElapsedTimer timer;
    const auto perFrame = [&timer] {
        return double(timer.nsecsElapsed()) / 1e6 / framesPerBatch;
    };
    for (int batch = 0; batch < batches; ++batch) {
        const double processorBefore = processorMilliseconds();
        timer.start();
        for (int i = 0; i < framesPerBatch; ++i)
            view.renderFrame(0.02);
        gl->glFinish();
        frameTimes.push_back(perFrame());
        processorTimes.push_back((processorMilliseconds() - processorBefore) / framesPerBatch);

        // The tree's update alone.
        timer.restart();
        for (int i = 0; i < framesPerBatch; ++i) {
            view.root()->updateNodeToTargetZoomLevel(6, 29, 35, 29, 34);
            view.root()->isFullyOpaqueAndUpdate(0.02);
        }
        updateTimes.push_back(perFrame());
        // Clearing the picture alone, as a frame starts (colour, depth and stencil): the least a
        // frame costs on this renderer.
        timer.restart();
        for (int i = 0; i < framesPerBatch; ++i) {
            gl->glClear(0x4000 | 0x0100 | 0x0400);
            gl->glFinish();
        }
        clearTimes.push_back(perFrame());
        // Handing the mesh to the renderer, without waiting for it to be drawn.
        timer.restart();
        for (int i = 0; i < framesPerBatch; ++i)
            view.root()->drawNode(gl);
        submitTimes.push_back(perFrame());
        gl->glFinish();
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const auto best = [](const std::vector<double> &values) {
        return *std::min_element(values.begin(), values.end());
    };
    const double milliseconds = median(frameTimes);
    const double clear = median(clearTimes);
    view.doneCurrent();

    // The picture of the last frame, to compare the drawing before and after a change.
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--save")); at > 0 && at + 1 < arguments.size())
        view.grabFramebuffer().save(arguments.at(at + 1));

    figureWithin("globe_quadtree_zoom6_frame", milliseconds, 4, "ms");
    figure("globe_quadtree_zoom6_frame_best", best(frameTimes), "ms");
    figure("globe_quadtree_zoom6_frame_processor", median(processorTimes), "ms");
    figure("globe_quadtree_zoom6_update", median(updateTimes), "ms");
    figure("globe_quadtree_zoom6_clear_only", clear, "ms");
    figure("globe_quadtree_zoom6_clear_only_best", best(clearTimes), "ms");
    figure("globe_quadtree_zoom6_frame_beyond_clear", milliseconds - clear, "ms");
    figure("globe_quadtree_zoom6_frame_beyond_clear_best", best(frameTimes) - best(clearTimes), "ms");
    figure("globe_quadtree_zoom6_draw_submit", median(submitTimes), "ms");
    figure("globe_quadtree_zoom6_draw_submit_best", best(submitTimes), "ms");
    figure("globe_quadtree_zoom6_quads", view.lastQuads(), "quads");
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        figure("machine_load_1min", loadAverage.readAll().split(' ').value(0).toDouble(), "load");
    return 0;
}
