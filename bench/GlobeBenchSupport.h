#pragma once

// The globe benches' shared view and frame timing: a turn drawn frame by frame, each timed up to
// glFinish, with the event loop run between frames as the program does.

#include "bench/BenchSupport.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QTimer>

#include <vector>

class BenchGlobe : public OSMOpenGLView
{
public:
    using OSMOpenGLView::draw;
    using OSMOpenGLView::handle;
    // A frame as the window paints it: the globe and the overlay's panels painted over it.
    void paintFrame() { paintGL(); }
};

// Runs the event loop as the program does: waiting, not spinning.
inline void processEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the camera land (and tiles arrive), then stops the view's own frames.
inline void settleGlobe(BenchGlobe &view)
{
    for (int i = 0; i < 200 && !(view.isIdle() && !view.isAnimating()); ++i)
        processEventsFor(20);
    view.stopRendering();
}

// Milliseconds of each of frames frames while the globe turns; with threadTimes, also the drawing
// thread's own processor time of each (the rasteriser's threads work beside it). Painted, each frame
// also has the overlay painted over it.
inline std::vector<double> timeGlobeTurn(BenchGlobe &view, int frames,
    std::vector<double> *threadTimes = nullptr, std::vector<double> *processTimes = nullptr,
    bool painted = false)
{
    constexpr unsigned framebuffer = 0x8D40; // GL_FRAMEBUFFER
    view.makeCurrent();
    QOpenGLFunctions_2_1 *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(view.context());
    view.context()->functions()->glBindFramebuffer(framebuffer, view.defaultFramebufferObject());
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer timer;
        const double threadBefore = threadProcessorMilliseconds();
        const double processBefore = processProcessorMilliseconds();
        timer.start();
        view.setXRot(view.xRot() + 0.2f);
        view.handle(0.02f);
        if (painted)
            view.paintFrame();
        else
            view.draw();
        gl->glFinish();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (threadTimes)
            threadTimes->push_back(threadProcessorMilliseconds() - threadBefore);
        if (processTimes)
            processTimes->push_back(processProcessorMilliseconds() - processBefore);
        // What the turn brings in (tiles) is decoded and uploaded between frames.
        view.doneCurrent();
        QCoreApplication::processEvents();
        view.makeCurrent();
        view.context()->functions()->glBindFramebuffer(framebuffer, view.defaultFramebufferObject());
    }
    view.doneCurrent();
    return times;
}
