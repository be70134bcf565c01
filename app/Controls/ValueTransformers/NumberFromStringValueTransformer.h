#pragma once

#include "platform/ValueTransformer.h"

// The whole number a text begins with, for bindings of numeric controls to texts (one way).
class NumberFromStringValueTransformer : public ValueTransformer
{
public:
    // The value's 32-bit whole number: the leading integer of a text, 0 when there is none.
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};
