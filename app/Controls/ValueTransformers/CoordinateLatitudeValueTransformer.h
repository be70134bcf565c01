#pragma once

#include "platform/ValueTransformer.h"

// A latitude in degrees as readable text (degrees, minutes, seconds and hemisphere), one way.
// No value, or one that is no latitude, gives no text.
class CoordinateLatitudeValueTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};
