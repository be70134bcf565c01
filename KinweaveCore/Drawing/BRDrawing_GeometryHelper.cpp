/*
 * Fits and centres rectangles without distorting them. fittedRectInBounds is the centre of it: it
 * takes the size from proportionallyScaleSize and the position from centerRect.
 */
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <algorithm>
#include <cmath>

namespace {
bool hasArea(const QSizeF &size)
{
    // Zero, negative, infinite and NaN sides are refused, so the divisions that follow have usable
    // divisors.
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width())
        && std::isfinite(size.height());
}
} // namespace

QSizeF BRDrawing_GeometryHelper::proportionallyScaleSize(const QSizeF &size, const QSizeF &toFitInSize)
{
    if (!hasArea(size) || !hasArea(toFitInSize))
        return QSizeF(0, 0);
    // The smaller ratio limits: 400 by 200 into 100 by 100 gives ratios 0.25 and 0.5, so the
    // factor is 0.25 and the result 100 by 50.
    const qreal factor = std::min(toFitInSize.width() / size.width(), toFitInSize.height() / size.height());
    // The limiting side takes the target's value exactly, so rounding never overshoots the box.
    if (toFitInSize.width() / size.width() <= toFitInSize.height() / size.height())
        return QSizeF(toFitInSize.width(), std::min(size.height() * factor, toFitInSize.height()));
    return QSizeF(std::min(size.width() * factor, toFitInSize.width()), toFitInSize.height());
}

QRectF BRDrawing_GeometryHelper::fittedRectInBounds(const QRectF &bounds, const QSizeF &size)
{
    // Bounds with negative width or height would otherwise count as having no area.
    const QRectF normalized = bounds.normalized();
    const QSizeF fitted = proportionallyScaleSize(size, normalized.size());
    return centerRect(QRectF(QPointF(0, 0), fitted), normalized);
}

QRectF BRDrawing_GeometryHelper::scaledRectInBounds(const QRectF &bounds, const QSizeF &size)
{
    return fittedRectInBounds(bounds, size);
}

QRectF BRDrawing_GeometryHelper::centerRect(const QRectF &rect, const QRectF &inRect)
{
    const QPointF centre = inRect.center();
    return QRectF(centre.x() - rect.width() / 2, centre.y() - rect.height() / 2, rect.width(), rect.height());
}

QRectF BRDrawing_GeometryHelper::scaleRect(const QRectF &rect, qreal byFactor)
{
    return QRectF(
        rect.x() * byFactor, rect.y() * byFactor, rect.width() * byFactor, rect.height() * byFactor);
}
