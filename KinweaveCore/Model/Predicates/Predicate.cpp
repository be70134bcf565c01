/*
 * Builds predicates and answers questions about them by handing the work to a shared, constant
 * node tree. Bad input to a factory does not throw here: it yields a predicate whose root is a
 * PredicateInvalidNode with the message and position, which errorString() and errorPosition() read
 * back. A predicate without a node stands for no condition, so the evaluating methods test for
 * that first and return true. The node's type is checked before each static_cast to a concrete
 * node class.
 */
#include "KinweaveCore/Model/Predicates/Predicate.h"

#include "KinweaveCore/Model/Predicates/PredicateNode.h"
#include "KinweaveCore/Model/Predicates/PredicateParser.h"

Predicate Predicate::predicateWithFormat(const QString &format, const QVariantList &argumentArray)
{
    return PredicateParser::parse(format, argumentArray);
}

Predicate Predicate::truePredicate()
{
    // One node serves all calls, so two results of this method are equal by pointer in operator==.
    static const auto node = std::make_shared<PredicateConstantNode>(true);
    return Predicate(node);
}

Predicate Predicate::falsePredicate()
{
    static const auto node = std::make_shared<PredicateConstantNode>(false);
    return Predicate(node);
}

Predicate Predicate::comparison(
    const QString &keyPath, Operator op, const QVariant &value, Options options, Modifier modifier)
{
    QString problem;
    const PredicateKeyPath path = PredicateKeyPath::fromString(keyPath, &problem);
    // Position -1 marks an error that has no place in a format string; errorString() then leaves
    // out "at position".
    if (!path.isValid())
        return Predicate(std::make_shared<PredicateInvalidNode>(problem, -1));
    // The null base makes the path start at the object or value under evaluation.
    auto left = std::make_shared<PredicateKeyPathExpression>(nullptr, path);
    auto right = std::make_shared<PredicateConstantExpression>(value);
    auto node = PredicateComparisonNode::create(left, op, right, modifier, options, &problem);
    if (!node)
        return Predicate(std::make_shared<PredicateInvalidNode>(problem, -1));
    return Predicate(node);
}

Predicate Predicate::andPredicate(const QList<Predicate> &subpredicates)
{
    return PredicateParser::compound(Type::And, subpredicates);
}

Predicate Predicate::orPredicate(const QList<Predicate> &subpredicates)
{
    return PredicateParser::compound(Type::Or, subpredicates);
}

Predicate Predicate::notPredicate(const Predicate &predicate)
{
    if (predicate.isNull())
        return falsePredicate(); // no condition matches everything, so its negation nothing
    // Must come after the null test, since isValid() is false for null too. Passing the invalid
    // predicate on keeps its message; wrapped in a NOT, a predicate that matches nothing would
    // match everything.
    if (!predicate.isValid())
        return predicate;
    return Predicate(
        std::make_shared<PredicateCompoundNode>(Type::Not, QList<PredicateNodePtr> {predicate.d}));
}

Predicate Predicate::predicateWithBlock(std::function<bool(const KeyValueCoding *)> block)
{
    return Predicate(std::make_shared<PredicateBlockNode>(std::move(block)));
}

bool Predicate::isValid() const
{
    // Also false for a null predicate, so callers that accept "no condition" have to ask isNull()
    // as well.
    return d && d->type() != Type::Invalid;
}

Predicate::Type Predicate::type() const
{
    return d ? d->type() : Type::Null;
}

QString Predicate::errorString() const
{
    if (!d || d->type() != Type::Invalid)
        return QString();
    const auto &invalid = static_cast<const PredicateInvalidNode &>(*d);
    if (invalid.position() < 0)
        return invalid.message();
    return QStringLiteral("%1 at position %2").arg(invalid.message()).arg(invalid.position());
}

int Predicate::errorPosition() const
{
    if (!d || d->type() != Type::Invalid)
        return -1;
    return static_cast<const PredicateInvalidNode &>(*d).position();
}

bool Predicate::evaluateWithObject(const KeyValueCoding *object) const
{
    if (!d)
        return true;
    PredicateEvaluation context;
    context.object = object;
    return d->evaluate(context);
}

bool Predicate::evaluateWithObject(const QVariant &object) const
{
    return evaluateWithObject(object, QVariantHash());
}

bool Predicate::evaluateWithObject(const QVariant &object, const QVariantHash &variables) const
{
    if (!d)
        return true;
    PredicateEvaluation context;
    // Key paths without a base start at context.object if it is set and fall back to
    // context.value, which lets plain values be tested too. The context only borrows the addresses
    // of object and variables; that suffices because evaluation ends within this call.
    context.object = kvcObject(object);
    context.value = &object;
    context.variables = &variables;
    return d->evaluate(context);
}

QVariantList Predicate::filteredArray(const QVariantList &values) const
{
    QVariantList result;
    for (const QVariant &v : values) {
        if (evaluateWithObject(v))
            result.append(v);
    }
    return result;
}

QString Predicate::predicateFormat() const
{
    if (!d || d->type() == Type::Invalid)
        return QString();
    QString out;
    bool representable = true;
    // The flag is dropped here, so the text may be one that does not parse back. Ask hasTextForm()
    // before storing it.
    d->write(out, &representable);
    return out;
}

bool Predicate::hasTextForm() const
{
    if (!d || d->type() == Type::Invalid)
        return false;
    QString out;
    bool representable = true;
    d->write(out, &representable);
    return representable;
}

bool Predicate::operator==(const Predicate &other) const
{
    // Saves walking a shared tree and also makes two null predicates equal; the next test then
    // rejects a null one against any other.
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    return d->equals(*other.d);
}

bool Predicate::simpleComparison(SimpleComparison *out) const
{
    if (!d || d->type() != Type::Comparison)
        return false;
    return static_cast<const PredicateComparisonNode &>(*d).simpleComparison(out);
}

QList<Predicate> Predicate::subpredicates() const
{
    QList<Predicate> result;
    // Only these three types are held in a PredicateCompoundNode, so the cast below depends on
    // this test. NOT gives a list of one.
    if (d && (d->type() == Type::And || d->type() == Type::Or || d->type() == Type::Not)) {
        for (const PredicateNodePtr &c : static_cast<const PredicateCompoundNode &>(*d).children())
            result.append(Predicate(c));
    }
    return result;
}
