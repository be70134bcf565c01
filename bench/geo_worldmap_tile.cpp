// The offline world map drawing 256-pixel Web-Mercator tiles: the world tile, the levels shipped with
// the program, and deeper ones over land and coasts (where the 1:10m outlines are drawn), one thread.

#include "bench/BenchSupport.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"

#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QElapsedTimer timer;
    timer.start();
    const auto map = WorldVectorMap::shared();
    figure("geo_worldmap_load", double(timer.nsecsElapsed()) / 1e6, "ms");
    if (map->isEmpty())
        return 1;
    // Around places with long, detailed coasts: Norway, Greece, Indonesia, Chile, the Caribbean.
    const QPointF places[] = {{6.0, 61.0}, {23.5, 38.0}, {117.0, -2.0}, {-73.0, -45.0}, {-66.0, 18.0}};
    double worst = 0;
    for (const int z : {0, 2, 3, 5, 7, 10, 13}) {
        int tiles = 0;
        timer.restart();
        for (int round = 0; round < (z == 0 ? 20 : 4); ++round) {
            for (const QPointF &place : places) {
                const QPointF world = WorldVectorMap::mercator(place.x(), place.y());
                const int n = 1 << z;
                const int x = std::clamp(int(world.x() * n), 0, n - 1),
                          y = std::clamp(int(world.y() * n), 0, n - 1);
                // The tile and its right-hand neighbour.
                for (int dx = 0; dx < 2; ++dx) {
                    const QImage tile = map->tileImage(z, (x + dx) % n, y);
                    tiles += tile.isNull() ? 0 : 1;
                }
            }
        }
        const double perTile = double(timer.nsecsElapsed()) / 1e6 / tiles;
        worst = std::max(worst, perTile);
        const QByteArray name = QByteArray("geo_worldmap_tile_zoom") + QByteArray::number(z);
        figure(name.constData(), perTile, "ms");
    }
    figureWithin("geo_worldmap_tile_worst", worst, 10, "ms");
    return 0;
}
