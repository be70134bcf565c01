#pragma once

#include "platform/ValueTransformer.h"

// A number five times larger, for bindings that show a setting in other units (one way).
class MultiplyByFiveValueTransformer : public ValueTransformer
{
public:
    // The value's single-precision number times five, as a float; nothing gives 0.
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};
