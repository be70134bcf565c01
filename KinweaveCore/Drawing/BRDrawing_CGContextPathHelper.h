#pragma once

#include <QPainterPath>
#include <QRectF>

// Path helpers. The path being built stands for the drawing context's current path.
class BRDrawing_CGContextPathHelper
{
public:
    BRDrawing_CGContextPathHelper() = delete;

    // Appends a closed rounded rectangle; the radius is limited to half the shorter side, and 0
    // or less gives a plain rectangle. An empty rectangle appends nothing.
    static void appendRoundRectPathInCGContext(
        QPainterPath &inCGContext, const QRectF &inRect, qreal withCornerRadius);
    static QPainterPath roundRectPath(const QRectF &rect, qreal cornerRadius);
};
