/*
 * Paints the stored text over the whole tile, left-aligned in a near-black, and schedules a
 * repaint when the text is set; an empty text leaves the tile blank.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarTextSubView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>

PersonConnectionBorderBarTextSubView::PersonConnectionBorderBarTextSubView(PersonConnectionBorderBarView *bar)
    : BasePersonConnectionBorderBarViewSubView(bar)
{
    setObjectName(QStringLiteral("textTile"));
    // Pointer events pass through to the widget beneath, so a caption takes neither clicks nor
    // hovering for itself, whatever target or action the base class may hold.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PersonConnectionBorderBarTextSubView::setText(const QString &text)
{
    m_text = text;
    update();
}

void PersonConnectionBorderBarTextSubView::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    BRDrawing_StringDrawingHelper::drawString(&painter, m_text, QRectF(rect()),
        BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(11), QColor::fromRgbF(0, 0, 0, 0.8f),
        BRDrawing_StringDrawingHelper::AlignmentLeft,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
}
