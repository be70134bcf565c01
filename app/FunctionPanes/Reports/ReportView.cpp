/*
 * Lays out report elements through a ReportController, sizes the widget to the resulting pages,
 * and paints, hit-tests and prints them. Changes of content, page setup, zoom or scroll area size
 * go through adjustPageFormatAndRelayout(), which runs relayout() at once or after a short delay;
 * relayout() then resizes, repaints and carries out a pending scroll. Drawing, mouse lookup and
 * printing take their page rectangles from pageRectsForZoom(), which keeps them in agreement.
 * Printing expects beginDocument() before the drawing calls and endDocument() after them, and
 * counts pages from 1 where the controller counts from 0.
 */
#include "app/FunctionPanes/Reports/ReportView.h"

#include "app/Controls/StringAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/Deferred.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {
// Identifies the pending call, so scheduling and cancelling have to use the same name.
const QString relayoutCallName = QStringLiteral("relayout");
} // namespace

// Without a page setup relayout() makes one continuous page, whatever m_showSeparatePages says.
ReportView::ReportView(QWidget *parent)
    : ReportView(std::nullopt, parent)
{
}

ReportView::ReportView(const std::optional<QPageLayout> &printInfo, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<ReportController>())
    , m_printInfo(printInfo)
{
    setObjectName(QStringLiteral("reportView"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    // Wider than the 100 that relayout() demands, so a view outside a scroll area can be laid out
    // at its starting size.
    resize(200, 200);
}

ReportView::~ReportView()
{
    // A pending relayout captures this view and must not run once it is gone.
    Deferred::cancelAll(this);
    if (m_followedScrollArea)
        m_followedScrollArea->removeEventFilter(this);
}

void ReportView::setPrintInfo(const std::optional<QPageLayout> &printInfo)
{
    // Both set or both unset is checked first, so *m_printInfo is read only when it holds a value.
    // Layouts describing the same page in different units count as equal.
    if (printInfo.has_value() == m_printInfo.has_value()
        && (!printInfo || printInfo->isEquivalentTo(*m_printInfo)))
        return;
    m_printInfo = printInfo;
    adjustPageFormatAndRelayout();
}

void ReportView::setShowSeperatePagesAccordingToPrintInfo(bool separate)
{
    m_showSeparatePages = separate;
    adjustPageFormatAndRelayout();
}

void ReportView::setReportElementsToDisplay(
    const ReportElementList &elements, std::shared_ptr<BaseReportGeneratorBaseStyle> style)
{
    m_controller->setStyle(std::move(style));
    ReportElementList copies;
    copies.reserve(elements.size());
    // Null entries are dropped, so positions in the shown list can differ from those in the list
    // passed in.
    for (const std::shared_ptr<ReportBaseElement> &element : elements) {
        if (element)
            copies << element->deepCopyElementAndSetOriginalElement(false);
    }
    if (m_keepsEveryCell) {
        // Asking a table for its elements unpacks its rows.
        const auto unpack = [](const auto &self, const QList<ReportBaseElement *> &children) -> void {
            // The lambda gets itself as an argument because it cannot name itself. The call to
            // childElements() matters even where the returned list is empty, as it does the
            // unpacking.
            for (ReportBaseElement *child : children)
                self(self, child->childElements());
        };
        for (const std::shared_ptr<ReportBaseElement> &copy : std::as_const(copies))
            unpack(unpack, copy->childElements());
    }
    m_controller->setReportElements(copies);
    adjustPageFormatAndRelayout();
}

QList<ReportBaseElement *> ReportView::reportElementsToDisplay() const
{
    return m_controller->reportElements();
}

const ReportElementList &ReportView::reportElementList() const
{
    return m_controller->reportElementList();
}

std::shared_ptr<BaseReportGeneratorBaseStyle> ReportView::reportStyle() const
{
    return m_controller->style();
}

void ReportView::setZoomFactor(float factor)
{
    if (factor == m_zoomFactor)
        return;
    m_zoomFactor = factor;
    adjustPageFormatAndRelayout();
}

// MARK: layout

QAbstractScrollArea *ReportView::scrollArea() const
{
    // The view is the widget of a scroll area's viewport.
    QWidget *viewport = parentWidget();
    // Two steps up: the parent is the viewport and its parent the area. The result is null when
    // either is missing or the grandparent is some other widget.
    return viewport ? qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
}

// Moves the resize filter from the old scroll area to the new one. In delayed mode a view outside
// a scroll area schedules no relayout, so attaching to one has to ask for the layout that was held
// back.
void ReportView::followScrollArea()
{
    QAbstractScrollArea *area = scrollArea();
    if (area == m_followedScrollArea)
        return;
    // The QPointer is null if the old area has already been destroyed.
    if (m_followedScrollArea)
        m_followedScrollArea->removeEventFilter(this);
    m_followedScrollArea = area;
    if (area) {
        area->installEventFilter(this);
        adjustPageFormatAndRelayout();
    } else {
        Deferred::cancel(this, relayoutCallName);
    }
}

bool ReportView::event(QEvent *event)
{
    // The event comes after the parent has changed, so scrollArea() already sees the new one.
    if (event->type() == QEvent::ParentChange)
        followScrollArea();
    return QWidget::event(event);
}

bool ReportView::eventFilter(QObject *watched, QEvent *event)
{
    // The area's width decides how wide a continuous page may be. The event is only observed here
    // and still reaches the area.
    if (watched == m_followedScrollArea && event->type() == QEvent::Resize)
        adjustPageFormatAndRelayout();
    return QWidget::eventFilter(watched, event);
}

void ReportView::adjustPageFormatAndRelayout()
{
    if (!m_useDelayedUpdate) {
        relayout();
        return;
    }
    // Each request restarts the delay, so a burst ends in one layout: requests at 0, 40 and 80 ms
    // give a single relayout at about 180 ms.
    Deferred::cancel(this, relayoutCallName);
    if (scrollArea())
        Deferred::call(this, relayoutCallName, relayoutDelayMs, [this] { relayout(); });
}

void ReportView::relayout()
{
    ++m_relayoutCount;
    QAbstractScrollArea *area = scrollArea();
    // The area's full width is used, not the viewport's, because it stays the same when a scroll
    // bar appears or goes. That keeps a layout from changing the very width it was based on.
    int available = area && area->width() != 0 ? area->width() : width();
    // At 100 or less the old layout and size stay, but the flags below are still cleared and a
    // pending scroll is still carried out.
    if (available > 100) {
        // Scroll bars that take room of their own narrow what the page may fill.
        if (area && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
            available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QList<ReportPageFormat> formats;
        if (m_printInfo && m_showSeparatePages) {
            formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(*m_printInfo);
        } else {
            // With a limit of 800, an available width of 1200 gives 800 and one of 600 gives 600;
            // a limit of 0 gives the full 1200. The two margins come off next, so 800 leaves a
            // page of 772. Zoom plays no part here, so zooming in makes the page wider than the
            // view instead of wrapping it anew.
            const int pageWidth = m_maximumContinuousWidth > 0 && m_maximumContinuousWidth < available
                ? m_maximumContinuousWidth
                : available;
            formats << ReportPageFormat(
                QSizeF(pageWidth - 2 * pageMargins, ReportPageFormat::unboundedPageHeight));
        }
        m_controller->layoutWithPageFormats(formats);
        // Reads the page sizes from the controller, so it has to follow the layout. The view is
        // made at least as wide as the available room, which lets pageRectsForZoom() centre
        // narrower pages.
        const QSize required = requiredSize();
        resize(std::max(available, required.width()), required.height());
    }
    // From now on drawErrorBadge() may show an error.
    m_isFirstUpdate = false;
    update();
    // Scrolling comes after the resize because scroll bars clamp a value to their current range.
    // Scrolling to the top takes precedence over a pending rectangle.
    if (m_scrollToTopAfterNextRelayout) {
        m_scrollToTopAfterNextRelayout = false;
        scrollToTop();
    } else if (!m_pendingScrollRect.isNull()) {
        // Only the rectangle's corner is used, as the new scroll position. A rectangle of zero
        // width and height counts as none, wherever it lies.
        const QRect rect = m_pendingScrollRect;
        m_pendingScrollRect = QRect();
        if (area) {
            area->horizontalScrollBar()->setValue(rect.x());
            area->verticalScrollBar()->setValue(rect.y());
        }
    }
}

qreal ReportView::effectiveZoom() const
{
    // Zoom 1 with a print scale of 0.8 gives 0.8 while printing and 1 on screen. Without a page
    // setup the print scale is ignored.
    return m_isPrinting && m_printInfo ? m_zoomFactor * m_printScalingFactor : m_zoomFactor;
}

// Adds up the pages and margins. Two pages of 595 x 842 at zoom 1 need a height of 14 + 856 + 856
// = 1726 and a width of 28 + 595 = 623.
QSize ReportView::requiredSize() const
{
    const qreal zoom = effectiveZoom();
    qreal height = std::trunc(pageMargins * zoom);
    qreal widest = 0;
    const int count = m_controller->pageCount();
    for (int page = 0; page < count; ++page) {
        const QSizeF size = m_controller->pageFormatOfPage(page).pageSize();
        // Truncated at each page just as pageRectsForZoom() does it, so the total height matches
        // where the pages are placed.
        height = std::trunc(height + (pageMargins + size.height()) * zoom);
        widest = std::max(widest, size.width());
    }
    int width = int(2 * pageMargins * zoom + std::trunc(widest * zoom));
    if (!m_error.isEmpty()) {
        // With few or no pages the view still fills the area, which leaves room for the error
        // badge.
        if (QAbstractScrollArea *area = scrollArea())
            height = std::max<qreal>(height, area->height());
    }
    return QSize(width, int(height));
}

// Stacks the pages downwards and centres each in the widget's current width, so the result is
// right only after relayout() has resized the view. A 595 wide page in an 800 wide view gets x =
// 102.5, or 103 when rounded.
QList<QRectF> ReportView::pageRectsForZoom(qreal zoom, bool round) const
{
    QList<QRectF> rects;
    qreal y = std::trunc(pageMargins * zoom);
    const int count = m_controller->pageCount();
    for (int page = 0; page < count; ++page) {
        const QSizeF size = m_controller->pageFormatOfPage(page).pageSize();
        qreal x = (width() - size.width() * zoom) / 2;
        qreal w = size.width() * zoom;
        qreal h = size.height() * zoom;
        if (round) {
            x = std::round(x);
            w = std::round(w);
            h = std::round(h);
        }
        rects << QRectF(x, y, w, h);
        // Advances by the unrounded height, so rounding h does not add up over many pages. At zoom
        // 1.5 an 842 high page starting at 21 ends at 1284 and the next starts at 1305.
        y = std::trunc(y + (pageMargins + size.height()) * zoom);
    }
    return rects;
}

QList<QRect> ReportView::pageRects() const
{
    QList<QRect> rects;
    for (const QRectF &rect : pageRectsForZoom(m_zoomFactor, true))
        rects << rect.toRect();
    return rects;
}

// MARK: scrolling

void ReportView::scrollToTop()
{
    if (QAbstractScrollArea *area = scrollArea()) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
}

// This request and scrollRectToVisibleAfterNextRelayout() replace each other, so the later one
// wins. Neither asks for a relayout; they wait for the next one.
void ReportView::scrollToTopAfterNextRelayout()
{
    m_scrollToTopAfterNextRelayout = true;
    m_pendingScrollRect = QRect();
}

void ReportView::scrollRectToVisibleAfterNextRelayout(const QRect &rect)
{
    m_pendingScrollRect = rect;
    m_scrollToTopAfterNextRelayout = false;
}

QRect ReportView::visibleRect() const
{
    QAbstractScrollArea *area = scrollArea();
    if (!area)
        return rect();
    // A scrolled view has a negative position in the viewport: scrolled down by 300 it sits at y =
    // -300, so the visible part starts at 300. The intersection matters when the view is smaller
    // than the viewport.
    return QRect(-pos(), area->viewport()->size()).intersected(rect());
}

void ReportView::scrollBy(int dx, int dy)
{
    if (QAbstractScrollArea *area = scrollArea()) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
    }
}

void ReportView::moveUp()
{
    if (QAbstractScrollArea *area = scrollArea())
        scrollBy(0, -area->verticalScrollBar()->singleStep());
}

void ReportView::moveDown()
{
    if (QAbstractScrollArea *area = scrollArea())
        scrollBy(0, area->verticalScrollBar()->singleStep());
}

void ReportView::moveLeft()
{
    if (QAbstractScrollArea *area = scrollArea())
        scrollBy(-area->horizontalScrollBar()->singleStep(), 0);
}

void ReportView::moveRight()
{
    if (QAbstractScrollArea *area = scrollArea())
        scrollBy(area->horizontalScrollBar()->singleStep(), 0);
}

void ReportView::pageUp()
{
    // Moves by the full visible height, with no overlap between the old and the new part.
    scrollBy(0, -visibleRect().height());
}

void ReportView::pageDown()
{
    scrollBy(0, visibleRect().height());
}

void ReportView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveUp();
        break;
    case Qt::Key_Down:
        moveDown();
        break;
    case Qt::Key_Left:
        moveLeft();
        break;
    case Qt::Key_Right:
        moveRight();
        break;
    case Qt::Key_PageUp:
        pageUp();
        break;
    case Qt::Key_PageDown:
        pageDown();
        break;
    default:
        // The base class ignores the key, which lets the parent widgets have it.
        QWidget::keyPressEvent(event);
        return;
    }
    // A handled key ends here; passed on to the scroll area, it would scroll a second time.
    event->accept();
}

// MARK: drawing

void ReportView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawViewRect(&painter, event->rect());
}

// Relies on beginDocument() having set the printing flag; otherwise the print scale is left out
// and the screen's sheet and shadow are drawn.
void ReportView::drawRectForPrinting(QPainter *painter, const QRectF &rect)
{
    drawViewRect(painter, rect);
}

void ReportView::drawViewRect(QPainter *painter, const QRectF &dirty)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const qreal zoom = effectiveZoom();
    const QList<QRectF> pages = pageRectsForZoom(zoom, true);
    for (int page = 0; page < pages.size(); ++page) {
        const QRectF &pageRect = pages.at(page);
        if (!pageRect.intersects(dirty))
            continue;
        painter->save();
        if (!m_isPrinting) {
            // A white sheet with a soft shadow all round.
            for (int ring = 2; ring >= 1; --ring) {
                // The outer ring comes first with alpha 18, then the inner one with alpha 36 on
                // top, so the shadow darkens towards the page. The white sheet covers the middle.
                painter->fillRect(
                    pageRect.adjusted(-ring, -ring, ring, ring), QColor(0, 0, 0, 18 * (3 - ring)));
            }
            painter->fillRect(pageRect, Qt::white);
        }
        // Moving before scaling keeps the page's corner in view units; from then on the painter
        // works in unzoomed page points.
        painter->translate(pageRect.topLeft());
        painter->scale(zoom, zoom);
        // The dirty rectangle gets the same conversion in reverse. At zoom 2 with the page at
        // (100, 28), a 50 x 50 area at (300, 228) becomes 25 x 25 at (100, 100).
        const QRectF dirtyInPage((dirty.topLeft() - pageRect.topLeft()) / zoom, dirty.size() / zoom);
        m_controller->drawPage(page, dirtyInPage, painter);
        painter->restore();
    }
    // Drawn last, so it lies over the pages, and after the restore, so it uses view coordinates.
    drawErrorBadge(painter);
}

void ReportView::drawErrorBadge(QPainter *painter)
{
    if (m_isFirstUpdate || m_error.isEmpty())
        return;
    const QString message = m_error.text();
    if (message.isEmpty())
        return;
    const QFont font = BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(26);
    // Measured at 500, the width of the box the text is drawn in, so wrapping matches. A text
    // height of 64 makes a box 164 high: the sign in the upper 100, the text below.
    const int textHeight =
        int(std::ceil(StringAdditions::heightOfStringWhenDrawingWithWidth(message, 500, font)));
    // Centred in what the scroll area shows, so the badge is seen however tall the view is.
    const QRectF box =
        BRDrawing_GeometryHelper::centerRect(QRectF(0, 0, 500, textHeight + 100), visibleRect());
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(box.left(), box.bottom() - textHeight, box.width(), textHeight),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, message);
    const QImage sign = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWarningSign"));
    // If the image cannot be found, the message is shown alone.
    if (!sign.isNull()) {
        const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(
            QRectF(box.left(), box.top(), box.width(), 100), sign.size());
        painter->drawImage(target, sign);
    }
    painter->restore();
}

// MARK: mouse

ReportBaseElement *ReportView::findElementAtViewLocation(
    const QPointF &location, QList<QVariantMap> *attributes)
{
    // Uses the screen zoom alone, so positions match what is painted while not printing.
    const QList<QRectF> pages = pageRectsForZoom(m_zoomFactor, true);
    for (int page = 0; page < pages.size(); ++page) {
        if (!pages.at(page).contains(location))
            continue;
        QList<QVariantMap> found;
        // Undoes the move and scale of drawViewRect(), as the controller expects unzoomed points
        // within the page.
        ReportBaseElement *element = m_controller->elementAtPosition(
            (location - pages.at(page).topLeft()) / m_zoomFactor, page, &found);
        if (attributes)
            *attributes = found;
        return element;
    }
    // Cleared so that the caller does not go on with attributes from an earlier lookup.
    if (attributes)
        attributes->clear();
    return nullptr;
}

void ReportView::didClickOnReportElement(ReportBaseElement *, const QList<QVariantMap> &attributes)
{
    ReportControllerDelegateProtocol *delegate = m_controller->reportControllerDelegate();
    if (!delegate)
        return;
    const QString key = QString::fromLatin1(ReportElementKeys::ObjectIDAttribute);
    // One click can reach the delegate several times, once for each attribute map that holds an
    // object ID. Other attributes are passed over.
    for (const QVariantMap &attribute : attributes) {
        const QVariant value = attribute.value(key);
        if (value.isValid())
            delegate->reportControllerDidClickOnElementWithAttribute(m_controller.get(), key, value);
    }
}

void ReportView::didMouseOverOnReportElement(ReportBaseElement *element, const QList<QVariantMap> &attributes)
{
    // Any attribute brings the pointing hand, not just an object ID.
    if (element && !attributes.isEmpty())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ReportView::mouseMoveEvent(QMouseEvent *event)
{
    QList<QVariantMap> attributes;
    ReportBaseElement *element = findElementAtViewLocation(event->position(), &attributes);
    didMouseOverOnReportElement(element, attributes);
    QWidget::mouseMoveEvent(event);
}

void ReportView::leaveEvent(QEvent *event)
{
    unsetCursor();
    // Reports "no element" through the virtual method, so a subclass that overrides it also learns
    // that the pointer has left.
    didMouseOverOnReportElement(nullptr, {});
    QWidget::leaveEvent(event);
}

void ReportView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QList<QVariantMap> attributes;
        if (ReportBaseElement *element = findElementAtViewLocation(event->position(), &attributes))
            didClickOnReportElement(element, attributes);
    }
    QWidget::mouseReleaseEvent(event);
}

// MARK: printing

bool ReportView::knowsPageRange(int *firstPage, int *pageCount)
{
    // Either pointer may be null when the caller needs just one of the values.
    if (firstPage)
        *firstPage = 1;
    if (pageCount)
        *pageCount = m_controller->pageCount();
    return true;
}

QRectF ReportView::rectForPage(int page)
{
    if (page <= 0 || page > m_controller->pageCount())
        return QRectF();
    // The zoom effectiveZoom() has while printing, but without asking for the printing flag, so
    // the answer is the same before beginDocument().
    const qreal zoom = m_zoomFactor * (m_printInfo ? m_printScalingFactor : 1.0);
    const QRectF pageRect = pageRectsForZoom(zoom, false).at(page - 1);
    const QMarginsF borders = m_controller->pageFormatOfPage(page - 1).borderWidths();
    // The page without its borders, each side one unit larger. A 595 x 842 page with borders of 36
    // at zoom 1 gives 524 x 771.
    return QRectF(pageRect.x() + borders.left() * zoom, pageRect.y() + borders.top() * zoom,
        pageRect.width() + 1 - (borders.left() + borders.right()) * zoom,
        pageRect.height() + 1 - (borders.top() + borders.bottom()) * zoom);
}

QPointF ReportView::locationOfPrintRect(int page)
{
    if (page <= 0 || page > m_controller->pageCount())
        return QPointF();
    // The part inside the borders goes where it lies on the paper.
    const qreal zoom = m_zoomFactor * (m_printInfo ? m_printScalingFactor : 1.0);
    const QMarginsF borders = m_controller->pageFormatOfPage(page - 1).borderWidths();
    // Borders of 36 at a combined zoom of 0.5 give (18, 18).
    return QPointF(borders.left() * zoom, borders.top() * zoom);
}

void ReportView::beginDocument()
{
    // Set before the relayout, so that requiredSize() already includes the print scale. With
    // delayed updates off, the layout is finished when this returns and the page count is current.
    m_isPrinting = true;
    adjustPageFormatAndRelayout();
}

void ReportView::endDocument()
{
    // Drawing returns to the plain zoom with sheet and shadow; no relayout is requested here.
    m_isPrinting = false;
}
