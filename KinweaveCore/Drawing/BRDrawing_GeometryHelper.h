#pragma once

#include <QRectF>
#include <QSizeF>

// Rectangle and size arithmetic for placing images and boxes.
class BRDrawing_GeometryHelper
{
public:
    BRDrawing_GeometryHelper() = delete;

    // The largest size of size's proportions that fits into bounds (scaling up or down). A size or
    // bounds without area gives an empty size.
    static QSizeF proportionallyScaleSize(const QSizeF &size, const QSizeF &toFitInSize);

    // The largest rectangle of size's proportions inside bounds, centred in them. A size without
    // area gives an empty rectangle at the centre of bounds.
    static QRectF fittedRectInBounds(const QRectF &bounds, const QSizeF &size);

    // The same fit as fittedRectInBounds: the largest rectangle of size's proportions, centred.
    static QRectF scaledRectInBounds(const QRectF &bounds, const QSizeF &size);

    // rect's size moved so that its centre is the centre of inRect.
    static QRectF centerRect(const QRectF &rect, const QRectF &inRect);

    // Origin and size multiplied by factor.
    static QRectF scaleRect(const QRectF &rect, qreal byFactor);
};
