/*
 * Exercises layers that animate, turn, brighten, reflect and take clicks, partly by reading their
 * state and partly by painting them and looking at pixels. The paint helper renders a root layer
 * on white, so whatever is not white was drawn by a layer; the reflection test draws straight onto
 * a dark canvas instead. The test of running animations depends on the event loop, which the QTRY
 * macros turn while they wait.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Drawing/ImageLayer.h"
#include "KinweaveCore/Drawing/RandomSortedArray.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"

#include <QPainter>

namespace {
// The rectangle given to render() starts at the origin and has the image's size, so tests can use
// the root's coordinates as pixel positions.
QImage paint(DrawingLayer &root, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    root.render(&painter, QRectF(QPointF(), size));
    return image;
}

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The rows of column x that are not white.
int inkHeightInColumn(const QImage &image, int x)
{
    // Anything but pure white counts, including the faint pixels of an antialiased edge, so tests
    // compare heights with bounds or with 0.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelColor(x, y) != QColor(Qt::white);
    return rows;
}

using Property = DrawingLayer::AnimatedProperty;
} // namespace

class TestAnimatedLayers : public QObject
{
    Q_OBJECT
private slots:
    void withoutAnimationEveryPropertyLandsAtOnce_data();
    void withoutAnimationEveryPropertyLandsAtOnce();
    void anAnimationRunsToItsEndAndANewOneTakesOver();
    void aTurnAboutTheVerticalAxisIsSeenInPerspectiveAndHitWhereItShows();
    void brightnessPalesTheContents();
    void reflectionsHangUnderTheImageOnlyWhenOn();
    void buttonsActOnAClickReleasedOverThemWhileEnabled();
    void textButtonsMeasureTheirTitle();
    void randomOrderIsAPermutationFixedByTheSeed();
};

void TestAnimatedLayers::withoutAnimationEveryPropertyLandsAtOnce_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("to");

    LayerTransform turn;
    turn.rotationY = -1.2;
    turn.scale = QPointF(0.8, 0.8);
    turn.translation = QPointF(40, 0);
    QTest::newRow("position") << int(Property::Position) << QVariant(QPointF(70, 80));
    QTest::newRow("bounds") << int(Property::Bounds) << QVariant(QRectF(0, 0, 10, 30));
    QTest::newRow("opacity") << int(Property::Opacity) << QVariant(0.25);
    // The property column holds the enum as an int, and the test casts it back. fromValue() wraps
    // LayerTransform, whose values must be comparable for the check of the landed value to work.
    QTest::newRow("transform") << int(Property::Transform) << QVariant::fromValue(turn);
    QTest::newRow("brightness") << int(Property::Brightness) << QVariant(0.3);
    QTest::newRow("sublayer transform")
        << int(Property::SublayerTransform) << QVariant::fromValue(QTransform::fromTranslate(12, 0));
}

void TestAnimatedLayers::withoutAnimationEveryPropertyLandsAtOnce()
{
    QFETCH(int, property);
    QFETCH(QVariant, to);
    DrawingLayer layer;
    layer.setFrame(QRectF(0, 0, 40, 20));
    QList<bool> completions;
    DrawingLayer::AnimationOptions options;
    options.durationMs = 400;
    // This has to win over the 400 ms set above. The test never turns the event loop, so a change
    // that waited for a timer would not land.
    options.animated = false;
    layer.animate(
        Property(property), to, options, [&completions](bool finished) { completions << finished; });

    // Landed before the call returned, with no animation left running.
    QCOMPARE(layer.valueOfAnimatedProperty(Property(property)), to);
    // Comparing the whole list checks the count too: the callback runs exactly once, with true,
    // before animate() returns.
    QCOMPARE(completions, QList<bool> {true});
    QVERIFY(!layer.hasAnimations());
}

void TestAnimatedLayers::anAnimationRunsToItsEndAndANewOneTakesOver()
{
    DrawingLayer layer;
    layer.setFrame(QRectF(0, 0, 40, 20));
    QList<bool> first;
    QList<bool> second;
    const DrawingLayer::AnimationOptions options {300, QEasingCurve::Linear, true};
    layer.animate(Property::Opacity, 0.0, options, [&first](bool finished) { first << finished; });
    QVERIFY(layer.isAnimating(Property::Opacity));
    // The event loop has to turn for the opacity to move. The limits are exclusive because 1 is
    // the start and 0 the end, so only a value on the way satisfies both.
    QTRY_VERIFY(layer.opacity() < 1 && layer.opacity() > 0);

    // Taken over midway: the first reports that it did not get there, the second starts from where
    // the opacity is and ends at its own value.
    const qreal midway = layer.opacity();
    // No event loop runs between reading midway and the next two checks, so a change of opacity
    // there could only be a jump caused by the takeover. The first callback has to fire inside
    // this call.
    layer.animate(Property::Opacity, 1.0, options, [&second](bool finished) { second << finished; });
    QCOMPARE(first, QList<bool> {false});
    QCOMPARE(layer.opacity(), midway);
    QTRY_COMPARE(second, QList<bool> {true});
    QCOMPARE(layer.opacity(), 1.0);
    QVERIFY(!layer.hasAnimations());
}

void TestAnimatedLayers::aTurnAboutTheVerticalAxisIsSeenInPerspectiveAndHitWhereItShows()
{
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 400, 300));
    DrawingLayer picture;
    picture.setFrame(QRectF(100, 50, 200, 200));
    picture.setContents(filled(QSize(200, 200), Qt::darkBlue));
    root.addSublayer(&picture);

    LayerTransform turn;
    // The angle is in radians. The turn is about the middle of the frame, so the picture stays
    // around x = 200.
    turn.rotationY = -1.2;
    picture.setTransform(turn);
    const QImage image = paint(root, QSize(400, 300));
    // Turned away, the picture is narrow: cos 1.2 of its width is about 72 of 200 (more on the near
    // side). The right edge came nearer and shows taller than the left one.
    const QRectF shown = picture.visibleFrame();
    QVERIFY2(shown.width() > 60 && shown.width() < 100, qPrintable(QString::number(shown.width())));
    // Two pixels in from the rounded edges, both sampled columns are inside the picture and clear
    // of partly covered border pixels.
    const int left = int(std::ceil(shown.left())) + 2;
    const int right = int(std::floor(shown.right())) - 2;
    QVERIFY(inkHeightInColumn(image, left) > 150);
    QVERIFY(inkHeightInColumn(image, right) > inkHeightInColumn(image, left) + 20);
    // Column 110 lies in the unturned frame, which spans 100 to 300, but a picture less than 100
    // wide around x = 200 does not reach it.
    QCOMPARE(inkHeightInColumn(image, 110), 0);

    // The hit follows what shows, not the frame.
    QCOMPARE(root.hitTest(QPointF(200, 150)), &picture);
    QCOMPARE(root.hitTest(QPointF(110, 150)), &root);
    // And the layer's own space maps onto the screen through the turn.
    QVERIFY(std::abs(picture.convertPoint(QPointF(100, 100), nullptr).x() - 200) < 1);
}

void TestAnimatedLayers::brightnessPalesTheContents()
{
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 40, 20));
    DrawingLayer layer;
    layer.setFrame(QRectF(0, 0, 20, 20));
    layer.setContents(filled(QSize(20, 20), QColor(100, 0, 200)));
    root.addSublayer(&layer);

    layer.setBrightness(0.5);
    QImage image = paint(root, QSize(40, 20));
    const QColor pale = image.pixelColor(10, 10);
    // Brightness 0.5 adds about 128 to each channel: 100 becomes 228, 0 becomes 128, and 200 would
    // become 328 but stops at 255. The tolerance of 2 allows for rounding.
    QVERIFY2(std::abs(pale.red() - 228) <= 2 && std::abs(pale.green() - 128) <= 2 && pale.blue() == 255,
        qPrintable(pale.name()));
    // The background beside the layer is untouched; 0 shows the contents as they are.
    QCOMPARE(image.pixelColor(30, 10), QColor(Qt::white));
    layer.setBrightness(0);
    image = paint(root, QSize(40, 20));
    QCOMPARE(image.pixelColor(10, 10), QColor(100, 0, 200));
}

void TestAnimatedLayers::reflectionsHangUnderTheImageOnlyWhenOn()
{
    ImageLayer layer;
    layer.setImage(filled(QSize(40, 40), QColor(0, 0, 160)));
    layer.setFrame(QRectF(10, 0, 40, 40));
    QImage canvas(60, 90, QImage::Format_ARGB32_Premultiplied);
    for (const bool reflected : {false, true}) {
        // Without refilling, paint from the pass before could be taken for a reflection.
        canvas.fill(QColor(40, 40, 40));
        layer.setReflectionEnabled(reflected);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&canvas);
            layer.draw(&painter);
        }
        // The image covers y 0 to 40, so this point is 20 below its lower edge. With the
        // reflection on, red is 0.25 * 0 + 0.75 * 255 = 191 and blue is 0.25 * 160 + 0.75 * 255 =
        // 231.
        const QColor below = canvas.pixelColor(30, 60);
        if (!reflected) {
            QCOMPARE(below, QColor(40, 40, 40));
            continue;
        }
        // A quarter of the picture over white, not the background under it.
        QVERIFY2(
            std::abs(below.red() - 191) <= 2 && std::abs(below.blue() - 231) <= 2, qPrintable(below.name()));
        // A mirrored image 40 high ends at y = 80 at the latest, so y = 85 is background again, as
        // is x = 5, left of the frame.
        QCOMPARE(canvas.pixelColor(30, 85), QColor(40, 40, 40));
        QCOMPARE(canvas.pixelColor(5, 60), QColor(40, 40, 40));
    }
}

void TestAnimatedLayers::buttonsActOnAClickReleasedOverThemWhileEnabled()
{
    ButtonLayer button;
    button.setFrame(QRectF(0, 0, 24, 24));
    int clicks = 0;
    button.setAction([&clicks] { ++clicks; });

    struct Step
    {
        bool enabled;
        bool releasedInside;
        // The running total over the steps so far, not the clicks of this step, so it stays 1
        // after the first.
        int clicksAfter;
    };
    // Released over it: a click; released beside it: none; disabled: none, but the press is taken so
    // that nothing beneath gets it.
    for (const Step &step : {Step {true, true, 1}, Step {true, false, 1}, Step {false, true, 1}}) {
        button.setEnabled(step.enabled);
        QVERIFY(button.mouseDown(QPointF(12, 12)));
        QCOMPARE(button.isPressed(), step.enabled);
        button.mouseUp(QPointF(12, 12), step.releasedInside, false);
        QVERIFY(!button.isPressed());
        QCOMPARE(clicks, step.clicksAfter);
    }
    // The pointer over it highlights it.
    button.setEnabled(true);
    button.mouseEntered();
    QVERIFY(button.isHighlighted());
    button.mouseExited();
    QVERIFY(!button.isHighlighted());
}

void TestAnimatedLayers::textButtonsMeasureTheirTitle()
{
    TextButtonLayer button;
    button.setTitle(QStringLiteral("Quit full screen"));
    button.setTitleFontSize(12);
    const qreal plain = button.requiredWidth();
    // The bound is loose because glyph widths depend on the font in use. The icon check can be
    // exact, as it adds to the width just measured.
    QVERIFY(plain > 40);
    button.setIconWidth(48);
    QCOMPARE(button.requiredWidth(), plain + 48);

    // Drawn in its colour, centred in its bounds.
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 300, 30));
    button.setFrame(QRectF(0, 0, 300, 30));
    // Icon and shadow are switched off so that the title alone is centred and counted as ink.
    button.setIconWidth(0);
    button.setTitleColor(Qt::black);
    button.setTitleShadowOpacity(0);
    root.addSublayer(&button);
    const QImage image = paint(root, QSize(300, 30));
    // An empty column near the left edge shows that the title does not start there; the middle
    // third, x 100 to 199, has to hold the ink.
    QVERIFY(inkHeightInColumn(image, 5) == 0);
    int ink = 0;
    for (int x = 100; x < 200; ++x)
        ink += inkHeightInColumn(image, x);
    QVERIFY(ink > 50);
}

void TestAnimatedLayers::randomOrderIsAPermutationFixedByTheSeed()
{
    QList<int> items;
    for (int i = 0; i < 30; ++i)
        items << i;
    const QList<int> once = randomSortedArray(items, quint32(7));
    QCOMPARE(randomSortedArray(items, quint32(7)), once);
    // With fixed seeds, these two inequalities give the same outcome on each run and do not depend
    // on luck.
    QVERIFY(once != items);
    QVERIFY(randomSortedArray(items, quint32(8)) != once);
    // The input is already ascending, so sorting the result has to give it back, which shows that
    // no number was lost or repeated.
    QList<int> sorted = once;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, items);
    QVERIFY(randomSortedArray(QList<int>()).isEmpty());
}

KW_TEST_MAIN(TestAnimatedLayers)
#include "tst_animatedlayers.moc"
