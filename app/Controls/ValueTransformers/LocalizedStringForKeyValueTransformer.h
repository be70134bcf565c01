#pragma once

#include "platform/ValueTransformer.h"

// The text of a localisation key, for bindings that show stored keys (one way): the application's
// main table first, then the framework's event texts ("CoreEventStrings"); a key neither knows comes
// back as it is.
class LocalizedStringForKeyValueTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};
