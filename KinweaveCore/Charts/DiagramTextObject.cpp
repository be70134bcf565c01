#include "KinweaveCore/Charts/DiagramTextObject.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>

DiagramTextObject::DiagramTextObject(const QString &text, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_text(text)
    , m_font(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12))
{
}

void DiagramTextObject::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    objectPropertiesDidChange();
}

void DiagramTextObject::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    objectPropertiesDidChange();
}

void DiagramTextObject::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    objectPropertiesDidChange();
}

void DiagramTextObject::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    objectPropertiesDidChange();
}

QSizeF DiagramTextObject::sizeForWidth(double width) const
{
    return BRDrawing_StringDrawingHelper::sizeOfString(m_text, m_font, QSizeF(width, 0));
}

void DiagramTextObject::sizeToFitWidth(double width)
{
    const QSizeF size = sizeForWidth(width);
    const QRectF old = frame();
    // y grows upwards: the top edge is y + height.
    setFrame(QRectF(old.x(), old.y() + old.height() - size.height(), width, size.height()));
}

void DiagramTextObject::drawObjectWithMode(int, float, QPainter *context)
{
    BRDrawing_StringDrawingHelper::drawString(context, m_text, QRectF(QPointF(), frame().size()), m_font,
        m_color, m_alignment, BRDrawing_StringDrawingHelper::LineBreakByWordWrapping);
}
