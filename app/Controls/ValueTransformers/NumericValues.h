#pragma once

#include <QVariant>

// Numbers read from values the way bindings see them: a number as it is, a text by its leading
// number ("42 years" is 42, "  -2.5kg" is -2.5, "years" is 0), nothing as 0.
namespace NumericValues {
// Whole numbers beyond the 32-bit range give its nearest end.
int intValue(const QVariant &value);
float floatValue(const QVariant &value);
} // namespace NumericValues
