/*
 * Answers a map's requests for tiles: from the tile loader for map type 0, and from one satellite
 * picture shared by the whole program for types 1 and 2. A null image from tile means that nothing
 * is ready yet, and the tileArrived callback is the sign to ask again. Each tile's state is kept
 * in m_requested, stamped with the number of the current paint. Calling paintDidEnd after a paint
 * drops the entries that this paint did not use.
 */
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <mutex>

namespace {
// One picture for every map of the program, read once.
struct Satellite
{
    // Guards both fields, as the submitted job stores the picture.
    std::mutex mutex;
    QImage picture;
    bool requested = false;
};
Satellite &satellite()
{
    static Satellite shared;
    return shared;
}
} // namespace

QImage MapsTileSource::satellitePicture()
{
    Satellite &s = satellite();
    std::lock_guard lock(s.mutex);
    return s.picture;
}

void MapsTileSource::setMapType(int type)
{
    const int valid = type >= 0 && type <= 2 ? type : 0;
    if (valid == m_mapType)
        return;
    m_mapType = valid;
    // Types 1 and 2 share this slot, and type 2 has lines drawn into it, so a kept tile would
    // still show the old type.
    for (auto &[key, entry] : m_requested)
        entry.satellite = QImage();
    if (tileArrived)
        tileArrived();
}

QImage MapsTileSource::satelliteTile(int z, int x, int y)
{
    const QImage picture = satellitePicture();
    if (picture.isNull()) {
        Satellite &s = satellite();
        std::lock_guard lock(s.mutex);
        if (!s.requested) {
            // Set under the lock, so that the read is submitted once however many tiles ask
            // meanwhile.
            s.requested = true;
            QPointer<MapsTileSource> self(this);
            Parallel::submit([self] {
                QImage read(QStringLiteral(":/data/SatelliteMap.jpg"));
                read = read.convertToFormat(QImage::Format_RGB32);
                {
                    Satellite &shared = satellite();
                    std::lock_guard done(shared.mutex);
                    shared.picture = read;
                }
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self] {
                        // The source may be deleted while the picture is read; the pointer is then
                        // null.
                        if (self && self->tileArrived)
                            self->tileArrived();
                    },
                    Qt::QueuedConnection);
            });
        }
        return {};
    }
    // The picture is zoom level log2(edge / 256); other levels are parts of it, scaled.
    const double side = double(picture.width()) / (1 << z);
    // In a picture 2048 wide, level 3 has parts of 256, so tile 2, 1 starts at 512, 256. At level
    // 4 the parts are 128. The width serves both directions, which takes a square picture.
    const QRectF part(x * side, y * side, side, side);
    QImage tile(MapCanvas::tileSize, MapCanvas::tileSize, QImage::Format_RGB32);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, MapCanvas::tileSize, MapCanvas::tileSize), picture, part);
    if (m_mapType == 2) {
        WorldVectorMap::Style style;
        style.sea = Qt::transparent;
        style.land = Qt::transparent;
        style.coast = QColor(255, 255, 255, 120);
        style.border = QColor(255, 230, 120, 220);
        m_worldMap->drawTile(painter, z, x, y, MapCanvas::tileSize, style);
    }
    return tile;
}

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
        // Entries from the former server must not be shown for the new one, whose first failure is
        // reported afresh.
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
    if (m_mapType != 0) {
        // Stays null while the picture is being read, so the next paint tries again.
        if (entry.satellite.isNull())
            entry.satellite = satelliteTile(z, x, y);
        return entry.satellite;
    }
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
        // Kept in the entry, so later paints return it without going back to the loader.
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
        // At the end of paint 7, entries stamped 7 stay, while those still at 6 go together with
        // their nodes.
        if (it->second.paint != m_paint)
            it = m_requested.erase(it);
        else
            ++it;
    }
    ++m_paint;
}
