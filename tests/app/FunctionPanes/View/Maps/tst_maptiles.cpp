#include "tests/support/TestSupport.h"

#include "tests/support/LoopbackHttpServer.h"

#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"

#include "platform/MapCanvas.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include <QBuffer>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QByteArray solidPng(QColor color)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Paints the map until every tile it asks for has come (or a few seconds passed); answers the picture.
QImage paintUntilSettled(MapCanvas &map, MapsTileSource &source, int z)
{
    QImage picture(map.viewportSize(), QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < 100; ++round) {
        QPainter painter(&picture);
        map.paint(painter);
        painter.end();
        bool all = true;
        const int middle = 1 << (z - 1);
        for (int x = middle - 1; x <= middle; ++x)
            for (int y = middle - 1; y <= middle; ++y)
                all = all && !source.tile(z, x, y).isNull();
        if (all && source.loader()->pendingConnectionCount() == 0)
            break;
        QTest::qWait(50);
    }
    return picture;
}

void showZoom(MapCanvas &map, int z)
{
    map.setViewportSize(QSize(512, 256));
    map.setCamera({0, 0, MapCanvas::altitudeForZoom(z, 256)});
}

} // namespace

class TestMapTiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(OSMTileLoadingController::tileServerAddressKey));
    }

    void deepTilesAreAskedOfTheServerByItsTemplate()
    {
        LoopbackHttpServer http;
        http.setLimits(500, 60);
        http.setHandler(
            [](const LoopbackHttpServer::Request &request) -> std::optional<LoopbackHttpServer::Response> {
                LoopbackHttpServer::Response response;
                // One tile is missing: the offline map stands in for it, and the failure is told once.
                if (request.path == QLatin1String("/tiles/national/5/16/15.png")
                    || request.path == QLatin1String("/tiles/national/5/16/16.png")) {
                    response.status = 404;
                    return response;
                }
                response.contentType = "image/png";
                response.body = solidPng(QColor(200, 40, 40));
                return response;
            });
        QVERIFY(http.start());
        UserDefaults::standardUserDefaults()->setObjectForKey(
            http.address().toString() + QStringLiteral("/tiles/"),
            QLatin1String(OSMTileLoadingController::tileServerAddressKey));
        MapsTileSource source;
        int failures = 0;
        MapCanvas map;
        map.setTileSource(&source);
        source.tileFailed = [&failures] {
            ++failures;
        };
        showZoom(map, 5);
        const QImage picture = paintUntilSettled(map, source, 5);
        QStringList paths;
        for (const auto &request : http.requests())
            paths << request.path;
        // Zoom, row, column under the server's path: the four tiles of the view.
        for (const char *path : {"/tiles/national/5/15/15.png", "/tiles/national/5/15/16.png",
                 "/tiles/national/5/16/15.png", "/tiles/national/5/16/16.png"})
            QVERIFY2(paths.contains(QLatin1String(path)), qPrintable(paths.join(u' ')));
        for (const QString &path : std::as_const(paths))
            QVERIFY2(path.startsWith(QLatin1String("/tiles/national/")), qPrintable(path));
        QTRY_COMPARE(failures, 1);
        // The server's tile is red; the missing one is the offline map's (not red, not empty).
        const QImage served = source.tile(5, 15, 15);
        QCOMPARE(served.pixelColor(128, 128), QColor(200, 40, 40));
        const QImage offline = source.tile(5, 15, 16);
        QVERIFY(!offline.isNull());
        QVERIFY(offline.pixelColor(128, 128) != QColor(200, 40, 40));
        QVERIFY(!picture.isNull());
    }

    void withoutAServerTheOfflineMapIsDrawn()
    {
        LoopbackHttpServer http;
        QVERIFY(http.start());
        MapsTileSource source;
        QVERIFY(!source.loader()->usesTileServer());
        MapCanvas map;
        map.setTileSource(&source);
        showZoom(map, 5);
        const QImage picture = paintUntilSettled(map, source, 5);
        QVERIFY(!source.tile(5, 15, 15).isNull());
        QVERIFY(http.requests().isEmpty());
        // Land and sea both drawn: more than one colour in the picture.
        QSet<QRgb> colours;
        for (int x = 0; x < picture.width(); x += 16)
            for (int y = 0; y < picture.height(); y += 16)
                colours.insert(picture.pixel(x, y));
        QVERIFY(colours.size() > 1);
        // An idle map paints no more: nothing asks for a new frame once the tiles are in.
        int changes = 0;
        connect(&map, &MapCanvas::changed, this, [&changes] { ++changes; });
        QTest::qWait(300);
        QCOMPARE(changes, 0);
    }

    // Satellite and hybrid come from the program's own picture; the hybrid map adds the borders.
    void satelliteAndHybridMaps()
    {
        MapsTileSource source;
        MapCanvas map;
        map.setTileSource(&source);
        source.setMapType(1);
        QTRY_VERIFY(!source.tile(2, 2, 1).isNull());
        const QImage satellite = source.tile(2, 2, 1);
        source.setMapType(2);
        const QImage hybrid = source.tile(2, 2, 1);
        QVERIFY(!hybrid.isNull());
        QVERIFY(hybrid != satellite);
        source.setMapType(0);
        QTRY_VERIFY(!source.tile(2, 2, 1).isNull());
        QVERIFY(source.tile(2, 2, 1) != satellite);
    }

    void fittingTheCamera()
    {
        const QSize view(800, 600);
        // No pins: the world.
        const MapCanvas::Camera world = MapCanvas::cameraFitting({}, view);
        QVERIFY(world.altitude >= MapCanvas::altitudeForZoom(2, 600) * 0.99);
        // One pin: centred, from close by.
        const MapCanvas::Camera one = MapCanvas::cameraFitting({QPointF(10, 53.5)}, view);
        QCOMPARE(one.longitude, 10.0);
        QVERIFY(std::abs(one.latitude - 53.5) < 1e-6);
        QVERIFY(one.altitude < 1'000'000);
        // Across the date line: the short way round, centred on 180°.
        const MapCanvas::Camera pacific =
            MapCanvas::cameraFitting({QPointF(170, -15), QPointF(-170, -20)}, view);
        QVERIFY(std::abs(std::abs(pacific.longitude) - 180) < 0.5);
        QVERIFY(pacific.altitude < MapCanvas::altitudeForZoom(3, 600));
        // Both corners shown in a map set to it.
        MapCanvas map;
        map.setViewportSize(view);
        map.setCamera(pacific);
        for (const QPointF &c : {QPointF(170, -15), QPointF(-170, -20)})
            QVERIFY(QRectF(0, 0, 800, 600).contains(map.pointForCoordinate(c.x(), c.y())));
        // The floor holds however close one asks.
        map.setCamera({0, 0, 1});
        QVERIFY(map.camera().altitude >= MapCanvas::minimumAltitude);
    }

    void aPositionFromAnNmeaFileTurnsLocationOn()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("walk.nmea"));
        QFile nmea(file);
        QVERIFY(nmea.open(QIODevice::WriteOnly));
        // A receiver standing in Hamburg, each sentence with its checksum.
        const auto sentence = [](const QByteArray &body) {
            char sum = 0;
            for (char c : body)
                sum ^= c;
            return "$" + body + "*" + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper()
                + "\r\n";
        };
        for (int second = 0; second < 3; ++second) {
            const QByteArray time = "12000" + QByteArray::number(second) + ".00";
            nmea.write(sentence("GPRMC," + time + ",A,5330.000,N,01000.000,E,0.0,0.0,281226,,,A"));
            nmea.write(sentence("GPGGA," + time + ",5330.000,N,01000.000,E,1,08,1.0,10.0,M,0.0,M,,"));
        }
        nmea.close();
        // The NMEA reader of the position module, as its plugin uses it, fed the file.
        auto *position = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
        auto *device = new QFile(file, position);
        QVERIFY(device->open(QIODevice::ReadOnly));
        position->setDevice(device);
        MapView view;
        position->setParent(&view);
        QVERIFY(!MapView::locationServicesEnabled());
        view.setPositionSource(position);
        view.setShowsUserLocation(true);
        QTRY_VERIFY_WITH_TIMEOUT(view.canvas()->hasUserPosition(), 10000);
        QVERIFY(MapView::locationServicesEnabled());
        view.setShowsUserLocation(false);
        QVERIFY(!view.canvas()->hasUserPosition());
    }
};

KW_TEST_MAIN(TestMapTiles)
#include "tst_maptiles.moc"
