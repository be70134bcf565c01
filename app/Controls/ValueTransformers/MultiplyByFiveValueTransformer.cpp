/*
 * Passes a bound value through NumericValues and hands on five times the result as a float.
 */
#include "app/Controls/ValueTransformers/MultiplyByFiveValueTransformer.h"

#include "app/Controls/ValueTransformers/NumericValues.h"

QVariant MultiplyByFiveValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant::fromValue(NumericValues::floatValue(value) * 5.0f);
}
