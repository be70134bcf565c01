#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QColor>
#include <QPointer>

// The drop shadow of another layer: a blurred copy of what that layer paints (with its sublayers,
// at its opacity), in one colour, moved by an offset. It lies in the same superlayer as the layer it
// shadows and before it (added first, or at a lower z position), with a frame that covers where the
// shadow may fall (the superlayer's bounds, say); it follows the layer's frame and look at every
// paint and is never hit.
class DropShadowLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit DropShadowLayer(DrawingLayer *source, QObject *parent = nullptr);

    DrawingLayer *source() const { return m_source; }
    void setShadow(const QColor &color, qreal opacity, qreal radius, const QPointF &offset);
    QColor shadowColor() const { return m_color; }
    qreal shadowOpacity() const { return m_opacity; }
    qreal shadowRadius() const { return m_radius; }
    QPointF shadowOffset() const { return m_offset; }

    bool containsPoint(const QPointF &point) const override;
    // A premultiplied image blurred in place, about as a Gaussian of that radius would blur it.
    static void blur(QImage &image, int radius);

protected:
    void drawInContext(QPainter *context) override;

private:
    QPointer<DrawingLayer> m_source;
    QColor m_color = Qt::black;
    qreal m_opacity = 0.5;
    qreal m_radius = 3;
    QPointF m_offset;
    // The source's pixels last blurred, and their shadow.
    QImage m_mask;
    QImage m_shadow;
    int m_blurredRadius = -1;
};
