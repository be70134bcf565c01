/*
 * Paints the coloured ground of a book page and its page number. groundRect decides where the
 * ground lies from the style, the page's index in the report and its number in the document;
 * drawPageBackground fills that rectangle, and drawPageForeground asks for it again to place the
 * number inside a tab. The index limits how many pages are coloured, while the number decides
 * which edge is the outer one.
 */
#include "KinweaveCore/Books/BookPageBackgroundRenderer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal pageNumberFontSize = 9;
constexpr qreal tabWidth = 36;
constexpr qreal tabHeight = 28;
// The shade of the colour a whole coloured page gets, so text stays readable on it.
constexpr float pageShadeAlpha = 0.18f;

bool isOuterEdgeRight(int pageNumber)
{
    // Odd pages are right-hand pages.
    return pageNumber % 2 != 0;
}
} // namespace

bool BookPageBackgroundRenderer::isColorizedPage(int pageIndex) const
{
    // A negative count colours every page; a count of 1 colours index 0 alone.
    return m_colorizedPageCount < 0 || pageIndex < m_colorizedPageCount;
}

QRectF BookPageBackgroundRenderer::groundRect(const QSizeF &pageSize, int pageIndex, int pageNumber) const
{
    if (!m_chapterColor.isValid() || !isColorizedPage(pageIndex))
        return QRectF();
    const QRectF page(QPointF(0, 0), pageSize);
    const bool right = isOuterEdgeRight(pageNumber);
    // On a page of 600 by 800, the band is 96 high and the margin strip 36 wide. The tab of page 3
    // starts at x 564 and y 80, that of page 4 at x 0.
    switch (m_rendererStyle) {
    case BandStyle:
        return QRectF(0, 0, page.width(), page.height() * bandHeightShare);
    case PageStyle:
        return page;
    case MarginStyle: {
        const qreal width = page.width() * marginWidthShare;
        return QRectF(right ? page.width() - width : 0, 0, width, page.height());
    }
    case TabStyle:
        return QRectF(right ? page.width() - tabWidth : 0, page.height() * 0.1, tabWidth, tabHeight);
    default:
        return QRectF();
    }
}

void BookPageBackgroundRenderer::drawPageBackground(
    QPainter *painter, const ReportPageFormat &format, int pageNumber) const
{
    if (!painter)
        return;
    if (!format.isUnbounded()) {
        const QRectF ground = groundRect(format.pageSize(), pageIndexInReport(), pageNumber);
        if (!ground.isEmpty()) {
            QColor fill = m_chapterColor;
            // Only the whole page ground is made translucent; band, strip and tab keep the chapter
            // colour as it is.
            if (m_rendererStyle == PageStyle)
                fill.setAlphaF(pageShadeAlpha);
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRect(ground);
            painter->restore();
        }
    }
    // The base paints after the ground, so what it draws lies on top and is not covered by the
    // colour. It also runs for unbounded formats, which get no ground.
    ReportPageBackgroundRenderer::drawPageBackground(painter, format, pageNumber);
}

void BookPageBackgroundRenderer::drawPageForeground(
    QPainter *painter, const ReportPageFormat &format, int pageNumber) const
{
    if (!painter || format.isUnbounded() || !showPageNumber() || m_pageNumberPosition == NoPageNumber)
        return;
    const QRectF page(QPointF(0, 0), format.pageSize());
    const QRectF content = format.contentRect();
    QRectF band;
    Qt::Alignment flags = Qt::AlignVCenter;
    if (m_rendererStyle == TabStyle
        && !groundRect(format.pageSize(), pageIndexInReport(), pageNumber).isEmpty()) {
        // The tab holds the number.
        band = groundRect(format.pageSize(), pageIndexInReport(), pageNumber);
        flags |= Qt::AlignHCenter;
    } else {
        // The band is at least 12 high even with a narrow margin. With the content ending at 750
        // on a page 800 high, it runs from 750 to 790, leaving a fifth of the margin free below.
        band = m_pageNumberPosition == PageNumberAtTop
            ? QRectF(content.left(), 0, content.width(), std::max<qreal>(12, content.top()))
            : QRectF(content.left(), content.bottom(), content.width(),
                std::max<qreal>(12, (page.bottom() - content.bottom()) * 0.8));
        int alignment = pageNumberAlignment();
        // Outside depends on the page, so it is resolved to right for odd and left for even
        // numbers before the flags are chosen.
        if (alignment == PageNumberOutside)
            alignment = isOuterEdgeRight(pageNumber) ? PageNumberRight : PageNumberLeft;
        flags |= alignment == PageNumberLeft ? Qt::AlignLeft
            : alignment == PageNumberRight   ? Qt::AlignRight
                                             : Qt::AlignHCenter;
    }
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(pageNumberFontSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter->save();
    painter->setFont(font);
    // The opacity applies to the black fallback only; a colour chosen for the book keeps its own
    // alpha.
    QColor color = m_pageNumberColor.isValid() ? m_pageNumberColor : QColor(Qt::black);
    if (!m_pageNumberColor.isValid())
        color.setAlphaF(float(std::clamp<qreal>(pageNumberOpacity(), 0, 1)));
    painter->setPen(color);
    painter->drawText(band, int(flags), pageNumberText(pageNumber));
    painter->restore();
}
