/*
 * Checks the drawing helpers of the controls by what they return or paint: measured sizes, rich
 * text, changed images, outlines, gradients, the error badge, the split view divider and two view
 * helpers. Many results are read back as pixels of small images painted off screen, so a painter
 * has to end before its image is read. initTestCase turns interface animations off in the user
 * defaults for the whole run; errorBadgePopsUpOnlyWhenAnimating relies on that, turns them on for
 * its second badge and off again at its end. Apart from this setting the tests share no state.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AttributedStringAdditions.h"
#include "app/Controls/BeveledSplitView.h"
#include "app/Controls/BezierNSLayoutManager.h"
#include "app/Controls/BezierPathAdditions.h"
#include "app/Controls/ColorAdditions.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/ImageAdditions.h"
#include "app/Controls/LayerAwareScrollView.h"
#include "app/Controls/StringAdditions.h"
#include "app/Controls/ViewAdditions.h"
#include "app/Controls/WindowDisplayAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {
// Stands in for a scroll view's document that wants to hear of backing changes. The method is a
// slot of a Q_OBJECT class, so it can be found by name at run time; setWidget takes a plain
// QWidget without it just as well.
class BackingAwareView : public QWidget
{
    Q_OBJECT
public:
    int changes = 0;
public slots:
    void viewDidChangeBackingProperties() { ++changes; }
};

// Counts the pixels darker than grey 200 by adding up comparisons, each worth 0 or 1. QRect's
// bottom() and right() name the last row and column inside the rectangle, hence the <= in both
// loops: QRect(0, 0, 2, 2) visits four pixels. The area has to lie within the image. qGray ignores
// alpha, so a fully transparent pixel, stored as zero, counts as dark.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 200;
    }
    return count;
}
} // namespace

class TestDrawingAdditions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the tests, then runs the other private slots in the
    // order they are declared.
    void initTestCase();
    void measuringText();
    void buildingRichText();
    void imagesFromImages();
    void greysStayGrey();
    void stringOutlineStartsAtTheOrigin();
    void gradientFillsRunAsAsked();
    void errorBadgeLayout();
    void errorBadgePopsUpOnlyWhenAnimating();
    void beveledDividerGrip();
    void layerAwareScrollViewTellsItsDocument();
    void windowsShowAtOnce();
};

void TestDrawingAdditions::initTestCase()
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
}

void TestDrawingAdditions::measuringText()
{
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    const QString text = QStringLiteral("Anna Maria Müller was born in the parish of Sankt Georgen in 1850.");
    // The helper's width is one unit more than the bare measurement of the same text and font.
    QCOMPARE(StringAdditions::widthOfStringWithAttributes(text, font),
        float(BRDrawing_StringDrawingHelper::sizeOfString(text, font).width() + 1));
    const float oneLine =
        StringAdditions::heightOfStringWhenDrawingWithWidth(QStringLiteral("Anna"), 400, font);
    const float wrapped = StringAdditions::heightOfStringWhenDrawingWithWidth(text, 80, font);
    QVERIFY(oneLine > 0);
    // A lower bound instead of an exact height, because where the 66 characters break at a width
    // of 80 depends on the metrics of the font in use.
    QVERIFY(wrapped >= 3 * oneLine);
    // Empty text has no height at all, not that of one empty line.
    QCOMPARE(StringAdditions::heightOfStringWhenDrawingWithWidth(QString(), 120, font), 0.0f);
}

void TestDrawingAdditions::buildingRichText()
{
    QTextDocument document;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Without a line break an empty string leaves the document untouched.
    AttributedStringAdditions::appendString(&document, QString(), bold);
    QVERIFY(document.isEmpty());
    AttributedStringAdditions::appendString(&document, QStringLiteral("Headline"), bold, true);
    AttributedStringAdditions::appendString(&document, QStringLiteral("Body"), QTextCharFormat());
    QCOMPARE(document.toPlainText(), QStringLiteral("Headline\nBody"));
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before it. "Headline" fills positions 0 to 7,
    // the break is at 8 and "Body" starts at 9, so position 3 tells of the bold "a" and position
    // 11 of the plain "o".
    cursor.setPosition(3);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(11);
    QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));
    const float twoLines = AttributedStringAdditions::heightWhenDrawingWithWidth(document, 300);
    // "Body" was added without a break, so "More" continues its line and the break comes after it.
    // The text is now "Headline", "BodyMore" and "Last": three lines against the two measured
    // before.
    AttributedStringAdditions::appendString(&document, QStringLiteral("More"), QTextCharFormat(), true);
    AttributedStringAdditions::appendString(&document, QStringLiteral("Last"), QTextCharFormat());
    QVERIFY(AttributedStringAdditions::heightWhenDrawingWithWidth(document, 300) > twoLines);

    // An empty string with a line break still breaks the line.
    QTextDocument lines;
    AttributedStringAdditions::appendString(&lines, QStringLiteral("Name"), QTextCharFormat());
    AttributedStringAdditions::appendString(&lines, QString(), QTextCharFormat(), true);
    AttributedStringAdditions::appendString(&lines, QStringLiteral("Place"), QTextCharFormat());
    QCOMPARE(lines.toPlainText(), QStringLiteral("Name\nPlace"));
}

void TestDrawingAdditions::imagesFromImages()
{
    QImage source(40, 20, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    // Only the left half turns red, the right half stays transparent. The painter is a temporary
    // that ends with this statement, so the image is complete before the helpers read it.
    QPainter(&source).fillRect(0, 0, 20, 20, QColor(250, 10, 10));
    const QImage hueCopy = ImageAdditions::imageByApplyingHue(source, 0);
    QCOMPARE(hueCopy, source);
    // QImage shares its pixels between plain copies. Different addresses show that a hue of 0
    // still yields an image with pixels of its own, not a second handle on the source.
    QVERIFY(hueCopy.constBits() != source.constBits());
    const QImage rotated = ImageAdditions::imageByApplyingHue(source, 2.0f);
    QVERIFY(rotated.pixelColor(5, 5).red() < 200);

    // Halving 40 × 20 moves the border between red and transparent from x = 20 to x = 10, so x = 3
    // is well inside the red part and x = 17 well inside the transparent one.
    const QImage thumbnail = ImageAdditions::scaledImageWithSize(source, QSizeF(20, 10));
    QCOMPARE(thumbnail.size(), QSize(20, 10));
    QVERIFY(thumbnail.pixelColor(3, 5).red() > 200);
    QCOMPARE(thumbnail.pixelColor(3, 5).alpha(), 255);
    // What is transparent stays so.
    QCOMPARE(thumbnail.pixelColor(17, 5).alpha(), 0);

    QWidget view;
    view.resize(60, 30);
    view.setAutoFillBackground(true);
    // A palette made from one colour uses it for the window background too, which is the colour
    // expected in the middle of the picture. The view is never shown, so the picture must not
    // depend on a visible window.
    view.setPalette(QPalette(QColor(0, 128, 0)));
    const QImage picture = ViewAdditions::imageWithSubviews(&view);
    QCOMPARE(picture.size(), QSize(60, 30));
    QCOMPARE(picture.pixelColor(30, 15), QColor(0, 128, 0));
}

void TestDrawingAdditions::greysStayGrey()
{
    const QColor grey = ColorAdditions::ciColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.5f));
    // The three channels must equal one another, as the smallest difference would tint the grey.
    // Their common value may be off by up to 0.01.
    QCOMPARE(grey.redF(), grey.greenF());
    QCOMPARE(grey.greenF(), grey.blueF());
    QVERIFY(std::abs(grey.redF() - 0.4f) < 0.01f);
    QVERIFY(std::abs(grey.alphaF() - 0.5f) < 0.01f);
    // With no saturation the hue of 0.3 means nothing, so this colour has to come out as a grey
    // although it is given as HSV.
    const QColor fromHsv = ColorAdditions::ciColor(QColor::fromHsvF(0.3f, 0, 0.7f));
    QCOMPARE(fromHsv.redF(), fromHsv.blueF());
    const QColor orange = ColorAdditions::ciColor(QColor(255, 128, 0));
    QCOMPARE(orange.red(), 255);
    QCOMPARE(orange.green(), 128);
}

void TestDrawingAdditions::stringOutlineStartsAtTheOrigin()
{
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(30);
    const QPainterPath path = BezierPathAdditions::bezierPathForString(QStringLiteral("REC"), font);
    QVERIFY(!path.isEmpty());
    const QRectF bounds = path.boundingRect();
    // Text put into a path at the origin stands with its baseline there and its letters at
    // negative y. The helper has to move the outline so that its top left corner meets the origin,
    // give or take half a unit.
    QVERIFY2(std::abs(bounds.left()) < 0.51 && std::abs(bounds.top()) < 0.51,
        qPrintable(QStringLiteral("%1 %2").arg(bounds.left()).arg(bounds.top())));
    QVERIFY(bounds.width() > 30 && bounds.height() > 15);
    // Two lines are taller than one, the letters stand upright (y grows downward).
    const QPainterPath two = BezierPathAdditions::bezierPathForString(QStringLiteral("REC\nREC"), font);
    QVERIFY(two.boundingRect().height() > 1.8 * bounds.height());
    QVERIFY(path.contains(QPointF(bounds.left() + 2, bounds.top() + 2))); // the top-left of the R
    QVERIFY(BezierPathAdditions::bezierPathForString(QString(), font).isEmpty());

    // Without a path, the layout manager makes nothing.
    BezierNSLayoutManager manager;
    // A text layout has no glyphs to draw until a line was created between beginLayout and
    // endLayout.
    QTextLayout layout(QStringLiteral("REC"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    manager.drawGlyphsForLayout(layout, QPointF());
    QVERIFY(!manager.hasBezierPath());
    QVERIFY(manager.theBezierPath().isEmpty());
    // Setting a path, even an empty one, makes the manager collect outlines; the same call before
    // had nothing to add to. The offset of 50 must show in the collected path.
    manager.setTheBezierPath(QPainterPath());
    manager.drawGlyphsForLayout(layout, QPointF(0, 50));
    QVERIFY(manager.theBezierPath().boundingRect().top() > 20);
}

void TestDrawingAdditions::gradientFillsRunAsAsked()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainterPath area;
    area.addRect(0, 0, 100, 100);
    {
        // The braces end the painter before the pixels are checked.
        QPainter painter(&image);
        // The first colour belongs to the bottom edge. Row 98 is about 1.5 % up the way from black
        // to white, roughly grey 4, and row 1 about 98.5 %, roughly grey 251, which explains the
        // limits 10 and 245.
        BezierPathAdditions::fillPath(&painter, area, Qt::black, Qt::white);
    }
    QVERIFY(qGray(image.pixel(50, 98)) < 10); // from the bottom
    QVERIFY(qGray(image.pixel(50, 1)) > 245);
    {
        QPainter painter(&image);
        // The last argument turns the gradient to run from left to right. Both colours are opaque,
        // so this fill covers the one before and the image needs no clearing.
        BezierPathAdditions::fillPath(&painter, area, Qt::black, Qt::white, true);
    }
    QVERIFY(qGray(image.pixel(1, 50)) < 10); // from the left
    QVERIFY(qGray(image.pixel(98, 50)) > 245);
}

void TestDrawingAdditions::errorBadgeLayout()
{
    ErrorBadgeLayer badge(QStringLiteral("No media to show"));
    AdvancedTextLayer measure;
    measure.setString(badge.errorString());
    measure.setFont(BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(26));
    // Measures the same text with the font and width that the badge is expected to use, so the
    // frames below hold whatever font is installed.
    const int h = int(measure.calculateMinimumRequiredHeightForWidth(500));
    QVERIFY(h > 20);
    // The width is the text's 500 plus 25 on both sides. From the top there are 15 units of
    // margin, the sign of 100, a gap of 10, the text of height h and 25 below it: h + 150. The
    // sign is centred, (550 - 300) / 2 = 125.
    QCOMPARE(badge.badgeBounds(), QSizeF(550, h + 150));
    // The sign stands above the text: 300 × 100, 10 units clear of it.
    QCOMPARE(badge.textFrame(), QRectF(25, 125, 500, h));
    QCOMPARE(badge.imageFrame(), QRectF(125, 15, 300, 100));
    QCOMPARE(badge.textColor(), QColor(Qt::black));

    QWidget host;
    host.resize(800, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    ErrorBadgeLayer *shown =
        ErrorBadgeLayer::showErrorBadgeWithString(QStringLiteral("No persons"), QColor(Qt::white), &host);
    QCOMPARE(shown->parentWidget(), &host);
    QCOMPARE(shown->textColor(), QColor(Qt::white));
    const QSizeF bounds = shown->badgeBounds();
    QCOMPARE(shown->geometry(),
        BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(0, 0, 800, 300), bounds).toRect());
    // The new frame is read straight after the resize with no turn of the event loop between, so
    // the badge has to follow within the resize itself.
    host.resize(1000, 300);
    QCOMPARE(shown->geometry(),
        BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(0, 0, 1000, 300), bounds).toRect());
    // A second badge can stand over the first.
    ErrorBadgeLayer::showErrorBadgeWithString(QStringLiteral("Second"), &host);
    // Badges are children of the host, and showing one leaves an earlier one in place.
    QCOMPARE(host.findChildren<ErrorBadgeLayer *>().size(), 2);

    // It draws the sign and the text into its frame.
    host.resize(550, int(bounds.height()));
    // The host now has the badge's own size, so the strip of 60 rows starting 100 above the bottom
    // edge crosses the badge's lower part. Only the presence of dark pixels is asked, as their
    // number depends on the font.
    const QImage image = host.grab().toImage();
    QVERIFY(darkPixels(image, QRect(0, int(bounds.height()) - 100, 550, 60)) > 0);
}

void TestDrawingAdditions::errorBadgePopsUpOnlyWhenAnimating()
{
    QWidget host;
    host.resize(600, 300);
    ErrorBadgeLayer *still =
        ErrorBadgeLayer::showErrorBadgeWithString(QStringLiteral("Not enough data"), &host);
    QVERIFY(!still->isAnimatingPopUp());
    // The setting counts at the moment a badge is shown: the first one stays still, the next one
    // pops up.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    ErrorBadgeLayer *popping =
        ErrorBadgeLayer::showErrorBadgeWithString(QStringLiteral("Not enough data"), &host);
    QVERIFY(popping->isAnimatingPopUp());
    QTRY_VERIFY(!popping->isAnimatingPopUp());
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
}

void TestDrawingAdditions::beveledDividerGrip()
{
    // Qt names the direction in which the panes are lined up, so a horizontal splitter has a
    // vertical divider.
    BeveledSplitView vertical(Qt::Horizontal);
    QVERIFY(vertical.isVertical());
    QCOMPARE(vertical.dividerThickness(), 6);
    QCOMPARE(vertical.handleWidth(), 6);
    QImage image(6, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        vertical.drawDividerInRect(&painter, QRectF(0, 0, 6, 100));
    }
    // Eight dots in a column 2 units from the left edge, centred along the height: 32 … 62 (between
    // the lines along the top and the bottom edge).
    auto darkAt = [&image](int x, int y) {
        return qGray(image.pixel(x, y)) < 190;
    };
    int dots = 0;
    // A dot is counted where a dark pixel follows a lighter one above it, so its height doesn't
    // matter. Rows 0, 1, 98 and 99 start no dot, which keeps the lines at both ends out. Eight
    // dots in steps of 4 take the last one from 32 to 32 + 7 × 4 = 60.
    for (int y = 2; y < 98; ++y)
        dots += darkAt(2, y) && !darkAt(2, y - 1);
    QCOMPARE(dots, 8);
    QVERIFY(darkAt(2, 32) || darkAt(2, 33));
    QVERIFY(darkAt(2, 60) || darkAt(2, 61));
    QVERIFY(!darkAt(2, 30) && !darkAt(2, 70));
    QVERIFY(!darkAt(4, 50) && !darkAt(5, 50));
    // The gradient runs from white at the left to light grey at the right.
    QVERIFY(qGray(image.pixel(0, 10)) > qGray(image.pixel(5, 10)));

    BeveledSplitView horizontal(Qt::Vertical);
    QVERIFY(!horizontal.isVertical());
    QImage row(100, 6, QImage::Format_ARGB32);
    row.fill(Qt::white);
    {
        QPainter painter(&row);
        horizontal.drawDividerInRect(&painter, QRectF(0, 0, 100, 6));
    }
    QVERIFY(qGray(row.pixel(50, 0)) < 200 && qGray(row.pixel(50, 5)) < 200); // lines along both long edges
    QVERIFY(qGray(row.pixel(35, 2)) < 200); // first dot
}

void TestDrawingAdditions::layerAwareScrollViewTellsItsDocument()
{
    LayerAwareScrollView scroll;
    auto *document = new BackingAwareView();
    scroll.setWidget(document);
    // Called by hand in place of a real change of the screen's scale; one call must reach the
    // document exactly once.
    scroll.viewDidChangeBackingProperties();
    QCOMPARE(document->changes, 1);
    LayerAwareScrollView plain;
    plain.setWidget(new QWidget());
    plain.viewDidChangeBackingProperties(); // a document without the method is left alone
}

void TestDrawingAdditions::windowsShowAtOnce()
{
    QWidget window;
    window.resize(100, 100);
    int fired = 0;
    // A timer of zero waits for the next turn of the event loop. The test never runs the loop
    // itself, so the count shows whether the showing call did.
    QTimer::singleShot(0, &window, [&fired] { ++fired; });
    WindowDisplayAdditions::instantlyMakeKeyAndOrderFront(&window);
    QVERIFY(window.isVisible());
    QCOMPARE(fired, 1); // the event loop ran
    WindowDisplayAdditions::instantlyClose(&window);
    QVERIFY(!window.isVisible());
}

// The Q_OBJECT classes are declared in this source file and not in a header, so their generated
// moc code has to be included at its end.
KW_TEST_MAIN(TestDrawingAdditions)
#include "tst_drawingadditions.moc"
