/*
 * Evaluates, prints and compares the nodes of a predicate tree: constants, invalid nodes,
 * AND/OR/NOT compounds and comparisons. A compound asks its children in turn, while a comparison
 * obtains its operand values and passes them to matches(), directly or once per element for ANY,
 * ALL and NONE. Comparisons are built through create(), whose prepare() step compiles a constant
 * right side into a regex, pattern, folded text, lookup set or counting limit. Evaluation only
 * reads that prepared data, so prepare() must have run first. A right side that is not constant
 * takes the slower general route on each evaluation.
 */
#include "KinweaveCore/Model/Predicates/PredicateNode.h"

#include "KinweaveCore/Model/Predicates/PredicateValue.h"
#include "platform/KeyValueCoding.h"

#include <cmath>

using Kind = PredicateValue::Kind;
using Operator = Predicate::Operator;
using Modifier = Predicate::Modifier;

namespace {

// With neither option set the result is empty, which the code below tests as false to skip folding
// altogether.
StringFolding::Options foldingFor(Predicate::Options options)
{
    StringFolding::Options f;
    if (options & Predicate::CaseInsensitive)
        f |= StringFolding::CaseInsensitive;
    if (options & Predicate::DiacriticInsensitive)
        f |= StringFolding::DiacriticInsensitive;
    return f;
}

// A backslash makes the next character literal, and one at the very end stands for itself: a\*b*
// becomes the literals a, * and b followed by Any. Tokens are UTF-16 units, so a character stored
// as a surrogate pair needs two "?".
PredicateComparisonNode::LikePattern compileLike(QStringView pattern)
{
    using Token = PredicateComparisonNode::LikeToken;
    PredicateComparisonNode::LikePattern tokens;
    tokens.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i].unicode();
        if (c == u'\\' && i + 1 < pattern.size())
            tokens.append({Token::Literal, pattern[++i].unicode()});
        else if (c == u'*')
            tokens.append({Token::Any, 0});
        else if (c == u'?')
            tokens.append({Token::One, 0});
        else
            tokens.append({Token::Literal, c});
    }
    return tokens;
}

// Glob matching with one backtracking point: linear for the usual patterns, never recursive.
bool likeMatches(const PredicateComparisonNode::LikePattern &p, QStringView s)
{
    using Token = PredicateComparisonNode::LikeToken;
    const qsizetype n = p.size();
    // starJ is the last Any token seen and starI the text position where its match currently ends.
    // For a*bc against "abbc", the star first takes nothing, "b" matches, then "b" fails against
    // c. The star is widened to one "b" and the remaining "bc" matches.
    qsizetype i = 0, j = 0, starJ = -1, starI = 0;
    while (i < s.size()) {
        if (j < n
            && (p[j].kind == Token::One || (p[j].kind == Token::Literal && p[j].ch == s[i].unicode()))) {
            ++i;
            ++j;
        } else if (j < n && p[j].kind == Token::Any) {
            starJ = j++;
            starI = i;
        } else if (starJ >= 0) {
            // Only the latest star is widened; earlier ones can keep their shortest match because
            // the latest can absorb any extra text.
            j = starJ + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be stars, which match nothing.
    // An empty pattern therefore matches only empty text.
    while (j < n && p[j].kind == Token::Any)
        ++j;
    return j == n;
}

// Anchoring makes the expression cover the whole text: "b" does not match "abc", and in "a|b" both
// alternatives are anchored. With Unicode properties on, classes such as \w and \d are not limited
// to ASCII.
QRegularExpression makeRegex(const QString &pattern, Predicate::Options options)
{
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (options & Predicate::CaseInsensitive)
        o |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), o);
}

// MATCHES folds diacritics only; the expression itself ignores case.
StringFolding::Options regexFolding(Predicate::Options options)
{
    // Folding case in the pattern text would change its meaning, for instance turning \D into \d,
    // so case is left to the regex option.
    return (options & Predicate::DiacriticInsensitive) ? StringFolding::DiacriticInsensitive
                                                       : StringFolding::NoFolding;
}

const char *operatorText(Operator op)
{
    switch (op) {
    case Operator::EqualTo:
        return "==";
    case Operator::NotEqualTo:
        return "!=";
    case Operator::LessThan:
        return "<";
    case Operator::LessThanOrEqualTo:
        return "<=";
    case Operator::GreaterThan:
        return ">";
    case Operator::GreaterThanOrEqualTo:
        return ">=";
    case Operator::In:
        return "IN";
    case Operator::Contains:
        return "CONTAINS";
    case Operator::BeginsWith:
        return "BEGINSWITH";
    case Operator::EndsWith:
        return "ENDSWITH";
    case Operator::Like:
        return "LIKE";
    case Operator::Matches:
        return "MATCHES";
    case Operator::Between:
        return "BETWEEN";
    }
    return "==";
}

} // namespace

// ---- constant and invalid nodes

void PredicateConstantNode::write(QString &out, bool *) const
{
    out += type() == Type::True ? QLatin1String("TRUEPREDICATE") : QLatin1String("FALSEPREDICATE");
}

PredicateInvalidNode::PredicateInvalidNode(const QString &message, int position)
    : PredicateNode(Type::Invalid)
    , m_message(message)
    , m_position(position)
{
}

// The position is not compared: the same message found at two places counts as equal.
bool PredicateInvalidNode::equals(const PredicateNode &other) const
{
    return other.type() == Type::Invalid
        && static_cast<const PredicateInvalidNode &>(other).m_message == m_message;
}

// ---- compounds

PredicateCompoundNode::PredicateCompoundNode(Type type, QList<PredicateNodePtr> children)
    : PredicateNode(type)
    , m_children(std::move(children))
{
}

// Evaluation stops at the first child that decides the result, so cheap children are best placed
// first. An empty And is true and an empty Or is false, but Not requires a child.
bool PredicateCompoundNode::evaluate(PredicateEvaluation &context) const
{
    switch (type()) {
    case Type::And:
        for (const PredicateNodePtr &c : m_children) {
            if (!c->evaluate(context))
                return false;
        }
        return true;
    case Type::Or:
        for (const PredicateNodePtr &c : m_children) {
            if (c->evaluate(context))
                return true;
        }
        return false;
    case Type::Not:
        return !m_children.first()->evaluate(context);
    default:
        return false;
    }
}

void PredicateCompoundNode::write(QString &out, bool *representable) const
{
    // Nested And and Or children are put in parentheses, even inside a compound of the same type,
    // so the text shows the nesting of the tree.
    auto writeChild = [&](const PredicateNodePtr &c) {
        const bool group = c->type() == Type::And || c->type() == Type::Or;
        if (group)
            out += QLatin1Char('(');
        c->write(out, representable);
        if (group)
            out += QLatin1Char(')');
    };
    // Parentheses are always written here, so the child is written directly; writeChild would
    // double them around And and Or.
    if (type() == Type::Not) {
        out += QLatin1String("NOT (");
        m_children.first()->write(out, representable);
        out += QLatin1Char(')');
        return;
    }
    const QLatin1String joint = type() == Type::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (i)
            out += joint;
        writeChild(m_children[i]);
    }
}

// Children are compared in order, so "a AND b" does not equal "b AND a" although both give the
// same result.
bool PredicateCompoundNode::equals(const PredicateNode &other) const
{
    if (other.type() != type())
        return false;
    const auto &o = static_cast<const PredicateCompoundNode &>(other);
    if (m_children.size() != o.m_children.size())
        return false;
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->equals(*o.m_children[i]))
            return false;
    }
    return true;
}

// ---- comparisons

PredicateComparisonNode::PredicateComparisonNode(PredicateExpressionPtr left, Operator op,
    PredicateExpressionPtr right, Modifier modifier, Predicate::Options options)
    : PredicateNode(Type::Comparison)
    , m_left(std::move(left))
    , m_right(std::move(right))
    , m_op(op)
    , m_modifier(modifier)
    , m_options(options)
    , m_folding(foldingFor(options))
{
    // The most common left side, "key", is read straight from the object.
    if (m_left->type() == PredicateExpression::Type::KeyPath) {
        const auto &keyPath = static_cast<const PredicateKeyPathExpression &>(*m_left);
        const auto &components = keyPath.keyPath().components();
        // m_simpleKey points into the component list inside m_left. It stays valid because this
        // node shares ownership of that constant expression.
        if (!keyPath.base() && components.size() == 1
            && components.first().op == PredicateKeyPath::Operator::None)
            m_simpleKey = &components.first().key;
        m_leftIsSelf = !keyPath.base() && components.isEmpty();
        // Recognises SUBQUERY(…).@count, so that counting can stop early. The raw pointer is kept
        // alive by m_left, and prepare() clears it when a constant right side yields no limit.
        if (keyPath.base() && keyPath.base()->type() == PredicateExpression::Type::Subquery
            && components.size() == 1 && components.first().op == PredicateKeyPath::Operator::Count)
            m_countedSubquery = static_cast<const PredicateSubqueryExpression *>(keyPath.base().get());
    }
}

// The constructor cannot report failure, so an unusable constant is detected by prepare() and
// gives null with a message. The error pointer is written without a check and must not be null.
std::shared_ptr<const PredicateComparisonNode> PredicateComparisonNode::create(PredicateExpressionPtr left,
    Operator op, PredicateExpressionPtr right, Modifier modifier, Predicate::Options options, QString *error)
{
    auto node =
        std::make_shared<PredicateComparisonNode>(std::move(left), op, std::move(right), modifier, options);
    if (!node->prepare(error))
        return nullptr;
    return node;
}

// Succeeds only for a single plain key on the left and a constant on the right. On false, *out is
// left untouched.
bool PredicateComparisonNode::simpleComparison(Predicate::SimpleComparison *out) const
{
    if (!m_simpleKey || !m_rightIsConstant)
        return false;
    out->key = *m_simpleKey;
    out->op = m_op;
    out->options = m_options;
    out->modifier = m_modifier;
    out->value = m_constant;
    return true;
}

bool PredicateComparisonNode::prepare(QString *error)
{
    // Nothing can be compiled for a value known only at evaluation, so errors in such a value make
    // the comparison false later instead of failing here.
    if (m_right->type() != PredicateExpression::Type::Constant)
        return true;
    m_rightIsConstant = true;
    m_constant = static_cast<const PredicateConstantExpression &>(*m_right).value();
    const Kind kind = PredicateValue::kind(m_constant);
    if (kind == Kind::Object)
        m_constantObject = kvcObject(m_constant);
    if (m_countedSubquery && m_modifier == Modifier::Direct
        && (kind == Kind::Integer || kind == Kind::Double)) {
        // Comparing a count with c only needs to know the count up to floor(c) + 1.
        const double c = m_constant.toDouble();
        // For 3 the limit is 4: a count that reaches 4 already settles ==, < and > against 3. For
        // 2.5 it is 3, and for a negative constant 0, as any count is larger. The upper bound
        // keeps the conversion to qsizetype in range; larger, infinite and NaN constants use the
        // full count.
        if (std::isfinite(c) && c < 1e9)
            m_countLimit = c < 0 ? 0 : qsizetype(std::floor(c)) + 1;
        else
            m_countedSubquery = nullptr;
    } else {
        m_countedSubquery = nullptr;
    }

    // Bounds of the wrong shape are rejected at creation. The bounds themselves may be of any
    // kind, since matches() orders the value against each.
    if (m_op == Operator::Between) {
        if (kind != Kind::List || m_constant.toList().size() != 2) {
            *error = QStringLiteral("BETWEEN needs a list of two bounds");
            return false;
        }
        return true;
    }
    if (kind == Kind::String) {
        m_constantIsString = true;
        const QString &text = *PredicateValue::string(m_constant);
        switch (m_op) {
        case Operator::Matches:
            // The pattern loses its diacritics just as stringTest() strips them from the text,
            // otherwise an accented pattern could never match.
            m_regex = makeRegex(StringFolding::fold(text, regexFolding(m_options)), m_options);
            if (!m_regex.isValid()) {
                *error =
                    QStringLiteral("Invalid regular expression \"%1\": %2").arg(text, m_regex.errorString());
                return false;
            }
            break;
        case Operator::Like:
            // Folding comes before compiling because the tokens hold single characters that are
            // compared exactly.
            m_like = compileLike(StringFolding::fold(text, m_folding));
            break;
        default:
            // Equality and the BEGINSWITH, ENDSWITH and CONTAINS tests all use this text, so the
            // constant is folded once and not per object.
            m_foldedConstant = m_folding ? StringFolding::fold(text, m_folding) : text;
            // The matcher serves only unfolded searches. An empty constant gets none, which
            // stringTest() reads as "found in every text".
            if (m_op == Operator::Contains && !m_folding && !m_foldedConstant.isEmpty())
                m_matcher.emplace(m_foldedConstant, Qt::CaseSensitive);
            break;
        }
    } else if (kind == Kind::List && m_op == Operator::In) {
        // The list is split by kind: nulls become a flag, objects and strings are found by hash
        // lookup, and the rest is scanned with PredicateValue::equal(). Strings are stored folded,
        // so a lookup must fold its text the same way.
        auto set = std::make_shared<InSet>();
        for (const QVariant &element : m_constant.toList()) {
            switch (PredicateValue::kind(element)) {
            case Kind::Null:
                set->hasNull = true;
                break;
            case Kind::Object:
                set->objects.insert(kvcObject(element));
                break;
            case Kind::String: {
                const QString &s = *PredicateValue::string(element);
                set->strings.insert(m_folding ? StringFolding::fold(s, m_folding) : s);
                double d;
                qint64 i;
                bool integral;
                if (PredicateValue::numberValue(element, Kind::String, &d, &i, &integral))
                    set->others.append(element); // also meets numbers
                break;
            }
            default:
                set->others.append(element);
                break;
            }
        }
        m_inSet = std::move(set);
    }
    return true;
}

bool PredicateComparisonNode::evaluate(PredicateEvaluation &context) const
{
    if (m_leftIsSelf && context.object && m_rightIsConstant && m_modifier == Modifier::Direct) {
        // An object compared with constant objects: by identity, without wrapping it in a variant.
        if (m_inSet)
            return m_inSet->objects.contains(context.object);
        // The outer == flips the answer for NotEqualTo: with different objects, false == false
        // gives true.
        if (m_constantObject && (m_op == Operator::EqualTo || m_op == Operator::NotEqualTo))
            return (m_constantObject == context.object) == (m_op == Operator::EqualTo);
    }
    // The count may be cut off at m_countLimit, which does not change the outcome against the
    // constant. The pointer survives prepare() only for the Direct modifier, so matchesElements()
    // is not needed.
    if (m_countedSubquery && m_rightIsConstant)
        return matches(QVariant(qlonglong(m_countedSubquery->count(context, m_countLimit))), m_constant);
    // The direct read needs an object. When self is a plain value, the same key goes through the
    // expression instead.
    const QVariant left =
        m_simpleKey && context.object ? context.object->valueForKey(*m_simpleKey) : m_left->evaluate(context);
    if (m_rightIsConstant) {
        if (m_modifier == Modifier::Direct)
            return matches(left, m_constant);
        return matchesElements(left, m_constant);
    }
    const QVariant right = m_right->evaluate(context);
    if (m_modifier == Modifier::Direct)
        return matches(left, right);
    return matchesElements(left, right);
}

// The modifier decides how the element results combine, stopping at the first that settles it.
// With no elements, ANY is false while ALL and NONE are true.
bool PredicateComparisonNode::matchesElements(const QVariant &left, const QVariant &right) const
{
    const QVariantList elements = PredicateValue::elements(left);
    switch (m_modifier) {
    case Modifier::Any:
        for (const QVariant &e : elements) {
            if (matches(e, right))
                return true;
        }
        return false;
    case Modifier::All:
        for (const QVariant &e : elements) {
            if (!matches(e, right))
                return false;
        }
        return true;
    case Modifier::None:
        for (const QVariant &e : elements) {
            if (matches(e, right))
                return false;
        }
        return true;
    // evaluate() sends Direct comparisons to matches(), so this case is here only to complete the
    // switch.
    case Modifier::Direct:
        break;
    }
    return false;
}

std::optional<int> PredicateComparisonNode::order(const QVariant &left, const QVariant &right) const
{
    return PredicateValue::order(left, right, m_folding);
}

// Tests one pair of values. Values without an order make <, <=, > and >= all false, so "not less"
// does not imply "greater or equal". NotEqualTo, in contrast, is the exact negation of EqualTo.
bool PredicateComparisonNode::matches(const QVariant &left, const QVariant &right) const
{
    const QVariant &r = right;
    switch (m_op) {
    case Operator::EqualTo:
    case Operator::NotEqualTo: {
        bool equal;
        const QString *ls = PredicateValue::string(left);
        // Two texts can be compared with the constant as already folded. A null string or a left
        // side of another kind goes to the general rules of PredicateValue::equal().
        if (m_constantIsString && ls && !ls->isNull())
            equal = m_folding ? StringFolding::equalsFolded(*ls, m_foldedConstant, m_folding)
                              : *ls == m_foldedConstant;
        else
            equal = PredicateValue::equal(left, r, m_folding);
        return m_op == Operator::EqualTo ? equal : !equal;
    }
    case Operator::LessThan: {
        const auto o = order(left, right);
        return o && *o < 0;
    }
    case Operator::LessThanOrEqualTo: {
        const auto o = order(left, right);
        return o && *o <= 0;
    }
    case Operator::GreaterThan: {
        const auto o = order(left, right);
        return o && *o > 0;
    }
    case Operator::GreaterThanOrEqualTo: {
        const auto o = order(left, right);
        return o && *o >= 0;
    }
    case Operator::Between: {
        // prepare() has checked constant bounds, but a list from a variable or key path is first
        // seen here and simply fails when it has the wrong shape.
        if (PredicateValue::kind(r) != Kind::List)
            return false;
        const QVariantList bounds = r.toList();
        if (bounds.size() != 2)
            return false;
        const auto lo = PredicateValue::order(left, bounds[0], m_folding);
        const auto hi = PredicateValue::order(left, bounds[1], m_folding);
        // Both ends are inclusive: 3 against {3, 7} gives orders 0 and -1, which passes. A missing
        // order at either end fails the test.
        return lo && hi && *lo >= 0 && *hi <= 0;
    }
    case Operator::In:
        return inTest(left, r);
    case Operator::Contains:
    case Operator::BeginsWith:
    case Operator::EndsWith:
    case Operator::Like:
    case Operator::Matches: {
        // A null string fails every text operator, even CONTAINS with an empty text.
        if (const QString *ls = PredicateValue::string(left))
            return !ls->isNull() && stringTest(*ls, r);
        if (m_op == Operator::Contains && PredicateValue::kind(left) == Kind::List) {
            // A collection contains a value: membership.
            for (const QVariant &e : left.toList()) {
                if (PredicateValue::equal(e, r, m_folding))
                    return true;
            }
        }
        return false;
    }
    }
    return false;
}

// Works in two ways: a constant text uses what prepare() built, and any other right side is folded
// and compiled on the spot. The caller has already ruled out a null left string.
bool PredicateComparisonNode::stringTest(const QString &left, const QVariant &right) const
{
    if (m_rightIsConstant && m_constantIsString) {
        switch (m_op) {
        case Operator::BeginsWith:
            return m_folding ? StringFolding::startsWithFolded(left, m_foldedConstant, m_folding)
                             : left.startsWith(m_foldedConstant);
        case Operator::Contains:
            if (!m_folding)
                return !m_matcher || m_matcher->indexIn(QStringView(left)) >= 0;
            return StringFolding::containsFolded(left, m_foldedConstant, m_folding);
        case Operator::EndsWith:
            return m_folding ? StringFolding::endsWithFolded(left, m_foldedConstant, m_folding)
                             : left.endsWith(m_foldedConstant);
        case Operator::Like: {
            if (!m_folding)
                return likeMatches(m_like, left);
            // The view refers to the buffer's memory, so the buffer has to live until the match is
            // done.
            StringFolding::Buffer buffer;
            StringFolding::foldInto(left, m_folding, buffer);
            return likeMatches(m_like, StringFolding::view(buffer));
        }
        case Operator::Matches: {
            const StringFolding::Options f = regexFolding(m_options);
            // The expression is anchored, so having a match means that the whole text matched.
            return m_regex.match(f ? StringFolding::fold(left, f) : left).hasMatch();
        }
        default:
            return false;
        }
    }

    // A right-hand side known only now.
    const QString *rs = PredicateValue::string(right);
    // A right side that is not text, or is a null string, matches nothing.
    if (!rs || rs->isNull())
        return false;
    if (m_op == Operator::Matches) {
        const StringFolding::Options f = regexFolding(m_options);
        // The expression is compiled anew at each evaluation. One that does not compile gives
        // false, where prepare() would have reported an error.
        const QRegularExpression regex = makeRegex(f ? StringFolding::fold(*rs, f) : *rs, m_options);
        return regex.isValid() && regex.match(f ? StringFolding::fold(left, f) : left).hasMatch();
    }
    // Both sides are folded alike before the views are compared. The views l and r depend on these
    // buffers staying in scope.
    StringFolding::Buffer lb, rb;
    StringFolding::foldInto(left, m_folding, lb);
    StringFolding::foldInto(*rs, m_folding, rb);
    const QStringView l = StringFolding::view(lb), r = StringFolding::view(rb);
    switch (m_op) {
    case Operator::BeginsWith:
        return l.startsWith(r);
    case Operator::EndsWith:
        return l.endsWith(r);
    case Operator::Contains:
        return l.contains(r);
    case Operator::Like:
        return likeMatches(compileLike(r), l);
    default:
        return false;
    }
}

// Looks a value up in the prepared set, choosing the part of it by the kind of the value. A null
// is found only when the list holds a null, and a list is never found.
bool PredicateComparisonNode::inConstantList(const QVariant &left) const
{
    const InSet &set = *m_inSet;
    switch (PredicateValue::kind(left)) {
    case Kind::Null:
        return set.hasNull;
    case Kind::Object:
        return set.objects.contains(kvcObject(left));
    case Kind::List:
        return false;
    case Kind::String: {
        const QString &s = *PredicateValue::string(left);
        // A miss is not final for text: the scan below still compares it with the numbers and
        // other values, which may equal it.
        if (set.strings.contains(m_folding ? StringFolding::fold(s, m_folding) : s))
            return true;
        break;
    }
    default:
        break;
    }
    for (const QVariant &e : set.others) {
        if (PredicateValue::equal(left, e, m_folding))
            return true;
    }
    return false;
}

bool PredicateComparisonNode::inTest(const QVariant &left, const QVariant &right) const
{
    // The set exists only for a constant list. The code below serves lists known at evaluation and
    // right sides that are not lists.
    if (m_inSet)
        return inConstantList(left);
    const Kind rk = PredicateValue::kind(right);
    const Kind lk = PredicateValue::kind(left);
    // A null right side contains nothing, not even a null left side.
    if (rk == Kind::Null || lk == Kind::List)
        return false;
    if (rk == Kind::String) {
        // A text is "in" another when it occurs in it.
        if (lk != Kind::String)
            return false;
        StringFolding::Buffer lb, rb;
        StringFolding::foldInto(*PredicateValue::string(left), m_folding, lb);
        StringFolding::foldInto(*PredicateValue::string(right), m_folding, rb);
        // The roles are reversed compared with CONTAINS: "ab" IN "cabd" searches the right text
        // for the left one.
        return StringFolding::view(rb).contains(StringFolding::view(lb));
    }
    for (const QVariant &e : PredicateValue::elements(right)) {
        if (PredicateValue::equal(left, e, m_folding))
            return true;
    }
    return false;
}

// Any with BeginsWith and both options gives "ANY left BEGINSWITH[cd] right". The option letters
// have a fixed order, so equal options give equal text. The operands report through *representable
// whether they can be parsed back.
void PredicateComparisonNode::write(QString &out, bool *representable) const
{
    switch (m_modifier) {
    case Modifier::Any:
        out += QLatin1String("ANY ");
        break;
    case Modifier::All:
        out += QLatin1String("ALL ");
        break;
    case Modifier::None:
        out += QLatin1String("NONE ");
        break;
    case Modifier::Direct:
        break;
    }
    m_left->write(out, representable);
    out += QLatin1Char(' ');
    out += QLatin1String(operatorText(m_op));
    if (m_options) {
        out += QLatin1Char('[');
        if (m_options & Predicate::CaseInsensitive)
            out += QLatin1Char('c');
        if (m_options & Predicate::DiacriticInsensitive)
            out += QLatin1Char('d');
        out += QLatin1Char(']');
    }
    out += QLatin1Char(' ');
    m_right->write(out, representable);
}

// Only what the node was built from is compared; the prepared data follows from it. Operand order
// counts, so "a == b" and "b == a" are different.
bool PredicateComparisonNode::equals(const PredicateNode &other) const
{
    if (other.type() != Type::Comparison)
        return false;
    const auto &o = static_cast<const PredicateComparisonNode &>(other);
    return m_op == o.m_op && m_modifier == o.m_modifier && m_options == o.m_options
        && m_left->equals(*o.m_left) && m_right->equals(*o.m_right);
}
