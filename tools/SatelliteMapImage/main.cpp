// kw_satellite_map_image <equirectangular picture of the earth> <output picture> [edge]
// Resamples a picture of the whole earth (longitude −180° to 180° left to right, latitude 90° to
// −90° top to bottom) into one square Web-Mercator picture of edge pixels (2048 unless given): the
// satellite map's zoom level 3, from which the maps cut their tiles. Run once; the result is
// checked in as resources/data/SatelliteMap.jpg.
#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: kw_satellite_map_image <earth picture> <output picture> [edge]\n");
        return 2;
    }
    const QImage source = QImage(arguments[1]).convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", qPrintable(arguments[1]));
        return 1;
    }
    const int edge = arguments.size() > 3 ? arguments[3].toInt() : 2048;
    QImage output(edge, edge, QImage::Format_RGB32);
    const double pi = 3.14159265358979323846;
    const int w = source.width(), h = source.height();
    for (int py = 0; py < edge; ++py) {
        const double latitude = std::atan(std::sinh(pi * (1 - 2 * (py + 0.5) / edge))) * 180 / pi;
        const double sy = std::clamp((90 - latitude) / 180 * h - 0.5, 0.0, h - 1.0);
        const int y0 = int(sy), y1 = std::min(h - 1, y0 + 1);
        const double fy = sy - y0;
        auto *line = reinterpret_cast<QRgb *>(output.scanLine(py));
        for (int px = 0; px < edge; ++px) {
            const double sx = std::clamp((px + 0.5) / edge * w - 0.5, 0.0, w - 1.0);
            const int x0 = int(sx), x1 = std::min(w - 1, x0 + 1);
            const double fx = sx - x0;
            const auto mix = [&](int channel(QRgb)) {
                const double top =
                    channel(source.pixel(x0, y0)) * (1 - fx) + channel(source.pixel(x1, y0)) * fx;
                const double bottom =
                    channel(source.pixel(x0, y1)) * (1 - fx) + channel(source.pixel(x1, y1)) * fx;
                return int(std::lround(top * (1 - fy) + bottom * fy));
            };
            line[px] = qRgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    if (!output.save(arguments[2], nullptr, 88)) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
