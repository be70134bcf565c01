/*
 * Checks the vector world map through the images it draws: known places on land or sea, border
 * pixels, tiles outside the world and damaged map data. Each place goes through
 * WorldVectorMap::mercator, which gives a position from 0 to 1 across the world. From that the
 * tests derive the tile and the pixel in it, then compare colours with a default Style. Most tests
 * use the shared map, while the damage tests build their own from bytes.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Geo/WorldVectorMap.h"

#include <QFile>

namespace {
// For a look at the tiles: KW_SCREENSHOT_DIR=/some/folder.
void keepTile(const QImage &tile, const QString &name)
{
    // An unset or empty variable leaves the folder empty, so a normal run writes no pictures.
    if (const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        tile.save(folder + QLatin1Char('/') + name);
}
// The pixel of a longitude and latitude in tile z/x/y of 256 pixels.
QPoint pixelOf(double longitude, double latitude, int z, int x, int y)
{
    const QPointF world = WorldVectorMap::mercator(longitude, latitude);
    const double tiles = double(1 << z);
    // The tile number is taken off before scaling to pixels. Paris at zoom 8 lies at 129.67 tiles
    // from the left, so in tile 129 it falls on pixel column 171.
    return QPoint(int((world.x() * tiles - x) * 256), int((world.y() * tiles - y) * 256));
}
} // namespace

class TestWorldVectorMap : public QObject
{
    Q_OBJECT

private slots:
    void theProgramsMapHasItsThreeScales()
    {
        const auto map = WorldVectorMap::shared();
        QVERIFY(!map->isEmpty());
        // The order counts as well as the values: the coarsest scale comes first.
        QCOMPARE(map->scales(), (std::vector<int> {110, 50, 10}));
    }

    // Places of known land and sea, each on a tile of each scale the map draws with.
    void landAndSea_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<int>("z");
        QTest::addColumn<bool>("land");
        QTest::newRow("Africa on the world tile") << 30.0 << 15.0 << 0 << true;
        QTest::newRow("mid-Pacific on the world tile") << -150.0 << 0.0 << 0 << false;
        QTest::newRow("Australia, 1:50m") << 134.0 << -25.0 << 3 << true;
        QTest::newRow("Tasman Sea, 1:50m") << 160.0 << -38.0 << 3 << false;
        QTest::newRow("Paris, 1:10m") << 2.35 << 48.85 << 8 << true;
        QTest::newRow("English Channel, 1:10m") << -1.0 << 50.2 << 8 << false;
        // The point lies within the outline of Eurasia, so it only comes out as sea when the lake
        // is kept apart from the land around it.
        QTest::newRow("Caspian Sea is no land") << 50.5 << 42.0 << 5 << false;
        // At zoom 0 this latitude falls on pixel row 248 of 256, so the window of two pixels each
        // way still fits in the tile.
        QTest::newRow("Antarctica at the world's lower edge") << 0.0 << -84.0 << 0 << true;
    }
    void landAndSea()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(int, z);
        QFETCH(bool, land);
        const QPointF world = WorldVectorMap::mercator(longitude, latitude);
        // Cutting off the fraction gives the tile that holds the place. pixelOf uses the same
        // fraction for the pixel, so both have to start from the same z.
        const int x = int(world.x() * (1 << z)), y = int(world.y() * (1 << z));
        const QImage tile = WorldVectorMap::shared()->tileImage(z, x, y);
        QCOMPARE(tile.size(), QSize(256, 256));
        QCOMPARE(tile.format(), QImage::Format_RGBA8888);
        const WorldVectorMap::Style style;
        // Most of the few pixels about the place (a border line may pass by).
        const QPoint at = pixelOf(longitude, latitude, z, x, y);
        int matching = 0;
        // Each equal pixel adds one, and the window has 25 pixels, so the 15 asked for below leave
        // room for ten of a border or coast.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                matching += tile.pixelColor(at + QPoint(dx, dy)) == (land ? style.land : style.sea);
        QVERIFY2(matching >= 15, qPrintable(QString::number(matching)));
        // The file name puts y before x, the other way round from tileImage.
        keepTile(tile, QStringLiteral("worldmap-%1-%2-%3.png").arg(z).arg(y).arg(x));
    }

    // Borders show between countries; a tile beyond the world is plain sea.
    void bordersAndTilesOutsideTheWorld()
    {
        const auto map = WorldVectorMap::shared();
        const WorldVectorMap::Style style;
        // Central Europe at zoom 4 crosses many borders.
        const QImage europe = map->tileImage(4, 8, 5);
        int borderish = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const QColor c = europe.pixelColor(x, y);
                // Lines are smoothed into their surroundings, so a pixel counts when it is neither
                // plain land nor plain sea and its red and blue are within 30 of the border
                // colour.
                borderish += c != style.land && c != style.sea && qAbs(c.red() - style.border.red()) < 30
                    && qAbs(c.blue() - style.border.blue()) < 30;
            }
        QVERIFY2(borderish > 200, qPrintable(QString::number(borderish)));
        // No border runs round the world: a border across the 180th meridian ends at the edges.
        const QImage world = map->tileImage(0, 0, 0);
        // The eight leftmost pixels of two rows must be pure sea; a line drawn right across the
        // tile to join both sides of the meridian would colour them.
        for (const int y : {52, 140})
            for (int x = 0; x < 8; ++x)
                QCOMPARE(world.pixelColor(x, y), style.sea);
        // Zoom 2 has tiles 0 to 3 each way, so -1 and 4 are the first ones outside.
        for (const QPoint &outside : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 4)}) {
            const QImage tile = map->tileImage(2, outside.x(), outside.y());
            QCOMPARE(tile.pixelColor(128, 128), style.sea);
        }
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QFile file(QStringLiteral(":/data/WorldMap.kwmap"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        QTest::newRow("empty") << QByteArray();
        // The length is given because the bytes are data and not a text: 8 of signature and 4
        // dots.
        QTest::newRow("another kind of file") << QByteArray("\x89PNG\r\n\x1a\n....", 12);
        QTest::newRow("another version") << QByteArray("KWWM\x02\x01", 6);
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("a count beyond the data") << QByteArray("KWWM\x01\xff\xff\xff\x7f", 9);
        // The map in front is whole, so the reader has to notice that data is left over after it.
        QTest::newRow("trailing bytes") << whole + QByteArray("x");
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, data);
        QString error;
        // A refusal comes back as an empty map with an error text, not as a null pointer, so the
        // map can be used below without a check.
        const auto map = WorldVectorMap::fromData(data, &error);
        QVERIFY(map->isEmpty());
        QVERIFY(!error.isEmpty());
        // An empty map still draws: all sea.
        QCOMPARE(map->tileImage(0, 0, 0, 16).pixelColor(8, 8), WorldVectorMap::Style().sea);
    }
};

// The class with Q_OBJECT stands in a source file, so its moc output is included after it.
KW_TEST_MAIN(TestWorldVectorMap)
#include "tst_worldvectormap.moc"
