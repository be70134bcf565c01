/*
 * Draws a small rounded push button and runs its action on a left click. Pressing sets the down
 * state, which paintEvent shows with a greyer fill and a darker border. Releasing runs the action
 * only if the button is down and the pointer is still inside, then clears the state.
 */
#include "app/EditSheets/BorderBarViewButton.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

BorderBarViewButton::BorderBarViewButton(QWidget *parent)
    : QWidget(parent)
    , m_font(BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(10))
{
}

void BorderBarViewButton::setTitle(const QString &title)
{
    m_title = title;
    update();
}

QSize BorderBarViewButton::requiredSize() const
{
    const qreal width = BRDrawing_StringDrawingHelper::sizeOfString(m_title, m_font).width();
    // Leaves 8 on each side: a title 40.2 wide gives 41 + 16 = 57. The radius of 9 in paintEvent
    // is half of the height 18, so the two belong together.
    return QSize(int(std::ceil(width)) + 16, 18);
}

void BorderBarViewButton::setMouseIsDown(bool down)
{
    m_mouseIsDown = down;
    // repaint draws at once, where update would wait for the event loop; the pressed look is
    // therefore on before an action can start.
    repaint();
}

void BorderBarViewButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    QPainterPath path;
    // The inset of half a unit puts the 1 wide border line inside the widget's edge.
    path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.fillPath(path, m_mouseIsDown ? QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f) : QColor(Qt::white));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, m_mouseIsDown ? 0.2f : 0.1f), 1));
    painter.drawPath(path);
    // One line, vertically centred in the space left by the insets.
    const QRectF inner = bounds.adjusted(2, 3, -2, -3);
    const qreal lineHeight = BRDrawing_StringDrawingHelper::sizeOfString(m_title, m_font).height();
    const QRectF line(inner.x(), inner.y() + (inner.height() - lineHeight) / 2.0, inner.width(), lineHeight);
    BRDrawing_StringDrawingHelper::drawString(&painter, m_title, line, m_font,
        QColor::fromRgbF(0, 0, 0, 0.75f), BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
}

void BorderBarViewButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        setMouseIsDown(true);
}

void BorderBarViewButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The action runs before the state is cleared, so the button still looks pressed meanwhile. A
    // release outside skips the action but clears the state too.
    if (m_mouseIsDown && rect().contains(event->position().toPoint()) && m_action)
        m_action(this);
    setMouseIsDown(false);
}
