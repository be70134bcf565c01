#pragma once

#include "platform/ValueTransformer.h"

// A longitude in degrees as readable text (degrees, minutes, seconds and hemisphere), one way.
// No value, or one that is no longitude, gives no text.
class CoordinateLongitudeValueTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};
