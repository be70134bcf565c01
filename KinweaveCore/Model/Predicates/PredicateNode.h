#pragma once

#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/Predicates/PredicateExpression.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringMatcher>

#include <functional>

#include <optional>

// The tree behind a Predicate. Nodes are immutable once built, so predicates can be shared and
// evaluated from several threads.
class PredicateNode
{
public:
    using Type = Predicate::Type;

    explicit PredicateNode(Type type)
        : m_type(type)
    {
    }
    virtual ~PredicateNode() = default;
    PredicateNode(const PredicateNode &) = delete;
    PredicateNode &operator=(const PredicateNode &) = delete;

    Type type() const { return m_type; }
    virtual bool evaluate(PredicateEvaluation &context) const = 0;
    virtual void write(QString &out, bool *representable) const = 0;
    virtual bool equals(const PredicateNode &other) const = 0;

private:
    Type m_type;
};

using PredicateNodePtr = std::shared_ptr<const PredicateNode>;

// TRUEPREDICATE / FALSEPREDICATE.
class PredicateConstantNode : public PredicateNode
{
public:
    explicit PredicateConstantNode(bool value)
        : PredicateNode(value ? Type::True : Type::False)
    {
    }
    bool evaluate(PredicateEvaluation &) const override { return type() == Type::True; }
    void write(QString &out, bool *) const override;
    bool equals(const PredicateNode &other) const override { return other.type() == type(); }
};

// A predicate that failed to parse or build; it matches nothing.
class PredicateInvalidNode : public PredicateNode
{
public:
    PredicateInvalidNode(const QString &message, int position);
    const QString &message() const { return m_message; }
    int position() const { return m_position; }
    bool evaluate(PredicateEvaluation &) const override { return false; }
    void write(QString &, bool *representable) const override { *representable = false; }
    bool equals(const PredicateNode &other) const override;

private:
    QString m_message;
    int m_position;
};

// A test written in code.
class PredicateBlockNode : public PredicateNode
{
public:
    explicit PredicateBlockNode(std::function<bool(const KeyValueCoding *)> block)
        : PredicateNode(Type::Block)
        , m_block(std::move(block))
    {
    }
    bool evaluate(PredicateEvaluation &context) const override { return m_block && m_block(context.object); }
    void write(QString &out, bool *representable) const override
    {
        out += QLatin1String("<block>");
        *representable = false;
    }
    bool equals(const PredicateNode &other) const override { return &other == this; }

private:
    std::function<bool(const KeyValueCoding *)> m_block;
};

// AND / OR over two or more parts, NOT over one.
class PredicateCompoundNode : public PredicateNode
{
public:
    PredicateCompoundNode(Type type, QList<PredicateNodePtr> children);
    const QList<PredicateNodePtr> &children() const { return m_children; }
    bool evaluate(PredicateEvaluation &context) const override;
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateNode &other) const override;

private:
    QList<PredicateNodePtr> m_children;
};

class PredicateComparisonNode : public PredicateNode
{
public:
    using Operator = Predicate::Operator;
    using Modifier = Predicate::Modifier;

    // Checks the operands (BETWEEN needs two bounds, MATCHES a valid expression) and prepares the
    // constant right-hand side once: folded text, a substring matcher, a LIKE pattern, a regular
    // expression or a lookup set for IN. Answers null with a message when the operands do not fit.
    static std::shared_ptr<const PredicateComparisonNode> create(PredicateExpressionPtr left, Operator op,
        PredicateExpressionPtr right, Modifier modifier, Predicate::Options options, QString *error);

    bool evaluate(PredicateEvaluation &context) const override;
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateNode &other) const override;

    // A compiled LIKE pattern.
    struct LikeToken
    {
        enum Kind : quint8 { Literal, One, Any } kind;
        char16_t ch;
    };
    using LikePattern = QList<LikeToken>;

    PredicateComparisonNode(PredicateExpressionPtr left, Operator op, PredicateExpressionPtr right,
        Modifier modifier, Predicate::Options options);

    bool simpleComparison(Predicate::SimpleComparison *out) const;

private:
    // right is the constant when there is one.
    bool matches(const QVariant &left, const QVariant &right) const;
    bool matchesElements(const QVariant &left, const QVariant &right) const; // ANY, ALL, NONE
    bool stringTest(const QString &left, const QVariant &right) const;
    bool inTest(const QVariant &left, const QVariant &right) const;
    bool inConstantList(const QVariant &left) const;
    std::optional<int> order(const QVariant &left, const QVariant &right) const;
    bool prepare(QString *error);

    PredicateExpressionPtr m_left;
    PredicateExpressionPtr m_right;
    const QString *m_simpleKey = nullptr; // the left side is one plain key of self
    bool m_leftIsSelf = false;
    // SUBQUERY(…).@count compared with a number: counting stops once the answer is known.
    const PredicateSubqueryExpression *m_countedSubquery = nullptr;
    qsizetype m_countLimit = 0;
    Operator m_op;
    Modifier m_modifier;
    Predicate::Options m_options;
    StringFolding::Options m_folding;

    // Prepared from a constant right-hand side.
    bool m_rightIsConstant = false;
    QVariant m_constant;
    QString m_foldedConstant; // the constant text folded with the options
    const KeyValueCoding *m_constantObject = nullptr;
    bool m_constantIsString = false;
    std::optional<QStringMatcher> m_matcher;
    LikePattern m_like;
    QRegularExpression m_regex;
    struct InSet
    {
        QSet<const KeyValueCoding *> objects;
        QSet<QString> strings; // folded
        QVariantList others; // numbers, dates, numeric strings, …
        bool hasNull = false;
    };
    std::shared_ptr<const InSet> m_inSet;
};
