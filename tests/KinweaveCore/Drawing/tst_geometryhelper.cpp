/*
 * Checks the arithmetic that fits, centres and scales sizes and rectangles, using numbers small
 * enough to work out by hand. The two _data slots fill tables, and the slot of the same name
 * without the suffix runs once for each row, fetching columns by the names given there. Those
 * names and types must therefore agree in both places. The last two slots need no table and
 * compare results directly.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

class TestGeometryHelper : public QObject
{
    Q_OBJECT
private slots:
    void proportionallyScaleSize_data();
    void proportionallyScaleSize();
    void fittedRectInBounds_data();
    void fittedRectInBounds();
    void scaledRectMatchesFittedRect();
    void centerAndScaleRect();
};

void TestGeometryHelper::proportionallyScaleSize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QSizeF>("expected");
    // The smaller of the two ratios wins: 20/200 = 0.1 and 20/100 = 0.2, so 0.1 gives 20 x 10.
    QTest::newRow("wide image into square") << QSizeF(200, 100) << QSizeF(20, 20) << QSizeF(20, 10);
    QTest::newRow("tall image into square") << QSizeF(50, 200) << QSizeF(24, 24) << QSizeF(6, 24);
    QTest::newRow("small image grows") << QSizeF(8, 4) << QSizeF(16, 16) << QSizeF(16, 8);
    QTest::newRow("same proportions") << QSizeF(300, 150) << QSizeF(128, 64) << QSizeF(128, 64);
    QTest::newRow("texture over maximum") << QSizeF(5000, 2500) << QSizeF(4096, 4096) << QSizeF(4096, 2048);
    // A zero or negative side gives 0 x 0, not a division by zero or a mirrored size.
    QTest::newRow("empty size") << QSizeF(0, 10) << QSizeF(20, 20) << QSizeF(0, 0);
    QTest::newRow("empty box") << QSizeF(10, 10) << QSizeF(20, 0) << QSizeF(0, 0);
    QTest::newRow("negative size") << QSizeF(-10, 10) << QSizeF(20, 20) << QSizeF(0, 0);
}

void TestGeometryHelper::proportionallyScaleSize()
{
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, box);
    QFETCH(QSizeF, expected);
    const QSizeF result = BRDrawing_GeometryHelper::proportionallyScaleSize(size, box);
    QCOMPARE(result, expected);
    // Holds for the empty rows too, since 0 x 0 still fits a box of 20 x 0.
    QVERIFY(result.width() <= box.width() && result.height() <= box.height());
}

void TestGeometryHelper::fittedRectInBounds_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("wide into square") << QRectF(0, 0, 100, 100) << QSizeF(40, 20) << QRectF(0, 25, 100, 50);
    // The ratios are 30 and 5, so the size becomes 50 x 100 and x is 10 + (300 - 50) / 2 = 135.
    QTest::newRow("tall into wide") << QRectF(10, 20, 300, 100) << QSizeF(10, 20) << QRectF(135, 20, 50, 100);
    // The error badge: 550 x 185 fitted into a host of 1100 x 740 doubles and centres.
    QTest::newRow("badge in larger host")
        << QRectF(0, 0, 1100, 740) << QSizeF(550, 185) << QRectF(0, 185, 1100, 370);
    QTest::newRow("badge in smaller host")
        << QRectF(0, 0, 275, 400) << QSizeF(550, 185) << QRectF(0, 153.75, 275, 92.5);
    QTest::newRow("warning sign into top of box")
        << QRectF(0, 0, 500, 100) << QSizeF(300, 100) << QRectF(100, 0, 300, 100);
    QTest::newRow("empty size sits at the centre")
        << QRectF(0, 0, 40, 20) << QSizeF(0, 0) << QRectF(20, 10, 0, 0);
    // These bounds cover x 0 to 100 and y 50 to 100, so the 10 x 10 size grows to 50 x 50 at x =
    // 25.
    QTest::newRow("negative bounds are normalised")
        << QRectF(100, 100, -100, -50) << QSizeF(10, 10) << QRectF(25, 50, 50, 50);
}

void TestGeometryHelper::fittedRectInBounds()
{
    QFETCH(QRectF, bounds);
    QFETCH(QSizeF, size);
    QFETCH(QRectF, expected);
    QCOMPARE(BRDrawing_GeometryHelper::fittedRectInBounds(bounds, size), expected);
}

void TestGeometryHelper::scaledRectMatchesFittedRect()
{
    // An odd side gives fractions, such as 19 x 5.7 for 100 x 30, so rounding in just one of the
    // two functions would show.
    const QRectF bounds(0, 0, 19, 19);
    for (const QSizeF &size : {QSizeF(64, 64), QSizeF(100, 30), QSizeF(3, 12)})
        QCOMPARE(BRDrawing_GeometryHelper::scaledRectInBounds(bounds, size),
            BRDrawing_GeometryHelper::fittedRectInBounds(bounds, size));
}

void TestGeometryHelper::centerAndScaleRect()
{
    // Only the first rectangle's size counts; its origin is replaced.
    QCOMPARE(BRDrawing_GeometryHelper::centerRect(QRectF(999, -5, 500, 135), QRectF(0, 0, 800, 600)),
        QRectF(150, 232.5, 500, 135));
    // A rectangle larger than its bounds is not shrunk; it overhangs evenly: 10 + (20 - 40) / 2 =
    // 0.
    QCOMPARE(BRDrawing_GeometryHelper::centerRect(QRectF(0, 0, 40, 40), QRectF(10, 10, 20, 20)),
        QRectF(0, 0, 40, 40));
    // The origin is multiplied as well as the size, so the rectangle moves unless it starts at 0,
    // 0.
    QCOMPARE(BRDrawing_GeometryHelper::scaleRect(QRectF(10, -4, 30, 8), 2.5), QRectF(25, -10, 75, 20));
    QCOMPARE(BRDrawing_GeometryHelper::scaleRect(QRectF(10, 20, 30, 40), 1.0 / 4), QRectF(2.5, 5, 7.5, 10));
}

KW_TEST_MAIN(TestGeometryHelper)
#include "tst_geometryhelper.moc"
