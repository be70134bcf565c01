#include "app/FunctionPanes/View/Maps/MapsTileSource.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"

MapsTileSource::MapsTileSource(QObject *parent)
    : QObject(parent)
    , m_loader(std::make_unique<OSMTileLoadingController>(this))
    , m_worldMap(WorldVectorMap::shared())
{
    m_loader->setWorldMap(m_worldMap);
    connect(m_loader.get(), &OSMTileLoadingController::tileStored, this, [this] {
        if (tileArrived)
            tileArrived();
    });
    connect(m_loader.get(), &OSMTileLoadingController::tileServerChanged, this, [this] {
        m_requested.clear();
        m_reportedFailure = false;
        if (tileArrived)
            tileArrived();
    });
}

MapsTileSource::~MapsTileSource()
{
    // The nodes let go of their cache entries before the loader goes.
    m_requested.clear();
    m_loader.reset();
}

QImage MapsTileSource::tile(int z, int x, int y)
{
    const QString key = OSMTileLoadingController::tileKeyForXYZ(x, y, z);
    Requested &entry = m_requested[key];
    entry.paint = m_paint;
    if (!entry.offline.isNull())
        return entry.offline;
    if (!entry.node)
        entry.node = std::make_unique<OSMQuadTreeNode>(x, y, z, z, x, x, y, y, nullptr, this);
    OSMQuadTreeNode *node = entry.node.get();
    if (!node->tileCacheObject())
        m_loader->connectTileCacheObjectToNode(node);
    if (OSMTileCacheObject *cached = node->tileCacheObject(); cached && !cached->imageData.isNull())
        return cached->imageData;
    if (m_loader->tilesNotAvailable().contains(key)) {
        entry.offline = m_worldMap->tileImage(z, x, y, MapCanvas::tileSize);
        if (!m_reportedFailure) {
            m_reportedFailure = true;
            if (tileFailed)
                tileFailed();
        }
        return entry.offline;
    }
    return {};
}

void MapsTileSource::paintDidEnd()
{
    for (auto it = m_requested.begin(); it != m_requested.end();) {
        if (it->second.paint != m_paint)
            it = m_requested.erase(it);
        else
            ++it;
    }
    ++m_paint;
}
