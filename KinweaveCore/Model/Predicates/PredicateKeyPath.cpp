/*
 * Turns a dotted key path into a list of components once, then follows that list through objects,
 * maps, lists and plain values. fromString() checks and splits the text, and valueForObject() and
 * valueForValue() pass the result to walk(), which takes one component per call and recurses on
 * the value it reaches. At a collection operator walk() hands over to applyOperator(), which may
 * call walk() again for the rest of the path on each element. Evaluation keeps no state beyond the
 * component list, and a step that leads nowhere gives an invalid QVariant, not an error.
 */
#include "KinweaveCore/Model/Predicates/PredicateKeyPath.h"

#include "KinweaveCore/Model/Predicates/PredicateValue.h"
#include "platform/KeyValueCoding.h"

#include <QStringList>

namespace {

using Component = PredicateKeyPath::Component;
using Operator = PredicateKeyPath::Operator;
using Kind = PredicateValue::Kind;

// Declared ahead because walk() and applyOperator() call each other.
QVariant walk(const QList<Component> &path, qsizetype index, const QVariant &value);

// Conversions follow QVariant, so text that is not a number gives 0 for the numeric keys. An
// unknown key gives an invalid variant.
QVariant plainAccessor(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("intValue") || key == QLatin1String("integerValue"))
        return QVariant(value.toLongLong());
    if (key == QLatin1String("doubleValue") || key == QLatin1String("floatValue"))
        return QVariant(value.toDouble());
    if (key == QLatin1String("boolValue"))
        return QVariant(value.toBool());
    if (key == QLatin1String("stringValue"))
        return QVariant(value.toString());
    return QVariant();
}

QVariant applyOperator(const QList<Component> &path, qsizetype index, const QVariant &collection)
{
    const Operator op = path[index].op;
    QVariantList values = PredicateValue::elements(collection);
    // The count is taken before any mapping, so components after "@count" have no effect on it.
    if (op == Operator::Count)
        return QVariant(qlonglong(values.size()));
    if (index + 1 < path.size()) {
        QVariantList mapped;
        mapped.reserve(values.size());
        for (const QVariant &v : values) {
            const Kind k = PredicateValue::kind(v);
            if (k == Kind::Object || k == Kind::Map)
                mapped.append(walk(path, index + 1, v));
        }
        values = mapped;
    }
    // Values that do not read as numbers are left out of both the sum and the divisor: 2, 4 and a
    // null average to 3. With no numbers at all, the sum is 0 and the average is invalid.
    if (op == Operator::Sum || op == Operator::Avg) {
        double sum = 0;
        int n = 0;
        for (const QVariant &v : values) {
            double d = 0;
            qint64 i = 0;
            bool integral = false;
            if (PredicateValue::numberValue(v, PredicateValue::kind(v), &d, &i, &integral)) {
                sum += d;
                ++n;
            }
        }
        if (op == Operator::Sum)
            return QVariant(sum);
        return n ? QVariant(sum / n) : QVariant();
    }
    // Nulls are skipped, and a value with no order relative to the current best leaves it in
    // place. Among equal values the first one wins, and a collection of nulls gives an invalid
    // variant.
    QVariant best;
    for (const QVariant &v : values) {
        if (PredicateValue::isNull(v))
            continue;
        if (!best.isValid()) {
            best = v;
            continue;
        }
        const std::optional<int> order = PredicateValue::order(v, best);
        if (order && ((op == Operator::Min && *order < 0) || (op == Operator::Max && *order > 0)))
            best = v;
    }
    return best;
}

QVariant walk(const QList<Component> &path, qsizetype index, const QVariant &value)
{
    if (index == path.size())
        return value;
    const Component &c = path[index];
    // Operators come before the list case below, which would otherwise apply them to each element
    // instead of to the collection as a whole.
    if (c.op != Operator::None)
        return applyOperator(path, index, value);
    if (KeyValueCoding *object = kvcObject(value))
        return walk(path, index + 1, object->valueForKey(c.key));
    switch (PredicateValue::kind(value)) {
    case Kind::Null:
    case Kind::Object:
        return QVariant();
    case Kind::List: {
        // Through a to-many key: the flattened values reached from each element.
        QVariantList result;
        for (const QVariant &element : value.toList()) {
            const Kind k = PredicateValue::kind(element);
            if (k != Kind::Object && k != Kind::Map)
                continue;
            // The index does not advance, since the list itself consumes no component: the same
            // key is now asked of the element.
            const QVariant sub = walk(path, index, element);
            // Elements reaching [1, 2] and [3] give [1, 2, 3]. A single value is appended even
            // when it is null, so it still counts in a later "@count".
            if (sub.typeId() == QMetaType::QVariantList)
                result += sub.toList();
            else
                result.append(sub);
        }
        return result;
    }
    case Kind::Map:
        if (value.typeId() == QMetaType::QVariantMap)
            return walk(path, index + 1, value.toMap().value(c.key));
        return walk(path, index + 1, value.toHash().value(c.key));
    default:
        return walk(path, index + 1, plainAccessor(c.key, value));
    }
}

} // namespace

PredicateKeyPath::Operator PredicateKeyPath::operatorNamed(QStringView name)
{
    if (name == QLatin1String("@count"))
        return Operator::Count;
    if (name == QLatin1String("@sum"))
        return Operator::Sum;
    if (name == QLatin1String("@avg"))
        return Operator::Avg;
    if (name == QLatin1String("@min"))
        return Operator::Min;
    if (name == QLatin1String("@max"))
        return Operator::Max;
    return Operator::None;
}

// Digits are accepted after the first character, so "a1" is a key and "1a" is not. The test runs
// per UTF-16 unit, so letters stored as surrogate pairs are refused.
bool PredicateKeyPath::isValidKey(QStringView key)
{
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        const bool ok = c == QLatin1Char('_') || c.isLetter() || (i > 0 && c.isDigit());
        if (!ok)
            return false;
    }
    return true;
}

PredicateKeyPath PredicateKeyPath::fromString(const QString &path, QString *error)
{
    PredicateKeyPath result;
    if (path.isEmpty())
        return result;
    const QStringList parts = path.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        QString problem;
        // "self" adds no component, so "a.self.b" becomes the same path as "a.b", and "self" alone
        // becomes the empty path.
        if (part.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0)
            continue;
        if (part.startsWith(QLatin1Char('@'))) {
            const Operator op = operatorNamed(part);
            if (op == Operator::None)
                problem = QStringLiteral("unknown collection operator \"%1\"").arg(part);
            else
                result.m_components.append({part, op});
        } else if (isValidKey(part)) {
            result.m_components.append({part, Operator::None});
        } else {
            problem =
                part.isEmpty() ? QStringLiteral("empty key") : QStringLiteral("invalid key \"%1\"").arg(part);
        }
        if (!problem.isEmpty()) {
            if (error)
                *error = QStringLiteral("Invalid key path \"%1\": %2").arg(path, problem);
            // Without components the result would evaluate like "self", so callers must use
            // isValid() to tell a failed parse from the empty path.
            result.m_components.clear();
            result.m_valid = false;
            return result;
        }
    }
    return result;
}

QString PredicateKeyPath::toString() const
{
    if (m_components.isEmpty())
        return QStringLiteral("self");
    QString s;
    for (const Component &c : m_components) {
        if (!s.isEmpty())
            s += QLatin1Char('.');
        // Operator components keep their "@" in the key, so joining the keys is enough to restore
        // the path.
        s += c.key;
    }
    return s;
}

QVariant PredicateKeyPath::valueForObject(const KeyValueCoding *object) const
{
    if (!object)
        return QVariant();
    // Only the empty path and a leading operator need the object wrapped in a variant. A leading
    // key is read from the object directly below.
    if (m_components.isEmpty() || m_components.first().op != Operator::None)
        return walk(m_components, 0, kvcVariant(object));
    QVariant first = object->valueForKey(m_components.first().key);
    if (m_components.size() == 1)
        return first;
    return walk(m_components, 1, first);
}

QVariant PredicateKeyPath::valueForValue(const QVariant &value) const
{
    if (KeyValueCoding *object = kvcObject(value))
        return valueForObject(object);
    return walk(m_components, 0, value);
}
