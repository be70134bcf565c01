/*
 * Checks text layout and drawing by comparing three views of the same text: the lines reported,
 * the size measured and the pixels painted. Tests paint into an off-screen image through render()
 * and look at the box that inkRect() finds, or compare two images pixel by pixel. Expected heights
 * come from the metrics of the same font, not from fixed pixel numbers, so the checks follow
 * whatever font the machine supplies. Small tolerances allow for the gap between a glyph's origin
 * and its first dark pixel.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <functional>

using Strings = BRDrawing_StringDrawingHelper;

namespace {
const QChar ellipsis(0x2026);

// Paints on a canvas filled with one colour, so that a pixel of another colour must come from the
// draw callback. The canvas is larger than the text rectangles used with it, which makes ink
// outside a rectangle visible to the checks.
QImage render(const std::function<void(QPainter *)> &draw, const QSize &size = QSize(320, 120),
    const QColor &background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    draw(&painter);
    // Ended by hand so that no painter is still active on the image when it is handed back.
    painter.end();
    return image;
}

// Bounding box of the pixels that differ from the background colour.
QRect inkRect(const QImage &image, QRgb background = qRgb(255, 255, 255))
{
    // The box starts inside out, so the first differing pixel sets all four edges. If there is
    // none, right stays -1 and the result is a null rectangle, which the tests read as nothing
    // drawn.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // The cast holds because render() makes 32-bit ARGB images, one QRgb for each pixel.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Even the slightest difference counts, so the faint pixels of smoothed glyph edges
            // belong to the ink.
            if (line[x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both corners are inclusive: a single pixel at (5, 5) gives a box of width 1 and height 1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont textFont(qreal size = 14)
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(size);
}
} // namespace

class TestStringDrawingHelper : public QObject
{
    Q_OBJECT
private slots:
    void alignmentPlacesTheInk_data();
    void alignmentPlacesTheInk();
    void shortenedLines_data();
    void shortenedLines();
    void clippingCutsAtTheRightEdge();
    void wrappingAtWords();
    void measuredSizeDrawsTheSame_data();
    void measuredSizeDrawsTheSame();
    void maximumLineHeightCapsEveryLine();
    void lineBreaksAndEmptyText();
    void embossedStringHasInkAndHighlight();
};

void TestStringDrawingHelper::alignmentPlacesTheInk_data()
{
    // The enum travels as an int, the type that is then handed on to drawString().
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Strings::AlignmentLeft);
    QTest::newRow("centred") << int(Strings::AlignmentCenter);
    QTest::newRow("right") << int(Strings::AlignmentRight);
}

void TestStringDrawingHelper::alignmentPlacesTheInk()
{
    QFETCH(int, alignment);
    const QRectF rect(20, 10, 260, 40);
    const QImage image = render([&](QPainter *p) {
        Strings::drawString(p, QStringLiteral("Kinweave family"), rect, textFont(), Qt::black, alignment, 0);
    });
    const QRect ink = inkRect(image);
    QVERIFY(!ink.isNull());
    QVERIFY2(ink.top() >= rect.top(), "text starts at the top of the rectangle");
    // The rectangle is 40 high, more than one line. Ink within the first line spacing shows that
    // the text is one line at the top, not centred vertically.
    QVERIFY(ink.bottom() < rect.top() + QFontMetricsF(textFont()).lineSpacing() + 1);
    switch (alignment) {
    case Strings::AlignmentLeft:
        // The ink may begin up to 3 units after the edge, since a glyph seldom fills its cell from
        // the very first pixel.
        QVERIFY2(ink.left() >= rect.left() && ink.left() <= rect.left() + 3,
            qPrintable(QString::number(ink.left())));
        break;
    case Strings::AlignmentCenter: {
        // ink.right() is the last inked pixel, so 1 is added to get the outer edge. Ink from 100
        // to 199 has its centre at (100 + 199 + 1) / 2 = 150, which is also the centre of this
        // rectangle.
        const qreal inkCentre = (ink.left() + ink.right() + 1) / 2.0;
        QVERIFY2(qAbs(inkCentre - rect.center().x()) <= 2, qPrintable(QString::number(inkCentre)));
        break;
    }
    case Strings::AlignmentRight:
        // For a QRectF, right() is left plus width, here 280, so the last inked pixel must lie
        // between 277 and 280.
        QVERIFY2(ink.right() <= rect.right() && ink.right() >= rect.right() - 3,
            qPrintable(QString::number(ink.right())));
        break;
    }
}

void TestStringDrawingHelper::shortenedLines_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("truncate at the end") << int(Strings::LineBreakByTruncatingTail);
    QTest::newRow("truncate in the middle") << int(Strings::LineBreakByTruncatingMiddle);
    QTest::newRow("truncate at the start") << int(Strings::LineBreakByTruncatingHead);
}

// Takes the shortened line first and tests its shape for each mode, then shows that drawString()
// paints that same line. What stands before or after the ellipsis must be an unchanged piece of
// the start or the end of the text.
void TestStringDrawingHelper::shortenedLines()
{
    QFETCH(int, mode);
    const QString text = QStringLiteral("Abraham Bartholomew Cunningham-Delacroix of Edinburgh");
    const QRectF rect(10, 10, 150, 20);
    const QStringList lines = Strings::displayedLinesOfString(text, textFont(), rect.size(), mode);
    QCOMPARE(lines.size(), 1);
    const QString shown = lines.first();
    // Exactly one ellipsis, so that indexOf() below finds the only cut and the two sides can be
    // compared with the text.
    QCOMPARE(shown.count(ellipsis), 1);
    QVERIFY(shown.size() < text.size());
    const qsizetype at = shown.indexOf(ellipsis);
    if (mode == Strings::LineBreakByTruncatingTail) {
        QCOMPARE(at, shown.size() - 1);
        QVERIFY(text.startsWith(shown.left(at)));
    } else if (mode == Strings::LineBreakByTruncatingHead) {
        QCOMPARE(at, 0);
        QVERIFY(text.endsWith(shown.mid(1)));
    } else {
        // At least three characters must remain on each side. In a line of 20, the ellipsis may
        // stand at index 3 to 16, and 16 leaves the characters 17, 18 and 19.
        QVERIFY(at > 2 && at < shown.size() - 3);
        QVERIFY(text.startsWith(shown.left(at)));
        QVERIFY(text.endsWith(shown.mid(at + 1)));
    }

    // What is drawn is exactly that line, and it stays inside the rectangle.
    const QImage drawn = render([&](QPainter *p) {
        Strings::drawString(p, text, rect, textFont(), Qt::black, Strings::AlignmentLeft, mode);
    });
    // The reference draws the already shortened line from the same corner, in a rectangle wide
    // enough that nothing more is cut. Any difference in pixels then means that drawing and
    // displayedLinesOfString() disagree.
    const QImage expected = render([&](QPainter *p) {
        Strings::drawString(p, shown, QRectF(rect.topLeft(), QSizeF(1000, 20)), textFont(), Qt::black,
            Strings::AlignmentLeft, Strings::LineBreakByClipping);
    });
    QCOMPARE(drawn, expected);
    const QRect ink = inkRect(drawn);
    QVERIFY(ink.left() >= rect.left() && ink.right() <= rect.right());

    // A text that fits is not shortened.
    QCOMPARE(Strings::displayedLinesOfString(QStringLiteral("Abraham"), textFont(), rect.size(), mode),
        QStringList {QStringLiteral("Abraham")});
}

void TestStringDrawingHelper::clippingCutsAtTheRightEdge()
{
    const QString text = QStringLiteral("Abraham Bartholomew Cunningham-Delacroix");
    const QRectF rect(10, 10, 120, 20);
    // Clipping leaves the reported line whole even when it is too wide; the cut happens only in
    // the painting.
    QCOMPARE(Strings::displayedLinesOfString(text, textFont(), rect.size(), Strings::LineBreakByClipping),
        QStringList {text});
    const QImage image = render([&](QPainter *p) {
        Strings::drawString(
            p, text, rect, textFont(), Qt::black, Strings::AlignmentCenter, Strings::LineBreakByClipping);
    });
    const QRect ink = inkRect(image);
    // Too wide to centre: it starts at the left edge and is cut at the right one.
    QVERIFY(ink.left() >= rect.left() && ink.left() <= rect.left() + 3);
    QVERIFY(ink.right() <= rect.right());
    // Ink must also reach the edge at 130, within 3 units. Text that stopped early, at a word for
    // instance, would fail here.
    QVERIFY(ink.right() >= rect.right() - 3);
}

void TestStringDrawingHelper::wrappingAtWords()
{
    const QString text = QStringLiteral("There are no persons in this database to show here");
    const QFont font = textFont();
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    const QStringList lines =
        Strings::displayedLinesOfString(text, font, QSizeF(120, 1000), Strings::LineBreakByWordWrapping);
    // At least two breaks are needed for the join below to say something about wrapping.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.join(QLatin1Char(' ')), text); // broken between words, nothing lost
    // Each line is measured without a constraint, so this is its real width. Measured widths are
    // rounded up to whole units, and as 120 is whole, the rounding cannot push a fitting line over
    // the limit.
    for (const QString &line : lines)
        QVERIFY2(Strings::sizeOfString(line, font).width() <= 120, qPrintable(line));

    // Only the lines that fit the height are drawn, and always the first one.
    QCOMPARE(Strings::displayedLinesOfString(text, font, QSizeF(120, 2 * lineHeight + 1), 0).size(), 2);
    QCOMPARE(Strings::displayedLinesOfString(text, font, QSizeF(120, lineHeight / 2), 0), lines.mid(0, 1));

    const QImage image = render(
        [&](QPainter *p) {
            Strings::drawString(
                p, text, QRectF(10, 10, 120, 1000), font, Qt::black, Strings::AlignmentLeft, 0);
        },
        QSize(200, 200));
    const QRect ink = inkRect(image);
    // The rectangle ends at 10 + 120 = 130 but the canvas is 200 wide, so a line running over
    // would be seen.
    QVERIFY(ink.right() <= 130);
    // From the first line's letters to the last line's there are size - 1 line steps. Three lines
    // at a spacing of 17 must give ink higher than 34, which lines painted over each other would
    // not.
    QVERIFY(ink.height() > (lines.size() - 1) * lineHeight);
}

void TestStringDrawingHelper::measuredSizeDrawsTheSame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("fontSize");
    QTest::addColumn<qreal>("width"); // 0: measured without constraint
    // 0 leaves the lines at their natural height.
    QTest::addColumn<qreal>("maximumLineHeight");
    QTest::addColumn<int>("alignment");
    QTest::newRow("title") << QStringLiteral("Edit") << qreal(13) << qreal(0) << qreal(0) << 1;
    QTest::newRow("long title") << QStringLiteral("Fractal Circular Tree Diagram") << qreal(11) << qreal(0)
                                << qreal(0) << 0;
    QTest::newRow("large light") << QStringLiteral("Publish") << qreal(40) << qreal(0) << qreal(0) << 2;
    QTest::newRow("two paragraphs") << QStringLiteral("Marriage\nand divorce") << qreal(12) << qreal(0)
                                    << qreal(0) << 1;
    QTest::newRow("wrapped") << QStringLiteral("No more questions for this person at the moment") << qreal(18)
                             << qreal(170) << qreal(0) << 1;
    // Wrapping and a line height limit together: the measuring, the line breaking and the drawing
    // must each be given the same limit of 12.
    QTest::newRow("wrapped, capped lines")
        << QStringLiteral("Johann Sebastian Bach (1685) and Anna Magdalena Wilcke") << qreal(11) << qreal(90)
        << qreal(12) << 1;
    QTest::newRow("wrapped right") << QStringLiteral("A discussion about the parents of this person")
                                   << qreal(12) << qreal(110) << qreal(0) << 2;
}

// Measures a text, then draws it into a rectangle of exactly that size. A measurement one unit too
// small would wrap the text again, shorten it or drop a line, and the pixels would no longer match
// those of the roomy drawing.
void TestStringDrawingHelper::measuredSizeDrawsTheSame()
{
    QFETCH(QString, text);
    QFETCH(qreal, fontSize);
    QFETCH(qreal, width);
    QFETCH(qreal, maximumLineHeight);
    QFETCH(int, alignment);
    const QFont font = textFont(fontSize);
    const QSizeF size = width > 0 ? Strings::sizeOfString(text, font, maximumLineHeight, QSizeF(width, 1000))
                                  : Strings::sizeOfString(text, font);
    QVERIFY(size.width() > 0 && size.height() > 0);
    QCOMPARE(size.width(), std::ceil(size.width())); // whole units
    QCOMPARE(size.height(), std::ceil(size.height()));
    if (width > 0)
        QVERIFY(size.width() <= width);

    // The same lines, unshortened, in every mode; so the very same pixels as in a roomy rectangle.
    const int modes[] = {Strings::LineBreakByWordWrapping, Strings::LineBreakByTruncatingTail,
        Strings::LineBreakByTruncatingMiddle, Strings::LineBreakByClipping};
    // The lines as laid out for the measuring: the paragraphs, or the text wrapped at the constraint.
    const QStringList measuredLines = width > 0
        ? Strings::displayedLinesOfString(
            text, font, QSizeF(width, 1000), Strings::LineBreakByWordWrapping, maximumLineHeight)
        : text.split(QLatin1Char('\n'));
    // An ellipsis in the reference lines would make both drawings wrong in the same way, and they
    // would still match.
    QVERIFY(!measuredLines.join(QString()).contains(ellipsis));
    const QPointF origin(7, 9);
    // With the origin at (7, 9), the extra 40 leaves 33 units to the right of the text and 31
    // below it, where stray ink would show.
    const QSize canvas(int(size.width()) + 40, int(size.height()) + 40);
    // The reference gets its line breaks as newlines and is drawn clipping, so it neither wraps
    // nor shortens by itself.
    const QImage roomy = render(
        [&](QPainter *p) {
            // Left-aligned text does not depend on the width; the others need the measured width.
            const QSizeF room(alignment == 0 ? 2000 : size.width(), 2000);
            Strings::drawString(p, measuredLines.join(QLatin1Char('\n')), QRectF(origin, room), font,
                Qt::black, alignment, Strings::LineBreakByClipping, maximumLineHeight);
        },
        canvas);
    for (int mode : modes) {
        if (width > 0 && mode != Strings::LineBreakByWordWrapping)
            continue; // wrapped measurements are drawn wrapping
        const QImage exact = render(
            [&](QPainter *p) {
                Strings::drawString(
                    p, text, QRectF(origin, size), font, Qt::black, alignment, mode, maximumLineHeight);
            },
            canvas);
        QCOMPARE(exact, roomy);
        const QRect ink = inkRect(exact);
        // One unit of margin on each side lets smoothed glyph edges touch the neighbouring pixel.
        QVERIFY2(QRectF(origin, size).adjusted(-1, -1, 1, 1).contains(QRectF(ink)),
            qPrintable(QStringLiteral("mode %1").arg(mode)));
    }
}

void TestStringDrawingHelper::maximumLineHeightCapsEveryLine()
{
    const QFont font = textFont(12);
    const QString text = QStringLiteral("one\ntwo\nthree");
    // Three lines capped at 10 make 30, whatever the font's own spacing is.
    QCOMPARE(Strings::sizeOfString(text, font, 10, QSizeF(500, 1000)).height(), 30.0);
    const qreal natural = QFontMetricsF(font).lineSpacing();
    QVERIFY(natural > 10);
    // The sum is rounded up once, not line by line. With a spacing of 14.5, three lines give 43.5
    // and so 44, where rounding each line would give 45.
    QCOMPARE(Strings::sizeOfString(text, font, 0, QSizeF(500, 1000)).height(), std::ceil(3 * natural));
    // A limit above the natural height changes nothing.
    QCOMPARE(Strings::sizeOfString(text, font, 100, QSizeF(500, 1000)), Strings::sizeOfString(text, font));
    // The constrained height holds as many whole lines as fit.
    QCOMPARE(Strings::sizeOfString(text, font, 10, QSizeF(500, 25)).height(), 20.0);
}

void TestStringDrawingHelper::lineBreaksAndEmptyText()
{
    const QFont font = textFont(12);
    const QSizeF one = Strings::sizeOfString(QStringLiteral("Marriage"), font);
    // A carriage return with a line feed is one break, so there are two lines, not three. The
    // shorter second line leaves the width as it was, and the carriage return adds nothing to it.
    const QSizeF two = Strings::sizeOfString(QStringLiteral("Marriage\r\nof"), font);
    QCOMPARE(two.width(), one.width());
    QCOMPARE(two.height(), std::ceil(2 * QFontMetricsF(font).lineSpacing()));
    // Empty text has no height at all, not that of one blank line, with or without a constraint.
    QCOMPARE(Strings::sizeOfString(QString(), font), QSizeF(0, 0));
    QCOMPARE(Strings::sizeOfString(QString(), font, QSizeF(100, 100)), QSizeF(0, 0));
    const QImage image = render([&](QPainter *p) {
        Strings::drawString(p, QString(), QRectF(0, 0, 100, 40), font, Qt::black, 0, 0);
        // A rectangle without width draws nothing, although wrapping otherwise keeps at least the
        // first line.
        Strings::drawString(p, QStringLiteral("hidden"), QRectF(0, 0, 0, 40), font, Qt::black, 0, 0);
    });
    QVERIFY(inkRect(image).isNull());
}

void TestStringDrawingHelper::embossedStringHasInkAndHighlight()
{
    // A mid grey background lets both the dark text and the light highlight be told apart from it;
    // on white, the highlight would vanish.
    const QColor grey(200, 200, 200);
    const QRectF rect(10, 10, 200, 30);
    // Draws the string at the given highlight strength and returns the number of clearly darker
    // and clearly lighter pixels.
    auto counts = [&](qreal strength) {
        const QImage image = render(
            [&](QPainter *p) {
                Strings::drawBlackEmbossedString(p, QStringLiteral("Options"), rect, textFont(16),
                    Strings::AlignmentCenter, Strings::LineBreakByTruncatingMiddle, strength, 1.0);
            },
            QSize(220, 50), grey);
        int darker = 0, lighter = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int v = qGray(image.pixel(x, y));
                // Each comparison adds 0 or 1. Against grey 200, a value below 160 counts as dark
                // and one above 220 as light; those between, such as soft edges, count as neither.
                darker += v < grey.red() - 40;
                lighter += v > grey.red() + 20;
            }
        return std::pair(darker, lighter);
    };
    const auto [darkWithHighlight, light] = counts(1.0);
    QVERIFY(darkWithHighlight > 20);
    QVERIFY(light > 10);
    // At strength 0 the text must remain while the highlight goes completely. This ties the light
    // pixels counted before to the highlight and not to the smoothing of the letters.
    const auto [dark, none] = counts(0.0);
    QVERIFY(dark > 20);
    QCOMPARE(none, 0);
}

KW_TEST_MAIN(TestStringDrawingHelper)
#include "tst_stringdrawinghelper.moc"
