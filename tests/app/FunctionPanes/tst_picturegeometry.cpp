/*
 * Checks the arithmetic behind cropping, marking regions, brightness and zoom, mostly on bare
 * rectangles and points without a window. The tables feed the functions of PictureEditingGeometry
 * and compare the rectangle, sector or factor that comes back. Rectangles in these calls have y
 * growing upwards, so y() of a QRectF is the lower edge, whereas image lines count from the top;
 * mixing the two up changes the expected numbers. editorResult and brightnessSlider go a level
 * higher and work EditPictureView and EditPictureSheet directly.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureSheet.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"

#include <QSlider>

using namespace PictureEditingGeometry;

namespace {
// Every pixel different, so that a picture turned or cut wrongly cannot compare equal.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with the column and green with the row. Neither repeats as long as the side is at
    // most 255 pixels: at width 120 neighbouring columns differ by 2 or 3. A larger pattern would
    // lose that property.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) & 255));
    return image;
}

// The tolerance is absolute, so a fraction such as 0.5 − 0.01 may carry a rounding error, while an
// error of a pixel or of 0.01 of the picture still fails.
bool near(const QRectF &a, const QRectF &b)
{
    const auto same = [](double p, double q) {
        return std::abs(p - q) < 1e-9;
    };
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width())
        && same(a.height(), b.height());
}
} // namespace

// A slot with a partner named _data runs once for each row of that table. The values streamed into
// a row must follow the order and types of its addColumn calls, and QFETCH must name the same
// column with the same type, or the test aborts at run time.
class TestPictureGeometry : public QObject
{
    Q_OBJECT
private slots:
    // The crop rectangle's drags (picture pixels, y upwards, minimum side 32) and the regions' drags
    // (fractions, minimum 0.01) follow one table.
    void drags_data()
    {
        QTest::addColumn<int>("sector");
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QRectF>("expected");
        const QSizeF square(200, 200);
        // The upper right corner (100, 100) stays put. The left and lower edges would land on 150,
        // past it, and are held at 100 − 32 = 68.
        QTest::newRow("crop: lower left past upper right ends at the fixed corner")
            << int(LowerLeft) << QRectF(0, 0, 100, 100) << QPointF(150, 150) << square << 32.0
            << QRectF(68, 68, 32, 32);
        // For WholeRect the target is the new lower left corner. It may go no further than 200 −
        // 100 = 100 across and 200 − 40 = 160 up, and the size is kept.
        QTest::newRow("crop: moved past the upper right stops at the sides")
            << int(WholeRect) << QRectF(50, 50, 100, 40) << QPointF(180, 190) << square << 32.0
            << QRectF(100, 160, 100, 40);
        QTest::newRow("crop: moved past the lower left stops at the sides")
            << int(WholeRect) << QRectF(50, 50, 100, 40) << QPointF(-20, -5) << square << 32.0
            << QRectF(0, 0, 100, 40);
        QTest::newRow("crop: as large as the picture does not move")
            << int(WholeRect) << QRectF(0, 0, 200, 200) << QPointF(30, 20) << square << 32.0
            << QRectF(0, 0, 200, 200);
        QTest::newRow("crop: upper right beyond the picture")
            << int(UpperRight) << QRectF(10, 10, 50, 50) << QPointF(250, 250) << square << 32.0
            << QRectF(10, 10, 190, 190);
        // The left edge 10 and the upper edge 70 are fixed. The target's y of −10 stops at 0,
        // which makes the height 70, and a width of 30 − 10 = 20 is raised to 32.
        QTest::newRow("crop: lower right below the picture and too narrow")
            << int(LowerRight) << QRectF(10, 20, 50, 50) << QPointF(30, -10) << square << 32.0
            << QRectF(10, 0, 32, 70);
        // The fixed corner is the lower right one at (60, 10). The left edge stops at 60 − 32 =
        // 28, and the upper edge, pulled down to 0, stops at 10 + 32 = 42.
        QTest::newRow("crop: upper left past the lower right keeps the right edge")
            << int(UpperLeft) << QRectF(10, 10, 50, 50) << QPointF(100, 0) << square << 32.0
            << QRectF(28, 10, 32, 32);
        QTest::newRow("crop: no grab changes nothing")
            << int(NoSector) << QRectF(10, 10, 50, 50) << QPointF(100, 0) << square << 32.0
            << QRectF(10, 10, 50, 50);
        const QSizeF whole(1, 1);
        // The right and upper edges are fixed at 0.5. The left edge stops at 0.5 − 0.01 = 0.49,
        // while the lower edge follows to 0.3 and leaves a height of 0.2.
        QTest::newRow("region: lower left past the right edge keeps the right edge")
            << int(LowerLeft) << QRectF(0.2, 0.2, 0.3, 0.3) << QPointF(0.9, 0.3) << whole << 0.01
            << QRectF(0.49, 0.3, 0.01, 0.2);
        QTest::newRow("region: moved against the right and top edges keeps its size")
            << int(WholeRect) << QRectF(0.5, 0.5, 0.3, 0.2) << QPointF(0.9, 0.95) << whole << 0.01
            << QRectF(0.7, 0.8, 0.3, 0.2);
        QTest::newRow("region: upper right beyond the picture")
            << int(UpperRight) << QRectF(0.5, 0.5, 0.3, 0.2) << QPointF(1.4, 1.2) << whole << 0.01
            << QRectF(0.5, 0.5, 0.5, 0.5);
    }
    void drags()
    {
        QFETCH(int, sector);
        QFETCH(QRectF, start);
        QFETCH(QPointF, to);
        QFETCH(QSizeF, bounds);
        QFETCH(double, minimum);
        QFETCH(QRectF, expected);
        const QRectF result = dragRect(sector, start, to, bounds, minimum);
        // near gives only yes or no, so the failure message spells out the rectangle that was
        // computed.
        QVERIFY2(near(result, expected),
            qPrintable(QStringLiteral("%1 %2 %3 %4")
                           .arg(result.x())
                           .arg(result.y())
                           .arg(result.width())
                           .arg(result.height())));
    }

    // On screen: the picture inset by 20 points, a click on a corner's handle grabs that corner,
    // and a drag in view points moves the crop in picture pixels.
    void cropOnScreen()
    {
        // Taking 20 points off both ends leaves 400 × 200, which has the same shape as the 800 ×
        // 400 picture, so the picture fills it at half size without being centred further.
        const QRectF picture = cropPictureRect(QSizeF(440, 240), QSizeF(800, 400));
        QCOMPARE(picture, QRectF(20, 20, 400, 200));
        const float scaling = cropScaling(picture, QSizeF(800, 400));
        QCOMPARE(scaling, 0.5f);
        const QRectF crop =
            PictureEditingGeometry::cropRectOnScreen(picture, scaling, QRectF(0, 0, 800, 400));
        // The crop covers (20, 20) to (420, 220) on screen. The first point lies 15 and 10 points
        // inside the lower left corner and still grabs its handle; (2, 2) is 18 points outside
        // both ways and grabs nothing.
        QCOMPARE(grabCrop(crop, QPointF(35, 30)).sector, int(LowerLeft));
        QCOMPARE(grabCrop(crop, QPointF(410, 210)).sector, int(UpperRight));
        QCOMPARE(grabCrop(crop, QPointF(200, 100)).sector, int(WholeRect));
        QCOMPARE(grabCrop(crop, QPointF(2, 2)).sector, int(NoSector));
        // Pressing exactly on the corner leaves no offset between pointer and corner, so the
        // target below is the corner itself: (120 − 20) / 0.5 = 200 and (70 − 20) / 0.5 = 100
        // picture pixels.
        const Grab grab = grabCrop(crop, QPointF(420, 220));
        QCOMPARE(grab.delta, QPointF(0, 0));
        QCOMPARE(dragCrop(grab, QRectF(0, 0, 800, 400), QPointF(120, 70), picture, scaling, QSizeF(800, 400)),
            QRectF(0, 0, 200, 100));
        // The four numbers are rounded up one by one. The width 4.01 becomes 5, although the right
        // edge 5.21 rounded up would leave a width of 4.
        QCOMPARE(roundedUpForDrawing(QRectF(1.2, 3.0, 4.01, 5.5)), QRectF(2, 3, 5, 6));
    }

    void cropWidensToWholePixels_data()
    {
        // In the first row x runs from 10.3 to 40.5 and widens to 10 to 41, 31 columns. y runs
        // from 20.6 to 29.7 and widens to 20 to 30, so the first line from the top is 100 − 30 =
        // 70.
        QTest::addColumn<QRectF>("crop");
        QTest::addColumn<QRect>("lines");
        // y upwards in the crop, lines counted from the top in the image of 100 × 100.
        QTest::newRow("fractional edges widen outwards")
            << QRectF(10.3, 20.6, 30.2, 9.1) << QRect(10, 70, 31, 10);
        QTest::newRow("whole edges stay") << QRectF(0, 0, 100, 50) << QRect(0, 50, 100, 50);
        QTest::newRow("a rounding error gains no line")
            << QRectF(0, 0, 100.0000000001, 49.9999999999) << QRect(0, 50, 100, 50);
        QTest::newRow("beyond the picture is cut off") << QRectF(-3, -3, 120, 120) << QRect(0, 0, 100, 100);
    }
    void cropWidensToWholePixels()
    {
        QFETCH(QRectF, crop);
        QFETCH(QRect, lines);
        QCOMPARE(integralCropInImage(crop, QSize(100, 100)), lines);
    }

    // The editor's result: a fractional crop cut outwards, upright; turning left then right gives
    // the picture back whole, and counts as no change.
    void editorResult()
    {
        // The sides differ, so a quarter turn shows in the size as well as in the pixels.
        const QImage picture = pattern(120, 80);
        EditPictureView view;
        view.resize(400, 300);
        view.setImage(picture);
        QVERIFY(view.isDashTimerActive());
        QVERIFY(!view.pictureHasBeenAltered());
        view.setRectToCrop(QRectF(10.5, 60.2, 20, 10));
        QVERIFY(view.pictureHasBeenAltered());
        // Lines 9 to 19 from the top (80 − 70.2 rounded out), columns 10 to 30.
        QCOMPARE(
            view.croppedImage(), picture.copy(QRect(10, 9, 21, 11)).convertToFormat(QImage::Format_RGB32));

        // A turn drops the crop set above: the new one covers the whole turned picture, and the
        // image comes from the full picture, not from the part cut out before.
        view.rotateLeft();
        QCOMPARE(view.pictureSize(), QSize(80, 120));
        QCOMPARE(view.rectToCrop(), QRectF(0, 0, 80, 120));
        // Left is counter-clockwise: the top-right pixel comes to the top left.
        QCOMPARE(view.croppedImage().pixel(0, 0), picture.pixel(119, 0));
        view.rotateRight();
        QCOMPARE(view.rectToCrop(), QRectF(0, 0, 120, 80));
        QCOMPARE(view.croppedImage(), picture);
        // Whether the picture counts as altered depends on the outcome, not on the number of steps
        // taken, so two turns that cancel out leave nothing to save.
        QVERIFY(!view.pictureHasBeenAltered());

        // A null image is accepted and puts the view back to rest: the dash timer stops and there
        // is no result to fetch.
        view.setImage(QImage());
        QVERIFY(!view.isDashTimerActive());
        QVERIFY(view.croppedImage().isNull());
        QVERIFY(!view.pictureHasBeenAltered());
    }

    void brightnessSlider_data()
    {
        // The slider holds hundredths, and the power runs against it: for these rows it is 2 −
        // slider / 100, so 0 gives 2 and 200 gives 0.
        QTest::addColumn<int>("slider");
        QTest::addColumn<float>("power");
        QTest::newRow("1 keeps") << 100 << 1.f;
        QTest::newRow("0 darkens") << 0 << 2.f;
        QTest::newRow("2 lightens") << 200 << 0.f;
    }
    void brightnessSlider()
    {
        QFETCH(int, slider);
        QFETCH(float, power);
        QCOMPARE(brightnessPower(float(slider) / 100.f), power);
        EditPictureSheet sheet(pattern(40, 30));
        QCOMPARE(sheet.filterBrightnessSlider()->value(), 100);
        QCOMPARE(sheet.editPictureView()->brightness(), 1.f);
        sheet.filterBrightnessSlider()->setValue(slider);
        // The view holds the power, not the slider's value, and a power of 1 is the one that
        // leaves the picture unaltered.
        QCOMPARE(sheet.editPictureView()->brightness(), power);
        QCOMPARE(sheet.editPictureView()->pictureHasBeenAltered(), power != 1.f);
    }

    // A click within 10 points of a region selects it (the first of overlapping ones); farther
    // out nothing; a region without area is never hit.
    void regionHits_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("sector");
        QTest::newRow("9 points left of the first") << QPointF(91, 125) << 0 << int(WholeRect);
        QTest::newRow("11 points left of the first") << QPointF(89, 125) << -1 << int(NoSector);
        // On screen the first region spans 100 to 150 and the second 120 to 170, both ways. This
        // point is also 10 points from the second's lower left corner, yet the order in the list
        // decides.
        QTest::newRow("where both overlap the first wins") << QPointF(130, 130) << 0 << int(WholeRect);
        QTest::newRow("the second alone") << QPointF(165, 165) << 1 << int(UpperRight);
        QTest::newRow("a corner grabs its handle") << QPointF(101, 99) << 0 << int(LowerLeft);
        QTest::newRow("inside the region without area") << QPointF(305, 305) << -1 << int(NoSector);
    }
    void regionHits()
    {
        QFETCH(QPointF, point);
        QFETCH(int, index);
        QFETCH(int, sector);
        const QRectF shown(0, 0, 400, 400);
        // A region without width comes back as a rectangle of −1 values instead of a thin line at
        // 300, which is how hitRegion can pass over it.
        const QList<QRectF> regions = {regionRectOnScreen(shown, QRectF(0.25, 0.25, 0.125, 0.125)),
            regionRectOnScreen(shown, QRectF(0.3, 0.3, 0.125, 0.125)),
            regionRectOnScreen(shown, QRectF(0.75, 0.75, 0, 0.1))};
        QCOMPARE(regions.at(0), QRectF(100, 100, 50, 50));
        QCOMPARE(regions.at(2), QRectF(-1, -1, -1, -1));
        const RegionHit hit = hitRegion(regions, shown, point);
        QCOMPARE(hit.index, index);
        QCOMPARE(hit.sector, sector);
    }

    void zoomLimits_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<float>("kept");
        QTest::newRow("8 × 2") << 16.0 << 10.f;
        QTest::newRow("0.08 / 2") << 0.04 << 0.05f;
        QTest::newRow("within") << 2.5 << 2.5f;
    }
    // The limits are 0.05 and 10. For the fit, 400 / 800 = 0.5 is smaller than 300 / 300 = 1, and
    // 0.5 × 0.95 gives 0.475.
    void zoomLimits()
    {
        QFETCH(double, asked);
        QFETCH(float, kept);
        QCOMPARE(clampedScaling(asked), kept);
        // The fit is the smaller ratio, less a margin.
        QCOMPARE(fittingScaling(QSizeF(400, 300), QSizeF(800, 300)), 0.475f);
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object is not linked.
KW_TEST_MAIN(TestPictureGeometry)
#include "tst_picturegeometry.moc"
