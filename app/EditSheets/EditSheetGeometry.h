#pragma once

#include <QRect>
#include <QRectF>

#include <cmath>

// Measures of the edit sheets.
//
// Every design value of a sheet is made for a base font size of 12 and scales with the size in use,
// truncated toward zero. Drawing code of the sheets is written against a y axis that grows upward
// (the stroke and gradient positions come from there); toDownwardY is the one place that turns such
// a rectangle into Qt's downward y.
namespace EditSheetGeometry {

inline constexpr float unadjustedBaseFontSize = 12.0f;

inline qint64 scaled(float factor, float designValue)
{
    return qint64(std::trunc(factor * designValue));
}

inline qint64 scaledForBaseFontSize(float baseFontSize, float designValue)
{
    return scaled(baseFontSize / unadjustedBaseFontSize, designValue);
}

// Rounded to the nearest integer, halves away from zero, in 32-bit arithmetic.
inline qint64 rounded(double value)
{
    return qint64(std::lround(float(value)));
}

// The smallest rectangle of whole points covering rect. Edges that miss a whole point only by float
// arithmetic (column shares adding up to the whole, say) count as on it, so a rectangle ending at an
// edge does not pass it.
inline QRect integral(const QRectF &rect)
{
    const auto snapped = [](qreal value) {
        const qreal nearest = std::round(value);
        return std::abs(value - nearest) < 1e-3 ? nearest : value;
    };
    const int left = int(std::floor(snapped(rect.left())));
    const int top = int(std::floor(snapped(rect.top())));
    const int right = int(std::ceil(snapped(rect.right())));
    const int bottom = int(std::ceil(snapped(rect.bottom())));
    return QRect(left, top, right - left, bottom - top);
}

// A rectangle measured from the bottom of a view of the given height, in Qt's coordinates.
inline QRectF toDownwardY(const QRectF &bottomUp, qreal viewHeight)
{
    return QRectF(
        bottomUp.x(), viewHeight - bottomUp.y() - bottomUp.height(), bottomUp.width(), bottomUp.height());
}

inline qreal toDownwardY(qreal bottomUpY, qreal viewHeight)
{
    return viewHeight - bottomUpY;
}

} // namespace EditSheetGeometry
