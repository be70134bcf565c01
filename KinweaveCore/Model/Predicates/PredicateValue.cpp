/*
 * Sorts QVariants into kinds and compares them by what they hold, not by their C++ type. equal()
 * and order() take the kinds of both sides first and branch on the pair; numbers and dates go
 * through the same two helpers in both, so the methods agree on them. The kind also decides how a
 * variant's data is cast, so numberValue() and dateKey() must get the kind of that very value.
 * normalized() prepares values beforehand, turning other sequences into lists that kind()
 * recognises.
 */
#include "KinweaveCore/Model/Predicates/PredicateValue.h"

#include "platform/KeyValueCoding.h"

#include <QDate>
#include <QDateTime>
#include <QSequentialIterable>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <vector>

PredicateValue::Kind PredicateValue::kind(const QVariant &value)
{
    if (!value.isValid())
        return Kind::Null;
    switch (value.typeId()) {
    case QMetaType::QString:
        // In Qt 6 QVariant::isNull() does not ask the string it holds, so a null QString has to be
        // found by looking inside.
        return static_cast<const QString *>(value.constData())->isNull() ? Kind::Null : Kind::String;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Kind::Integer;
    case QMetaType::ULongLong:
        // numberValue() reads an Integer as qint64, so larger values are classed as Double:
        // 9223372036854775807 stays Integer, 9223372036854775808 does not.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? Kind::Double
                                                                                 : Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Double;
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isValid() ? Kind::Date : Kind::Null;
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(value.constData())->isValid() ? Kind::DateTime : Kind::Null;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::List;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::Map;
    default:
        break;
    }
    // A null object pointer counts as NULL, so Kind::Object promises a pointer that is not null.
    if (kvcIsObject(value))
        return kvcObject(value) ? Kind::Object : Kind::Null;
    if (value.isNull())
        return Kind::Null;
    return Kind::Other;
}

QVariantList PredicateValue::elements(const QVariant &value)
{
    switch (kind(value)) {
    case Kind::Null:
        return {};
    case Kind::List:
        return value.toList();
    default:
        return {value};
    }
}

QVariant PredicateValue::normalized(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = normalized(element);
        return list;
    }
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QChar:
        return QString(value.toChar());
    // These leave before the sequence test below, so text, bytes and maps stay single values
    // whatever that test would answer.
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return value;
    default:
        break;
    }
    if (value.isValid() && !kvcIsObject(value) && value.canView<QSequentialIterable>()) {
        QVariantList list;
        for (const QVariant &element : value.value<QSequentialIterable>())
            list.append(normalized(element));
        return list;
    }
    return value;
}

// The out parameters are written only on success, and asInteger only when integral comes back
// true.
bool PredicateValue::numberValue(
    const QVariant &value, Kind k, double *asDouble, qint64 *asInteger, bool *integral)
{
    switch (k) {
    case Kind::Bool:
        *asInteger = value.toBool() ? 1 : 0;
        *asDouble = double(*asInteger);
        *integral = true;
        return true;
    case Kind::Integer:
        *asInteger = value.toLongLong();
        *asDouble = double(*asInteger);
        *integral = true;
        return true;
    case Kind::Double:
        *asDouble = value.toDouble();
        *integral = false;
        return true;
    case Kind::String: {
        const QString &s = *string(value);
        bool ok = false;
        // Whole numbers are tried first because a double cannot hold every qint64:
        // "9007199254740993" keeps its last digit here but would become 9007199254740992 as a
        // double. "3.5" fails here and is read below; "abc" fails both.
        const qint64 i = QStringView(s).trimmed().toLongLong(&ok);
        if (ok) {
            *asInteger = i;
            *asDouble = double(i);
            *integral = true;
            return true;
        }
        const double d = QStringView(s).trimmed().toDouble(&ok);
        if (ok) {
            *asDouble = d;
            *integral = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Expects Kind::Date or Kind::DateTime, as the data is cast on the strength of k. A date-time at
// 01:30 gives 5400000 milliseconds by its own clock, with no conversion to UTC.
void PredicateValue::dateKey(const QVariant &value, Kind k, qint64 *day, int *msecs)
{
    if (k == Kind::Date) {
        *day = static_cast<const QDate *>(value.constData())->toJulianDay();
        *msecs = 0;
        return;
    }
    const QDateTime &dt = *static_cast<const QDateTime *>(value.constData());
    *day = dt.date().toJulianDay();
    *msecs = dt.time().msecsSinceStartOfDay();
}

namespace {

using Kind = PredicateValue::Kind;

// Numeric order of two values of which at least one is a number and the other is a number or a
// string holding one.
std::optional<int> numericOrder(const QVariant &a, Kind ka, const QVariant &b, Kind kb)
{
    double da = 0, db = 0;
    qint64 ia = 0, ib = 0;
    bool inta = false, intb = false;
    if (!PredicateValue::numberValue(a, ka, &da, &ia, &inta)
        || !PredicateValue::numberValue(b, kb, &db, &ib, &intb))
        return std::nullopt;
    if (inta && intb)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    // NaN has no order; without this test both comparisons below would be false and NaN would
    // equal every number.
    if (std::isnan(da) || std::isnan(db))
        return std::nullopt;
    return da < db ? -1 : (da > db ? 1 : 0);
}

bool listsEqual(const QVariantList &a, const QVariantList &b, StringFolding::Options options)
{
    if (a.size() != b.size())
        return false;
    // Collections compare as multisets: relationship order carries no meaning.
    std::vector<bool> used(size_t(b.size()), false);
    // Each element of a claims an unclaimed element of b. With [1, 1, 2] and [1, 2, 2] the second
    // 1 finds its match used, so the lists differ. Equal sizes leave nothing over in b at the end.
    for (const QVariant &x : a) {
        bool found = false;
        for (qsizetype j = 0; j < b.size(); ++j) {
            if (!used[size_t(j)] && PredicateValue::equal(x, b[j], options)) {
                used[size_t(j)] = true;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool sameTimeFrame(const QDateTime &a, const QDateTime &b)
{
    // A shared spec is not enough to compare wall clocks: two fixed offsets must be the same
    // offset and two zones the same zone. Local time and UTC need no further check.
    if (a.timeSpec() != b.timeSpec())
        return false;
    switch (a.timeSpec()) {
    case Qt::OffsetFromUTC:
        return a.offsetFromUtc() == b.offsetFromUtc();
    case Qt::TimeZone:
        return a.timeZone() == b.timeZone();
    default:
        return true;
    }
}

int dateOrder(const QVariant &a, Kind ka, const QVariant &b, Kind kb)
{
    if (ka == Kind::Date && kb == Kind::Date) {
        const QDate &da = *static_cast<const QDate *>(a.constData());
        const QDate &db = *static_cast<const QDate *>(b.constData());
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    if (ka == Kind::DateTime && kb == Kind::DateTime) {
        const QDateTime &da = *static_cast<const QDateTime *>(a.constData());
        const QDateTime &db = *static_cast<const QDateTime *>(b.constData());
        if (!sameTimeFrame(da, db)) {
            const qint64 ma = da.toMSecsSinceEpoch(), mb = db.toMSecsSinceEpoch();
            return ma < mb ? -1 : (ma > mb ? 1 : 0);
        }
    }
    // A date paired with a date-time also lands here: it equals midnight of its day and comes
    // before 08:00. The milliseconds matter only when the days are the same.
    qint64 dayA, dayB;
    int msA, msB;
    PredicateValue::dateKey(a, ka, &dayA, &msA);
    PredicateValue::dateKey(b, kb, &dayB, &msB);
    if (dayA != dayB)
        return dayA < dayB ? -1 : 1;
    return msA < msB ? -1 : (msA > msB ? 1 : 0);
}

} // namespace

bool PredicateValue::equal(const QVariant &a, const QVariant &b, StringFolding::Options options)
{
    const Kind ka = kind(a), kb = kind(b);
    if (ka == Kind::Null || kb == Kind::Null)
        return ka == kb;
    // Two strings stay text even when both hold numbers: without options "1" and "1.0" differ,
    // while the number 1 equals "1.0".
    if (ka == Kind::String && kb == Kind::String) {
        if (!options)
            return *string(a) == *string(b);
        return StringFolding::compare(*string(a), *string(b), options) == 0;
    }
    if (isNumber(ka) || isNumber(kb)) {
        // An empty optional does not equal 0, so NaN or a string holding no number gives false.
        if ((isNumber(ka) || ka == Kind::String) && (isNumber(kb) || kb == Kind::String))
            return numericOrder(a, ka, b, kb) == 0;
        return false;
    }
    if ((ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime))
        return dateOrder(a, ka, b, kb) == 0;
    if (ka == Kind::Object || kb == Kind::Object)
        return kvcObject(a) == kvcObject(b);
    if (ka == Kind::List && kb == Kind::List)
        return listsEqual(a.toList(), b.toList(), options);
    // Must come before the text comparison: Qt converts a QStringList of one string to that
    // string, so ["a"] would otherwise equal "a".
    if (ka == Kind::List || kb == Kind::List)
        return false;
    if (ka == Kind::String || kb == Kind::String) {
        // Values such as QUuid or QUrl meet strings through their text.
        const QVariant &other = ka == Kind::String ? b : a;
        if (!other.canConvert<QString>())
            return false;
        const QString text = other.toString();
        const QString &s = ka == Kind::String ? *string(a) : *string(b);
        return options ? StringFolding::compare(s, text, options) == 0 : s == text;
    }
    // Pairs such as two maps are left to QVariant, and the folding options do not reach the
    // strings inside.
    return a == b;
}

std::optional<int> PredicateValue::order(const QVariant &a, const QVariant &b, StringFolding::Options options)
{
    const Kind ka = kind(a), kb = kind(b);
    if (ka == Kind::Null || kb == Kind::Null)
        return std::nullopt;
    if (ka == Kind::String && kb == Kind::String) {
        // Text order applies between strings, so without options "10" comes before "9", while
        // against the number 9 it is the larger.
        const int c = options ? StringFolding::compare(*string(a), *string(b), options)
                              : QStringView(*string(a)).compare(QStringView(*string(b)));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (isNumber(ka) || isNumber(kb)) {
        if ((isNumber(ka) || ka == Kind::String) && (isNumber(kb) || kb == Kind::String))
            return numericOrder(a, ka, b, kb);
        return std::nullopt;
    }
    if ((ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime))
        return dateOrder(a, ka, b, kb);
    // Having no order is not the same as being equal: two variants with the same object are
    // equal() yet get nothing here, as do lists, maps and a date against a string.
    return std::nullopt;
}
