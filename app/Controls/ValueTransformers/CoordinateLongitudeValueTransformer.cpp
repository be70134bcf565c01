#include "CoordinateLongitudeValueTransformer.h"

#include "NumericValues.h"

#include "Model/Coordinate.h"

QVariant CoordinateLongitudeValueTransformer::transformedValue(const QVariant &value) const
{
    // No coordinate is not the prime meridian.
    if (!value.isValid() || value.isNull())
        return QVariant();
    const QString text = Coordinate::userReadableLongitude(NumericValues::floatValue(value));
    return text.isEmpty() ? QVariant() : QVariant(text);
}
