/*
 * Draws map tiles from the shared offline world map and keeps each one, so a repeat request is
 * only a lookup.
 */
#include "KinweaveCore/Geo/OfflineMapTileSource.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"

OfflineMapTileSource::OfflineMapTileSource()
    : m_map(WorldVectorMap::shared())
{
}

OfflineMapTileSource::~OfflineMapTileSource() = default;

QImage OfflineMapTileSource::tile(int z, int x, int y)
{
    // Up to zoom 12 x and y stay below 4096, so the fields cannot overlap.
    const quint64 key = (quint64(z) << 56) | (quint64(quint32(x)) << 28) | quint64(quint32(y));
    auto found = m_tiles.constFind(key);
    if (found == m_tiles.cend())
        found = m_tiles.insert(key, m_map->tileImage(z, x, y, MapCanvas::tileSize));
    return *found;
}
