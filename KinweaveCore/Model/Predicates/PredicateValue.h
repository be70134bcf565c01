#pragma once

#include "KinweaveCore/Model/StringFolding.h"

#include <QVariant>
#include <QVariantList>

#include <optional>

// How predicates and sort descriptors see values:
// - NULL is an invalid or null variant, a null QString (not an empty one) and an invalid date;
// - numbers compare by value whatever their type (int, double, bool, and strings holding a number
//   when compared with a number);
// - QDate and QDateTime compare chronologically; a QDate stands for the start of its day in the time
//   of the date-time it meets (date-times of one time spec compare by their wall-clock time, which
//   needs no time-zone lookups; of different specs by their instant);
// - objects (KeyValueCoding pointers) compare by identity;
// - lists compare as collections: equal when they hold equal elements, in any order.
class PredicateValue
{
public:
    enum class Kind { Null, Bool, Integer, Double, String, Date, DateTime, Object, List, Map, Other };

    static Kind kind(const QVariant &value);
    static bool isNull(const QVariant &value) { return kind(value) == Kind::Null; }
    static bool isNumber(Kind k) { return k == Kind::Bool || k == Kind::Integer || k == Kind::Double; }

    // The string inside a variant without copying it, or null when it holds none.
    static const QString *string(const QVariant &value)
    {
        return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData())
                                                    : nullptr;
    }

    // A collection's elements: a list as it is, a string list element-wise, NULL as no element and
    // any other value as a collection of one.
    static QVariantList elements(const QVariant &value);

    // Turns a bound argument into the value a predicate holds: string lists and other sequences
    // become QVariantLists, QChar a string.
    static QVariant normalized(const QVariant &value);

    static bool equal(const QVariant &a, const QVariant &b, StringFolding::Options options = {});
    // The order of two values, or nothing when they have none (NULL, objects, mixed kinds).
    static std::optional<int> order(
        const QVariant &a, const QVariant &b, StringFolding::Options options = {});

    // A number as double / as integer when it is integral (bool, int types).
    static bool numberValue(
        const QVariant &value, Kind kind, double *asDouble, qint64 *asInteger, bool *integral);
    // A date or date-time as its day (Julian day) and the milliseconds into that day, in its own time.
    static void dateKey(const QVariant &value, Kind kind, qint64 *day, int *msecs);
};
