/*
 * Builds rounded rectangles on a QPainterPath, either added to a given path or as a new one.
 */
#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"

#include <algorithm>

void BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(
    QPainterPath &inCGContext, const QRectF &inRect, qreal withCornerRadius)
{
    // Negative widths or heights are turned round first, so they still count as area.
    const QRectF rect = inRect.normalized();
    if (rect.isEmpty())
        return;
    // A 40 by 10 rectangle with radius 8 gets 5.
    const qreal radius = std::min({withCornerRadius, rect.width() / 2, rect.height() / 2});
    if (radius <= 0)
        inCGContext.addRect(rect);
    else
        inCGContext.addRoundedRect(rect, radius, radius);
}

QPainterPath BRDrawing_CGContextPathHelper::roundRectPath(const QRectF &rect, qreal cornerRadius)
{
    QPainterPath path;
    appendRoundRectPathInCGContext(path, rect, cornerRadius);
    return path;
}
