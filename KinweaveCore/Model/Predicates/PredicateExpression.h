#pragma once

#include "KinweaveCore/Model/Predicates/PredicateKeyPath.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantHash>

#include <memory>

class KeyValueCoding;
class PredicateNode;

// What an evaluation sees: the object (or plain value) being tested and the variables in scope.
struct PredicateEvaluation
{
    const KeyValueCoding *object = nullptr; // self, when it is an object
    const QVariant *value = nullptr; // self, when it is a plain value
    const QVariantHash *variables = nullptr;
    struct Binding
    {
        const QString *name;
        const QVariant *value;
    };
    QVarLengthArray<Binding, 4> bindings; // SUBQUERY variables, innermost last

    QVariant variable(const QString &name) const;
};

// The operands of comparisons: constants, key paths, variables, array literals and subqueries.
class PredicateExpression
{
public:
    enum class Type { Constant, KeyPath, Variable, Aggregate, Subquery };

    explicit PredicateExpression(Type type)
        : m_type(type)
    {
    }
    virtual ~PredicateExpression() = default;
    PredicateExpression(const PredicateExpression &) = delete;
    PredicateExpression &operator=(const PredicateExpression &) = delete;

    Type type() const { return m_type; }
    virtual QVariant evaluate(PredicateEvaluation &context) const = 0;
    // Appends the text form; clears *representable when the text would not parse back equal.
    virtual void write(QString &out, bool *representable) const = 0;
    virtual bool equals(const PredicateExpression &other) const = 0;

    // The text form of a constant value.
    static void writeValue(const QVariant &value, QString &out, bool *representable);
    static void writeString(const QString &s, QString &out);
    static bool sameConstant(const QVariant &a, const QVariant &b);

private:
    Type m_type;
};

using PredicateExpressionPtr = std::shared_ptr<const PredicateExpression>;

class PredicateConstantExpression : public PredicateExpression
{
public:
    explicit PredicateConstantExpression(const QVariant &value);
    const QVariant &value() const { return m_value; }
    QVariant evaluate(PredicateEvaluation &) const override { return m_value; }
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateExpression &other) const override;

private:
    QVariant m_value;
};

// A key path applied to self (no base) or to the value of another expression ($x.name,
// SUBQUERY(…).@count).
class PredicateKeyPathExpression : public PredicateExpression
{
public:
    PredicateKeyPathExpression(PredicateExpressionPtr base, PredicateKeyPath path);
    const PredicateExpressionPtr &base() const { return m_base; }
    const PredicateKeyPath &keyPath() const { return m_path; }
    QVariant evaluate(PredicateEvaluation &context) const override;
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateExpression &other) const override;

private:
    PredicateExpressionPtr m_base;
    PredicateKeyPath m_path;
};

class PredicateVariableExpression : public PredicateExpression
{
public:
    explicit PredicateVariableExpression(const QString &name);
    const QString &name() const { return m_name; }
    QVariant evaluate(PredicateEvaluation &context) const override { return context.variable(m_name); }
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateExpression &other) const override;

private:
    QString m_name;
};

// {a, b, c} whose elements are not all constants (constant ones become a constant list).
class PredicateAggregateExpression : public PredicateExpression
{
public:
    explicit PredicateAggregateExpression(QList<PredicateExpressionPtr> elements);
    QVariant evaluate(PredicateEvaluation &context) const override;
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateExpression &other) const override;

private:
    QList<PredicateExpressionPtr> m_elements;
};

// SUBQUERY(collection, $variable, predicate): the elements of the collection for which the
// predicate holds with the variable bound to the element.
class PredicateSubqueryExpression : public PredicateExpression
{
public:
    PredicateSubqueryExpression(PredicateExpressionPtr collection, const QString &variable,
        std::shared_ptr<const PredicateNode> predicate);
    QVariant evaluate(PredicateEvaluation &context) const override;
    // The number of matching elements, counting no further than limit.
    qsizetype count(PredicateEvaluation &context, qsizetype limit) const;
    void write(QString &out, bool *representable) const override;
    bool equals(const PredicateExpression &other) const override;

private:
    PredicateExpressionPtr m_collection;
    QString m_variable;
    std::shared_ptr<const PredicateNode> m_predicate;
};
