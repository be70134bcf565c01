/*
 * Runs small generated pictures through an ImageFilterChain and reads single pixels back. Each
 * test sets one field of a fresh chain and leaves the others at their defaults, which the first
 * test shows to change nothing. Expected values are exact where a filter must not touch a pixel,
 * and otherwise allow for rounding or ask just for a direction of change.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/ImageFilterChain.h"

#include <cmath>

namespace {
QImage filled(const QColor &colour, int width = 8, int height = 8)
{
    // A flat picture makes neighbouring pixels equal, so any pixel can stand for the whole result.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
} // namespace

class TestImageFilterChain : public QObject
{
    Q_OBJECT
private slots:
    void defaultsKeepThePicture()
    {
        const QImage picture = filled(QColor(10, 120, 240));
        ImageFilterChain chain;
        QVERIFY(chain.isIdentity());
        QCOMPARE(chain.apply(picture), picture);
        // A null picture passes through as null.
        QVERIFY(chain.apply(QImage()).isNull());
    }

    void gammaPowerOfEachChannel_data()
    {
        QTest::addColumn<float>("power");
        QTest::addColumn<int>("expected");
        // Mid grey 128: power 1 keeps it, 2 darkens, 0.5 lightens, 0 gives white.
        QTest::newRow("1 keeps") << 1.f << 128;
        // 128/255 is about 0.502; squared and scaled back it gives 64, while the square root in
        // the next row gives 181.
        QTest::newRow("2 darkens") << 2.f << int(std::lround(255 * std::pow(128 / 255.0, 2)));
        QTest::newRow("half lightens") << 0.5f << int(std::lround(255 * std::sqrt(128 / 255.0)));
        QTest::newRow("0 whitens") << 0.f << 255;
    }
    void gammaPowerOfEachChannel()
    {
        QFETCH(float, power);
        QFETCH(int, expected);
        ImageFilterChain chain;
        chain.power = power;
        const QImage result = chain.apply(filled(QColor(128, 128, 128)));
        QCOMPARE(result.size(), QSize(8, 8));
        QVERIFY(std::abs(qRed(result.pixel(3, 3)) - expected) <= 1);
        QCOMPARE(qRed(result.pixel(3, 3)), qBlue(result.pixel(3, 3)));
    }

    // A turn of the hue moves red towards green and blue, leaves grey grey, and a full turn is none.
    void hueRotation()
    {
        ImageFilterChain chain;
        // The angle is in radians; this is a third of a turn.
        chain.hueAngle = float(2 * M_PI / 3);
        const QRgb red = chain.apply(filled(Qt::red)).pixel(0, 0);
        QVERIFY2(qGreen(red) > qRed(red), qPrintable(QColor(red).name()));
        const QRgb grey = chain.apply(filled(QColor(90, 90, 90))).pixel(0, 0);
        QVERIFY(std::abs(qRed(grey) - 90) <= 1 && std::abs(qGreen(grey) - 90) <= 1
            && std::abs(qBlue(grey) - 90) <= 1);
        // The float is not exactly a full turn and the channels are rounded, hence the tolerance
        // of 2.
        chain.hueAngle = float(2 * M_PI);
        const QRgb turned = chain.apply(filled(QColor(200, 60, 30))).pixel(0, 0);
        QVERIFY(std::abs(qRed(turned) - 200) <= 2 && std::abs(qGreen(turned) - 60) <= 2);
    }

    // A faint speck on an even ground fades; a strong edge stays; sharpness makes an edge steeper.
    void noiseReductionAndSharpness()
    {
        // With 9 x 9 pixels the speck has four even pixels on every side, so the border plays no
        // part next to it.
        QImage speck = filled(QColor(100, 100, 100), 9, 9);
        speck.setPixel(4, 4, qRgb(110, 110, 110));
        ImageFilterChain smooth;
        smooth.noiseLevel = 0.1f;
        const int after = qRed(smooth.apply(speck).pixel(4, 4));
        // The speck stood 10 above its ground; below 104 it has lost at least 7 of them.
        QVERIFY2(after < 104, QByteArray::number(after));

        QImage edge = filled(QColor(40, 40, 40), 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                edge.setPixel(x, y, qRgb(220, 220, 220));
        // Two columns from the first bright one, the dark side must stay exactly 40: smoothing may
        // not bleed across a step of 180.
        QCOMPARE(qRed(smooth.apply(edge).pixel(2, 4)), 40);
        ImageFilterChain sharp;
        sharp.sharpness = 1;
        const QImage sharpened = sharp.apply(edge);
        // Sharpening overshoots on both sides of the step. The levels 40 and 220 leave room for
        // that before 0 and 255 would clip it.
        QVERIFY(qRed(sharpened.pixel(3, 4)) < 40);
        QVERIFY(qRed(sharpened.pixel(4, 4)) > 220);
        // Alpha is kept.
        QImage translucent(4, 4, QImage::Format_ARGB32);
        translucent.fill(qRgba(50, 50, 50, 77));
        QCOMPARE(qAlpha(sharp.apply(translucent).pixel(1, 1)), 77);
    }
};

KW_TEST_MAIN(TestImageFilterChain)
#include "tst_imagefilterchain.moc"
