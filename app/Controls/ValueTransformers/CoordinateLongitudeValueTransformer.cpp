/*
 * Passes a longitude as a number to Coordinate for formatting.
 */
#include "app/Controls/ValueTransformers/CoordinateLongitudeValueTransformer.h"

#include "app/Controls/ValueTransformers/NumericValues.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"

QVariant CoordinateLongitudeValueTransformer::transformedValue(const QVariant &value) const
{
    // No coordinate is not the prime meridian.
    if (!value.isValid() || value.isNull())
        return QVariant();
    const QString text = Coordinate::userReadableLongitude(NumericValues::floatValue(value));
    // An empty text becomes an invalid variant, the same answer as for a missing value.
    return text.isEmpty() ? QVariant() : QVariant(text);
}
