#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "app/FunctionPanes/View/Globe/GlobeLogging.h"
#include "app/FunctionPanes/View/Globe/OSMMapLoadingDelegate.h"
#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"
#include "KinweaveCore/Support/Parallel.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mutex>

// Where decoded pictures go: the workers hand them to the controller while it lives. Destroying the
// controller empties the inbox under its lock, and Qt drops the calls already posted to it.
struct OSMTileLoadingController::Inbox
{
    std::mutex mutex;
    OSMTileLoadingController *controller = nullptr;
};

OSMTileLoadingController::OSMTileLoadingController(OSMTileLoadingView *view, QObject *parent)
    : QObject(parent)
    , m_openGLMapView(view)
    , m_network(new QNetworkAccessManager(this))
    , m_inbox(std::make_shared<Inbox>())
{
    m_inbox->controller = this;
    // Tiles are pictures that do not change: the platform's cache would only hold them twice.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    updateTileServerAddressFromSettings();
    connect(
        UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(tileServerAddressKey))
                updateTileServerAddressFromSettings();
        });
}

OSMTileLoadingController::~OSMTileLoadingController()
{
    {
        std::lock_guard lock(m_inbox->mutex);
        m_inbox->controller = nullptr;
    }
    prepareForClose();
}

void OSMTileLoadingController::updateTileServerAddressFromSettings()
{
    setTileServerAddress(
        UserDefaults::standardUserDefaults()->stringForKey(QLatin1String(tileServerAddressKey)));
}

void OSMTileLoadingController::setTileServerAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed == m_tileServerAddress)
        return;
    m_tileServerAddress = trimmed;
    QStringList urls;
    if (!trimmed.isEmpty()) {
        const QUrl base(trimmed);
        if (ServiceAddress::isPermitted(base) && !base.hasQuery() && !base.hasFragment()) {
            QString prefix = base.toString(QUrl::FullyEncoded);
            while (prefix.endsWith(QLatin1Char('/')))
                prefix.chop(1);
            urls = {prefix + QStringLiteral("/national/%1/%2/%3.png"),
                prefix + QStringLiteral("/international/%1/%2/%3.png")};
        } else {
            qCWarning(lcGlobe) << "The tile server address is not used, the offline map is drawn instead:"
                               << ServiceAddress::loggable(base);
        }
    }
    if (urls == m_tileServerURLs)
        return;
    const bool usedServer = usesTileServer();
    m_tileServerURLs = urls;
    prepareForClose();
    if (usedServer != usesTileServer())
        emit tileServerChanged(usesTileServer());
}

void OSMTileLoadingController::setWorldMap(std::shared_ptr<const WorldVectorMap> map)
{
    m_worldMap = std::move(map);
}

QString OSMTileLoadingController::tileKeyForXYZ(int x, int y, int z)
{
    return QStringLiteral("%1;%2;%3").arg(x).arg(y).arg(z);
}

OSMTileLoadingController::TileKey OSMTileLoadingController::tileKeyStructFromTileKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char(';'));
    TileKey tile;
    if (parts.size() == 3)
        tile = {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
    return tile;
}

QUrl OSMTileLoadingController::tileURLForXYZ(int x, int y, int z) const
{
    if (m_tileServerURLs.isEmpty())
        return {};
    const QString &pattern = m_tileServerURLs[std::clamp(m_selectedTileServer, 0, 1)];
    // Zoom, row, column: the server's order, not the key's.
    return QUrl(pattern.arg(z).arg(y).arg(x), QUrl::StrictMode);
}

QString OSMTileLoadingController::resourcePathForXYZ(int x, int y, int z) const
{
    return QStringLiteral("%1/%2/%3/%4/%5.png")
        .arg(m_resourceFolder)
        .arg(m_selectedTileServer)
        .arg(z)
        .arg(y)
        .arg(x);
}

OSMTileCacheObject *OSMTileLoadingController::tileCacheObjectForKey(const QString &key) const
{
    const auto found = m_tileCacheDictionary.find(key);
    return found == m_tileCacheDictionary.end() ? nullptr : found->second.get();
}

QStringList OSMTileLoadingController::tileKeysFromLeastRecent() const
{
    QStringList keys;
    for (const OSMTileCacheObject *entry = m_firstTileCacheObject; entry; entry = entry->nextObject)
        keys.append(entry->tileKey);
    return keys;
}

// MARK: the recency list

void OSMTileLoadingController::appendToRecencyList(OSMTileCacheObject *entry)
{
    entry->prevObject = m_lastTileCacheObject;
    entry->nextObject = nullptr;
    if (m_lastTileCacheObject)
        m_lastTileCacheObject->nextObject = entry;
    else
        m_firstTileCacheObject = entry;
    m_lastTileCacheObject = entry;
}

void OSMTileLoadingController::unlinkFromRecencyList(OSMTileCacheObject *entry)
{
    if (entry->prevObject)
        entry->prevObject->nextObject = entry->nextObject;
    else if (m_firstTileCacheObject == entry)
        m_firstTileCacheObject = entry->nextObject;
    if (entry->nextObject)
        entry->nextObject->prevObject = entry->prevObject;
    else if (m_lastTileCacheObject == entry)
        m_lastTileCacheObject = entry->prevObject;
    entry->prevObject = entry->nextObject = nullptr;
}

// MARK: connecting nodes

void OSMTileLoadingController::connectTileCacheObjectToNode(OSMQuadTreeNode *node)
{
    if (!node)
        return;
    const int x = node->nodeX(), y = node->nodeY(), z = node->nodeZ();
    if (z < 0 || z > 30 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return;
    const QString key = tileKeyForXYZ(x, y, z);
    if (m_tilesNotAvailable.contains(key))
        return;
    // Before the cache is looked at: while this many tiles are on their way, not even cached ones
    // are handed out (the node asks again in a later frame).
    if (int(m_pendingConnections.size()) >= maxPendingConnections)
        return;

    const auto link = [node](OSMTileCacheObject *entry) {
        if (OSMQuadTreeNode *previous = entry->node(); previous && previous != node) {
            previous->setTileCacheObject(nullptr);
            previous->setTextureLoaded(false);
        }
        entry->setNode(node);
        node->setTileCacheObject(entry);
        node->setTextureID(entry->textureID);
        node->setTextureLoaded(!entry->imageData.isNull());
    };
    if (OSMTileCacheObject *entry = tileCacheObjectForKey(key)) {
        link(entry);
        if (entry != m_lastTileCacheObject) {
            unlinkFromRecencyList(entry);
            appendToRecencyList(entry);
        }
        return;
    }

    auto created = std::make_unique<OSMTileCacheObject>();
    OSMTileCacheObject *entry = created.get();
    entry->tileKey = key;
    appendToRecencyList(entry);
    link(entry);
    ++m_tileCacheSize;
    m_tileCacheDictionary.emplace(key, std::move(created));

    if (z > maxZoomLevelInResources) {
        startLoad(key, x, y, z);
    } else {
        loadFromResources(key, x, y, z);
        entry->locked = true;
    }
}

void OSMTileLoadingController::loadFromResources(const QString &key, int x, int y, int z)
{
    const QString path = resourcePathForXYZ(x, y, z);
    const QUrl url =
        path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    OSMMapLoadingDelegate load(url, key, this, OSMMapLoadingDelegate::Source::Resources);
    finishedLoadingTileData(&load);
}

void OSMTileLoadingController::startLoad(const QString &key, int x, int y, int z)
{
    const quint64 id = m_nextLoadId++;
    if (!usesTileServer()) {
        // No server: the tile is drawn from the offline map on the workers, as a decode would be.
        auto load = std::make_unique<OSMMapLoadingDelegate>(
            QUrl(), key, this, OSMMapLoadingDelegate::Source::OfflineMap);
        m_loadIds.insert(load.get(), id);
        m_pendingConnections.emplace(id, std::move(load));
        if (!m_worldMap)
            m_worldMap = WorldVectorMap::shared();
        DecodeWork work;
        work.generation = m_generation;
        work.loadId = id;
        work.tileKey = key;
        work.tile = {x, y, z};
        work.map = m_worldMap;
        queueDecode(std::move(work));
        return;
    }
    auto load = std::make_unique<OSMMapLoadingDelegate>(
        tileURLForXYZ(x, y, z), key, this, OSMMapLoadingDelegate::Source::Server, m_network);
    m_loadIds.insert(load.get(), id);
    m_pendingConnections.emplace(id, std::move(load));
}

// Nothing lowers the indicator again: once a tile failed it stays for the life of the view, and the
// key is not asked for until the cache is cleared (a new server index, the pane closed). Nothing is
// retried and nothing logged.
void OSMTileLoadingController::tileIsNotAvailable(const QString &key)
{
    if (OSMConnectionProblemLayer *layer =
            m_openGLMapView ? m_openGLMapView->connectionProblemLayer() : nullptr)
        layer->setDisconnected(true);
    m_tilesNotAvailable.insert(key);
}

void OSMTileLoadingController::finishedLoadingTileData(OSMMapLoadingDelegate *load)
{
    if (!m_openGLMapView || !load)
        return;
    const quint64 id = m_loadIds.value(load, 0);
    const bool fromResources = load->source() == OSMMapLoadingDelegate::Source::Resources;
    // A load that was cleared away meanwhile hands in nothing.
    if (!fromResources && !m_pendingConnections.count(id))
        return;
    if (load->imageData().isEmpty()) {
        tileIsNotAvailable(load->tileKey());
        removePendingLoad(id);
        return;
    }
    // The size is read from the header; decoding the whole picture is the workers' part.
    QByteArray data = load->imageData();
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    const int maximum = m_openGLMapView->maximumTextureSize();
    // Undecodable, too large or not square: the tile stays empty and its entry keeps it from being
    // asked for again while the entry lives; no indicator, as a server that answers is no
    // connection problem.
    if (!size.isValid() || size.width() > maximum || size.height() > maximum
        || size.width() != size.height()) {
        removePendingLoad(id);
        return;
    }
    DecodeWork work;
    work.generation = m_generation;
    work.loadId = fromResources ? 0 : id;
    work.tileKey = load->tileKey();
    work.data = std::move(data);
    queueDecode(std::move(work));
}

// MARK: decoding on the workers

void OSMTileLoadingController::queueDecode(DecodeWork work)
{
    m_waitingDecodes.push_back(std::move(work));
    startDecodes();
}

void OSMTileLoadingController::startDecodes()
{
    while (m_runningDecodes < maxConcurrentDecodes && !m_waitingDecodes.empty()) {
        auto work = std::make_shared<DecodeWork>(std::move(m_waitingDecodes.front()));
        m_waitingDecodes.pop_front();
        ++m_runningDecodes;
        Parallel::submit([inbox = m_inbox, work] {
            if (work->map) {
                work->bitmap = work->map->tileImage(work->tile.z, work->tile.x, work->tile.y, 256);
            } else {
                QImage image;
                if (image.loadFromData(work->data))
                    work->bitmap = image.convertToFormat(QImage::Format_RGBA8888);
            }
            work->data.clear();
            work->opaque = OSMImageIsOpaque(work->bitmap);
            std::lock_guard lock(inbox->mutex);
            if (OSMTileLoadingController *controller = inbox->controller) {
                QMetaObject::invokeMethod(
                    controller, [controller, work] { controller->finishedDecodingImage(std::move(*work)); },
                    Qt::QueuedConnection);
            }
        });
    }
}

void OSMTileLoadingController::finishedDecodingImage(DecodeWork work)
{
    --m_runningDecodes;
    startDecodes();
    // From before the last clearing: dropped.
    if (work.generation != m_generation || !m_openGLMapView)
        return;
    OSMTileCacheObject *entry = tileCacheObjectForKey(work.tileKey);
    if (work.bitmap.isNull() || !entry) {
        removePendingLoad(work.loadId);
        return;
    }
    entry->imageData = std::move(work.bitmap);
    entry->opaque = work.opaque;
    if (m_tileCacheSize > maxTileCacheSize)
        removeFirstTileCacheObject(entry);
    uploadTexture(entry);
    if (OSMQuadTreeNode *node = entry->node()) {
        node->setTextureID(entry->textureID);
        node->setTextureLoaded(true);
    }
    removePendingLoad(work.loadId);
    emit tileStored(entry->tileKey);
}

void OSMTileLoadingController::removePendingLoad(quint64 loadId)
{
    const auto found = m_pendingConnections.find(loadId);
    if (found == m_pendingConnections.end())
        return;
    OSMMapLoadingDelegate *load = found->second.release();
    m_pendingConnections.erase(found);
    m_loadIds.remove(load);
    // The load may be the one reporting right now.
    load->deleteLater();
}

// MARK: textures

void OSMTileLoadingController::uploadTexture(OSMTileCacheObject *entry)
{
    if (!m_openGLMapView->makeTileContextCurrent())
        return;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return;
    QOpenGLFunctions *gl = context->functions();
    const QImage &image = entry->imageData;
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    entry->textureID = name;
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The texture environment is the texture unit's, not the texture's: it stays at its default,
    // modulate, which shades the tiles with the mesh's colours.
    // Rows of 4 × width bytes, as the bitmap has them.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
        image.constBits());
}

void OSMTileLoadingController::deleteTexture(OSMTileCacheObject *entry)
{
    if (!entry->textureID)
        return;
    if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
        GLuint name = entry->textureID;
        context->functions()->glDeleteTextures(1, &name);
    }
    entry->textureID = 0;
}

// MARK: eviction and clearing

void OSMTileLoadingController::removeFirstTileCacheObject(const OSMTileCacheObject *keep)
{
    m_openGLMapView->makeTileContextCurrent();
    // Locked tiles, and the tile being stored, go to the end; the first other one goes. A cache of
    // nothing but those evicts nothing.
    for (int looked = 0; m_firstTileCacheObject && looked < m_tileCacheSize; ++looked) {
        OSMTileCacheObject *first = m_firstTileCacheObject;
        if (first->locked || first == keep) {
            if (first != m_lastTileCacheObject) {
                unlinkFromRecencyList(first);
                appendToRecencyList(first);
            }
            continue;
        }
        unlinkFromRecencyList(first);
        deleteTexture(first);
        if (OSMQuadTreeNode *node = first->node())
            node->setTextureID(0);
        // Destroying the entry detaches its node, which asks for its tile again.
        const QString key = first->tileKey;
        m_tileCacheDictionary.erase(key);
        --m_tileCacheSize;
        return;
    }
}

void OSMTileLoadingController::prepareForClose()
{
    if (m_openGLMapView)
        m_openGLMapView->makeTileContextCurrent();
    clearTileCache();
}

void OSMTileLoadingController::clearTileCache()
{
    for (const auto &[key, entry] : m_tileCacheDictionary) {
        deleteTexture(entry.get());
        if (OSMQuadTreeNode *node = entry->node())
            node->setTextureID(0);
    }
    m_tileCacheDictionary.clear();
    m_tilesNotAvailable.clear();
    m_firstTileCacheObject = m_lastTileCacheObject = nullptr;
    m_tileCacheSize = 0;
    for (auto &[id, load] : m_pendingConnections) {
        load->cancel();
        load.release()->deleteLater();
    }
    m_pendingConnections.clear();
    m_loadIds.clear();
    // Decodes not yet started are dropped; running ones report to a new generation and are ignored.
    m_waitingDecodes.clear();
    ++m_generation;
}

void OSMTileLoadingController::setSelectedTileServer(int index)
{
    if (index == m_selectedTileServer)
        return;
    m_selectedTileServer = index;
    prepareForClose();
}
