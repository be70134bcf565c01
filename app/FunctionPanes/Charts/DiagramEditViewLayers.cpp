/*
 * Draws what surrounds a chart while it is edited: page sheets with their numbers, the shadowed
 * sheet beneath them, the crawling rubber band and the object handles. The constructors set size,
 * stacking and look, and drawInContext() paints the layers that need more than a fill, a border or
 * text. Page numbers are laid out from the page's frame, while the rubber band is driven by its
 * own timer.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewLayers.h"

#include "app/FunctionPanes/Edit/MediaEditingUtilities.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

// MARK: text

DiagramEditViewTextLayer::DiagramEditViewTextLayer(QObject *parent)
    : TextLayer(parent)
{
    setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12));
    setAlignment(BRDrawing_StringDrawingHelper::AlignmentLeft);
    setLineBreakMode(BRDrawing_StringDrawingHelper::LineBreakByClipping);
}

QSizeF DiagramEditViewTextLayer::preferredFrameSize() const
{
    // An empty text gives a default QSizeF, which is invalid (-1 by -1) rather than zero.
    if (string().isEmpty())
        return QSizeF();
    return BRDrawing_StringDrawingHelper::sizeOfString(string(), font());
}

// MARK: page

DiagramEditViewPageLayer::DiagramEditViewPageLayer(QObject *parent)
    : DrawingLayer(parent)
    , m_pageNumberTextLayer(new DiagramEditViewTextLayer(this))
{
    // The qualified call bypasses this class's setFrame(), so the number is not laid out yet; it
    // keeps the provisional frame set below until the page gets its real one.
    DrawingLayer::setFrame(QRectF(0, 0, 500, 500));
    setZPosition(pageZPosition);
    setBackgroundColor(Qt::white);
    setBorder(QColor(0, 0, 0, 64), 0.5);
    m_pageNumberTextLayer->setForegroundColor(QColor(0, 0, 0, 51));
    m_pageNumberTextLayer->setFrame(QRectF(10, 10, 100, 30));
    addSublayer(m_pageNumberTextLayer);
}

void DiagramEditViewPageLayer::setFrame(const QRectF &frame)
{
    DrawingLayer::setFrame(frame);
    updatePageNumberFrame();
}

// Changes only the text and its visibility. The label's frame is refitted by setFrame() or
// updatePageNumberFrame(), so one of them has to follow when the new number is wider, as from 9 to
// 10.
void DiagramEditViewPageLayer::setPageNumber(int pageNumber)
{
    if (pageNumber < 0) {
        m_pageNumberTextLayer->setString(QString());
        m_pageNumberTextLayer->setHidden(true);
        return;
    }
    m_pageNumberTextLayer->setString(QString::number(pageNumber));
    m_pageNumberTextLayer->setHidden(false);
}

int DiagramEditViewPageLayer::pageNumber() const
{
    // Reads the number back from the label, so a hidden number and a shown 0 give the same result.
    return m_pageNumberTextLayer->string().toInt();
}

void DiagramEditViewPageLayer::updatePageNumberFrame()
{
    // A tenth of the page height, capped: a page 300 high gets size 30, one 842 high gets 50
    // instead of 84.2. A page without height leaves the label as it was.
    const double fontSize = std::min(largestNumberFontSize, frame().height() / 10);
    if (fontSize <= 0)
        return;
    m_pageNumberTextLayer->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(fontSize));
    // Measured after the font is set, because the size depends on it.
    const QSizeF size = m_pageNumberTextLayer->preferredFrameSize();
    // The page's bottom-left corner, the layer's space growing downwards.
    m_pageNumberTextLayer->setFrame(QRectF(
        std::floor(fontSize / 6), std::floor(frame().height() - size.height()), size.width(), size.height()));
}

// MARK: page background

DiagramEditViewPageBackgroundLayer::DiagramEditViewPageBackgroundLayer(QObject *parent)
    : DrawingLayer(parent)
{
    DrawingLayer::setFrame(QRectF(0, 0, 500, 500));
    setZPosition(backgroundZPosition);
    // The shadow lies outside the sheet: drawn at every paint rather than kept in a picture of the
    // sheet's size.
    setCachesContents(false);
    setNeedsDisplay();
}

void DiagramEditViewPageBackgroundLayer::drawInContext(QPainter *context)
{
    const QRectF sheet = bounds();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(Qt::NoPen);
    // A soft shadow one unit to the lower right, fading over its radius.
    const QRectF shadow = sheet.translated(1, 1);
    // Draws from the widest outline inwards, 3, 2, then 1 unit out. Each coat has alpha int(64 /
    // 4) = 16, and the coats overlap, so the shadow darkens towards the sheet.
    for (int step = int(shadowRadius); step >= 1; --step) {
        const double spread = step;
        context->setBrush(QColor(0, 0, 0, int(64 / (shadowRadius + 1))));
        context->drawRoundedRect(shadow.adjusted(-spread, -spread, spread, spread), spread, spread);
    }
    context->setBrush(QColor(0, 0, 0, 64));
    context->drawRect(shadow);
    // The sheet goes last and covers the shadow except where it sticks out.
    context->setBrush(Qt::white);
    context->drawRect(sheet);
}

// MARK: rubber band

DiagramEditViewRectSelectionLayer::DiagramEditViewRectSelectionLayer(QObject *parent)
    : DrawingLayer(parent)
    , m_redrawTimer(new QTimer(this))
{
    setNeedsDisplay();
    m_redrawTimer->setInterval(redrawIntervalMilliseconds);
    connect(m_redrawTimer, &QTimer::timeout, this, &DiagramEditViewRectSelectionLayer::redrawTimerFired);
    // The dashes crawl from construction on, until stopRedrawTimer() or the destructor ends it.
    m_redrawTimer->start();
}

DiagramEditViewRectSelectionLayer::~DiagramEditViewRectSelectionLayer()
{
    stopRedrawTimer();
}

bool DiagramEditViewRectSelectionLayer::isRedrawing() const
{
    return m_redrawTimer && m_redrawTimer->isActive();
}

void DiagramEditViewRectSelectionLayer::stopRedrawTimer()
{
    // Deleting the timer also clears the QPointer, so a second call, such as the destructor's
    // after an explicit stop, deletes null and does nothing.
    delete m_redrawTimer;
}

void DiagramEditViewRectSelectionLayer::redrawTimerFired()
{
    // One unit per tick of 50 ms: the pattern of 6 + 4 units repeats after 10 ticks, half a
    // second.
    ++m_currentPhase;
    setNeedsDisplay();
}

void DiagramEditViewRectSelectionLayer::drawInContext(QPainter *context)
{
    // The pen reaches 1.5 units beyond the outline, so an inset of 3 keeps the stroke within the
    // bounds. A band 6 units or less in width or height draws nothing.
    const QRectF outline = bounds().adjusted(inset, inset, -inset, -inset);
    if (outline.width() <= 0 || outline.height() <= 0)
        return;
    context->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(0, 0, 0, 128), lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    // Dashes are measured in pen widths.
    pen.setDashPattern({dashLength / lineWidth, gapLength / lineWidth});
    pen.setDashOffset(m_currentPhase / lineWidth);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    context->drawRoundedRect(outline, 3, 3);
}

// MARK: handle

DiagramObjectEditHandleLayer::DiagramObjectEditHandleLayer(BaseDiagramObject *diagramObject, QObject *parent)
    : CALayerResponder(parent)
    , m_diagramObject(diagramObject)
{
    DrawingLayer::setFrame(QRectF(0, 0, handleSize, handleSize));
    setZPosition(handleZPosition);
    // Every handle looks the same: they share one picture instead of keeping one each.
    setCachesContents(false);
    setNeedsDisplay();
}

void DiagramObjectEditHandleLayer::drawInContext(QPainter *context)
{
    // Thousands of handles show at once when everything is selected; their soft shadow is drawn
    // once per screen density and copied from then on.
    static QHash<int, QImage> pictures;
    const qreal scale = std::max<qreal>(1, contentsScale());
    // Rounded to hundredths so that tiny differences in the scale share one picture; 1.25 becomes
    // 125.
    const int key = int(std::lround(scale * 100));
    auto picture = pictures.constFind(key);
    if (picture == pictures.cend()) {
        const int side = int(std::ceil(handleSize * scale));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // Lets the painter below work in layer units: at scale 2 the image has 40 pixels a side
        // but still measures 20.
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        {
            // Scoped so that the painter has finished before the image goes into the table.
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            MediaEditingUtilities::drawHandleAtPoint(&painter, QPointF(handleSize / 2, handleSize / 2));
        }
        picture = pictures.insert(key, image);
    }
    context->drawImage(bounds(), *picture);
}
