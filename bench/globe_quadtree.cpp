// The tile quadtree of the globe at zoom level 6 in a 1280 × 800 view: updating the tree to the
// visible tiles, their fades and tile requests, and drawing the shaded mesh, each frame. Needs an
// OpenGL display (run under xvfb-run, where Mesa's llvmpipe draws).

#include "bench/BenchSupport.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

#include <cstdio>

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

    const int frames = 200;
    QElapsedTimer timer;
    const double processorBefore = processorMilliseconds();
    timer.start();
    for (int i = 0; i < frames; ++i)
        view.renderFrame(0.02);
    gl->glFinish();
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6 / frames;
    const double processor = (processorMilliseconds() - processorBefore) / frames;

    // The parts of a frame: the tree's update alone, and clearing the picture alone (the least a
    // frame costs on this renderer).
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        view.root()->updateNodeToTargetZoomLevel(6, 29, 35, 29, 34);
        view.root()->isFullyOpaqueAndUpdate(0.02);
    }
    const double update = double(timer.nsecsElapsed()) / 1e6 / frames;
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        gl->glClear(0x4000 | 0x0100);
        gl->glFinish();
    }
    const double clear = double(timer.nsecsElapsed()) / 1e6 / frames;
    // Handing the mesh to the renderer, without waiting for it to be drawn.
    timer.restart();
    for (int i = 0; i < frames; ++i)
        view.root()->drawNode(gl);
    const double submit = double(timer.nsecsElapsed()) / 1e6 / frames;
    gl->glFinish();
    view.doneCurrent();

    figureWithin("globe_quadtree_zoom6_frame", milliseconds, 4, "ms");
    figure("globe_quadtree_zoom6_frame_processor", processor, "ms");
    figure("globe_quadtree_zoom6_update", update, "ms");
    figure("globe_quadtree_zoom6_clear_only", clear, "ms");
    figure("globe_quadtree_zoom6_frame_beyond_clear", milliseconds - clear, "ms");
    figure("globe_quadtree_zoom6_draw_submit", submit, "ms");
    figure("globe_quadtree_zoom6_quads", view.lastQuads(), "quads");
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        figure("machine_load_1min", loadAverage.readAll().split(' ').value(0).toDouble(), "load");
    return 0;
}
