#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class KeyValueCoding;

// A dotted key path split once, so that evaluating it over many objects costs one valueForKey per
// component. Its results are those of KeyValueCoding::valueForKeyPath: to-many values are flattened
// lists, "@count", "@sum", "@avg", "@min" and "@max" apply to the collection reached so far (with the
// rest of the path mapped over its elements). In addition, "self" stands for the value itself at
// any position, QVariantMap/QVariantHash values answer their entries, and plain values answer
// "intValue", "integerValue", "doubleValue", "boolValue" and "stringValue".
class PredicateKeyPath
{
public:
    enum class Operator { None, Count, Sum, Avg, Min, Max };
    struct Component
    {
        QString key;
        Operator op = Operator::None;
        bool operator==(const Component &other) const { return key == other.key && op == other.op; }
    };

    PredicateKeyPath() = default; // the empty path: the value itself

    // Parses "a.b.@count"; an invalid path (empty components, unknown operator, characters other than
    // letters, digits and "_") gives an invalid PredicateKeyPath and a message.
    static PredicateKeyPath fromString(const QString &path, QString *error = nullptr);
    static bool isValidKey(QStringView key);
    static Operator operatorNamed(QStringView name);

    bool isValid() const { return m_valid; }
    bool isEmpty() const { return m_components.isEmpty(); }
    const QList<Component> &components() const { return m_components; }
    void append(const Component &component) { m_components.append(component); }
    QString toString() const; // "self" for the empty path

    QVariant valueForObject(const KeyValueCoding *object) const;
    QVariant valueForValue(const QVariant &value) const;

    bool operator==(const PredicateKeyPath &other) const
    {
        return m_valid == other.m_valid && m_components == other.m_components;
    }

private:
    QList<Component> m_components;
    bool m_valid = true;
};
