/*
 * Reads numbers out of variants in two ways: numeric types are converted directly, and everything
 * else goes through its text form and a pattern anchored at the start. Invalid and null values
 * leave early with 0. Whole numbers take the way over double on both paths, so that one clamp
 * serves them.
 */
#include "app/Controls/ValueTransformers/NumericValues.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Both ends are tested before the cast, because converting a double outside the int range is
// undefined. 3e9 gives 2147483647, and a fraction is cut toward zero, so -2.7 gives -2.
int clampedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}
} // namespace

int NumericValues::intValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (isNumber(value))
        return clampedInt(value.toDouble());
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    if (!match.hasMatch())
        return 0;
    // Very long digit strings still give the nearest end of the range.
    return clampedInt(match.captured(1).toDouble());
}

float NumericValues::floatValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0f;
    if (isNumber(value))
        return value.toFloat();
    // Takes digits with an optional fraction, or a bare fraction, and then an exponent if it is
    // complete: "1.5e3 m" gives 1500, ".5" gives 0.5 and "3e" gives 3.
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    return match.hasMatch() ? match.captured(1).toFloat() : 0.0f;
}
