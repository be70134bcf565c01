/*
 * Checks the drawing helpers by painting into small images and reading single pixels: gradients,
 * rounded paths, offscreen bitmap contexts and the nesting of the current context. An offscreen
 * context is created by beginCGContextWithSize(), drawn on through its painter, and given up to
 * releaseCGContextAndCreateImage(), which returns the image. Making a painter current is separate
 * from creating it, and each begin needs its matching end, innermost first.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextCreationHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"

#include <QPainter>

using Creation = BRDrawing_CGContextCreationHelper;

namespace {
// Compares channel by channel with an inclusive tolerance: at 3, 127 matches 130 but not 131.
// Alpha counts as well, so a pixel compared with a qRgb() value must be almost opaque.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}
} // namespace

class TestContextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void gradientRunsBetweenThePoints();
    void gradientFillsOnlyTheClip();
    void roundRectPath();
    void offscreenContexts();
    void currentContextNests();
};

void TestContextHelpers::gradientRunsBetweenThePoints()
{
    // The 101 rows leave room for the shift by one: the gradient's 0 to 99 falls on rows 1 to 100,
    // and row 0 lies before the start point.
    QImage image(10, 101, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, 1); // a transformed context is still filled completely
    BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(
        QPointF(0, 0), QPointF(0, 99), Qt::black, Qt::blue, &painter);
    painter.end();
    QVERIFY(near(image.pixel(5, 1), qRgb(0, 0, 0), 4));
    QVERIFY(near(image.pixel(5, 100), qRgb(0, 0, 255), 4));
    // The centre of row 50 is 50.5, or 49.5 after the shift, which is half of 99; half of 255 is
    // about 127.
    QVERIFY(near(image.pixel(5, 50), qRgb(0, 0, 127), 6));
    // Before the start point the start colour goes on.
    QVERIFY(near(image.pixel(5, 0), qRgb(0, 0, 0), 4));
}

void TestContextHelpers::gradientFillsOnlyTheClip()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The two gradient points only set direction and length, so this clip alone bounds the fill.
    // Pixel (5, 20) is level with the middle of the gradient but left of the clip, and must stay
    // white.
    painter.setClipPath(BRDrawing_CGContextPathHelper::roundRectPath(QRectF(10, 10, 20, 20), 2));
    QColor start(Qt::red);
    start.setAlphaF(0);
    BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(
        QPointF(0, 10), QPointF(0, 30), start, Qt::red, &painter);
    painter.end();
    QCOMPARE(image.pixel(5, 20), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(35, 35), qRgb(255, 255, 255));
    // Green measures how much white shows through, as white has 255 and red 0. Row 28 is 18.5 / 20
    // along, leaving about 19; row 11 is 1.5 / 20 along, leaving about 236.
    QVERIFY(qGreen(image.pixel(20, 28)) < 60); // nearly opaque red at the end
    QVERIFY(qGreen(image.pixel(20, 11)) > 200); // nearly transparent at the start
}

void TestContextHelpers::roundRectPath()
{
    // Without antialiasing a pixel is either filled or not, so the alpha checks below can ask for
    // exactly 0 or 255.
    auto filled = [](const QPainterPath &path) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillPath(path, Qt::black);
        return image;
    };
    QPainterPath path;
    BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(path, QRectF(0, 0, 40, 40), 10);
    QImage image = filled(path);
    // The pixel's centre (0.5, 0.5) is about 13.4 from the arc's centre (10, 10), beyond the
    // radius of 10.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // corners are cut
    QCOMPARE(qAlpha(image.pixel(39, 39)), 0);
    QCOMPARE(qAlpha(image.pixel(20, 0)), 255); // straight edges are not
    QCOMPARE(qAlpha(image.pixel(0, 20)), 255);

    // The radius never exceeds half the shorter side: a huge one gives a circle.
    image = filled(BRDrawing_CGContextPathHelper::roundRectPath(QRectF(0, 0, 40, 40), 500));
    // With the radius capped at 20, the centre of this pixel is about 21.9 from (20, 20) and so
    // outside the circle; a square would have filled it.
    QCOMPARE(qAlpha(image.pixel(4, 4)), 0);
    QCOMPARE(qAlpha(image.pixel(20, 1)), 255);
    // No radius gives the plain rectangle.
    QCOMPARE(
        qAlpha(filled(BRDrawing_CGContextPathHelper::roundRectPath(QRectF(0, 0, 40, 40), 0)).pixel(0, 0)),
        255);
    // Appending keeps what was there; an empty rectangle adds nothing.
    QPainterPath two;
    BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(two, QRectF(0, 0, 10, 10), 2);
    BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(two, QRectF(20, 20, 10, 10), 2);
    BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(two, QRectF(5, 5, 0, 10), 2);
    // Reaches from 0 to 30 only if the first square survived the second append.
    QCOMPARE(two.boundingRect(), QRectF(0, 0, 30, 30));
}

void TestContextHelpers::offscreenContexts()
{
    // A fractional side is rounded up, 10.2 to 11, so the last partial pixel is not cut off.
    auto context = Creation::beginCGContextWithSize(QSizeF(10.2, 5));
    QVERIFY(context);
    QCOMPARE(context->size(), QSize(11, 5));
    context->painter()->fillRect(QRectF(0, 0, 3, 5), Qt::green);
    // Ownership moves into the call; neither the context nor its painter may be used afterwards.
    const QImage image = Creation::releaseCGContextAndCreateImage(std::move(context));
    QCOMPARE(image.size(), QSize(11, 5));
    QCOMPARE(image.pixel(1, 1), qRgb(0, 255, 0));
    QCOMPARE(qAlpha(image.pixel(8, 1)), 0); // starts transparent

    // A rotated copy, as the picture editor makes one: height by width, turned about the centre.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    auto rotation = Creation::beginCGContextWithSize(QSizeF(2, 4));
    QPainter *p = rotation->painter();
    // Read the three calls from the last to the first: the source's centre (2, 1) goes to the
    // origin, is turned clockwise, then moves to the target's centre (1, 2). The red pixel's
    // centre (0.5, 0.5) becomes (-1.5, -0.5), then (0.5, -1.5), then (1.5, 0.5), which is pixel
    // (1, 0).
    p->translate(1, 2);
    p->rotate(90);
    p->translate(-2, -1);
    // Smoothing could blend the single red pixel with its blue neighbours and spoil the exact
    // comparisons.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPointF(0, 0), source);
    const QImage rotated = Creation::releaseCGContextAndCreateImage(std::move(rotation));
    QCOMPARE(rotated.size(), QSize(2, 4));
    QCOMPARE(rotated.pixel(1, 0), qRgb(255, 0, 0));
    QCOMPARE(rotated.pixel(0, 3), qRgb(0, 0, 255));

    // A zero or negative side gives no context at all, so callers have to test the result before
    // using its painter.
    QVERIFY(!Creation::beginCGContextWithSize(QSizeF(0, 10)));
    QVERIFY(!Creation::beginCGContextWithSize(QSizeF(-4, 10)));
    // Must precede the call that warns; Qt Test also fails the test if the announced message never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused a bitmap context")));
    QVERIFY(!Creation::beginCGContextWithSize(QSizeF(100000, 100000)));
    // A null context is accepted and gives a null image, so a refused size can be passed straight
    // on.
    QVERIFY(Creation::releaseCGContextAndCreateImage(nullptr).isNull());
}

void TestContextHelpers::currentContextNests()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter outer(&image);
    QCOMPARE(Creation::currentPlattformContext(), nullptr);
    outer.setOpacity(0.5);
    Creation::beginPlattformContextWithCGContext(&outer);
    QCOMPARE(Creation::currentPlattformContext(), &outer);
    // Changed after the begin call saved the painter's state, so that the 0.5 found after the
    // matching end can only come from restoring it.
    outer.setOpacity(1.0);

    auto inner = Creation::beginCGContextWithSize(QSizeF(2, 2));
    Creation::beginPlattformContextWithCGContext(inner->painter());
    QCOMPARE(Creation::currentPlattformContext(), inner->painter());
    // Ending the inner context makes the outer one current again, not null; contexts must
    // therefore end in reverse order.
    Creation::endPlattformContextWithCGContext(inner->painter());
    QCOMPARE(Creation::currentPlattformContext(), &outer);

    Creation::endPlattformContextWithCGContext(&outer);
    QCOMPARE(Creation::currentPlattformContext(), nullptr);
    QCOMPARE(outer.opacity(), 0.5); // the state saved at the beginning is back
    Creation::endPlattformContextWithCGContext(&outer); // unmatched: nothing happens
    QCOMPARE(outer.opacity(), 0.5);
}

KW_TEST_MAIN(TestContextHelpers)
#include "tst_contexthelpers.moc"
