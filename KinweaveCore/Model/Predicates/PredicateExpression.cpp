/*
 * Evaluates the operands of a predicate, writes them as format text and compares them by
 * structure. One PredicateEvaluation travels down through the evaluate() calls, carrying the
 * object or value under test, the caller's variables and a stack of SUBQUERY bindings. Writing
 * appends to one shared string and clears the representable flag when some part has no text that
 * parses back, while still finishing the text. Equality looks at how expressions are built, not at
 * what they evaluate to.
 */
#include "KinweaveCore/Model/Predicates/PredicateExpression.h"

#include "KinweaveCore/Model/Predicates/PredicateNode.h"
#include "KinweaveCore/Model/Predicates/PredicateParser.h"
#include "KinweaveCore/Model/Predicates/PredicateValue.h"
#include "platform/KeyValueCoding.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

using Kind = PredicateValue::Kind;

QVariant PredicateEvaluation::variable(const QString &name) const
{
    // Searching from the end finds the innermost binding first, so in nested subqueries that both
    // use $x the inner one hides the outer. The caller's variables come last, and an unknown name
    // gives an invalid QVariant.
    for (qsizetype i = bindings.size() - 1; i >= 0; --i) {
        if (*bindings[i].name == name)
            return *bindings[i].value;
    }
    if (variables)
        return variables->value(name);
    return QVariant();
}

void PredicateExpression::writeString(const QString &s, QString &out)
{
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

// The flag is only ever cleared here, never set, so a single unwritable element inside nested
// lists marks the whole text. The caller has to start it at true.
void PredicateExpression::writeValue(const QVariant &value, QString &out, bool *representable)
{
    switch (PredicateValue::kind(value)) {
    case Kind::Null:
        out += QLatin1String("NULL");
        return;
    case Kind::Bool:
        out += value.toBool() ? QLatin1String("YES") : QLatin1String("NO");
        return;
    case Kind::Integer:
        out += QString::number(value.toLongLong());
        return;
    case Kind::Double: {
        const double d = value.toDouble();
        // Infinity and NaN have no number literal in the format, and QString::number() would turn
        // them into words such as inf.
        if (!std::isfinite(d)) {
            out += QLatin1String("<not a finite number>");
            *representable = false;
            return;
        }
        // Uses the fewest digits that still read back as the same double, so 0.1 stays 0.1. A
        // whole double such as 2.0 comes out as 2.
        out += QString::number(d, 'g', QLocale::FloatingPointShortest);
        return;
    }
    case Kind::String:
        writeString(*PredicateValue::string(value), out);
        return;
    case Kind::Date: {
        const QDate date = value.toDate();
        // ISO dates have four-digit years. Outside 1 to 9999 the flag is cleared, but the
        // DATE(...) text is still completed.
        if (date.year() < 1 || date.year() > 9999)
            *representable = false;
        out += QLatin1String("DATE(");
        writeString(date.toString(Qt::ISODate), out);
        out += QLatin1Char(')');
        return;
    }
    case Kind::DateTime: {
        const QDateTime utc = value.toDateTime().toUTC();
        // The year is checked after the change to UTC, because that is the date written: 23:30 on
        // 31 December 9999 at UTC-1 is already in year 10000.
        if (utc.date().year() < 1 || utc.date().year() > 9999)
            *representable = false;
        out += QLatin1String("DATETIME(");
        writeString(utc.toString(Qt::ISODateWithMs), out);
        out += QLatin1Char(')');
        return;
    }
    case Kind::List: {
        out += QLatin1Char('{');
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i)
                out += QLatin1String(", ");
            writeValue(list[i], out, representable);
        }
        out += QLatin1Char('}');
        return;
    }
    case Kind::Object:
        // Objects have no text form; this text deliberately fails to parse.
        out += QStringLiteral("<object 0x%1>").arg(quintptr(kvcObject(value)), 0, 16);
        *representable = false;
        return;
    case Kind::Map:
    case Kind::Other:
        out += QStringLiteral("<value of type %1>").arg(QString::fromLatin1(value.typeName()));
        *representable = false;
        return;
    }
}

bool PredicateExpression::sameConstant(const QVariant &a, const QVariant &b)
{
    const Kind ka = PredicateValue::kind(a), kb = PredicateValue::kind(b);
    const bool numberA = ka == Kind::Integer || ka == Kind::Double;
    const bool numberB = kb == Kind::Integer || kb == Kind::Double;
    // Integers and doubles are compared by value across kinds, which lets a 2.0 that was written
    // as 2 still equal its original. Other kinds must match exactly, so YES and 1 are different
    // constants.
    if (numberA && numberB)
        return PredicateValue::equal(a, b);
    if (ka != kb)
        return false;
    switch (ka) {
    case Kind::Null:
        return true;
    case Kind::List: {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        // Order counts here: {1, 2} and {2, 1} are different constants, although evaluating ==
        // treats collections as unordered.
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!sameConstant(la[i], lb[i]))
                return false;
        }
        return true;
    }
    case Kind::String:
        // Compares the exact text, case included; the [c] and [d] options belong to the comparison
        // and play no part here.
        return *PredicateValue::string(a) == *PredicateValue::string(b);
    case Kind::Bool:
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Object:
        return PredicateValue::equal(a, b);
    default:
        return a == b;
    }
}

// The value is normalized once, on construction, so write() and equals() work on the same form.
PredicateConstantExpression::PredicateConstantExpression(const QVariant &value)
    : PredicateExpression(Type::Constant)
    , m_value(PredicateValue::normalized(value))
{
}

void PredicateConstantExpression::write(QString &out, bool *representable) const
{
    writeValue(m_value, out, representable);
}

bool PredicateConstantExpression::equals(const PredicateExpression &other) const
{
    return other.type() == Type::Constant
        && sameConstant(m_value, static_cast<const PredicateConstantExpression &>(other).m_value);
}

PredicateKeyPathExpression::PredicateKeyPathExpression(PredicateExpressionPtr base, PredicateKeyPath path)
    : PredicateExpression(Type::KeyPath)
    , m_base(std::move(base))
    , m_path(std::move(path))
{
}

QVariant PredicateKeyPathExpression::evaluate(PredicateEvaluation &context) const
{
    // Without a base the path starts at the object, else at the plain value, else at an invalid
    // QVariant. With a base, as in $x.name, it starts at whatever the base evaluates to.
    if (!m_base) {
        if (context.object)
            return m_path.valueForObject(context.object);
        return m_path.valueForValue(context.value ? *context.value : QVariant());
    }
    return m_path.valueForValue(m_base->evaluate(context));
}

void PredicateKeyPathExpression::write(QString &out, bool *representable) const
{
    bool first = true;
    if (m_base) {
        m_base->write(out, representable);
        first = false;
    } else if (m_path.isEmpty()) {
        // An empty path without a base is the tested object itself. With a base, an empty path
        // adds nothing to the base's text.
        out += QLatin1String("SELF");
        return;
    }
    for (const PredicateKeyPath::Component &c : m_path.components()) {
        if (!first)
            out += QLatin1Char('.');
        first = false;
        // A key spelled like a keyword gets a # so that it parses as a key again: a key named in
        // is written #in. Path operators are left without it.
        if (c.op == PredicateKeyPath::Operator::None && PredicateParser::isReservedWord(c.key))
            out += QLatin1Char('#');
        out += c.key;
    }
}

bool PredicateKeyPathExpression::equals(const PredicateExpression &other) const
{
    if (other.type() != Type::KeyPath)
        return false;
    const auto &o = static_cast<const PredicateKeyPathExpression &>(other);
    // Both sides must have a base or both lack one. Testing this first ensures that neither m_base
    // nor o.m_base is null when equals() dereferences them.
    if (bool(m_base) != bool(o.m_base) || (m_base && !m_base->equals(*o.m_base)))
        return false;
    return m_path == o.m_path;
}

PredicateVariableExpression::PredicateVariableExpression(const QString &name)
    : PredicateExpression(Type::Variable)
    , m_name(name)
{
}

void PredicateVariableExpression::write(QString &out, bool *) const
{
    // The name is kept without its dollar sign, as the binding lookup expects, so the sign is
    // added only in the text.
    out += QLatin1Char('$');
    out += m_name;
}

bool PredicateVariableExpression::equals(const PredicateExpression &other) const
{
    return other.type() == Type::Variable
        && static_cast<const PredicateVariableExpression &>(other).m_name == m_name;
}

PredicateAggregateExpression::PredicateAggregateExpression(QList<PredicateExpressionPtr> elements)
    : PredicateExpression(Type::Aggregate)
    , m_elements(std::move(elements))
{
}

// The elements are evaluated anew on each call, since they may be key paths or variables whose
// values depend on the context. Their order is kept.
QVariant PredicateAggregateExpression::evaluate(PredicateEvaluation &context) const
{
    QVariantList list;
    list.reserve(m_elements.size());
    for (const PredicateExpressionPtr &e : m_elements)
        list.append(e->evaluate(context));
    return list;
}

void PredicateAggregateExpression::write(QString &out, bool *representable) const
{
    out += QLatin1Char('{');
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (i)
            out += QLatin1String(", ");
        m_elements[i]->write(out, representable);
    }
    out += QLatin1Char('}');
}

bool PredicateAggregateExpression::equals(const PredicateExpression &other) const
{
    if (other.type() != Type::Aggregate)
        return false;
    const auto &o = static_cast<const PredicateAggregateExpression &>(other);
    if (m_elements.size() != o.m_elements.size())
        return false;
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i]->equals(*o.m_elements[i]))
            return false;
    }
    return true;
}

PredicateSubqueryExpression::PredicateSubqueryExpression(PredicateExpressionPtr collection,
    const QString &variable, std::shared_ptr<const PredicateNode> predicate)
    : PredicateExpression(Type::Subquery)
    , m_collection(std::move(collection))
    , m_variable(variable)
    , m_predicate(std::move(predicate))
{
}

QVariant PredicateSubqueryExpression::evaluate(PredicateEvaluation &context) const
{
    // The collection is evaluated before the variable is bound, so a $x inside it refers to an
    // outer $x and not to this subquery's own.
    const QVariantList elements = PredicateValue::elements(m_collection->evaluate(context));
    QVariantList result;
    for (const QVariant &element : elements) {
        // Only the binding changes, not context.object, so a key path without the variable still
        // starts at the outer object. The binding holds pointers to the name and the element and
        // is removed before the loop moves on, so they never dangle.
        context.bindings.append({&m_variable, &element});
        const bool keep = m_predicate->evaluate(context);
        context.bindings.removeLast();
        if (keep)
            result.append(element);
    }
    return result;
}

// Counts matches as evaluate() would, but stops at limit and builds no list. With five matches and
// a limit of 2 it returns 2, enough to decide a test such as "more than one". A limit of 0 or less
// returns 0 without evaluating the collection.
qsizetype PredicateSubqueryExpression::count(PredicateEvaluation &context, qsizetype limit) const
{
    if (limit <= 0)
        return 0;
    const QVariantList elements = PredicateValue::elements(m_collection->evaluate(context));
    qsizetype n = 0;
    for (const QVariant &element : elements) {
        context.bindings.append({&m_variable, &element});
        const bool keep = m_predicate->evaluate(context);
        context.bindings.removeLast();
        // The increment runs only for kept elements, because && skips it when keep is false.
        if (keep && ++n >= limit)
            break;
    }
    return n;
}

void PredicateSubqueryExpression::write(QString &out, bool *representable) const
{
    out += QLatin1String("SUBQUERY(");
    m_collection->write(out, representable);
    out += QLatin1String(", $");
    out += m_variable;
    out += QLatin1String(", ");
    // Passing the flag on lets a part without a text form inside the inner predicate mark the
    // whole subquery.
    m_predicate->write(out, representable);
    out += QLatin1Char(')');
}

bool PredicateSubqueryExpression::equals(const PredicateExpression &other) const
{
    if (other.type() != Type::Subquery)
        return false;
    const auto &o = static_cast<const PredicateSubqueryExpression &>(other);
    // The variable's name is part of the structure, so two subqueries that differ only in using $x
    // or $y are unequal even though they select the same elements.
    return m_variable == o.m_variable && m_collection->equals(*o.m_collection)
        && m_predicate->equals(*o.m_predicate);
}
