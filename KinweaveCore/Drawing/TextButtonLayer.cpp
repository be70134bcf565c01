/*
 * Draws a button as an icon strip at the left edge and a one-line title centred in what remains. A
 * setter that gets a new value stores it and asks for a repaint; an unchanged value costs nothing.
 * requiredWidth() adds up the same parts that drawInContext() lays out (icon strip, text, a margin
 * on both sides), so the two have to change together.
 */
#include "KinweaveCore/Drawing/TextButtonLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>

#include <cmath>

namespace {
// Room left and right of the title.
constexpr qreal titleMargin = 4;
} // namespace

TextButtonLayer::TextButtonLayer(QObject *parent)
    : ButtonLayer(parent)
{
}

void TextButtonLayer::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    setNeedsDisplay();
}

void TextButtonLayer::setTitleFontSize(qreal size)
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(size > 0) || size == m_titleFontSize)
        return;
    m_titleFontSize = size;
    setNeedsDisplay();
}

void TextButtonLayer::setTitleColor(const QColor &color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    setNeedsDisplay();
}

void TextButtonLayer::setTitleShadowOpacity(qreal opacity)
{
    // Clamped before the comparison, so 1.5 on a title already at 1 causes no repaint.
    opacity = std::clamp<qreal>(opacity, 0, 1);
    if (opacity == m_titleShadowOpacity)
        return;
    m_titleShadowOpacity = opacity;
    setNeedsDisplay();
}

void TextButtonLayer::setIconWidth(qreal width)
{
    width = std::max<qreal>(0, width);
    if (width == m_iconWidth)
        return;
    m_iconWidth = width;
    setNeedsDisplay();
}

qreal TextButtonLayer::requiredWidth() const
{
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(m_titleFontSize);
    const qreal text =
        m_title.isEmpty() ? 0 : BRDrawing_StringDrawingHelper::sizeOfString(m_title, font).width();
    // Rounded up so the title is not shortened for a fraction of a point: an icon of 20 and a text
    // of 50.3 give 78.3, hence 79, which leaves the title 51.
    return std::ceil(m_iconWidth + text + 2 * titleMargin);
}

void TextButtonLayer::drawInContext(QPainter *context)
{
    const QRectF bounds = this->bounds();
    if (m_iconWidth > 0)
        drawImageInLook(context, image(), QRectF(bounds.topLeft(), QSizeF(m_iconWidth, bounds.height())));
    if (m_title.isEmpty())
        return;
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(m_titleFontSize);
    const QRectF room = bounds.adjusted(m_iconWidth + titleMargin, 0, -titleMargin, 0);
    const QSizeF size = BRDrawing_StringDrawingHelper::sizeOfString(m_title, font);
    // One line, centred upright in the room.
    const QRectF line(
        room.left(), room.top() + (room.height() - size.height()) / 2, room.width(), size.height());
    // The opacity set next applies to shadow and title alone; the return for an empty title comes
    // earlier, so save and restore stay paired.
    context->save();
    context->setOpacity(lookOpacity());
    if (m_titleShadowOpacity > 0) {
        QColor shadow(Qt::black);
        shadow.setAlphaF(float(m_titleShadowOpacity));
        // Drawn before the title, which then covers all but the edge that sticks out one point to
        // the right and below.
        BRDrawing_StringDrawingHelper::drawString(context, m_title, line.translated(1, 1), font, shadow,
            BRDrawing_StringDrawingHelper::AlignmentCenter,
            BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    }
    QColor color = m_titleColor;
    // A factor of 130 divides the brightness by 1.3, so white (255) becomes about 196.
    if (isPressed())
        color = color.darker(130);
    BRDrawing_StringDrawingHelper::drawString(context, m_title, line, font, color,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    context->restore();
}
