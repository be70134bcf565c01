/*
 * Draws text layers, image layers and path shadows onto white images and judges them by the pixels
 * left behind. Text is judged by counting dark pixels in chosen bands, since the exact shapes
 * depend on the font; images and shadows are read at single points. Layers get their content and
 * frame before they are drawn. Each painter lives in a block of its own, so painting is finished
 * before pixels are read.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/AdvancedTextLayer.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/ImageLayer.h"

#include <QPainter>

namespace {
// Counts pixels darker than the threshold. The area is clipped to the image, so it may overhang;
// both loops include the end because bottom() and right() of a QRect name the last row and column
// inside it.
int inkIn(const QImage &image, const QRect &area, int threshold = 200)
{
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            count += qGray(image.pixel(x, y)) < threshold;
    }
    return count;
}
} // namespace

class TestLayers : public QObject
{
    Q_OBJECT
private slots:
    void textLayerMeasuresWhatItDraws();
    void textLayerAlignsVertically();
    void imageLayerFitsItsImage();
    void shadowsFallWhereAsked();
};

void TestLayers::textLayerMeasuresWhatItDraws()
{
    AdvancedTextLayer layer;
    layer.setString(QStringLiteral("There are no media objects in this database yet."));
    layer.setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(20));
    layer.setAlignment(BRDrawing_StringDrawingHelper::AlignmentCenter);
    // Shadow pixels would count as ink and blur the line between text and empty space.
    layer.setTextShadowOpacity(0);
    const float narrow = layer.calculateMinimumRequiredHeightForWidth(150);
    const float wide = layer.calculateMinimumRequiredHeightForWidth(2000);
    // At 2000 the sentence has ample room, while 150 forces it to wrap to more than twice that
    // height.
    QVERIFY(narrow > 2 * wide);
    // The height is a whole number, so the conversions to int below lose nothing.
    QCOMPARE(narrow, std::ceil(narrow));
    // A layer without a string needs no height.
    QCOMPARE(AdvancedTextLayer().calculateMinimumRequiredHeightForWidth(100), 0.0f);

    // Drawn into a frame of the measured height, the last line is still there.
    layer.setFrame(QRectF(0, 0, 150, narrow));
    // The 20 extra rows are there to catch text that runs below the measured height.
    QImage image(150, int(narrow) + 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layer.draw(&painter);
    }
    QVERIFY(inkIn(image, QRect(0, int(narrow) - 18, 150, 18)) > 0);
    // Two rows of slack follow the measured height; below them nothing may be drawn.
    QCOMPARE(inkIn(image, QRect(0, int(narrow) + 2, 150, 18)), 0);
}

void TestLayers::textLayerAlignsVertically()
{
    AdvancedTextLayer layer;
    layer.setString(QStringLiteral("Ada"));
    layer.setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(16));
    layer.setTextShadowOpacity(0);
    layer.setFrame(QRectF(0, 0, 100, 100));
    // Draws the same layer afresh with the given alignment and returns the ink in the top 30 and
    // in the bottom 30 of 100 rows.
    auto inkRows = [&layer](int alignment) {
        layer.setVerticalAlignment(alignment);
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            layer.draw(&painter);
        }
        return std::make_pair(inkIn(image, QRect(0, 0, 100, 30)), inkIn(image, QRect(0, 70, 100, 30)));
    };
    QVERIFY(inkRows(AdvancedTextLayer::VerticalAlignmentTop).first > 0);
    QVERIFY(inkRows(AdvancedTextLayer::VerticalAlignmentBottom).second > 0);
    const auto middle = inkRows(AdvancedTextLayer::VerticalAlignmentCenter);
    // Centred text lies within rows 30 to 69, so both bands stay empty.
    QCOMPARE(middle.first + middle.second, 0);
}

void TestLayers::imageLayerFitsItsImage()
{
    QImage picture(300, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ImageLayer layer;
    QVERIFY(layer.imageRect().isEmpty());
    layer.setImage(picture);
    layer.setFrame(QRectF(10, 10, 150, 150));
    // Width limits the fit: 150 / 300 = 0.5 gives 150 x 50, and y is 10 + (150 - 50) / 2 = 60.
    QCOMPARE(layer.imageRect(), QRectF(10, 60, 150, 50));
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layer.draw(&painter);
    }
    QCOMPARE(image.pixelColor(80, 80), QColor(Qt::red));
    // This point is inside the frame but above the picture, so the layer must leave its spare
    // space unpainted.
    QCOMPARE(image.pixelColor(80, 30), QColor(Qt::white));
}

void TestLayers::shadowsFallWhereAsked()
{
    QPainterPath square;
    square.addRect(40, 40, 20, 20);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // With no blur the square from 40 to 60 is shifted to 50 to 70 with hard edges.
        BRDrawing_CGContextDrawingHelper::drawShadowForPath(&painter, square, QPointF(10, 10), 0, Qt::black);
    }
    QCOMPARE(image.pixelColor(65, 65), QColor(Qt::black)); // moved down and right
    // Inside the original square but outside its shadow: the path itself is not painted.
    QCOMPARE(image.pixelColor(45, 45), QColor(Qt::white));

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BRDrawing_CGContextDrawingHelper::drawShadowForPath(&painter, square, QPointF(0, 0), 6, Qt::black);
    }
    // Soft: darkest in the middle, fading out beyond the edge.
    QVERIFY(qGray(image.pixel(50, 50)) < 60);
    // The edge is at 60, so this point, 3 pixels beyond it, lies in the fading part, while 80 is
    // far enough out to stay pure white.
    QVERIFY(qGray(image.pixel(63, 50)) > qGray(image.pixel(50, 50)));
    QVERIFY(qGray(image.pixel(63, 50)) < 255);
    QCOMPARE(image.pixelColor(80, 50), QColor(Qt::white));
}

KW_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
