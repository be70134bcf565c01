// The picture editor's filters (hue, gamma, noise reduction with sharpening) on a photograph, all
// at once, as the result of the editor is made; and one filter alone.
//   media_picture_filters [megapixels (default 12)] [runs (default 5)]
#include "KinweaveCore/Drawing/ImageFilterChain.h"
#include "KinweaveCore/Support/Parallel.h"

#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Red rises from left to right and green from top to bottom, with the same grain of 0 to 23 added
// to all three channels. The fixed seed makes the picture identical in every run. Sums past 255
// wrap: at the right edge of a 4000-pixel row, 254 + 23 = 277 becomes 21.
QImage photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            line[x] =
                qRgb((x * 255 / width + grain) & 255, (y * 255 / height + grain) & 255, (128 + grain) & 255);
        }
    }
    return image;
}

// Needs at least one run, which main ensures. Only the call to apply is timed.
double medianMilliseconds(const ImageFilterChain &chain, const QImage &picture, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QImage result = chain.apply(picture);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // A result of the wrong size returns a time so large that the limit in main fails, instead
        // of passing as a fast run.
        if (result.size() != picture.size())
            return 1e9;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double megapixels = argc > 1 ? std::max(0.1, atof(argv[1])) : 12;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    // Height of a 4:3 picture with that many pixels: 12 megapixels give the root of 9,000,000 =
    // 3000, and so a width of 4000.
    const int height = int(std::lround(std::sqrt(megapixels * 1e6 * 3 / 4)));
    const QImage picture = photograph(height * 4 / 3, height);

    ImageFilterChain all;
    all.hueAngle = 0.8f;
    all.power = 0.7f;
    all.noiseLevel = 0.04f;
    all.sharpness = 0.6f;
    // Only the power is set here; the other filters keep the chain's defaults.
    ImageFilterChain gamma;
    gamma.power = 1.4f;

    figure("media_picture_filters_workers", Parallel::workerCount(height / 64 + 1), "threads");
    const double before = processorMilliseconds();
    const bool within = figureWithin(
        "media_picture_filters_all_12_megapixels_median", medianMilliseconds(all, picture, runs), 400, "ms");
    // Must come before the gamma run, whose processor time would otherwise be counted in the
    // difference.
    figure(
        "media_picture_filters_all_processor_time_per_run", (processorMilliseconds() - before) / runs, "ms");
    figure("media_picture_filters_gamma_only_median", medianMilliseconds(gamma, picture, runs), "ms");
    return within ? 0 : 1;
}
