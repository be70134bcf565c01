/*
 * Tests how DiagramPrinter splits a chart into pages and draws them, by painting pages into images
 * and by printing to a PDF file. Typically a test fills a container with RecordingBox objects,
 * hands it to a printer and renders one page through renderPage. Each box appends a DrawCall, so
 * order, zoom and exact placement can be checked, while pixelAt checks the colours that reach the
 * image. Pagination or a page layout is set on the container first, since without either the frame
 * is null. The last test compares real chart objects in an image with the same chart read back
 * from a PDF.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Charts/DiagramPrinter.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace {
// The transform is the painter's full world transform at the moment of drawing, so it holds the
// scale and shift set by renderPage as well as the printer's own.
struct DrawCall
{
    BaseDiagramObject *object;
    int mode;
    float zoom;
    QTransform transform;
};

// A filled box that tells how it was drawn.
class RecordingBox : public BaseDiagramObject
{
public:
    // The vector is borrowed and has to outlive the drawing. Boxes that share one leave their
    // entries in the order they were drawn.
    RecordingBox(const QRectF &frame, std::vector<DrawCall> *calls)
        : BaseDiagramObject(frame)
        , m_calls(calls)
    {
    }
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override
    {
        m_calls->push_back({this, mode, zoomFactor, context->worldTransform()});
        // The box paints from the origin, not from its frame's corner, so the printer has to move
        // the painter there first. Mapping (0, 0) and the box's size through the recorded
        // transform therefore gives its corners on the page.
        context->fillRect(QRectF(QPointF(), frame().size()), Qt::red);
    }
    std::vector<DrawCall> *m_calls;
};

// Part of a printed page, in the page's points, at pixelsPerPoint.
QImage renderPage(DiagramPrinter &printer, int page, const QRectF &region, double pixelsPerPoint)
{
    // The image covers just the region, so a small region at a high scale is a close look: 2 × 12
    // points at 20 pixels a point make 40 × 240 pixels.
    QImage image((region.size() * pixelsPerPoint).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling comes before the shift, so the shift counts in points: page point p lands on pixel
    // (p - topLeft) * pixelsPerPoint, the same sum as in pixelAt.
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    painter.translate(-region.topLeft());
    printer.printPage(page, &painter);
    return image;
}

QColor pixelAt(const QImage &image, const QRectF &region, double pixelsPerPoint, const QPointF &point)
{
    // Cutting off the fraction picks the pixel that contains the point. In a region starting at x
    // = 9 with 20 pixels a point, x = 10.02 gives 20.4 and so column 20.
    const QPointF pixel = (point - region.topLeft()) * pixelsPerPoint;
    return image.pixelColor(int(pixel.x()), int(pixel.y()));
}

// Pixels of text and lines: darker than any fill the objects use.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 110;
    }
    return count;
}

// Averages the grey differences, from 0 for equal images to 255 for black against white. It reads
// b by the size of a, so the caller has to check first that the sizes match.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (double(a.width()) * a.height());
}

bool isDark(const QColor &color)
{
    return color.lightness() < 128;
}

QList<QPointF> mapped(const QTransform &transform, const QList<QPointF> &points)
{
    QList<QPointF> result;
    for (const QPointF &point : points)
        result << transform.map(point);
    return result;
}

// The tolerance is absolute because some expected coordinates are 0, where a relative comparison
// would allow almost nothing.
bool fuzzyEqual(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].x() - b[i].x()) > 1e-6 || std::abs(a[i].y() - b[i].y()) > 1e-6)
            return false;
    }
    return true;
}

// A chart of two boxes on a grid of 3 × 2 pages of 100 points, at 2 chart units a point: one box on
// the bottom-left page, one on the top-right page.
struct PagedChart
{
    // The boxes keep the address of calls, so a chart has to stay where it was made and must not
    // be copied.
    PagedChart()
    {
        bottomLeft = new RecordingBox(QRectF(20, 20, 60, 60), &calls);
        topRight = new RecordingBox(QRectF(500, 300, 40, 40), &calls);
        container.addDiagramObject(bottomLeft);
        container.addDiagramObject(topRight);
        container.setPaginationEnabled(true);
        // The grid spans 600 × 400 chart units, 200 to a page each way. With y pointing up, (20,
        // 20) falls on the bottom-left page and (500, 300) on the top-right one.
        container.setPageSize(QSizeF(100, 100), 2, 3, 2);
    }
    std::vector<DrawCall> calls;
    DiagramObjectsContainer container;
    RecordingBox *bottomLeft = nullptr;
    RecordingBox *topRight = nullptr;
};

using Rects = QList<QRectF>;
} // namespace

class TestDiagramPrinter : public QObject
{
    Q_OBJECT
private slots:
    void pagesAreNumberedByTheirPlaceInTheGrid_data()
    {
        // Numbers run along the top row first, so the top-right page is 3 and the bottom-left one
        // is 4. In the rects y points down, which puts the bottom row at y = 100.
        QTest::addColumn<bool>("omitEmptyPages");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<Rects>("rects");
        QTest::newRow("every page") << false << QList<int> {1, 2, 3, 4, 5, 6}
                                    << Rects {{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 100, 100},
                                           {0, 100, 100, 100}, {100, 100, 100, 100}, {200, 100, 100, 100}};
        // The numbers skip where empty pages are left out.
        QTest::newRow("empty pages left out")
            << true << QList<int> {3, 4} << Rects {{200, 0, 100, 100}, {0, 100, 100, 100}};
    }

    void pagesAreNumberedByTheirPlaceInTheGrid()
    {
        QFETCH(bool, omitEmptyPages);
        QFETCH(QList<int>, numbers);
        QFETCH(Rects, rects);
        PagedChart chart;
        chart.container.setOmitEmptyPagesWhenPrintingOrExporting(omitEmptyPages);
        DiagramPrinter printer(&chart.container);
        QCOMPARE(printer.frame(), QRectF(0, 0, 300, 200));
        int first = 0;
        int count = 0;
        QVERIFY(printer.knowsPageRange(&first, &count));
        // The range is a plain run from 1 even when pages are left out: with two pages remaining,
        // pages 1 and 2 are asked for and currentPageNumber gives 3 and 4.
        QCOMPARE(first, 1);
        QCOMPARE(count, int(numbers.size()));
        QList<int> printedNumbers;
        Rects printedRects;
        printer.beginDocument();
        for (int page = first; page < first + count; ++page) {
            printedRects << printer.rectForPage(page);
            printer.beginPageInRect(printedRects.last(), QPointF());
            printedNumbers << printer.currentPageNumber();
            printer.endPage();
        }
        printer.endDocument();
        QCOMPARE(printedNumbers, numbers);
        QCOMPARE(printedRects, rects);
        // The number belongs to the page in progress, so it is back at 0 once the document has
        // ended.
        QCOMPARE(printer.currentPageNumber(), 0);
    }

    void aPageShowsItsPartOfTheChart_data()
    {
        QTest::addColumn<double>("overlap");
        QTest::addColumn<QList<QPointF>>("boxCorners");
        // The top-right box is 20 × 20 points, 50 points from the page's left and 30 from its top.
        QTest::newRow("no overlap: not scaled, cut marks on the edges")
            << 0.0 << QList<QPointF> {{50, 30}, {70, 50}};
        // 20 points of overlap shrink the page's part to 80 % around its centre.
        QTest::newRow("overlap") << 20.0 << QList<QPointF> {{50, 34}, {66, 50}};
    }

    void aPageShowsItsPartOfTheChart()
    {
        QFETCH(double, overlap);
        QFETCH(QList<QPointF>, boxCorners);
        PagedChart chart;
        chart.container.setOmitEmptyPagesWhenPrintingOrExporting(true);
        chart.container.setPageOverlapPoints(overlap);
        chart.container.setPrintCutMarks(true);
        DiagramPrinter printer(&chart.container);

        const QRectF page(0, 0, 100, 100);
        // With empty pages left out, page 1 of the range is the grid's top-right page.
        const QImage image = renderPage(printer, 1, page, 2);
        // The box on the bottom-left page, two pages away, is not drawn here at all.
        QCOMPARE(int(chart.calls.size()), 1);
        for (const DrawCall &call : chart.calls) {
            QCOMPARE(call.mode, int(BaseDiagramObject::PrintingDrawingMode));
            QCOMPARE(call.zoom, 0.5f);
        }
        // Later renders append to calls and may move its contents, so this reference holds only
        // until the next renderPage.
        const DrawCall &box = chart.calls[0];
        QCOMPARE(box.object, chart.topRight);
        // In the printed page's points: the render scaled by 2.
        const QTransform toPage = box.transform * QTransform::fromScale(0.5, 0.5);
        // The page spans 400 to 600 across and 200 to 400 up, so the box's corner is (500 - 400) /
        // 2 = 50 from the left and (400 - 340) / 2 = 30 from the top. With overlap, 30 becomes 50
        // + (30 - 50) * 0.8 = 34.
        QVERIFY(fuzzyEqual(mapped(toPage, {{0, 0}, {40, 40}}), boxCorners));
        const QPointF centre = (boxCorners[0] + boxCorners[1]) / 2;
        QCOMPARE(pixelAt(image, page, 2, centre), QColor(Qt::red));
        QCOMPARE(pixelAt(image, page, 2, boxCorners[0] - QPointF(5, 5)), QColor(Qt::white));

        // Dashed 5 on, 2 off from the top, at the inner edge of the overlap margin; a close look at
        // the left one, which is clipped to the page when there is no overlap.
        const QRectF margin(overlap / 2 - 1, 0, 2, 12);
        const QImage mark = renderPage(printer, 1, margin, 20);
        // 0.02 points is less than half a pixel at this scale, so the sample falls in the first
        // pixel column inside the edge.
        const double inside = overlap / 2 + 0.02;
        QVERIFY(isDark(pixelAt(mark, margin, 20, {inside, 2.5})));
        // The first dash covers 0 to 5, the gap 5 to 7 and the second dash 7 to 12, so 2.5, 6 and
        // 9 each sit clear of the ends.
        QVERIFY(!isDark(pixelAt(mark, margin, 20, {inside, 6})));
        QVERIFY(isDark(pixelAt(mark, margin, 20, {inside, 9})));
        // Half a point further in there is paper again, which bounds the width of the line.
        QVERIFY(!isDark(pixelAt(mark, margin, 20, {inside + 0.5, 2.5})));
        // The right one, and the top one running across the page.
        const QRectF right(100 - overlap / 2 - 1, 0, 2, 12);
        QVERIFY(
            isDark(pixelAt(renderPage(printer, 1, right, 20), right, 20, {100 - overlap / 2 - 0.02, 2.5})));
        const QRectF top(0, overlap / 2 - 1, 12, 2);
        QVERIFY(isDark(pixelAt(renderPage(printer, 1, top, 20), top, 20, {0.5, overlap / 2 + 0.02})));
    }

    void aFittedChartFillsThePageAndIsCentred()
    {
        std::vector<DrawCall> calls;
        DiagramObjectsContainer container;
        container.addDiagramObject(new RecordingBox(QRectF(0, 0, 100, 50), &calls));
        const QPageLayout layout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        container.setLastUsedPrintInfo(layout);
        DiagramPrinter printer(&container);
        const QRectF imageable = layout.paintRect(QPageLayout::Point);
        // A4 is 595 × 842 points, so margins of 36 leave 523 × 770. The frame has that size but
        // starts at (0, 0), without the offset of the margins.
        const QRectF page(0, 0, imageable.width(), imageable.height());
        QCOMPARE(printer.frame(), page);
        int first = 0;
        int count = 0;
        printer.knowsPageRange(&first, &count);
        QCOMPARE(count, 1);
        QCOMPARE(printer.rectForPage(1), page);

        renderPage(printer, 1, page, 1);
        QCOMPARE(int(calls.size()), 1);
        // Wider than high on an upright page: the width fills the page, the height is centred.
        const double zoom = page.width() / 100;
        // The width allows 523 / 100 = 5.23 and the height 770 / 50 = 15.4, so the smaller one
        // decides.
        QCOMPARE(calls[0].zoom, float(zoom));
        // At 5.23 the chart is 261.5 points high, which leaves 254.25 above and below it.
        const double top = (page.height() - 50 * zoom) / 2;
        QVERIFY(top > 0);
        QVERIFY(fuzzyEqual(mapped(calls[0].transform, {{0, 0}, {100, 50}}),
            {{0, top}, {page.width(), page.height() - top}}));
    }

    // A width of 0 gives no usable ratio, so the height alone sets the zoom: 842 / 100 = 8.42 on
    // A4 without margins. The box must still be drawn, although QRectF::intersects is false for a
    // rectangle without width.
    void aChartOfNoWidthFitsByItsHeight()
    {
        std::vector<DrawCall> calls;
        DiagramObjectsContainer container;
        container.addDiagramObject(new RecordingBox(QRectF(5, 0, 0, 100), &calls));
        container.setLastUsedPrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        DiagramPrinter printer(&container);
        renderPage(printer, 1, printer.frame(), 1);
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(calls[0].zoom, float(printer.frame().height() / 100));
    }

    void anEmptyChartPrintsAnEmptyPage()
    {
        DiagramObjectsContainer container;
        container.setLastUsedPrintInfo(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, {}));
        DiagramPrinter printer(&container);
        int first = 0;
        int count = 0;
        printer.knowsPageRange(&first, &count);
        QCOMPARE(count, 1);
        const QImage image = renderPage(printer, 1, printer.frame(), 0.5);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));

        // With no page layout there is no paper size to go by, and the rects are null instead of a
        // page.
        DiagramObjectsContainer withoutPrintInfo;
        DiagramPrinter nothing(&withoutPrintInfo);
        QVERIFY(nothing.frame().isNull());
        QVERIFY(nothing.rectForPage(1).isNull());
    }

    void hundredsOfObjectsAreDrawnBackToFront()
    {
        std::vector<DrawCall> calls;
        DiagramObjectsContainer container;
        QList<BaseDiagramObject *> added;
        for (int i = 0; i < 350; ++i) {
            auto *box = new RecordingBox(QRectF(i * 10, (i % 7) * 10, 8, 8), &calls);
            // Each new box goes below the earlier ones, so drawing has to run in reverse order of
            // adding. The boxes do not overlap, so the pixels would not show a wrong order; the
            // recorded calls do.
            box->setZPosition(-i);
            container.addDiagramObject(box);
            added.prepend(box);
        }
        container.setLastUsedPrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, {}));
        DiagramPrinter printer(&container);
        renderPage(printer, 1, printer.frame(), 1);
        QList<BaseDiagramObject *> drawn;
        for (const DrawCall &call : calls) {
            QCOMPARE(call.mode, int(BaseDiagramObject::PrintingDrawingMode));
            drawn << call.object;
        }
        QCOMPARE(drawn, added);
    }

    // Real objects print as they show, whatever the printer's resolution: a person box whose font
    // has a point size (as the fractal charts give their boxes) and a fan segment too thin for its
    // text, which shrinks it.
    void realObjectsPrintAsTheyShow()
    {
        DiagramObjectsContainer container;
        auto *box = new DiagramPersonBoxObject;
        box->setFrame(QRectF(0, 0, 200, 60));
        box->setName(QStringLiteral("Ada Lindqvist"));
        box->setEventInfoDictionaries({{QStringLiteral("Birth"), QStringLiteral("1901, Ulm"), true}});
        QFont font = box->baseFont();
        // A point size is resolved against the resolution of the device, unlike a pixel size, so
        // this font would come out differently in the image and at 1200 dpi if the printer did not
        // allow for it.
        font.setPointSizeF(9);
        box->setBaseFont(font);
        container.addDiagramObject(box);
        auto *fan = new FanDiagramPersonObject;
        fan->setName(QStringLiteral("Karl Lindqvist"));
        fan->setDetail(QStringLiteral("1870-1931"));
        fan->setSegment(QPointF(330, 30), 60, 80, 60, 60);
        container.addDiagramObject(fan);
        const QPageLayout layout(
            QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        container.setLastUsedPrintInfo(layout);
        // Taken before any drawing, to show later that neither rendering nor printing changes the
        // stored chart.
        const QByteArray before = container.data();

        // A point a pixel, as the page shows on screen.
        DiagramPrinter printer(&container);
        const QImage shown = renderPage(printer, 1, printer.frame(), 1);
        // Printed at 1200 dpi into a PDF file, and read back at a point a pixel.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("objects.pdf"));
        QPrinter paper(QPrinter::HighResolution);
        paper.setOutputFormat(QPrinter::PdfFormat);
        paper.setOutputFileName(pdf);
        paper.setFullPage(false);
        paper.setPageLayout(layout);
        QVERIFY(DiagramPrinter(&container).print(&paper));
        QCOMPARE(container.data(), before);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        QVERIFY2(!pdftoppm.isEmpty(), "poppler-utils are missing: run scripts/setup");
        // At 72 dpi a point is one pixel, and -singlefile names the output page.png without a page
        // number. The call waits for the program to end; a failed run shows up as an image that
        // cannot be loaded.
        QProcess::execute(pdftoppm,
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
        const QImage sheet(folder.filePath(QStringLiteral("page.png")));
        QVERIFY(!sheet.isNull());
        // Cuts the printable area, 770 × 523 from (36, 36), out of the whole sheet, so that both
        // images show the same part.
        const QImage printed =
            sheet.copy(layout.paintRect(QPageLayout::Point).toRect()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(printed.size(), shown.size());
        // The same ink in the same places, give or take the edges of the glyphs.
        const int shownInk = darkPixels(shown);
        const int printedInk = darkPixels(printed);
        // Rules out a page with hardly any text, for which the quarter allowed next would mean
        // little.
        QVERIFY2(shownInk > 100, qPrintable(QString::number(shownInk)));
        QVERIFY2(std::abs(printedInk - shownInk) < shownInk / 4,
            qPrintable(QStringLiteral("%1 against %2").arg(printedInk).arg(shownInk)));
        // The ink count alone would miss text that has moved; the mean difference catches it.
        QVERIFY(meanDifference(shown, printed) < 8);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in a .cpp.
KW_TEST_MAIN(TestDiagramPrinter)
#include "tst_diagramprinter.moc"
