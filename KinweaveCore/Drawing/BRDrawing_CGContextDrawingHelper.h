#pragma once

#include <QColor>
#include <QPainterPath>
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

    // Draws the shadow that filling path would cast: the path's shape in color, moved by offset
    // (y grows downward) and softened by blurRadius (0: a sharp copy). Only the shadow is drawn, so
    // callers fill the path over it afterwards.
    static void drawShadowForPath(QPainter *inContext, const QPainterPath &path, const QPointF &offset,
        qreal blurRadius, const QColor &color);
};
