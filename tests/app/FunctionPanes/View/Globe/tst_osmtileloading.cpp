#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/View/Globe/OSMMapLoadingDelegate.h"
#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

// Encodes in memory. The default format has no alpha channel, so the result counts as an opaque
// tile.
QByteArray solidPng(int size, QColor color = QColor(40, 160, 60))
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The globe view as the controller sees it, without OpenGL: tiles are kept as pictures.
class FakeGlobe : public OSMTileLoadingView, public OSMOverlayHost
{
public:
    // Members are initialised in the order of their declaration, so maximumTexture already has its
    // value when the layer receives this as its host.
    FakeGlobe()
        : problem(this)
    {
    }
    bool makeTileContextCurrent() override { return false; }
    int maximumTextureSize() const override { return maximumTexture; }
    // The interface asks for a changeable layer from a const method. The cast is well defined
    // because the globes in these tests are not const objects.
    OSMConnectionProblemLayer *connectionProblemLayer() const override
    {
        return const_cast<OSMConnectionProblemLayer *>(&problem);
    }
    QRectF overlayViewBounds() const override { return {0, 0, 800, 600}; }
    void adjustLayerFrames() override { }
    bool animatesOverlays() const override { return false; }

    // unusableTiles lowers this to 256 to make an otherwise good 512 pixel tile too large.
    int maximumTexture = 4096;
    OSMConnectionProblemLayer problem;
};

// A tile server of solid pictures on this computer: every tile answers, but for those a test names.
struct TileServer
{
    LoopbackHttpServer http;
    // Holds whole request paths with the leading slash and the server's folder, such as
    // "/national/4/6/9.png". The same tile under "/international" is therefore still served.
    QSet<QString> missing;
    int tileSize = 256;
    int delayMs = 0;
    // Null means a solid picture of tileSize is made for each request. Any other value, even an
    // empty one that is not null, is sent just as it is.
    QByteArray body;

    bool start(bool encrypted = false)
    {
        http.setLimits(5000, 120);
        // The handler keeps a pointer to this object and reads its fields at each request. A
        // TileServer must therefore stay where it is once started, and a field changed later
        // affects the answers that follow.
        http.setHandler(
            [this](
                const LoopbackHttpServer::Request &request) -> std::optional<LoopbackHttpServer::Response> {
                LoopbackHttpServer::Response response;
                // Set before the check for missing tiles, so a 404 is delayed just like a picture.
                response.delayMilliseconds = delayMs;
                if (missing.contains(request.path)) {
                    response.status = 404;
                    return response;
                }
                response.contentType = "image/png";
                response.body = body.isNull() ? solidPng(tileSize) : body;
                return response;
            });
        return encrypted ? http.startEncrypted() : http.start();
    }
    // Repeated requests are kept, so comparing this list or its size with what is expected also
    // catches a tile that was asked for twice.
    QStringList paths() const
    {
        QStringList paths;
        for (const auto &request : http.requests())
            paths.append(request.path);
        return paths;
    }
};

// Owns the nodes of a test. Each is allocated on its own, so the plain pointers handed out stay
// valid while the vector grows. Tests declare it after the controller, so the nodes are destroyed
// before the controller is.
struct Nodes
{
    std::vector<std::unique_ptr<OSMQuadTreeNode>> all;
    // Coordinates are not checked here; nodesOutsideTheWorld relies on that to build nodes with a
    // column of 16 or -1.
    OSMQuadTreeNode *add(int x, int y, int z)
    {
        all.push_back(std::make_unique<OSMQuadTreeNode>(x, y, z, z, x, x, y, y, nullptr, nullptr));
        return all.back().get();
    }
};

// Hands every node to the controller until each has its entry (the 51-load rule may hold some back).
void connectAll(OSMTileLoadingController &controller, const std::vector<OSMQuadTreeNode *> &nodes)
{
    // Each node gets one try, made only once the number of pending loads is below the limit.
    // Without that wait the controller would turn nodes away, and they would stay without an
    // entry.
    for (OSMQuadTreeNode *node : nodes) {
        // The wait runs the event loop, which lets replies arrive and the count fall. On a timeout
        // the macro records the failure and leaves this helper.
        QTRY_VERIFY_WITH_TIMEOUT(
            controller.pendingConnectionCount() < OSMTileLoadingController::maxPendingConnections, 20000);
        if (!node->tileCacheObject())
            controller.connectTileCacheObjectToNode(node);
    }
}

// Until nothing is on its way any more.
bool settle(OSMTileLoadingController &controller, int timeoutMs = 20000)
{
    // A tile can be pending, waiting for a decode or being decoded, so all three counts must be
    // zero in the same pass. Events are processed before the first check, so results already
    // queued are delivered even when nothing is counted any more.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (controller.pendingConnectionCount() == 0 && controller.runningDecodeCount() == 0
            && controller.waitingDecodeCount() == 0)
            return true;
    }
    // Time ran out with work still under way. Callers wrap the call in QVERIFY, so this fails the
    // test.
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, calls init() before each one and before each data row,
// and takes the rows from the slot of the same name ending in _data.
class TestOSMTileLoading : public QObject
{
    Q_OBJECT

private slots:
    // Clears the stored address. keysAndAddresses ends with one in the shared defaults, and
    // without this reset a later test meant to run without a server would start with one.
    void init()
    {
        UserDefaults::standardUserDefaults()->setObjectForKey(
            {}, QLatin1String("VirtualGlobeTileServerAddress"));
    }

    void keysAndAddresses()
    {
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        // A key is column;row;zoom, while addresses and resource paths go zoom/row/column: "3;5;4"
        // becomes 4/5/3.png.
        QCOMPARE(OSMTileLoadingController::tileKeyForXYZ(3, 5, 4), QStringLiteral("3;5;4"));
        QCOMPARE(OSMTileLoadingController::tileKeyStructFromTileKey(QStringLiteral("3;5;4")),
            (OSMTileLoadingController::TileKey {3, 5, 4}));
        QVERIFY(!controller.usesTileServer());
        // The spy must exist before the address is set, or it would miss the signal.
        QSignalSpy serverChanged(&controller, &OSMTileLoadingController::tileServerChanged);
        // The trailing slash of the address must not be doubled in the tile addresses checked
        // below.
        controller.setTileServerAddress(QStringLiteral("https://tiles.example.org/base/"));
        QVERIFY(controller.usesTileServer());
        QCOMPARE(serverChanged.size(), 1);
        QCOMPARE(serverChanged.first().first().toBool(), true);
        // Zoom, row, column.
        QCOMPARE(controller.tileURLForXYZ(3, 5, 4).toString(),
            QStringLiteral("https://tiles.example.org/base/national/4/5/3.png"));
        // Index 0 asks under "national" and index 1 under "international". The index also picks
        // the folder of the program's own tiles.
        controller.setSelectedTileServer(1);
        QCOMPARE(controller.tileURLForXYZ(3, 5, 4).toString(),
            QStringLiteral("https://tiles.example.org/base/international/4/5/3.png"));
        QCOMPARE(controller.resourcePathForXYZ(3, 5, 4), QStringLiteral(":/VirtualGlobeTiles/1/4/5/3.png"));
        // Refused by the address rule: no server, the offline map.
        for (const char *refused :
            {"http://tiles.example.org", "ftp://tiles.example.org", "https://a:b@tiles.example.org"}) {
            // Plain http to a remote host, a scheme other than http or https, and a user name with
            // password in the address are each turned down.
            controller.setTileServerAddress(QLatin1String(refused));
            QVERIFY2(!controller.usesTileServer(), refused);
        }
        // The setting is followed.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("http://127.0.0.1:9"), QLatin1String("VirtualGlobeTileServerAddress"));
        // The last refused address had left the controller without a server, so only the changed
        // setting can have brought one back. It also shows that plain http is accepted for this
        // computer.
        QVERIFY(controller.usesTileServer());
    }

    // The program's tiles: 85 pictures of 256 × 256 for each server index.
    void shippedTileSets()
    {
        // The count comes from whole levels: zoom 0 to 3 have 1 + 4 + 16 + 64 = 85 tiles.
        for (const int index : {0, 1}) {
            QDirIterator files(QStringLiteral(":/VirtualGlobeTiles/%1").arg(index), {QStringLiteral("*.png")},
                QDir::Files, QDirIterator::Subdirectories);
            int count = 0;
            while (files.hasNext()) {
                // A file that can't be read gives a null image with a size of 0 × 0, so the size
                // check covers broken pictures too.
                const QImage tile(files.next());
                QCOMPARE(tile.size(), QSize(256, 256));
                ++count;
            }
            QCOMPARE(count, 85);
        }
        // Each level is whole: the last tile of zoom 3 is there.
        QVERIFY(QFile::exists(QStringLiteral(":/VirtualGlobeTiles/0/3/7/7.png")));
    }

    void serverTilesAreAskedByZoomRowColumn()
    {
        TileServer server;
        server.missing.insert(QStringLiteral("/national/4/6/9.png"));
        QVERIFY(server.start());
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());

        Nodes nodes;
        std::vector<OSMQuadTreeNode *> shallow, visible;
        for (int z = 0; z <= 3; ++z)
            shallow.push_back(nodes.add(0, 0, z));
        // The visible range at zoom 4: columns 8 to 10, rows 5 and 6.
        for (int y = 5; y <= 6; ++y)
            for (int x = 8; x <= 10; ++x)
                visible.push_back(nodes.add(x, y, 4));
        // Zoom 0 to 3 come from the program's own tiles, so none of these four may appear among
        // the server's requests. They are also locked in the cache.
        connectAll(controller, shallow);
        connectAll(controller, visible);
        QVERIFY(settle(controller));

        QStringList expected;
        for (int y = 5; y <= 6; ++y)
            for (int x = 8; x <= 10; ++x)
                expected.append(QStringLiteral("/national/4/%1/%2.png").arg(y).arg(x));
        // Requests run side by side and may arrive in any order, so both lists are sorted before
        // they are compared.
        QStringList asked = server.paths();
        asked.sort();
        expected.sort();
        QCOMPARE(asked, expected);
        QVERIFY(server.http.lastRequest("GET", expected.first())
                    .headers.value("user-agent")
                    .startsWith("Kinweave/"));
        for (OSMQuadTreeNode *node : shallow) {
            QVERIFY(node->textureLoaded());
            QVERIFY(node->tileCacheObject()->locked);
        }
        int loaded = 0;
        for (OSMQuadTreeNode *node : visible)
            loaded += node->textureLoaded();
        // Six tiles were asked for and one of them, column 9 in row 6, is answered with 404.
        QCOMPARE(loaded, 5);

        // The 404 raised the indicator, and its tile is not asked for again.
        QVERIFY(globe.problem.isDisconnected());
        QCOMPARE(globe.problem.opacity(), 1.0);
        QVERIFY(controller.tilesNotAvailable().contains(QStringLiteral("9;6;4")));
        // A fresh node has no entry of its own, so a second request could only be held back by
        // what the controller remembers about the key.
        Nodes again;
        OSMQuadTreeNode *missing = again.add(9, 6, 4);
        controller.connectTileCacheObjectToNode(missing);
        QVERIFY(settle(controller));
        QCOMPARE(server.http.requestCount("GET", QStringLiteral("/national/4/6/9.png")), 1);
        QVERIFY(!missing->tileCacheObject());

        // The same index keeps the cache; the other one empties it and asks its own paths.
        const int cached = controller.tileCacheSize();
        controller.setSelectedTileServer(0);
        QCOMPARE(controller.tileCacheSize(), cached);
        // Changing the index must also forget the failed tiles and detach the nodes; otherwise the
        // visible nodes would keep pictures of the other map.
        controller.setSelectedTileServer(1);
        QCOMPARE(controller.tileCacheSize(), 0);
        QVERIFY(controller.tilesNotAvailable().isEmpty());
        for (OSMQuadTreeNode *node : visible)
            QVERIFY(!node->tileCacheObject() && !node->textureLoaded());
        // Dropping the earlier requests lets the checks below count those for the new index alone.
        server.http.clearRequests();
        connectAll(controller, visible);
        QVERIFY(settle(controller));
        // All six are asked for this time, the one that failed before included, since its failure
        // was forgotten with the change.
        QCOMPARE(server.paths().size(), 6);
        for (const QString &path : server.paths())
            QVERIFY2(path.startsWith(QLatin1String("/international/4/")), qPrintable(path));
    }

    // A tile without a see-through pixel is drawn without blending once it has faded in; one with
    // even a single such pixel keeps blending, so what lies beneath shows through it.
    void tilesKnowWhetherTheyAreOpaque_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("alphaOfOnePixel");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("no alpha channel") << QImage::Format_RGB32 << 255 << true;
        QTest::newRow("alpha channel, all opaque") << QImage::Format_ARGB32 << 255 << true;
        // 254 is the smallest possible step away from opaque, so a check with any tolerance would
        // fail this row.
        QTest::newRow("one pixel see-through") << QImage::Format_ARGB32 << 254 << false;
    }
    void tilesKnowWhetherTheyAreOpaque()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, alphaOfOnePixel);
        QFETCH(bool, opaque);
        QImage image(256, 256, format);
        image.fill(QColor(40, 160, 60));
        // The pixel lies away from the corners and edges, so looking only there would not find it.
        image.setPixelColor(200, 17, QColor(40, 160, 60, alphaOfOnePixel));
        TileServer server;
        // The buffer writes straight into the server's body, which is then no longer null and is
        // sent in place of the solid picture.
        QBuffer buffer(&server.body);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QVERIFY(server.start());
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;
        // Zoom 4 is the first level beyond the program's own tiles, so this one comes from the
        // server.
        OSMQuadTreeNode *node = nodes.add(8, 5, 4);
        connectAll(controller, {node});
        QVERIFY(settle(controller));
        QVERIFY(node->textureLoaded());
        QCOMPARE(node->tileCacheObject()->opaque, opaque);
    }

    // A server may send a tile on to another address the address rule permits.
    void permittedRedirectionsAreFollowed()
    {
        TileServer server;
        // The server must run before the redirection is built, because the target contains its
        // address.
        QVERIFY(server.start());
        LoopbackHttpServer::Response moved;
        moved.status = 301;
        moved.headers.append({"Location", server.http.address().toString().toUtf8() + "/moved/1.png"});
        // The route answers this one path. The request for the new path falls to the ordinary
        // handler, which sends a picture.
        server.http.route("GET", QStringLiteral("/national/5/1/1.png"), moved);
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;
        OSMQuadTreeNode *node = nodes.add(1, 1, 5);
        controller.connectTileCacheObjectToNode(node);
        QVERIFY(settle(controller));
        QVERIFY(node->textureLoaded());
        QCOMPARE(server.http.requestCount("GET", QStringLiteral("/moved/1.png")), 1);
    }

    // Nodes outside the world get nothing and start nothing.
    void nodesOutsideTheWorld()
    {
        TileServer server;
        QVERIFY(server.start());
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;
        // At zoom 4 columns and rows run from 0 to 15, so 16 and -1 are the nearest values outside
        // on either side.
        for (OSMQuadTreeNode *node :
            {nodes.add(16, 0, 4), nodes.add(0, -1, 4), nodes.add(-1, 0, 4), nodes.add(0, 16, 4)})
            controller.connectTileCacheObjectToNode(node);
        QCOMPARE(controller.tileCacheSize(), 0);
        QCOMPARE(controller.pendingConnectionCount(), 0);
    }

    // While 51 loads are on their way, not even a cached tile is handed out.
    void fiftyOnePendingWithholdCachedTiles()
    {
        TileServer server;
        // The delay keeps the first loads pending while the loop below adds the others.
        server.delayMs = 400;
        QVERIFY(server.start());
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;
        OSMQuadTreeNode *world = nodes.add(0, 0, 0);
        // The world tile is in the cache from here on, so withholding it later can't be explained
        // by a missing picture.
        controller.connectTileCacheObjectToNode(world);
        QVERIFY(settle(controller));
        QVERIFY(world->textureLoaded());

        // The event loop does not run in between, so no load can finish. The first 51 nodes start
        // loads and the last 9 get nothing.
        for (int i = 0; i < 60; ++i)
            controller.connectTileCacheObjectToNode(nodes.add(i, 0, 6));
        QCOMPARE(controller.pendingConnectionCount(), 51);
        OSMQuadTreeNode *secondWorld = nodes.add(0, 0, 0);
        controller.connectTileCacheObjectToNode(secondWorld);
        QVERIFY(!secondWorld->tileCacheObject());
        QVERIFY(settle(controller));
        // The same call now succeeds at once, without another settle(), because the picture is
        // already in the cache.
        controller.connectTileCacheObjectToNode(secondWorld);
        QVERIFY(secondWorld->textureLoaded());
        // The entry moved to its new node.
        QVERIFY(!world->tileCacheObject());
        // The world tile and the 51 loads make 52. The 9 nodes turned away were not queued for
        // later.
        QCOMPARE(controller.tileCacheSize(), 52);
    }

    void recencyAndEviction()
    {
        TileServer server;
        // Small pictures are enough here, since the test is about entries and their order.
        server.tileSize = 4;
        QVERIFY(server.start());
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;

        // A hit on the only entry leaves the list as it is; a hit moves an entry to the end.
        OSMQuadTreeNode *a = nodes.add(0, 0, 5), *b = nodes.add(1, 0, 5), *c = nodes.add(2, 0, 5);
        controller.connectTileCacheObjectToNode(a);
        controller.connectTileCacheObjectToNode(nodes.add(0, 0, 5));
        QCOMPARE(controller.tileKeysFromLeastRecent(), QStringList {"0;0;5"});
        connectAll(controller, {b, c});
        // The order goes from 0, 1, 2 to 1, 2, 0 by column: the hit moves the first entry behind
        // the other two.
        controller.connectTileCacheObjectToNode(nodes.add(0, 0, 5));
        QCOMPARE(controller.tileKeysFromLeastRecent(), (QStringList {"1;0;5", "2;0;5", "0;0;5"}));
        // Loads still under way are finished first, so none of them can reach the cache that is
        // filled below.
        QVERIFY(settle(controller));
        controller.clearTileCache();

        // 85 locked tiles of the program and 515 from the server fill the cache.
        std::vector<OSMQuadTreeNode *> fill;
        for (int z = 0; z <= 3; ++z)
            for (int y = 0; y < (1 << z); ++y)
                for (int x = 0; x < (1 << z); ++x)
                    fill.push_back(nodes.add(x, y, z));
        std::vector<OSMQuadTreeNode *> fromServer;
        // Rows of 64 give 515 different keys, ending with three in row 8. A repeated key would
        // share an entry and leave the cache short of 600.
        for (int i = 0; i < 515; ++i)
            fromServer.push_back(nodes.add(i % 64, i / 64, 6));
        connectAll(controller, fill);
        connectAll(controller, fromServer);
        QVERIFY(settle(controller));
        QCOMPARE(controller.tileCacheSize(), 600);
        // The oldest unlocked entry is the first server tile; it is asked for again meanwhile, which
        // makes the second one the oldest.
        controller.connectTileCacheObjectToNode(fromServer[0]);
        // Its key is not in the cache, so it would be the 601st entry and one entry has to go.
        OSMQuadTreeNode *newest = nodes.add(0, 0, 7);
        controller.connectTileCacheObjectToNode(newest);
        QVERIFY(settle(controller));
        QCOMPARE(controller.tileCacheSize(), 600);
        QVERIFY(newest->textureLoaded());
        QVERIFY(!fromServer[1]->tileCacheObject());
        QVERIFY(!fromServer[1]->textureLoaded());
        // This is the key of fromServer[1]. The entry must be gone from the cache as well as from
        // its node.
        QVERIFY(!controller.tileCacheObjectForKey(QStringLiteral("1;0;6")));
        QVERIFY(fromServer[0]->textureLoaded());
        // These were added before the server's tiles and are older than all of them. By age alone
        // they would go first; the lock is what keeps them.
        for (OSMQuadTreeNode *node : fill)
            QVERIFY(node->textureLoaded());
    }

    // Answers that are no tile the globe can use leave it empty without the indicator, and it is
    // not asked for again while its entry lives.
    void unusableTiles_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("maximumTexture");
        // The picture itself is good; only the view's texture limit makes it unusable.
        QTest::newRow("512 over a maximum of 256") << solidPng(512) << 256;
        QTest::newRow("not a picture") << QByteArray("<html>busy</html>") << 4096;
        QTest::newRow("not square") << [] {
            QImage image(256, 128, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        }() << 4096;
        // The first 120 bytes still hold the PNG signature and header, so the data looks like a
        // picture of the right size until its pixels break off.
        QTest::newRow("a damaged picture") << solidPng(256).left(120) << 4096;
    }
    void unusableTiles()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, maximumTexture);
        TileServer server;
        server.body = body;
        QVERIFY(server.start());
        FakeGlobe globe;
        globe.maximumTexture = maximumTexture;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(server.http.address().toString());
        Nodes nodes;
        OSMQuadTreeNode *node = nodes.add(3, 3, 4);
        controller.connectTileCacheObjectToNode(node);
        QVERIFY(settle(controller));
        QVERIFY(!node->textureLoaded());
        // The entry stays without a picture, and that is what stops a second request. A 404 is
        // handled differently: it raises the indicator and its key goes into tilesNotAvailable.
        QVERIFY(controller.tileCacheObjectForKey(QStringLiteral("3;3;4"))->imageData.isNull());
        QVERIFY(!globe.problem.isDisconnected());
        QVERIFY(controller.tilesNotAvailable().isEmpty());
        // A new node for the same key finds the empty entry, so the server's total stays at one
        // request.
        controller.connectTileCacheObjectToNode(nodes.add(3, 3, 4));
        QVERIFY(settle(controller));
        QCOMPARE(server.http.requests().size(), 1);
    }

    // Without a server deeper tiles are drawn from the offline map on the workers, five at a time;
    // what is still drawing when the cache is cleared is dropped.
    void offlineTilesAndLateResults()
    {
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        Nodes nodes;
        std::vector<OSMQuadTreeNode *> deep;
        // Covers columns 8 to 11 in rows 5 to 7. Twelve tiles are more than may be drawn at once,
        // so some have to wait their turn.
        for (int i = 0; i < 12; ++i)
            deep.push_back(nodes.add(8 + i % 4, 5 + i / 4, 4));
        connectAll(controller, deep);
        QVERIFY(controller.runningDecodeCount() <= OSMTileLoadingController::maxConcurrentDecodes);
        QVERIFY(settle(controller));
        for (OSMQuadTreeNode *node : deep)
            QVERIFY(node->textureLoaded());
        // Europe is drawn, not left empty.
        const QImage &tile = deep[1]->tileCacheObject()->imageData;
        QCOMPARE(tile.format(), QImage::Format_RGBA8888);
        // deep[1] is column 9 in row 5, and tileImage takes the zoom first. Comparing whole
        // pictures shows that the tile belongs to this place and not to a neighbour.
        QCOMPARE(tile, WorldVectorMap::shared()->tileImage(4, 9, 5));
        QVERIFY(deep[1]->tileCacheObject()->opaque);
        QVERIFY(!globe.problem.isDisconnected());

        controller.clearTileCache();
        std::vector<OSMQuadTreeNode *> more;
        for (int i = 0; i < 12; ++i)
            more.push_back(nodes.add(i, 9, 4));
        connectAll(controller, more);
        // Something must be running at this point, or the clearing below would not put late
        // results to the test.
        QVERIFY(controller.runningDecodeCount() > 0);
        controller.clearTileCache();
        // Waiting tiles are dropped at once, while those already on a worker run to their end.
        QCOMPARE(controller.waitingDecodeCount(), 0);
        // Once the workers are done, settle() delivers what they produced, and the checks below
        // show that it reaches neither the cache nor a node.
        Parallel::waitForSubmittedWork();
        QVERIFY(settle(controller));
        QCOMPARE(controller.tileCacheSize(), 0);
        for (OSMQuadTreeNode *node : more)
            QVERIFY(!node->textureLoaded() && !node->tileCacheObject());
    }

    // Failures of the connection itself: nothing answers, or the certificate is not one we trust.
    void connectionFailures_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("redirectTo");
        QTest::newRow("nobody listening") << false << QString();
        QTest::newRow("untrusted certificate") << true << QString();
        QTest::newRow("sent on in plain text away from this computer")
            << false << QStringLiteral("http://tiles.example.org/5/1/1.png");
    }
    void connectionFailures()
    {
        QFETCH(bool, encrypted);
        QFETCH(QString, redirectTo);
        TileServer server;
        QUrl address;
        // The route is the only answer set up, as server.start() with its picture handler is not
        // used for this row.
        if (!redirectTo.isEmpty()) {
            LoopbackHttpServer::Response moved;
            moved.status = 302;
            moved.headers.append({"Location", redirectTo.toUtf8()});
            server.http.route("GET", QStringLiteral("/national/5/1/1.png"), moved);
            QVERIFY(server.http.start());
            address = server.http.address();
        } else if (encrypted) {
            QVERIFY(server.start(true));
            address = server.http.address();
        } else {
            // The port of a server that has just gone.
            auto gone = std::make_unique<LoopbackHttpServer>();
            // The server lives only in this branch. It is started to obtain a real address and is
            // destroyed at the closing brace, before the controller connects.
            QVERIFY(gone->start());
            address = gone->address();
        }
        FakeGlobe globe;
        OSMTileLoadingController controller(&globe);
        controller.setTileServerAddress(address.toString());
        // The address itself is accepted in every row, so the failure below comes from the
        // connection or the redirection and not from the address rule.
        QVERIFY(controller.usesTileServer());
        Nodes nodes;
        OSMQuadTreeNode *node = nodes.add(1, 1, 5);
        controller.connectTileCacheObjectToNode(node);
        QVERIFY(settle(controller));
        QVERIFY(!node->textureLoaded());
        QVERIFY(globe.problem.isDisconnected());
        QVERIFY(controller.tilesNotAvailable().contains(QStringLiteral("1;1;5")));
        // Only the redirecting server counts here: the tile was asked for once and not tried again
        // after the refusal.
        if (!redirectTo.isEmpty())
            QCOMPARE(server.http.requests().size(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below, after the definition.
KW_TEST_MAIN(TestOSMTileLoading)
#include "tst_osmtileloading.moc"
