/*
 * Draws a thin line with a shadow fading away from it, both scaled by one opacity. The caller
 * feeds alphaForScrolledDistance() into setAlpha(), and paintEvent() reads the stored opacity and
 * orientation.
 */
#include "app/EditSheets/EditSheetViewContentViewSeparator.h"

#include "app/EditSheets/EditSheetGeometry.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

EditSheetViewContentViewSeparator::EditSheetViewContentViewSeparator(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to whatever lies under the strip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditSheetViewContentViewSeparator::setIsFlippedVertically(bool flipped)
{
    m_isFlippedVertically = flipped;
    update();
}

void EditSheetViewContentViewSeparator::setAlpha(float alpha)
{
    // Distances of 20 and more all map to 1.0, so scrolling on from there causes no repaint.
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update();
}

float EditSheetViewContentViewSeparator::alphaForScrolledDistance(float v)
{
    // The clamp sets a floor of 0.7 for content pulled past its start: -10 or less gives 0.7, 0
    // gives 0.8, 10 gives 0.9.
    v = std::max(-10.0f, v);
    return v < 20.0f ? v / 20.0f * 0.2f + 0.8f : 1.0f;
}

void EditSheetViewContentViewSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    const qreal h = height();
    const qreal s = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const qreal lineWidth = 0.5 / s;
    // Measured from the bottom: the upper separator has its line at the top with the shadow below,
    // the lower one the other way round.
    const qreal lineY = m_isFlippedVertically ? 1 - lineWidth : h - 1 + lineWidth;
    const QRectF shadowUp =
        m_isFlippedVertically ? QRectF(0, 1, width(), h - 1) : QRectF(0, 0, width(), h - 1);
    const QRectF shadow = EditSheetGeometry::toDownwardY(shadowUp, h);
    QLinearGradient gradient(0, 0, 0, 0);
    // The shadow is darkest against the line.
    if (m_isFlippedVertically) {
        gradient.setStart(0, shadow.bottom());
        gradient.setFinalStop(0, shadow.top());
    } else {
        gradient.setStart(0, shadow.top());
        gradient.setFinalStop(0, shadow.bottom());
    }
    gradient.setColorAt(0, QColor(0, 0, 0, int(255 * 0.05)));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(shadow, gradient);
    painter.setPen(QPen(QColor(0, 0, 0, int(255 * 0.25)), lineWidth));
    const qreal y = EditSheetGeometry::toDownwardY(lineY, h);
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}
