/*
 * Draws one string with an optional shadow into the bounds of a layer. Setters store a changed
 * value and request a repaint, and drawInContext() works out the text's place anew from the
 * members at each paint. The line break mode decides that place: wrapping modes get the whole
 * bounds, the others a strip one text height tall in the middle.
 */
#include "KinweaveCore/Drawing/TextLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>

// Alignment and line break mode have no initial value in the class, so they must be set here
// before anything paints.
TextLayer::TextLayer(QObject *parent)
    : DrawingLayer(parent)
    , m_font(BRDrawing_FontsHelper::defaultPlattformFontOfSize(BRDrawing_FontsHelper::standardSystemFontSize))
    , m_alignment(BRDrawing_StringDrawingHelper::AlignmentCenter)
    , m_lineBreakMode(BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle)
{
    setNeedsDisplay();
}

void TextLayer::setString(const QString &string)
{
    if (string == m_string)
        return;
    m_string = string;
    setNeedsDisplay();
}

void TextLayer::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(const QColor &color)
{
    if (color == m_foregroundColor)
        return;
    m_foregroundColor = color;
    setNeedsDisplay();
}

void TextLayer::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextLayer::setLineBreakMode(int mode)
{
    if (mode == m_lineBreakMode)
        return;
    m_lineBreakMode = mode;
    setNeedsDisplay();
}

void TextLayer::setShadow(qreal opacity, const QPointF &offset)
{
    // Both parts have to match for the call to be skipped; a new offset alone still repaints.
    if (opacity == m_shadowOpacity && offset == m_shadowOffset)
        return;
    m_shadowOpacity = opacity;
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void TextLayer::drawInContext(QPainter *context)
{
    if (m_string.isEmpty())
        return;
    const QRectF bounds = this->bounds();
    const bool wraps = m_lineBreakMode == BRDrawing_StringDrawingHelper::LineBreakByWordWrapping
        || m_lineBreakMode == BRDrawing_StringDrawingHelper::LineBreakByCharWrapping;
    QRectF rect = bounds;
    if (!wraps) {
        // Text 16 high in bounds of 40 starts 12 below the top. Text taller than the bounds gets a
        // negative offset and sticks out equally above and below: 26 in 20 starts 3 above.
        const qreal height = BRDrawing_StringDrawingHelper::sizeOfString(m_string, m_font).height();
        rect = QRectF(bounds.left(), bounds.top() + (bounds.height() - height) / 2, bounds.width(), height);
    }
    if (m_shadowOpacity > 0) {
        QColor shadow(Qt::black);
        shadow.setAlphaF(float(m_shadowOpacity));
        // Same size, font and modes as the text itself, so the shadow is shortened or wrapped at
        // the same places; it comes first so that the text lies on top.
        BRDrawing_StringDrawingHelper::drawString(
            context, m_string, rect.translated(m_shadowOffset), m_font, shadow, m_alignment, m_lineBreakMode);
    }
    BRDrawing_StringDrawingHelper::drawString(
        context, m_string, rect, m_font, m_foregroundColor, m_alignment, m_lineBreakMode);
}
