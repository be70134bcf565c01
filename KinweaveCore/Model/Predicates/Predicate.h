#pragma once

#include "platform/KeyValueCoding.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <functional>
#include <memory>

class PredicateNode;

// A condition over objects and their key paths, parsed from a format string or built in code,
// evaluated in memory and written back as text that parses to an equal predicate.
//
// Format strings:
//   comparison   [ANY|SOME|ALL|NONE] expression operator[options] expression
//   operators    == = != <> < <= =< > >= => IN CONTAINS BEGINSWITH ENDSWITH LIKE MATCHES BETWEEN
//   options      [c] case-insensitive, [d] diacritic-insensitive, [cd] both
//   compounds    AND && OR || NOT ! ( ) TRUEPREDICATE FALSEPREDICATE
//   expressions  key paths (a.b.@count, SELF, self.entity.name, #keyword), $variables,
//                SUBQUERY(collection, $x, predicate), %@ (a value from the argument list),
//                %K (a key path from the argument list), "strings" and 'strings' with backslash
//                escapes, numbers, YES NO TRUE FALSE, NULL NIL, {array, literals},
//                DATE("2024-05-31") and DATETIME("2024-05-31T12:00:00.000Z")
// Keywords are case-insensitive. Arguments replace placeholders as values, so quotes and predicate
// syntax inside an argument are matched literally.
//
// Semantics: see PredicateValue for NULL, numbers, dates and objects. A to-many key path without a
// modifier compares the whole collection (== and != as unordered collections, CONTAINS tests
// membership); ANY, ALL and NONE test its elements. IN takes a collection (or a string: substring).
// String operators on values that are not strings are false. LIKE knows * and ? (backslash escapes
// them); MATCHES matches the whole text against a regular expression.
//
// A parse error gives an invalid predicate (isValid() false, errorString() says what and where);
// an invalid predicate matches nothing. The default-constructed predicate is null: no condition,
// matching everything.
//
// Text form: predicateFormat() writes strings in double quotes, numbers, YES/NO, NULL, dates as
// DATE("yyyy-MM-dd") and date-times as DATETIME("…Z") in UTC with milliseconds. Objects (and values
// such as byte arrays or maps) have no text form; hasTextForm() tells whether the text parses back.
//
// Objects among the arguments are held by pointer, not owned: they must outlive the predicate's use.
// A predicate is immutable and cheap to copy; it may be evaluated from several threads at once.
class Predicate
{
public:
    enum class Operator {
        EqualTo,
        NotEqualTo,
        LessThan,
        LessThanOrEqualTo,
        GreaterThan,
        GreaterThanOrEqualTo,
        In,
        Contains,
        BeginsWith,
        EndsWith,
        Like,
        Matches,
        Between, // the value is a list of two bounds, both included
    };
    enum class Modifier { Direct, Any, All, None };
    enum Option {
        NoOptions = 0x0,
        CaseInsensitive = 0x1,
        DiacriticInsensitive = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)
    enum class Type { Null, True, False, Comparison, And, Or, Not, Block, Invalid };

    Predicate() = default;

    // Placeholders take the arguments in order; extra arguments are ignored.
    static Predicate predicateWithFormat(const QString &format, const QVariantList &argumentArray = {});
    static Predicate truePredicate();
    static Predicate falsePredicate();

    // Built in code: keyPath operator value. The value may be any QVariant, objects included.
    static Predicate comparison(const QString &keyPath, Operator op, const QVariant &value,
        Options options = NoOptions, Modifier modifier = Modifier::Direct);
    // All or any of the given predicates; null ones are left out. No predicate at all gives
    // TRUEPREDICATE (AND) or FALSEPREDICATE (OR); a single one is answered as it is.
    static Predicate andPredicate(const QList<Predicate> &subpredicates);
    static Predicate orPredicate(const QList<Predicate> &subpredicates);
    static Predicate notPredicate(const Predicate &predicate);
    // A test written in code (for plain values the block gets null). It has no text form and equals
    // only itself.
    static Predicate predicateWithBlock(std::function<bool(const KeyValueCoding *object)> block);

    bool isNull() const { return !d; }
    bool isValid() const;
    Type type() const;
    QString errorString() const; // "… at position N" for an invalid predicate
    int errorPosition() const; // in the format string; -1 when valid

    bool evaluateWithObject(const KeyValueCoding *object) const;
    bool evaluateWithObject(const QVariant &object) const;
    // Variables ($name) outside a SUBQUERY take their values from variables.
    bool evaluateWithObject(const QVariant &object, const QVariantHash &variables) const;

    template<class T>
    QList<T *> filteredList(const QList<T *> &objects) const
    {
        QList<T *> result;
        for (T *object : objects) {
            if (evaluateWithObject(static_cast<const KeyValueCoding *>(object)))
                result.append(object);
        }
        return result;
    }
    QVariantList filteredArray(const QVariantList &values) const;

    QString predicateFormat() const;
    bool hasTextForm() const;

    // Structural equality: same tree, same constants (numbers by value).
    bool operator==(const Predicate &other) const;
    bool operator!=(const Predicate &other) const { return !(*this == other); }

    // For a compound (AND, OR, NOT) its parts; otherwise empty.
    QList<Predicate> subpredicates() const;

    // "key operator constant" with one plain key of the object on the left (fetches use it to
    // narrow their candidates through an index).
    struct SimpleComparison
    {
        QString key;
        Operator op;
        Options options;
        Modifier modifier;
        QVariant value;
    };
    bool simpleComparison(SimpleComparison *out) const;

    // Internal: the tree behind the predicate.
    explicit Predicate(std::shared_ptr<const PredicateNode> node)
        : d(std::move(node))
    {
    }
    const std::shared_ptr<const PredicateNode> &node() const { return d; }

private:
    std::shared_ptr<const PredicateNode> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Predicate::Options)
