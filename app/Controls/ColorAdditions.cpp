#include "app/Controls/ColorAdditions.h"

QColor ColorAdditions::ciColor(const QColor &color)
{
    if (!color.isValid())
        return QColor();
    // Filters work in RGB; a grey of any model converts to equal components.
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}
