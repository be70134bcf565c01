/*
 * Exercises the image helper from lookup by name through encoding, decoding, recolouring and
 * scaling to drawing, together with the parallel PNG encoder. Most tests send a small generated
 * image through one conversion and compare pixels on the way back, using the helpers in the
 * unnamed namespace. Images found by name are remembered and the worker limit is set globally, so
 * those two outlive a single call. When an environment variable names a file, the test of the
 * shipped images also paints a sheet of pictures and text for viewing.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/ParallelPngEncoder.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cmath>

using Images = BRDrawing_ImagesHelper;

namespace {
// A small image with opaque, half-transparent and transparent pixels.
QImage sampleImage()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    // Column 0 is transparent, column 1 has alpha 128 and columns 2 to 5 are opaque. Colours
    // differ by column and row and stay in range (at most 40 * 5 = 200 and 60 * 3 = 180), so a
    // shifted or swapped row is noticed. Column 0 still carries colour under its zero alpha, which
    // a detour through a premultiplied format would lose.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x, 60 * y, 200, x == 0 ? 0 : (x == 1 ? 128 : 255)));
    return image;
}

// Ink here means any alpha above 0 whatever the colour, so an opaque white image counts. The
// search stops at the first such pixel.
bool hasInk(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

// The string drawing codes side by side, each in its outlined rectangle.
void drawTextSamples(QPainter *painter, const QRectF &area)
{
    using Strings = BRDrawing_StringDrawingHelper;
    painter->fillRect(area, Qt::white);
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(13);
    const QString longText = QStringLiteral("Abraham Bartholomew Cunningham-Delacroix of Edinburgh");
    // Save and restore keep the red pen away from the text drawn next. Pen width 0 is cosmetic:
    // one device pixel at any scale.
    auto box = [&](const QRectF &r) {
        painter->save();
        painter->setPen(QPen(QColor(255, 0, 0, 120), 0));
        painter->drawRect(r);
        painter->restore();
    };
    qreal y = area.top() + 10;
    const qreal x = area.left() + 10;
    const char *alignments[] = {"left (0)", "centred (1)", "right (2)"};
    // The index doubles as the alignment code, so the order of the names above matters. Three
    // boxes of 270 at steps of 290 end 860 to the right of x.
    for (int a = 0; a < 3; ++a) {
        const QRectF r(x + a * 290, y, 270, 20);
        box(r);
        Strings::drawString(painter, QString::fromLatin1(alignments[a]), r, font, Qt::black, a, 0);
    }
    y += 34;
    // Codes and labels are paired by position; change both arrays together.
    const int modes[] = {2, 4, 5, 3};
    const char *modeNames[] = {"clip (2)", "tail (4)", "middle (5)", "head (3)"};
    // Each box shows the same overlong text cut in its own way, with the label 22 below it in the
    // same column.
    for (int m = 0; m < 4; ++m) {
        const QRectF r(x + m * 220, y, 200, 20);
        box(r);
        Strings::drawString(painter, longText, r, font, Qt::black, 0, modes[m]);
        Strings::drawString(
            painter, QString::fromLatin1(modeNames[m]), r.translated(0, 22), font, Qt::gray, 0, 0);
    }
    y += 60;
    const QString paragraph = QStringLiteral(
        "There are no persons in this database yet. Add a person or import a GEDCOM file to begin.");
    // The text is measured once for a width of 260 and then drawn into boxes of exactly that size,
    // so a wrong measurement shows as text outside the red outline.
    const QSizeF measured = Strings::sizeOfString(paragraph, font, QSizeF(260, 1000));
    for (int a = 0; a < 3; ++a) {
        const QRectF r(QPointF(x + a * 290, y), measured);
        box(r);
        Strings::drawString(painter, paragraph, r, font, Qt::black, a, 0);
    }
    // From here on positions depend on the measured height. The fixed steps and the last row add
    // up to 266, so a paragraph up to 154 high still fits the panel of 420.
    y += measured.height() + 14;
    const QRectF capped(x, y, 260, 60);
    box(capped);
    Strings::drawString(painter, paragraph, capped, BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(11),
        Qt::black, 1, 0, 12);
    const QRectF ultra(x + 290, y, 560, 60);
    box(ultra);
    Strings::drawString(painter, QStringLiteral("Charts and diagrams"), ultra,
        BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(40), Qt::black, 1, 4);
    y += 74;
    const QRectF bar(x, y, 860, 40);
    painter->fillRect(bar, QColor(214, 214, 220));
    // The bar of 860 is split at 430 between the two titles, which differ in strength so that they
    // can be compared on the same grey.
    Strings::drawBlackEmbossedString(painter, QStringLiteral("Embossed title, strength 1"),
        bar.adjusted(0, 4, -430, 0), BRDrawing_FontsHelper::defaultPlattformFontOfSize(16), 1, 5, 1.0, 0.75);
    Strings::drawBlackEmbossedString(painter, QStringLiteral("Embossed title, strength 0.1"),
        bar.adjusted(430, 4, 0, 0), BRDrawing_FontsHelper::defaultPlattformFontOfSize(16), 1, 5, 0.1, 0.75);
    y += 54;
    const QRectF mono(x, y, 400, 20);
    Strings::drawString(painter, QStringLiteral("12 MAR 1874  monospaced"), mono,
        BRDrawing_FontsHelper::defaultMonospacedPlattformFontOfSize(13), Qt::darkGray, 0, 2);
    Strings::drawString(painter, QStringLiteral("Semibold 13, light 13"), mono.translated(420, 0),
        BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(13), Qt::black, 0, 2);
}

// QImage treats images of different formats as unequal even when the colours agree, so results are
// brought to the format of the ARGB32 originals before they are compared.
QImage asArgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

class TestImagesHelper : public QObject
{
    Q_OBJECT
private slots:
    void imageNamedFindsVectorImages();
    void missingNameLogsOnceAndAnswersNull();
    void shippedImagesRender();
    void pngDataRoundTrips();
    void preferencesDataRoundTrips();
    void jpegAndResolution();
    void largePngWrittenInBands();
    void readingFilesAndData();
    void colorFilledImageKeepsTheMask();
    void hueAdjust();
    void scalingAndDrawing();
};

void TestImagesHelper::imageNamedFindsVectorImages()
{
    const QImage alert = Images::imageNamed(QStringLiteral("AlertIcon"));
    QVERIFY(!alert.isNull());
    QCOMPARE(Images::sizeOfPlattformImage(alert), QSizeF(32, 32)); // the SVG's natural size
    QVERIFY(alert.devicePixelRatio() >= 2); // rendered sharper than that
    // The pixel width is the layout width times the ratio: at a ratio of 2, 32 becomes 64 pixels.
    QCOMPARE(alert.width(), qRound(32 * alert.devicePixelRatio()));
    // One point inside the sign and one corner outside it show that the shape was drawn and its
    // background left transparent.
    QVERIFY(qAlpha(alert.pixel(alert.width() / 2, alert.height() * 3 / 4)) > 200);
    QCOMPARE(qAlpha(alert.pixel(0, 0)), 0);

    // Read once: the same image data comes back.
    QCOMPARE(Images::imageNamed(QStringLiteral("AlertIcon")).cacheKey(), alert.cacheKey());

    // A name with an extension finds the image in the other format.
    const QImage sign = Images::imageNamed(QStringLiteral("LargeWarningSign.png"));
    QVERIFY(!sign.isNull());
    QCOMPARE(Images::sizeOfPlattformImage(sign), QSizeF(300, 100));
    // The bare name and both extensions must lead to a picture of the same size.
    QCOMPARE(Images::imageNamed(QStringLiteral("LargeWarningSign")).size(), sign.size());
    QCOMPARE(Images::imageNamed(QStringLiteral("LargeWarningSign.svg")).size(), sign.size());
}

void TestImagesHelper::missingNameLogsOnceAndAnswersNull()
{
    // The expected message has to be announced before the call that logs it; the test fails if it
    // does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No image named.*NoSuchPicture")));
    QVERIFY(Images::imageNamed(QStringLiteral("NoSuchPicture")).isNull());
    // From here any warning fails the test, so the second lookup of the same name must be silent,
    // and so must the empty name.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(Images::imageNamed(QStringLiteral("NoSuchPicture")).isNull());
    QVERIFY(Images::imageNamed(QString()).isNull());
}

void TestImagesHelper::shippedImagesRender()
{
    const QStringList files = QDir(QStringLiteral(":/images")).entryList(QDir::Files, QDir::Name);
    // Without this minimum, an empty resource folder would let the loop below pass without
    // checking a single image.
    QVERIFY(files.size() >= 20);
    QList<QPair<QString, QImage>> images;
    for (const QString &file : files) {
        // Cuts at the first dot, so a file called a.b.png would be looked up as a.
        const QString name = file.section(QLatin1Char('.'), 0, 0);
        const QImage image = Images::imageNamed(name);
        QVERIFY2(!image.isNull(), qPrintable(file));
        QVERIFY2(!Images::sizeOfPlattformImage(image).isEmpty(), qPrintable(file));
        QVERIFY2(hasInk(image), qPrintable(file));
        images.append({name, image});
    }

    // Developers look at the set with KW_DRAWING_SAMPLE_SHEET=/path/sheet.png.
    const QString sheetPath = qEnvironmentVariable("KW_DRAWING_SAMPLE_SHEET");
    // Without the variable the test ends here, having made all its checks; what follows just
    // paints the sheet.
    if (sheetPath.isEmpty())
        return;
    const int columns = 6, cell = 150, textPanel = 420;
    // Rounds up so that a partly filled last row gets its space: 20 images in 6 columns give 25 /
    // 6 = 4 rows.
    const int rows = int(images.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell + textPanel, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 240));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    for (int i = 0; i < images.size(); ++i) {
        // Remainder and integer division give column and row: image 8 goes to column 2, row 1, at
        // 300, 150.
        const QRectF box((i % columns) * cell, (i / columns) * cell, cell, cell);
        const QImage &image = images[i].second;
        const QSizeF size = Images::sizeOfPlattformImage(image);
        // Wide images are reduced to 130 and small ones are not enlarged. The height follows the
        // proportions, so 300 x 100 becomes 130 x 43.3; the division is sound because empty sizes
        // failed the check above.
        const qreal w = std::min<qreal>(size.width(), 130);
        const QRectF target(box.center().x() - w / 2, box.top() + 10, w, w * size.height() / size.width());
        Images::drawPlattformImage(&painter, image, target, Images::CompositeSourceOver);
        // Moving the top edge down by 120 leaves a strip 30 high at the foot of the cell for the
        // name.
        BRDrawing_StringDrawingHelper::drawString(
            &painter, images[i].first, box.adjusted(4, cell - 30, -4, 0), font, Qt::black, 1, 5);
    }
    drawTextSamples(&painter, QRectF(0, rows * cell, columns * cell, textPanel));
    // Painting must be finished before the sheet is saved.
    painter.end();
    QVERIFY(sheet.save(sheetPath));
}

void TestImagesHelper::pngDataRoundTrips()
{
    const QImage original = sampleImage();
    const QByteArray png = Images::pngDataFromPlatformImage(original);
    // The hex escape ends at the P, which is not a hex digit, so this is the byte 0x89 followed by
    // the letters.
    QVERIFY(png.startsWith("\x89PNG"));
    const QImage back = Images::createImageRefFromData(png);
    QCOMPARE(asArgb(back), original);
    // Encoding the decoded image again gives the same bytes, so nothing drifts from one round to
    // the next.
    QCOMPARE(Images::pngDataFromPlatformImage(back), png);
    QVERIFY(Images::pngDataFromPlatformImage(QImage()).isEmpty());
}

void TestImagesHelper::preferencesDataRoundTrips()
{
    QImage original = sampleImage();
    QByteArray data = Images::dataForPreferencesFromPlatformImage(original);
    QCOMPARE(asArgb(Images::platformImageFromDataFromPreferences(data)), original);

    // A high-density image keeps its layout size.
    QImage dense = Images::imageNamed(QStringLiteral("AlertIcon"));
    data = Images::dataForPreferencesFromPlatformImage(dense);
    const QImage back = Images::platformImageFromDataFromPreferences(data);
    // The ratio has to travel with the bytes: if it were lost, an image of 64 pixels at ratio 2
    // would report a size of 64 instead of 32.
    QCOMPARE(back.devicePixelRatio(), dense.devicePixelRatio());
    QCOMPARE(Images::sizeOfPlattformImage(back), QSizeF(32, 32));
    // A ratio of at least 2 makes the image at least 64 pixels wide and high, so this position
    // lies inside it.
    QCOMPARE(asArgb(back).pixel(30, 40), asArgb(dense).pixel(30, 40));

    QVERIFY(Images::dataForPreferencesFromPlatformImage(QImage()).isEmpty());
    QVERIFY(Images::platformImageFromDataFromPreferences(QByteArray()).isNull());
    // Bytes that are no image give a null image, just as empty data does.
    QVERIFY(Images::platformImageFromDataFromPreferences(QByteArray("not an image at all")).isNull());
}

void TestImagesHelper::jpegAndResolution()
{
    // The left half stays transparent and the right half is blue, because JPEG has no alpha and
    // the helper must put something behind it.
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so the painting is complete
    // before the image is encoded.
    QPainter(&image).fillRect(10, 0, 10, 10, Qt::blue);
    const QByteArray jpeg = Images::jpegDataFromPlatformImage(image);
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    // QBuffer wants a non-const pointer, but the reader opens it for reading only, so the bytes
    // stay as they are.
    QBuffer buffer(const_cast<QByteArray *>(&jpeg));
    QCOMPARE(QImageReader(&buffer).format(), QByteArray("jpeg"));
    const QImage decoded = Images::createImageRefFromData(jpeg);
    QCOMPARE(decoded.size(), image.size());
    QVERIFY(qGray(decoded.pixel(2, 5)) > 240); // transparency became white
    // JPEG is lossy, so limits are tested instead of exact colours, at points well away from the
    // border at x = 10.
    QVERIFY(qBlue(decoded.pixel(15, 5)) > 200 && qRed(decoded.pixel(15, 5)) < 60);
    QVERIFY(Images::jpegDataFromPlatformImage(QImage()).isEmpty());

    const QByteArray png = Images::pngDataFromCGImageRef(image, 300);
    const QImage withDpi = Images::createImageRefFromData(png);
    // PNG stores resolution per metre: 300 / 0.0254 is rounded to 11811.
    QCOMPARE(withDpi.dotsPerMeterX(), qRound(300 / 0.0254));
    QCOMPARE(withDpi.dotsPerMeterY(), qRound(300 / 0.0254));
}

void TestImagesHelper::largePngWrittenInBands()
{
    // Noise defeats run-length shortcuts and odd sizes leave a short last band; every pixel,
    // the alpha and the resolution must come back, with one worker and with several.
    struct Case
    {
        QImage::Format format;
        int width;
        int height;
    };
    // The cases are large without alpha, narrow with alpha, and a single row that leaves nothing
    // to divide.
    const Case cases[] = {
        {QImage::Format_RGB32, 2501, 1701}, {QImage::Format_ARGB32, 301, 1000}, {QImage::Format_RGB32, 7, 1}};
    for (const Case &c : cases) {
        QImage image(c.width, c.height, c.format);
        // A fixed seed makes the same picture on every run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies
                // on. It also advances on the flat pixels.
                seed = seed * 1664525u + 1013904223u;
                // Flat stretches as in a chart, beside noise.
                const quint32 v = (x / 97 + y / 53) % 3 == 0 ? 0xffffffffu : seed;
                // RGB32 expects 0xff in its unused top byte. In the ARGB32 case the noise stays
                // there and becomes varied alpha.
                row[x] = c.format == QImage::Format_RGB32 ? (v | 0xff000000u) : v;
            }
        }
        image.setDotsPerMeterX(qRound(300 / 0.0254));
        image.setDotsPerMeterY(qRound(300 / 0.0254));
        QVERIFY(ParallelPngEncoder::canEncode(image));
        for (int workers : {1, 0}) {
            Parallel::setWorkerLimit(workers);
            const QByteArray png = ParallelPngEncoder::encode(image);
            // Reset before the checks: a failing check returns from the function at once and would
            // leave the limit of 1 to the tests that follow.
            Parallel::setWorkerLimit(0);
            QImage back;
            // Qt's own PNG reader decodes the bytes, so the encoder is not checked against itself.
            QVERIFY(back.loadFromData(png, "PNG"));
            QCOMPARE(back.size(), image.size());
            // An image without alpha must not gain an alpha channel on the way.
            QCOMPARE(back.hasAlphaChannel(), c.format == QImage::Format_ARGB32);
            QCOMPARE(back.convertToFormat(c.format), image);
            QCOMPARE(back.dotsPerMeterX(), image.dotsPerMeterX());
        }
    }
    // A chart-sized image goes this way through the helper, and still reads back the same.
    QImage chart(2400, 1800, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter(&chart).fillRect(100, 100, 900, 1500, QColor(30, 90, 200));
    // Goes through the public helper this time, so the resolution passed as 300 has to reach the
    // file as well.
    const QImage back = Images::createImageRefFromData(Images::pngDataFromCGImageRef(chart, 300));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), chart);
    QCOMPARE(back.dotsPerMeterX(), qRound(300 / 0.0254));
    // Images with text entries or other formats are left to the general writer.
    QImage withText = chart.copy(0, 0, 10, 10);
    withText.setText(QStringLiteral("Title"), QStringLiteral("x"));
    // The only difference from an ordinary RGB32 image is the text entry, so that alone must make
    // the encoder decline.
    QVERIFY(!ParallelPngEncoder::canEncode(withText));
    QVERIFY(!ParallelPngEncoder::canEncode(chart.convertToFormat(QImage::Format_Grayscale8)));
    QVERIFY(ParallelPngEncoder::encode(QImage()).isEmpty());
}

void TestImagesHelper::readingFilesAndData()
{
    const QString dir = TestEnvironment::current()->path();
    const QString good = dir + QStringLiteral("/picture.png");
    QVERIFY(sampleImage().save(good));
    QCOMPARE(asArgb(Images::createImageRefFromFile(good)), sampleImage());

    const QString bad = dir + QStringLiteral("/broken.png");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The correct PNG signature gets the file recognised as a PNG, so the failure comes later,
    // when its contents are decoded.
    file.write("\x89PNG\r\n\x1a\n but then nothing sensible");
    // Closing writes out buffered bytes before the file is read by name.
    file.close();
    QVERIFY(Images::createImageRefFromFile(bad).isNull());
    QVERIFY(Images::createImageRefFromFile(dir + QStringLiteral("/missing.png")).isNull());
    QVERIFY(Images::createImageRefFromFile(QString()).isNull());
    QVERIFY(Images::createImageRefFromData(QByteArray()).isNull());

    // The bitmap form is premultiplied and shows the same colours.
    const QImage bitmap = Images::createImageRefFromPlattformImage(sampleImage());
    QCOMPARE(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    // Pixel 4, 2 is opaque, so premultiplying leaves its colour exact; at alpha 128 rounding could
    // change it.
    QCOMPARE(asArgb(Images::platformImageFromCGImage(bitmap)).pixel(4, 2), sampleImage().pixel(4, 2));
}

void TestImagesHelper::colorFilledImageKeepsTheMask()
{
    const QImage mask = Images::imageNamed(QStringLiteral("PlaceholderPaneMaskIcon"));
    const QImage white = asArgb(Images::createColorFilledImage(mask, Qt::white));
    QCOMPARE(white.size(), mask.size());
    QCOMPARE(white.devicePixelRatio(), mask.devicePixelRatio());
    const QImage source = asArgb(mask);
    // Counts the pixels whose colour is really compared. Without the check after the loop, a mask
    // with no opaque pixel would pass unnoticed.
    int opaque = 0;
    // Every third pixel in both directions is enough and keeps the number of comparisons down.
    for (int y = 0; y < white.height(); y += 3)
        for (int x = 0; x < white.width(); x += 3) {
            const QRgb p = white.pixel(x, y);
            // Alpha must match everywhere, but the colour is compared at full opacity only, where
            // premultiplied rounding cannot alter it.
            QCOMPARE(qAlpha(p), qAlpha(source.pixel(x, y)));
            if (qAlpha(p) == 255) {
                ++opaque;
                QCOMPARE(p, qRgba(255, 255, 255, 255));
            }
        }
    QVERIFY(opaque > 100);

    // A colour's own alpha multiplies the mask's.
    QColor translucent(102, 102, 108);
    translucent.setAlphaF(0.5f);
    const QImage half = asArgb(Images::createColorFilledImage(sampleImage(), translucent));
    // 255 * 0.5 is 127.5, and the pixel with alpha 128 comes to 64; the tolerance of 1 covers
    // either rounding.
    QVERIFY(qAbs(qAlpha(half.pixel(5, 0)) - 128) <= 1);
    QVERIFY(qAbs(qAlpha(half.pixel(1, 0)) - 64) <= 1);
    QCOMPARE(qAlpha(half.pixel(0, 0)), 0);
    QVERIFY(Images::createColorFilledImage(QImage(), Qt::red).isNull());
}

void TestImagesHelper::hueAdjust()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(128, 128, 128, 255));
    image.setPixel(2, 0, qRgba(255, 0, 0, 0));
    // A zero angle must leave every pixel as it is, including the red hidden under alpha 0.
    QCOMPARE(asArgb(Images::createColorHueAdjustImage(image, 0)), image);

    const QImage turned = asArgb(Images::createColorHueAdjustImage(image, 2 * M_PI / 3));
    const QRgb red = turned.pixel(0, 0);
    QVERIFY2(qGreen(red) > qRed(red) && qGreen(red) > qBlue(red), "a third of a turn takes red to green");
    const QRgb grey = turned.pixel(1, 0);
    // Grey has no hue to turn, so its channels may differ from 128 only by rounding.
    QVERIFY(qAbs(qRed(grey) - 128) <= 1 && qAbs(qGreen(grey) - 128) <= 1 && qAbs(qBlue(grey) - 128) <= 1);
    QCOMPARE(qAlpha(turned.pixel(2, 0)), 0);

    // A whole turn comes back.
    const QRgb round = asArgb(Images::createColorHueAdjustImage(image, 2 * M_PI)).pixel(0, 0);
    QVERIFY(qRed(round) >= 253 && qGreen(round) <= 2 && qBlue(round) <= 2);
}

void TestImagesHelper::scalingAndDrawing()
{
    const QImage icon = Images::imageNamed(QStringLiteral("EditPersonMaskIcon"));
    const QImage small = Images::scalePlatformImage(icon, QSizeF(24, 24));
    // The size asked for is in layout units. As the ratio is kept, the image holds 24 times the
    // ratio in pixels each way.
    QCOMPARE(Images::sizeOfPlattformImage(small), QSizeF(24, 24));
    QCOMPARE(small.devicePixelRatio(), icon.devicePixelRatio());
    QVERIFY(hasInk(small));
    // The sample is 6 x 4, so 12 x 2 shows that the image is stretched to the size asked for and
    // its proportions are not kept.
    QCOMPARE(Images::scalePlatformImage(sampleImage(), QSizeF(12, 2)).size(), QSize(12, 2));
    QVERIFY(Images::scalePlatformImage(sampleImage(), QSizeF(0, 5)).isNull());

    // Copy replaces what was there, even with transparency; source-over keeps it.
    QImage transparent(4, 4, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    for (int mode : {int(Images::CompositeCopy), int(Images::CompositeSourceOver)}) {
        QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::red);
        QPainter painter(&canvas);
        Images::drawPlattformImage(&painter, transparent, QRectF(2, 2, 4, 4), mode);
        painter.end();
        // The transparent source tells the modes apart: copying it clears the red, while laying it
        // over changes nothing.
        QCOMPARE(qAlpha(canvas.pixel(3, 3)), mode == Images::CompositeCopy ? 0 : 255);
        // This pixel lies outside the target, which ends at 6, 6, so even copy mode must not clear
        // beyond it.
        QCOMPARE(canvas.pixel(8, 8), QColor(Qt::red).rgba());
    }
    // Opacity.
    QImage canvas(10, 10, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QImage black(2, 2, QImage::Format_ARGB32);
    black.fill(Qt::black);
    QPainter painter(&canvas);
    // The 2 x 2 source is stretched over the whole canvas. Black at half opacity on white gives
    // 127.5, hence about 128.
    Images::drawPlattformImage(&painter, black, QRectF(0, 0, 10, 10), Images::CompositeSourceOver, 0.5);
    painter.end();
    QVERIFY(qAbs(qGray(canvas.pixel(5, 5)) - 128) <= 2);
}

KW_TEST_MAIN(TestImagesHelper)
#include "tst_imageshelper.moc"
