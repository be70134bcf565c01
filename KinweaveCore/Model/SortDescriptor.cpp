/*
 * Orders values and objects by a list of sort descriptors. makeKey reduces a value to a SortKey
 * and compareKeys orders two of them, which is all a single comparison needs. Sorting goes through
 * permutation, which makes the keys up front, packs the leading ones into the items being sorted
 * and returns indexes instead of moving objects. Both ways must agree, so a packed prefix may only
 * settle what compareKeys would settle the same way.
 */
#include "KinweaveCore/Model/SortDescriptor.h"

#include "KinweaveCore/Model/Predicates/PredicateValue.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "platform/KeyValueCoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Kind = PredicateValue::Kind;

// A value reduced to what its order needs, computed once per object and descriptor.
struct SortKey
{
    // The order of the enumerators is the sort order between kinds of value: ascending, nulls come
    // first and numbers precede dates and strings.
    enum Rank : quint8 { Null, Number, Date, String, Unordered };
    Rank rank = Null;
    bool integral = false;
    qint64 integer = 0; // integral numbers; the day of dates
    double number = 0;
    int msecs = 0; // into the day of dates
    QString text; // the raw string, its case-folded form or its collation key
};

// Booleans, integers and doubles share one rank and so compare by value, as do dates and
// date-times. The comparison mode matters only for strings.
SortKey makeKey(const QVariant &value, SortDescriptor::Comparison comparison)
{
    SortKey key;
    const Kind kind = PredicateValue::kind(value);
    switch (kind) {
    case Kind::Null:
        break;
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Double:
        key.rank = SortKey::Number;
        PredicateValue::numberValue(value, kind, &key.number, &key.integer, &key.integral);
        break;
    case Kind::Date:
    case Kind::DateTime:
        key.rank = SortKey::Date;
        PredicateValue::dateKey(value, kind, &key.integer, &key.msecs);
        break;
    case Kind::String: {
        key.rank = SortKey::String;
        const QString &s = *PredicateValue::string(value);
        switch (comparison) {
        case SortDescriptor::Comparison::Compare:
            key.text = s;
            break;
        case SortDescriptor::Comparison::CaseInsensitiveCompare:
            key.text = StringFolding::fold(s, StringFolding::CaseInsensitive);
            break;
        // Both localized modes use the same collation key and thus give the same order.
        case SortDescriptor::Comparison::LocalizedCompare:
        case SortDescriptor::Comparison::LocalizedCaseInsensitiveCompare:
            key.text = StringFolding::collationKey(s);
            break;
        }
        break;
    }
    // Values of other kinds sort after strings and are equal among themselves, which leaves their
    // order to the next descriptor.
    default:
        key.rank = SortKey::Unordered;
        break;
    }
    return key;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    switch (a.rank) {
    case SortKey::Number:
        // Two integers are compared as integers, since large ones would lose digits as doubles. A
        // mixed pair falls through to number, which must therefore be filled for integers too.
        if (a.integral && b.integral)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        if (std::isnan(a.number) || std::isnan(b.number)) // NaN after every other number
            return std::isnan(a.number) == std::isnan(b.number) ? 0 : (std::isnan(a.number) ? 1 : -1);
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case SortKey::Date:
        if (a.integer != b.integer)
            return a.integer < b.integer ? -1 : 1;
        return a.msecs < b.msecs ? -1 : (a.msecs > b.msecs ? 1 : 0);
    case SortKey::String:
        return StringFolding::compareKeys(a.text, b.text);
    default:
        return 0;
    }
}

// The first two keys of an object, packed into 128 order-preserving bits each, so that most
// comparisons while sorting touch no memory but the items being moved. Where two prefixes are
// equal and a prefix is not the whole key, the full keys decide.
constexpr int prefixedKeys = 2;

struct Item
{
    int index;
    quint8 rank[prefixedKeys];
    // True when high and low hold the whole key, so that equal bits mean equal keys.
    bool exact[prefixedKeys];
    quint64 high[prefixedKeys];
    quint64 low[prefixedKeys];
};

// Maps a double to an unsigned integer of the same order. Positive numbers get the top bit set;
// negative ones are inverted, because their raw bits grow with magnitude. So -2, -1, 0 and 1 start
// with the hex digits 3FFF, 400F, 8000 and BFF0. NaN is first made one positive pattern, which
// lands above infinity.
quint64 orderedBits(double d)
{
    if (std::isnan(d))
        d = std::numeric_limits<double>::quiet_NaN();
    if (d == 0)
        d = 0; // -0 == 0
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return (bits >> 63) ? ~bits : (bits | (quint64(1) << 63));
}

void setPrefix(Item &item, int k, const SortKey &key)
{
    item.rank[k] = key.rank;
    item.exact[k] = true;
    item.high[k] = 0;
    item.low[k] = 0;
    switch (key.rank) {
    case SortKey::Number:
        // Beyond 2^53 neighbouring integers can round to the same double: 2^53 and 2^53 + 1 do.
        // Such keys are marked inexact, so that equal bits lead to the full comparison.
        item.high[k] = orderedBits(key.integral ? double(key.integer) : key.number);
        item.exact[k] =
            !key.integral || (key.integer > -(qint64(1) << 53) && key.integer < (qint64(1) << 53));
        break;
    case SortKey::Date:
        // Flipping the sign bit puts negative days below positive ones when compared as unsigned:
        // day -1 becomes 7FFF... and day 0 becomes 8000....
        item.high[k] = quint64(key.integer) ^ (quint64(1) << 63);
        item.low[k] = quint64(key.msecs);
        break;
    case SortKey::String: {
        const char16_t *u = reinterpret_cast<const char16_t *>(key.text.utf16());
        const qsizetype n = key.text.size();
        quint64 words[2] = {0, 0};
        // Packs up to eight UTF-16 units, four to a word with the first in the top bits, so
        // comparing words compares the text from its start. "Anna" gives 0041 006E 006E 0061.
        // Unused places stay zero, which puts "Ann" before "Anna". The order of
        // StringFolding::compareKeys must agree with this.
        for (qsizetype i = 0; i < qMin<qsizetype>(n, 8); ++i)
            words[i / 4] |= quint64(u[i]) << (16 * (3 - i % 4));
        item.high[k] = words[0];
        item.low[k] = words[1];
        item.exact[k] = n <= 8;
        break;
    }
    default:
        break;
    }
}

// Element p of the result is the input index of the object at sorted position p. Indexes are int,
// so count must fit in one. With fewer than two objects or no descriptors the input order is
// returned.
template<class ValueAt>
std::vector<int> permutation(qsizetype count, const QList<SortDescriptor> &descriptors, ValueAt valueAt)
{
    std::vector<int> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = int(i);
    const qsizetype d = descriptors.size();
    if (count < 2 || d == 0)
        return order;

    // One flat array with d keys per object: with two descriptors, key 1 of object 3 is at 3 * 2 +
    // 1 = 7. It is not reordered while the items move, which is why each item carries its index.
    std::vector<SortKey> keys(static_cast<size_t>(count * d));
    std::vector<Item> items(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        Item &item = items[size_t(i)];
        item.index = int(i);
        for (qsizetype k = 0; k < d; ++k) {
            SortKey &key = keys[size_t(i * d + k)];
            key = makeKey(valueAt(i, descriptors[k]), descriptors[k].comparison());
            if (k < prefixedKeys)
                setPrefix(item, int(k), key);
        }
    }
    std::vector<int> directions(static_cast<size_t>(d));
    for (qsizetype k = 0; k < d; ++k)
        directions[size_t(k)] = descriptors[k].ascending() ? 1 : -1;

    // The sort is stable, so objects equal under all descriptors keep their input order. This also
    // holds for descending ones, as they flip the comparison and not the result.
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        for (qsizetype k = 0; k < d; ++k) {
            int c = 0;
            if (k < prefixedKeys) {
                if (a.rank[k] != b.rank[k])
                    c = a.rank[k] < b.rank[k] ? -1 : 1;
                else if (a.high[k] != b.high[k])
                    c = a.high[k] < b.high[k] ? -1 : 1;
                else if (a.low[k] != b.low[k])
                    c = a.low[k] < b.low[k] ? -1 : 1;
                else if (!a.exact[k] || !b.exact[k])
                    c = compareKeys(keys[size_t(a.index * d + k)], keys[size_t(b.index * d + k)]);
            } else {
                // Descriptors from the third on have no prefix and use the full keys.
                c = compareKeys(keys[size_t(a.index * d + k)], keys[size_t(b.index * d + k)]);
            }
            if (c)
                return c * directions[size_t(k)] < 0;
        }
        return false;
    });
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = items[size_t(i)].index;
    return order;
}

} // namespace

SortDescriptor::SortDescriptor(const QString &key, bool ascending, Comparison comparison)
    : m_key(key)
    , m_path(PredicateKeyPath::fromString(key))
    , m_ascending(ascending)
    , m_comparison(comparison)
{
}

// Builds both keys anew on each call, so for long lists the permutation functions are the cheaper
// way.
int SortDescriptor::compareValues(const QVariant &a, const QVariant &b) const
{
    const int c = compareKeys(makeKey(a, m_comparison), makeKey(b, m_comparison));
    return m_ascending ? c : -c;
}

int SortDescriptor::compareObjects(const QVariant &a, const QVariant &b) const
{
    return compareValues(valueForObject(a), valueForObject(b));
}

// The first descriptor that tells the objects apart decides; 0 means that none does, or that the
// list is empty.
int SortDescriptor::compareObjects(
    const QVariant &a, const QVariant &b, const QList<SortDescriptor> &descriptors)
{
    for (const SortDescriptor &d : descriptors) {
        if (const int c = d.compareObjects(a, b))
            return c;
    }
    return 0;
}

std::vector<int> SortDescriptor::sortPermutation(
    const std::vector<const KeyValueCoding *> &objects, const QList<SortDescriptor> &descriptors)
{
    return permutation(qsizetype(objects.size()), descriptors,
        [&](qsizetype i, const SortDescriptor &d) { return d.valueForObject(objects[size_t(i)]); });
}

std::vector<int> SortDescriptor::sortPermutationOfValues(
    const QVariantList &values, const QList<SortDescriptor> &descriptors)
{
    return permutation(values.size(), descriptors,
        [&](qsizetype i, const SortDescriptor &d) { return d.valueForObject(values[i]); });
}

// Returns a sorted copy and leaves the input as it is.
QVariantList SortDescriptor::sortedArray(const QVariantList &values, const QList<SortDescriptor> &descriptors)
{
    const std::vector<int> order = sortPermutationOfValues(values, descriptors);
    QVariantList sorted;
    sorted.reserve(values.size());
    for (int i : order)
        sorted.append(values[i]);
    return sorted;
}
