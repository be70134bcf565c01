#pragma once

#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "platform/MapCanvas.h"

#include <QObject>
#include <unordered_map>

#include <memory>

class WorldVectorMap;

// The 2-D maps' tiles, from the globe's tile loading: the program's own tiles, the tile server of
// the preferences, or the offline world map, through the one cache of recently used tiles. Each
// tile a paint asks for is a one-node quadtree the loader connects; nodes not asked for in a paint
// are let go (their tiles stay cached). A tile the server fails to give is drawn from the offline
// world map instead, and the first failure is reported.
class MapsTileSource : public QObject, public MapTileSource, public OSMTileLoadingView, public OSMQuadTreeHost
{
    Q_OBJECT
public:
    explicit MapsTileSource(QObject *parent = nullptr);
    ~MapsTileSource() override;

    QImage tile(int z, int x, int y) override;
    void paintDidEnd() override;

    // 0 standard (the tiles above), 1 satellite, 2 hybrid (satellite with the world map's coasts
    // and borders). The satellite picture is coarse (about 20 km a pixel): deeper zooms blur.
    void setMapType(int type);
    int mapType() const { return m_mapType; }

    OSMTileLoadingController *loader() const { return m_loader.get(); }
    bool hasReportedFailure() const { return m_reportedFailure; }

    // OSMTileLoadingView: the pictures are kept without textures.
    bool makeTileContextCurrent() override { return false; }
    int maximumTextureSize() const override { return 4096; }
    OSMConnectionProblemLayer *connectionProblemLayer() const override { return nullptr; }
    // OSMQuadTreeHost: only the loader is asked for.
    float xRot() const override { return 0; }
    float yRot() const override { return 0; }
    bool intersects() const override { return true; }
    int gridZoomLevel() const override { return 0; }
    float earthRadius() const override { return 1; }
    OSMVector3 sunDirectionCart() const override { return {}; }
    OSMTileLoader *tileLoadingController() const override { return m_loader.get(); }

    // The satellite picture, read once on the workers; null until it is.
    static QImage satellitePicture();

private:
    QImage satelliteTile(int z, int x, int y);

    struct Requested
    {
        std::unique_ptr<OSMQuadTreeNode> node;
        QImage offline; // drawn from the world map once the server failed
        QImage satellite; // cut from the satellite picture (with borders for the hybrid map)
        quint64 paint = 0;
    };

    std::unique_ptr<OSMTileLoadingController> m_loader;
    std::shared_ptr<const WorldVectorMap> m_worldMap;
    std::unordered_map<QString, Requested> m_requested;
    quint64 m_paint = 1;
    bool m_reportedFailure = false;
    int m_mapType = 0;
};
