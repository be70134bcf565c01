// The globe of the globe pane in a 1280 × 800 view: the frames while it turns over Europe (tiles of
// the shipped levels, the stars and the atmosphere), and the processor it uses once still. Needs an
// OpenGL display (run under xvfb-run, where Mesa's llvmpipe draws).

#include "bench/BenchSupport.h"
#include "bench/GlobeBenchSupport.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"

#include "KinweaveCore/Support/NonRetainingTimer.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double loadAverage()
{
    double load = 0;
    if (FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchGlobe view;
    view.resize(1280, 800);
    view.show();
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    // Europe at a scale where the globe fills the view.
    view.restoreCamera({{QStringLiteral("rotationX"), -10.0}, {QStringLiteral("rotationY"), -50.0},
        {QStringLiteral("scale"), 3.0}});
    // Let the camera land and the tiles arrive.
    settleGlobe(view);
    const int frames = 120;
    const std::vector<double> times = timeGlobeTurn(view, frames);
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double t : times)
        total += t;
    figure("globe_frame_1280x800_median", sorted[sorted.size() / 2], "ms");
    figure("globe_frame_1280x800_mean", total / frames, "ms");
    figure("globe_frame_1280x800_slowest", sorted.back(), "ms");
    figure("globe_turn_fps_1280x800", 1000.0 * frames / total, "fps");
    // The machine's load while measuring: other programs' work slows the software renderer.
    figure("machine_load_average_1min", loadAverage(), "");

    // Still: the frames stop and the program waits without using the processor.
    view.wake();
    for (int i = 0; i < 200 && view.frameTimer()->isRunning(); ++i)
        processEventsFor(20);
    // The last requested repaints land first.
    processEventsFor(1000);
    const double before = processorMilliseconds();
    processEventsFor(2000);
    figure("globe_still_processor_share", (processorMilliseconds() - before) / 2000 * 100, "%");
    figure("globe_still_frames_running", view.frameTimer()->isRunning() ? 1 : 0, "");
    view.prepareForClose();
    return 0;
}
