/*
 * Turns a bound value into a 32-bit integer by the shared reading rules of NumericValues.
 */
#include "app/Controls/ValueTransformers/NumberFromStringValueTransformer.h"

#include "app/Controls/ValueTransformers/NumericValues.h"

QVariant NumberFromStringValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(NumericValues::intValue(value));
}
