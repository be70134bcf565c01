/*
 * Fills a strip with two shades of the window's tint and, on request, draws edge lines and rounds
 * the lower corners. paintEvent works out the bar's place in its window and hands over to the
 * virtual drawContentWithClipRect, which looks up tint and window activity afresh at each paint.
 * So the setters and the two activation handlers have no colours to recompute and just schedule a
 * repaint.
 */
#include "app/Controls/Bar.h"

#include "app/Controls/MainWindowStatus.h"
#include "app/Controls/TintColorAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

Bar::Bar(QWidget *parent)
    : QWidget(parent)
{
    // Promises Qt that the paint covers the whole widget, so no background is erased first. The
    // full-size gradient keeps that promise; an override of drawContentWithClipRect has to keep it
    // too.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Bar::setDrawBlackLineAtTop(bool draw)
{
    m_drawBlackLineAtTop = draw;
    update();
}

void Bar::setDrawBlackLineAtBottom(bool draw)
{
    m_drawBlackLineAtBottom = draw;
    update();
}

void Bar::setBottomCornerRounding(int radius)
{
    m_bottomCornerRounding = radius;
    // Rounded corners show what lies behind the bar.
    setAttribute(Qt::WA_OpaquePaintEvent, radius <= 0);
    update();
}

QColor Bar::gradientTopColor(const QColor &tint, bool windowIsMain)
{
    // The fraction is the share of white: 0.98 leaves 2% of the tint in the active window, 0.99
    // leaves 1% in others.
    return BRDrawing_ColorsHelper::blendedColorWithFraction(tint, windowIsMain ? 0.98f : 0.99f, Qt::white);
}

QColor Bar::gradientBottomColor(const QColor &tint, bool windowIsMain)
{
    return BRDrawing_ColorsHelper::blendedColorWithFraction(tint, windowIsMain ? 0.93f : 0.98f, Qt::white);
}

void Bar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawContentWithClipRect(&painter, QRectF(event->rect()), QPointF(mapTo(window(), QPoint(0, 0))));
}

void Bar::drawContentWithClipRect(QPainter *painter, const QRectF &, const QPointF &)
{
    const QRectF bounds(rect());
    painter->save();
    if (m_bottomCornerRounding > 0) {
        // The rounded rectangle reaches above the bar, so only the lower corners are curved.
        const int r = m_bottomCornerRounding;
        painter->setRenderHint(QPainter::Antialiasing);
        // With radius 6 and height 30 the rectangle runs from -6 to 30: its upper curves end at 0,
        // above the visible part.
        painter->setClipPath(BRDrawing_CGContextPathHelper::roundRectPath(
            QRectF(0, -r, bounds.width(), bounds.height() + r), r));
    }
    QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    if (!tint.isValid())
        tint = TintColorAdditions::fallbackDefaultTintColor();
    const bool main = MainWindowStatus::isMainWindow(this);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, gradientTopColor(tint, main));
    gradient.setColorAt(1, gradientBottomColor(tint, main));
    painter->fillRect(bounds, gradient);

    // One device pixel wide.
    const qreal pixel = 1 / std::max<qreal>(1, devicePixelRatioF());
    QPen line(QColor::fromRgbF(0, 0, 0, 0.25f));
    line.setWidthF(pixel);
    painter->setPen(line);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen is centred on its line, hence the half-pixel inset: at ratio 2 and height 30 the line
    // at 29.75 covers 29.5 to 30.
    if (m_drawBlackLineAtBottom)
        painter->drawLine(
            QPointF(0, bounds.height() - pixel / 2), QPointF(bounds.width(), bounds.height() - pixel / 2));
    if (m_drawBlackLineAtTop)
        painter->drawLine(QPointF(0, pixel / 2), QPointF(bounds.width(), pixel / 2));
    painter->restore();
}

void Bar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

bool Bar::event(QEvent *event)
{
    // Only the window itself hears of activation changes; its children get these two.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}
