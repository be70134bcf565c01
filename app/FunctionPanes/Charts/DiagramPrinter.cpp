/*
 * Maps a chart's coordinates to printed points and draws it page by page into a painter. The
 * constructor fixes the size of the whole printable area, and knowsPageRange() and rectForPage()
 * then turn page numbers into rectangles inside it. print() walks that range and calls printPage()
 * for each sheet, which sets the current page through beginPageInRect() before drawRect() uses it
 * for the page number. A valid page grid in the container selects the paginated path; otherwise
 * the chart is fitted on one page of the last print settings.
 */
#include "app/FunctionPanes/Charts/DiagramPrinter.h"

#include "app/MainWindow/PanesLogging.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/SoftCheck.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <cmath>
#include <limits>

namespace {
// The page number's text, in the points of the page.
constexpr int pageNumberFontSize = 6;
// Lengths are in printed points. The pen wants dashes in multiples of its width, so 5 / 0.1 gives
// dashes of 50 and 2 / 0.1 gives gaps of 20.
constexpr double cutMarkWidth = 0.1;
constexpr double cutMarkDash = 5;
constexpr double cutMarkGap = 2;
constexpr double pointsPerInch = 72;

// Whether two rectangles share a point; unlike QRectF::intersects, a line (no width or no height)
// counts too.
bool overlaps(const QRectF &a, const QRectF &b)
{
    // Touching edges count as overlapping. Both rectangles must be normalised: with a negative
    // width, left would lie beyond right and the test would fail. An upright line at x = 10 has
    // left and right 10 and so meets a page reaching from 0 to 500.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QRectF imageableBounds(const QPageLayout &printInfo)
{
    // An invalid layout gives a null rectangle, so sizes taken from it are 0.
    return printInfo.isValid() ? printInfo.paintRect(QPageLayout::Point) : QRectF();
}
} // namespace

DiagramPrinter::DiagramPrinter(DiagramObjectsContainer *container)
    : m_objectsContainer(container)
{
    KW_CHECK(container, return );
    if (container->paginationInformationIsValid()) {
        const QRectF pages = container->boundsForAllPages();
        const double factor = container->pageScalingFactor();
        // The container's bounds are in chart units; dividing by the scaling factor gives printed
        // points. A grid 1000 units wide at factor 0.5 makes a frame 2000 points wide.
        m_frame = QRectF(0, 0, pages.width() / factor, pages.height() / factor);
        if (container->omitEmptyPagesWhenPrintingOrExporting())
            m_pageIndexesToPrint = container->indexNumbersOfPagesWithContent();
    } else if (container->lastUsedPrintInfo().isValid()) {
        const QRectF page = imageableBounds(container->lastUsedPrintInfo());
        m_frame = QRectF(0, 0, page.width(), page.height());
    }
}

bool DiagramPrinter::isPaginated() const
{
    // The pointer is a QPointer, so a container deleted in the meantime answers false here.
    return m_objectsContainer && m_objectsContainer->paginationInformationIsValid();
}

bool DiagramPrinter::omitsEmptyPages() const
{
    // Reads the container without testing it, so callers ask isPaginated() first. Also needs the
    // page list from the constructor: if the option is switched on later, the pages stay
    // unfiltered.
    return m_objectsContainer->omitEmptyPagesWhenPrintingOrExporting() && m_pageIndexesToPrint;
}

bool DiagramPrinter::knowsPageRange(int *firstPage, int *pageCount) const
{
    *firstPage = 1;
    if (!isPaginated())
        *pageCount = 1;
    else if (omitsEmptyPages())
        *pageCount = int(m_pageIndexesToPrint->size());
    else
        *pageCount = m_objectsContainer->requiredPagesCount();
    // The range is known with a grid and without one, so the answer is true in both cases.
    return true;
}

QRectF DiagramPrinter::rectForPage(int pageNumber) const
{
    if (!isPaginated()) {
        if (!m_objectsContainer)
            return QRectF();
        const QRectF page = imageableBounds(m_objectsContainer->lastUsedPrintInfo());
        return QRectF(0, 0, page.width(), page.height());
    }
    // Page numbers start at 1, grid indexes at 0. Without empty pages the number counts through
    // the list of filled ones: with filled pages 0, 2 and 5, page 2 is grid index 2 and page 3 is
    // grid index 5.
    int index = pageNumber - 1;
    if (omitsEmptyPages()) {
        KW_CHECK(index >= 0 && index < m_pageIndexesToPrint->size(), return QRectF());
        index = m_pageIndexesToPrint->at(index);
    }
    const QRectF pages = m_objectsContainer->boundsForAllPages();
    const double factor = m_objectsContainer->pageScalingFactor();
    const QRectF page = m_objectsContainer->rectOfPageAtIndex(index);
    // Shifts the page so that the grid starts at 0, then converts to points as the constructor
    // does for the frame. With the grid at x = -100, a page at x = 400 and factor 0.5, the page
    // starts at (400 + 100) / 0.5 = 1000.
    return QRectF((page.x() - pages.x()) / factor, (page.y() - pages.y()) / factor, page.width() / factor,
        page.height() / factor);
}

void DiagramPrinter::beginDocument()
{
    m_currentPageNumber = 0;
    m_currentPageRect = QRectF();
}

void DiagramPrinter::endDocument()
{
    m_currentPageNumber = 0;
    m_currentPageRect = QRectF();
}

void DiagramPrinter::beginPageInRect(const QRectF &rect, const QPointF &)
{
    m_currentPageRect = rect;
    if (!m_objectsContainer)
        return;
    // The page is numbered by its place in the whole grid, also when empty pages are left out.
    const QSizeF pageSize = m_objectsContainer->pageSize();
    int column = 0;
    int row = 0;
    // A page size of zero would divide by zero, so column and row then stay 0 and the number is 1.
    if (pageSize.width() > 0 && pageSize.height() > 0) {
        column = int(std::lround(float(rect.x()) / float(pageSize.width())));
        row = int(std::lround(float(rect.y()) / float(pageSize.height())));
    }
    // Counts row by row from 1. In a grid 3 pages wide, column 2 of row 1 gives 2 + 1 * 3 + 1 = 6.
    // Rounding above absorbs small errors from the scaling division.
    m_currentPageNumber = column + row * m_objectsContainer->pagesCountX() + 1;
}

void DiagramPrinter::endPage() { }

void DiagramPrinter::drawRect(const QRectF &rect, QPainter *context)
{
    if (!m_objectsContainer || !context)
        return;
    DiagramObjectsContainer *container = m_objectsContainer;
    const QRectF viewBounds = bounds();

    QTransform transform;
    double zoom = 1;
    bool drawsObjects = true;
    if (isPaginated()) {
        const QRectF pages = container->boundsForAllPages();
        const double factor = container->pageScalingFactor();
        zoom = 1 / factor;
        // Chart y grows upwards, the page's downwards: the grid's top-left corner goes to the origin.
        transform = QTransform(1, 0, 0, -1, -pages.x(), pages.y() + pages.height());
        transform *= QTransform::fromScale(1 / factor, 1 / factor);
        // Every page shows its own part shrunk by the overlap, with a margin of its neighbours' parts.
        if (rect.width() > 0) {
            // The page shrinks about its centre, which frees half the overlap on the left and on
            // the right. With an overlap of 20 on a width of 500 the factor is 0.96, so each side
            // moves in by 10 points.
            const double shrink = 1 - container->pageOverlapPoints() / rect.width();
            const QPointF centre = rect.center();
            transform *= QTransform::fromTranslate(-centre.x(), -centre.y())
                * QTransform::fromScale(shrink, shrink) * QTransform::fromTranslate(centre.x(), centre.y());
        }
    } else if (container->lastUsedPrintInfo().isValid()) {
        const QRectF page = imageableBounds(container->lastUsedPrintInfo());
        const QRectF objects = container->boundsForAllObjects();
        // The smaller of the two fits; a chart of no width (a single upright line) fits by its height
        // alone, and an empty chart prints an empty page.
        zoom = std::numeric_limits<double>::infinity();
        if (objects.width() > 0)
            zoom = page.width() / objects.width();
        if (objects.height() > 0)
            zoom = std::min(zoom, page.height() / objects.height());
        // When neither extent is above zero, zoom is still infinite and no object is drawn. Page
        // number and cut marks below do not depend on this.
        drawsObjects = std::isfinite(zoom) && zoom > 0;
        if (drawsObjects) {
            transform = QTransform(1, 0, 0, -1, -objects.x(), objects.y() + objects.height());
            transform *= QTransform::fromScale(zoom, zoom);
            // Centres the scaled chart. A chart of 1000 x 700 on a page of 500 x 700 gets zoom
            // 0.5, measures 500 x 350 and starts 175 points from the top.
            transform *= QTransform::fromTranslate(page.width() / 2 - objects.width() * zoom / 2,
                page.height() / 2 - objects.height() * zoom / 2);
        }
    }

    if (drawsObjects) {
        // Objects far off the page are left out: a PDF file would otherwise hold every object on
        // every page of the grid. The margin keeps what reaches beyond its bounds (shadows, text).
        bool invertible = false;
        const QTransform toChart = transform.inverted(&invertible);
        QRectF onChart;
        // Without an inverse or with an empty rect, onChart stays null and the loop draws all
        // objects instead of dropping them.
        if (invertible && !rect.isEmpty()) {
            const double margin = std::max(rect.width(), rect.height()) / 4;
            onChart = toChart.mapRect(rect.adjusted(-margin, -margin, margin, margin));
        }
        context->save();
        // Combining with the painter's present transform keeps the page offset and device scale
        // set by the callers; replacing it would put every page at the device's origin.
        context->setWorldTransform(transform, true);
        for (BaseDiagramObject *object : container->zOrderedObjects()) {
            if (!onChart.isNull() && !overlaps(onChart, object->boundsForZoomFactor(1).normalized()))
                continue;
            object->drawInChartSpace(BaseDiagramObject::PrintingDrawingMode, float(zoom), context);
        }
        context->restore();
    }

    if (container->printPageNumber()) {
        const QString text = QString::asprintf("%d", m_currentPageNumber);
        // The system font; its size is in the page's points, which this context draws in.
        const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(pageNumberFontSize);
        const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
        const QRectF page = m_currentPageRect;
        const QRectF textRect(page.x() + page.width() / 2 - size.width() / 2,
            page.y() + page.height() - size.height(), size.width(), size.height());
        // Drawn after the chart transform is restored; under it the text would be scaled and
        // upside down.
        context->save();
        context->setFont(font);
        context->setPen(Qt::black);
        context->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
        context->restore();
    }

    if (container->printCutMarks() && rect.width() > 0) {
        const double overlap = container->pageOverlapPoints();
        // The vertical margin the shrinking of the page leaves.
        const double vertical = rect.height() / rect.width() * overlap / 2;
        QPainterPath path;
        // The lines run across the whole frame; the clip set by printPage() cuts them to the
        // current page.
        path.moveTo(viewBounds.left(), rect.y() + vertical);
        path.lineTo(viewBounds.right(), rect.y() + vertical);
        path.moveTo(viewBounds.left(), rect.y() + rect.height() - vertical);
        path.lineTo(viewBounds.right(), rect.y() + rect.height() - vertical);
        path.moveTo(rect.x() + overlap / 2, viewBounds.top());
        path.lineTo(rect.x() + overlap / 2, viewBounds.bottom());
        path.moveTo(rect.x() + rect.width() - overlap / 2, viewBounds.top());
        path.lineTo(rect.x() + rect.width() - overlap / 2, viewBounds.bottom());
        QPen pen(Qt::black, cutMarkWidth, Qt::CustomDashLine, Qt::FlatCap);
        // Dashes are measured in pen widths.
        pen.setDashPattern({cutMarkDash / cutMarkWidth, cutMarkGap / cutMarkWidth});
        pen.setDashOffset(0);
        context->save();
        context->setPen(pen);
        context->setBrush(Qt::NoBrush);
        context->drawPath(path);
        context->restore();
    }
}

void DiagramPrinter::printPage(int pageNumber, QPainter *context)
{
    const QRectF rect = rectForPage(pageNumber);
    beginPageInRect(rect, QPointF());
    context->save();
    // The translation comes before the clip, so rect can be given in the view's coordinates for
    // both the clip and drawRect().
    context->translate(-rect.topLeft());
    // The print system shows each page's own rectangle only.
    context->setClipRect(rect, Qt::IntersectClip);
    drawRect(rect, context);
    context->restore();
    endPage();
}

bool DiagramPrinter::print(QPrinter *printer)
{
    KW_CHECK(printer, return false);
    int firstPage = 1;
    int pageCount = 0;
    knowsPageRange(&firstPage, &pageCount);
    QPainter painter;
    if (!painter.begin(printer)) {
        qCWarning(lcPanes) << "The printer could not be started for" << printer->outputFileName();
        return false;
    }
    beginDocument();
    // Device dots per point: a printer at 600 dots per inch gives 600 / 72, about 8.33.
    const double devicePerPoint = printer->resolution() / pointsPerInch;
    for (int page = firstPage; page < firstPage + pageCount; ++page) {
        // begin() has already opened the first sheet, so a new one is asked for from the second
        // page on.
        if (page > firstPage && !printer->newPage())
            break;
        painter.save();
        painter.scale(devicePerPoint, devicePerPoint);
        printPage(page, &painter);
        painter.restore();
    }
    endDocument();
    return painter.end();
}
