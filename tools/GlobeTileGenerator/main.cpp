// kw_globe_tile_generator <world map file> <output folder> <number of sets> <highest zoom level>
// Writes <output>/<set>/<z>/<y>/<x>.png for every tile of zoom 0 to the highest level.
#include "KinweaveCore/Geo/WorldVectorMap.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing text-free pictures needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own name counts as the first argument, hence five for four parameters.
    if (arguments.size() != 5) {
        std::fprintf(
            stderr, "usage: kw_globe_tile_generator <world map> <output folder> <sets> <highest zoom>\n");
        return 2;
    }
    QString error;
    const auto map = WorldVectorMap::fromFile(arguments[1], &error);
    // A map with nothing in it is how a failed read is noticed; the text in error says why.
    if (map->isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(error));
        return 1;
    }
    const QDir output(arguments[2]);
    const int sets = arguments[3].toInt();
    const int highestZoom = arguments[4].toInt();
    for (int set = 0; set < sets; ++set) {
        for (int z = 0; z <= highestZoom; ++z) {
            // Each level has 2^z rows of 2^z tiles: level 2 has 16, and levels 0 to 2 make 21
            // files per set.
            for (int y = 0; y < (1 << z); ++y) {
                const QString folder = QStringLiteral("%1/%2/%3").arg(set).arg(z).arg(y);
                // Saving an image does not create folders, so the row's folder comes first. One
                // that already exists is no error.
                if (!output.mkpath(folder)) {
                    std::fprintf(stderr, "cannot make %s\n", qPrintable(output.filePath(folder)));
                    return 1;
                }
                for (int x = 0; x < (1 << z); ++x) {
                    // The row comes before the column in the path but after it in the call: set 0,
                    // z 2, x 3, y 1 goes to 0/2/1/3.png. The first failure ends the run and leaves
                    // the files written so far.
                    const QString file = output.filePath(QStringLiteral("%1/%2.png").arg(folder).arg(x));
                    if (!map->tileImage(z, x, y).save(file, "PNG")) {
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                        return 1;
                    }
                }
            }
        }
    }
    return 0;
}
