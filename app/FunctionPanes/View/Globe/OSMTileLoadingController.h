#pragma once

#include "app/FunctionPanes/View/Globe/OSMTileLoader.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

class OSMConnectionProblemLayer;
class OSMMapLoadingDelegate;
class QNetworkAccessManager;
class WorldVectorMap;

// What the tile loading controller needs of the globe view that owns it.
class OSMTileLoadingView
{
public:
    virtual ~OSMTileLoadingView() = default;
    // Makes the context the tiles' textures live in current; false without one (the tiles are then
    // kept as pictures, without textures).
    virtual bool makeTileContextCurrent() = 0;
    // The largest texture edge of that context.
    virtual int maximumTextureSize() const = 0;
    // The indicator a failed tile raises; none while the view shows none.
    virtual OSMConnectionProblemLayer *connectionProblemLayer() const = 0;
};

// The map tiles of one globe view: a cache of the most recently drawn 600 tiles, fed from the
// tiles in the program (zoom levels 0 to 3, one set per tile-server index, kept for good), from the
// tile server set in the preferences ("VirtualGlobeTileServerAddress"), or, without a server, from
// the offline world map. Pictures are decoded (or drawn) on the shared workers, at most 5 at a
// time, and uploaded as textures on the main thread. At most 51 tiles are on their way at once; a
// tile that cannot be had is not asked for again until the cache is cleared, and raises the view's
// connection-problem indicator.
class OSMTileLoadingController : public QObject, public OSMTileLoader
{
    Q_OBJECT
public:
    static constexpr int maxTileCacheSize = 600;
    static constexpr int maxZoomLevelInResources = 3;
    static constexpr int maxPendingConnections = 51;
    static constexpr int maxConcurrentDecodes = 5;
    static constexpr const char *tileServerAddressKey = "VirtualGlobeTileServerAddress";

    struct TileKey
    {
        int x = 0, y = 0, z = 0;
        bool operator==(const TileKey &) const = default;
    };

    // Reads the tile server from the setting and follows its changes.
    explicit OSMTileLoadingController(OSMTileLoadingView *view, QObject *parent = nullptr);
    ~OSMTileLoadingController() override;

    void connectTileCacheObjectToNode(OSMQuadTreeNode *node) override;

    // 0 ("national") or 1 ("international"), the pane option "mapLanguage"; a new value empties
    // the cache, the same one keeps it.
    void setSelectedTileServer(int index);
    int selectedTileServer() const { return m_selectedTileServer; }
    QSizeF tileSize() const { return {256, 256}; }

    // The tile server's base address. One the address rule refuses (or an empty one) means no
    // server: tiles below the resources' levels are then drawn from the offline world map. A
    // change empties the cache.
    void setTileServerAddress(const QString &address);
    QString tileServerAddress() const { return m_tileServerAddress; }
    // Whether tiles deeper than the resources' come from a server (the attribution follows it).
    bool usesTileServer() const { return !m_tileServerURLs.isEmpty(); }

    // Clears everything with the view's context current, before the view closes.
    void prepareForClose();
    void clearTileCache();

    static QString tileKeyForXYZ(int x, int y, int z);
    static TileKey tileKeyStructFromTileKey(const QString &key);
    // The selected server's address of a tile: zoom, row, column. Empty without a server.
    QUrl tileURLForXYZ(int x, int y, int z) const;
    // Where the program keeps its own tiles (":/VirtualGlobeTiles" unless a test says otherwise).
    void setResourceFolder(const QString &folder) { m_resourceFolder = folder; }
    QString resourcePathForXYZ(int x, int y, int z) const;
    // The map deeper offline tiles are drawn from (the program's by default).
    void setWorldMap(std::shared_ptr<const WorldVectorMap> map);

    // A load has its bytes (none when it failed).
    void finishedLoadingTileData(OSMMapLoadingDelegate *load);

    // What the cache holds, for the view and for tests.
    int tileCacheSize() const { return m_tileCacheSize; }
    OSMTileCacheObject *tileCacheObjectForKey(const QString &key) const;
    OSMTileCacheObject *firstTileCacheObject() const { return m_firstTileCacheObject; }
    OSMTileCacheObject *lastTileCacheObject() const { return m_lastTileCacheObject; }
    QStringList tileKeysFromLeastRecent() const;
    int pendingConnectionCount() const { return int(m_pendingConnections.size()); }
    int runningDecodeCount() const { return m_runningDecodes; }
    int waitingDecodeCount() const { return int(m_waitingDecodes.size()); }
    const QSet<QString> &tilesNotAvailable() const { return m_tilesNotAvailable; }
    QNetworkAccessManager *networkAccessManager() const { return m_network; }

signals:
    // A tile was stored (with its texture where there is a context).
    void tileStored(const QString &key);
    // Deeper tiles now come from a server, or from the offline map (the attribution follows).
    void tileServerChanged(bool usesTileServer);

private:
    struct DecodeWork
    {
        quint64 generation = 0;
        quint64 loadId = 0; // 0 for the program's own tiles, which are never pending
        QString tileKey;
        QByteArray data; // a picture file, or nothing for a tile of the offline map
        TileKey tile;
        std::shared_ptr<const WorldVectorMap> map;
        QImage bitmap;
        bool opaque = false;
    };
    struct Inbox;

    void loadFromResources(const QString &key, int x, int y, int z);
    void startLoad(const QString &key, int x, int y, int z);
    void tileIsNotAvailable(const QString &key);
    void queueDecode(DecodeWork work);
    void startDecodes();
    void finishedDecodingImage(DecodeWork work);
    void removePendingLoad(quint64 loadId);
    void uploadTexture(OSMTileCacheObject *entry);
    void deleteTexture(OSMTileCacheObject *entry);
    void removeFirstTileCacheObject(const OSMTileCacheObject *keep);
    void appendToRecencyList(OSMTileCacheObject *entry);
    void unlinkFromRecencyList(OSMTileCacheObject *entry);
    void updateTileServerAddressFromSettings();

    OSMTileLoadingView *m_openGLMapView;
    QStringList m_tileServerURLs;
    QString m_tileServerAddress;
    int m_selectedTileServer = 0;
    std::unordered_map<QString, std::unique_ptr<OSMTileCacheObject>> m_tileCacheDictionary;
    int m_tileCacheSize = 0;
    OSMTileCacheObject *m_firstTileCacheObject = nullptr;
    OSMTileCacheObject *m_lastTileCacheObject = nullptr;
    std::map<quint64, std::unique_ptr<OSMMapLoadingDelegate>> m_pendingConnections;
    quint64 m_nextLoadId = 1;
    QHash<const OSMMapLoadingDelegate *, quint64> m_loadIds;
    std::deque<DecodeWork> m_waitingDecodes;
    int m_runningDecodes = 0;
    quint64 m_generation = 0;
    QSet<QString> m_tilesNotAvailable;
    QString m_resourceFolder = QStringLiteral(":/VirtualGlobeTiles");
    std::shared_ptr<const WorldVectorMap> m_worldMap;
    QNetworkAccessManager *m_network;
    std::shared_ptr<Inbox> m_inbox;
};
