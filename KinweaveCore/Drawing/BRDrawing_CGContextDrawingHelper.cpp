#include "Drawing/BRDrawing_CGContextDrawingHelper.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

void BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(const QPointF &fromPoint, const QPointF &toPoint,
    const QColor &withPlattformStartColor, const QColor &andPlattformEndColor, QPainter *inContext)
{
    if (!inContext || !inContext->isActive() || !withPlattformStartColor.isValid()
        || !andPlattformEndColor.isValid())
        return;
    QRectF area;
    if (inContext->hasClipping()) {
        area = inContext->clipBoundingRect();
    } else if (QPaintDevice *device = inContext->device()) {
        const QRectF deviceRect(0, 0, device->width(), device->height());
        area = inContext->combinedTransform().inverted().mapRect(deviceRect);
    }
    if (area.isEmpty())
        return;
    QLinearGradient gradient(fromPoint, toPoint);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, withPlattformStartColor);
    gradient.setColorAt(1, andPlattformEndColor);
    inContext->fillRect(area, gradient);
}
