#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QObject;

// Access to an object's values by key name, with dotted key paths and observation.
//
// Objects travel inside QVariant as KeyValueCoding pointers (see kvcVariant / kvcObject), so identity
// comparison and key-path walks work the same for model objects, panes and controllers. To-many values
// are QVariantLists of such variants; a key path through a to-many key answers the flattened list of
// the values reached from each element.
class KeyValueCoding
{
public:
    KeyValueCoding() = default;
    KeyValueCoding(const KeyValueCoding &) = delete;
    KeyValueCoding &operator=(const KeyValueCoding &) = delete;
    virtual ~KeyValueCoding();

    // The default implementation reads and writes Qt properties of asQObject(); keys it cannot
    // resolve go to the undefined-key fall-backs.
    virtual QVariant valueForKey(const QString &key) const;
    virtual void setValueForKey(const QVariant &value, const QString &key);
    virtual QVariant valueForUndefinedKey(const QString &key) const;
    virtual void setValueForUndefinedKey(const QVariant &value, const QString &key);

    QVariant valueForKeyPath(const QString &keyPath) const;
    void setValueForKeyPath(const QVariant &value, const QString &keyPath);

    // The QObject behind this object, if it is one (used for property access and ownership).
    virtual QObject *asQObject() { return nullptr; }
    const QObject *asQObject() const { return const_cast<KeyValueCoding *>(this)->asQObject(); }

    // Observation. The callback runs whenever the value at keyPath may have changed: when the first
    // key changes on this object, or any later key changes on an object along the path. The
    // observation ends when removeObserver(id) is called, when owner is destroyed, or when this
    // object is destroyed. Callbacks run synchronously inside didChangeValueForKey.
    using ObserverCallback = std::function<void()>;
    int addObserver(const QString &keyPath, QObject *owner, ObserverCallback callback);
    // As above; ended runs once when the observation ends because this object is being destroyed
    // (not when it is removed or its owner goes away). By then the derived parts of this object are
    // gone already: ended must only forget the object, never call it.
    int addObserver(
        const QString &keyPath, QObject *owner, ObserverCallback callback, std::function<void()> ended);
    // Runs destroyed when this object is destroyed (with the same caveat as ended above), unless the
    // returned observation was removed or owner went away before.
    int observeDestruction(QObject *owner, std::function<void()> destroyed);
    static void removeObserver(int observationId);
    static void removeObserversOwnedBy(QObject *owner);
    bool hasObservers() const { return m_observationCount > 0; }

    // Announces that the value of key changed (setters of subclasses call this).
    void didChangeValueForKey(const QString &key);

private:
    friend class KeyValueObservationRegistry;
    // Model objects are many, and this is all they carry of it (the keys being set through
    // properties are kept aside, see setValueForKey).
    int m_observationCount = 0;
};

Q_DECLARE_METATYPE(KeyValueCoding *)

// Wraps an object for a QVariant; a null pointer gives an invalid variant.
QVariant kvcVariant(const KeyValueCoding *object);
// The object inside a variant, or null when the variant holds none.
KeyValueCoding *kvcObject(const QVariant &value);
template<class T>
T *kvcObjectAs(const QVariant &value)
{
    return dynamic_cast<T *>(kvcObject(value));
}
// True when the variant holds an object (possibly null) rather than a plain value.
bool kvcIsObject(const QVariant &value);
// True when the variant holds no value: invalid, a null pointer, or a null object variant.
bool kvcIsNil(const QVariant &value);
// A value as a boolean, also when it is text from a settings file ("true", "YES", "1"); nil is false.
bool kvcBoolValue(const QVariant &value);
// True when two values are equal: objects by identity, lists element-wise, numbers by value.
bool kvcValuesEqual(const QVariant &a, const QVariant &b);
