#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// Gradient fills of the drawing context.
class BRDrawing_CGContextDrawingHelper
{
public:
    BRDrawing_CGContextDrawingHelper() = delete;

    // Fills the context's clip (the whole device when it has none) with a linear gradient from
    // startColor at fromPoint to endColor at toPoint; beyond the two points the end colours go on.
    static void drawGradientFromPoint(const QPointF &fromPoint, const QPointF &toPoint,
        const QColor &withPlattformStartColor, const QColor &andPlattformEndColor, QPainter *inContext);
};
