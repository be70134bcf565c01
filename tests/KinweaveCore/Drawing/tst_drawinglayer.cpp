/*
 * Checks the layer tree: hit testing, stacking, reuse of drawn contents, skipping of unseen
 * layers, conversion of coordinates and removal on destruction. paint() renders a root into a new
 * white image, and SolidLayer counts its drawings, which tells a new drawing from stored contents
 * shown again. The tests own their layers and hand the tree plain pointers. Sublayers are mostly
 * destroyed before their root, so they have to take themselves out of the tree.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/CALayerResponder.h"
#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QPainter>

namespace {
// Fills its bounds with one colour and counts its drawings.
class SolidLayer : public DrawingLayer
{
public:
    explicit SolidLayer(const QColor &color, const QRectF &frame)
        : m_color(color)
    {
        setFrame(frame);
        // Marks the contents as stale, so the first render has something to draw.
        setNeedsDisplay();
    }
    int drawings = 0;

protected:
    void drawInContext(QPainter *context) override
    {
        ++drawings;
        // The painter works in the layer's own coordinates, hence bounds(). Filling frame() would
        // add the layer's position a second time.
        context->fillRect(bounds(), m_color);
    }

private:
    QColor m_color;
};

// The image starts white, so a white pixel in the result means that no layer painted there. The
// rectangle given to render() is also the part being painted, outside of which layers are not
// drawn.
QImage paint(DrawingLayer &root, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    root.render(&painter, QRectF(QPointF(), size));
    return image;
}
} // namespace

class TestDrawingLayer : public QObject
{
    Q_OBJECT
private slots:
    void hitTestFindsTheFrontmostVisibleLayer_data();
    void hitTestFindsTheFrontmostVisibleLayer();
    void paintingFollowsTheZOrderAndTheSublayerTransform();
    void contentsAreDrawnOnceAndAgainWhenStale();
    void layersOutsideThePaintedPartAreNotDrawn();
    void rectanglesConvertBetweenLayers();
    void aDestroyedLayerLeavesTheTree();
};

// Qt Test calls this before the test of the same name, which then runs once for each row. Points
// are in root coordinates, where the shift by 10 puts front at x 10 to 90 and back from 50 up to
// the container's edge at 180.
void TestDrawingLayer::hitTestFindsTheFrontmostVisibleLayer_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hideFront");
    QTest::addColumn<QString>("hit");

    // Back (z 1) and front (z 5, added first) overlap between x 50 and 100; the container is moved
    // 10 to the right by its sublayer transform and cuts its sublayers at its bounds.
    QTest::newRow("overlap: the front layer") << QPointF(85, 30) << false << "front";
    QTest::newRow("overlap with the front hidden") << QPointF(85, 30) << true << "back";
    QTest::newRow("only the back layer") << QPointF(135, 30) << false << "back";
    QTest::newRow("only the front layer") << QPointF(30, 30) << false << "front";
    QTest::newRow("hidden front alone: the container") << QPointF(30, 30) << true << "container";
    // x 195 is inside back's own frame, which reaches 250 in root coordinates, but beyond the
    // container's 180. The mask must stop the hit as it stops the painting.
    QTest::newRow("outside the container's bounds") << QPointF(195, 30) << false << "root";
}

void TestDrawingLayer::hitTestFindsTheFrontmostVisibleLayer()
{
    QFETCH(QPointF, point);
    QFETCH(bool, hideFront);
    DrawingLayer root;
    root.setObjectName(QStringLiteral("root"));
    root.setFrame(QRectF(0, 0, 200, 100));
    DrawingLayer container;
    container.setObjectName(QStringLiteral("container"));
    container.setFrame(QRectF(0, 0, 180, 100));
    container.setMasksToBounds(true);
    container.setSublayerTransform(QTransform::fromTranslate(10, 0));
    root.addSublayer(&container);
    CALayerResponder front;
    front.setObjectName(QStringLiteral("front"));
    front.setFrame(QRectF(0, 0, 80, 100));
    front.setZPosition(5);
    CALayerResponder back;
    back.setObjectName(QStringLiteral("back"));
    back.setFrame(QRectF(40, 0, 200, 100));
    back.setZPosition(1);
    // Front goes in first, so order of insertion alone would put back on top; the z positions have
    // to decide.
    container.addSublayer(&front);
    container.addSublayer(&back);
    front.setHidden(hideFront);

    DrawingLayer *hit = root.hitTest(point);
    QVERIFY(hit);
    QTEST(hit->objectName(), "hit");
}

void TestDrawingLayer::paintingFollowsTheZOrderAndTheSublayerTransform()
{
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 100, 50));
    root.setSublayerTransform(QTransform::fromTranslate(20, 0));
    // The root's transform adds 20 to x: red covers 20 to 60 and blue 40 to 80. So x 30 shows red
    // alone, 50 both, and 10 and 90 neither.
    SolidLayer red(Qt::red, QRectF(0, 0, 40, 50));
    SolidLayer blue(Qt::blue, QRectF(20, 0, 40, 50));
    // Red is added last but lies behind.
    root.addSublayer(&blue);
    root.addSublayer(&red);
    red.setZPosition(-1);

    QImage image = paint(root, QSize(100, 50));
    QCOMPARE(image.pixelColor(10, 25), QColor(Qt::white)); // left of the moved sublayers
    QCOMPARE(image.pixelColor(30, 25), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::blue)); // both: blue is in front
    QCOMPARE(image.pixelColor(90, 25), QColor(Qt::white));

    // Changes the stacking after a paint, without touching the list of sublayers; the next paint
    // must already use the new order.
    red.setZPosition(10);
    image = paint(root, QSize(100, 50));
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::red));
}

void TestDrawingLayer::contentsAreDrawnOnceAndAgainWhenStale()
{
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 100, 50));
    SolidLayer layer(Qt::green, QRectF(0, 0, 30, 20));
    root.addSublayer(&layer);
    int repaints = 0;
    connect(&root, &DrawingLayer::needsRepaint, this, [&repaints] { ++repaints; });

    // Two paints in a row must cost one drawing; the second shows the stored contents.
    paint(root, QSize(100, 50));
    paint(root, QSize(100, 50));
    QCOMPARE(layer.drawings, 1);
    // Moving shows the same drawing elsewhere; resizing and a new scale draw again.
    layer.setFrame(QRectF(10, 10, 30, 20));
    paint(root, QSize(100, 50));
    QCOMPARE(layer.drawings, 1);
    // Counting began after the tree was built, so the signal came from the painting or the move.
    // How often it fires is left open.
    QVERIFY(repaints > 0);
    layer.setContentsScale(2);
    // Draws at once, without the root being painted.
    layer.display();
    QCOMPARE(layer.drawings, 2);
    // The contents are measured in pixels: 30 × 20 at scale 2 makes 60 × 40.
    QCOMPARE(layer.contents().size(), QSize(60, 40));
    // Dropping the contents frees the image but leaves the layer in the tree, so the next paint
    // has to draw it again.
    layer.discardContents();
    QVERIFY(!layer.hasContents());
    paint(root, QSize(100, 50));
    QCOMPARE(layer.drawings, 3);
    layer.setNeedsDisplay();
    layer.display();
    QCOMPARE(layer.drawings, 4);
}

void TestDrawingLayer::layersOutsideThePaintedPartAreNotDrawn()
{
    DrawingLayer root;
    root.setFrame(QRectF(0, 0, 100, 100));
    // The tree keeps raw pointers, so each layer lives in its own allocation and stays put when
    // the vector grows.
    std::vector<std::unique_ptr<SolidLayer>> layers;
    // The layers start at x 0, 50, 100 and so on. The third only touches the painted part's edge
    // at 100, which does not count as being in it.
    for (int i = 0; i < 10; ++i) {
        layers.push_back(std::make_unique<SolidLayer>(Qt::black, QRectF(i * 50, 0, 40, 40)));
        root.addSublayer(layers.back().get());
    }
    paint(root, QSize(100, 100));
    // Only the first two lie in the 100 × 100 painted.
    QCOMPARE(layers[0]->drawings, 1);
    QCOMPARE(layers[1]->drawings, 1);
    for (size_t i = 2; i < layers.size(); ++i)
        QCOMPARE(layers[i]->drawings, 0);
    // A hidden layer is not drawn either.
    layers[0]->setNeedsDisplay();
    // The layer was made stale first; otherwise an unchanged count could just mean that its stored
    // contents were reused.
    layers[0]->setHidden(true);
    paint(root, QSize(100, 100));
    QCOMPARE(layers[0]->drawings, 1);
}

void TestDrawingLayer::rectanglesConvertBetweenLayers()
{
    DrawingLayer root;
    root.setFrame(QRectF(5, 5, 300, 300));
    DrawingLayer container;
    container.setFrame(QRectF(10, 20, 200, 200));
    container.setSublayerTransform(QTransform::fromTranslate(-100, 30));
    root.addSublayer(&container);
    DrawingLayer child;
    child.setFrame(QRectF(150, 0, 20, 10));
    container.addSublayer(&child);

    // A point goes up through the superlayer's sublayer transform, then through that layer's frame
    // origin. The child's (150, 0) becomes (50, 30) in the container after (-100, 30), and (60,
    // 50) in the root after adding (10, 20).
    QCOMPARE(child.convertRect(child.bounds(), &container), QRectF(50, 30, 20, 10));
    QCOMPARE(child.convertRect(child.bounds(), &root), QRectF(60, 50, 20, 10));
    QCOMPARE(root.convertRect(QRectF(60, 50, 20, 10), &child), child.bounds());
    // A null target means the space outside the root, so the root's own origin (5, 5) is added:
    // (60, 50) becomes (65, 55).
    QCOMPARE(child.convertPoint(QPointF(), nullptr), QPointF(65, 55));
}

void TestDrawingLayer::aDestroyedLayerLeavesTheTree()
{
    DrawingLayer root;
    auto *child = new DrawingLayer;
    root.addSublayer(child);
    DrawingLayer grandChild;
    child->addSublayer(&grandChild);
    // The destructor has to unlink both ways: the root forgets the child, and the grandchild loses
    // its superlayer. The grandchild is a local variable, so the child must not delete it.
    delete child;
    QVERIFY(root.sublayers().isEmpty());
    QCOMPARE(grandChild.superlayer(), nullptr);
}

KW_TEST_MAIN(TestDrawingLayer)
#include "tst_drawinglayer.moc"
