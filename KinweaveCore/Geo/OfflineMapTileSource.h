#pragma once

#include "platform/MapCanvas.h"

#include <QHash>

#include <memory>

class WorldVectorMap;

// Tiles drawn from the offline world map at once, for a map painted without a window (a report's
// picture): nothing is fetched and nothing waits. It keeps the tiles of its own pictures only.
class OfflineMapTileSource : public MapTileSource
{
public:
    OfflineMapTileSource();
    ~OfflineMapTileSource() override;

    QImage tile(int z, int x, int y) override;
    // The offline map has no detail worth drawing deeper than this.
    int maximumZoomLevel() const override { return 12; }

private:
    std::shared_ptr<const WorldVectorMap> m_map;
    QHash<quint64, QImage> m_tiles;
};
