#include "NumberFromStringValueTransformer.h"

#include "NumericValues.h"

QVariant NumberFromStringValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(NumericValues::intValue(value));
}
