/*
 * Passes a latitude as a number to Coordinate for formatting.
 */
#include "app/Controls/ValueTransformers/CoordinateLatitudeValueTransformer.h"

#include "app/Controls/ValueTransformers/NumericValues.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"

QVariant CoordinateLatitudeValueTransformer::transformedValue(const QVariant &value) const
{
    // No coordinate is not the equator.
    if (!value.isValid() || value.isNull())
        return QVariant();
    const QString text = Coordinate::userReadableLatitude(NumericValues::floatValue(value));
    // An empty text becomes an invalid variant, the same answer as for a missing value.
    return text.isEmpty() ? QVariant() : QVariant(text);
}
