/*
 * Reads and writes values by key or dotted path through Qt properties, and keeps the observations
 * of such paths in one registry. An observed path becomes a chain of observations: the first key
 * is watched on the object itself, the rest on the objects its value currently holds. When a
 * setter announces a change, the registry first rebuilds the chain below that key and then runs
 * the callbacks on the same thread. The chain's links share one callback and end together. Each
 * object carries just a count of its observations, which must match the registry, since a count of
 * zero skips the registry altogether.
 */
#include "platform/KeyValueCoding.h"

#include "platform/Logging.h"

#include <QDebug>
#include <QHash>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace {

// One link of an observed path. For "a.b.c" the top link has key "a" and rest "b.c"; its children
// have key "b" and rest "c", and theirs have key "c" and an empty rest.
struct Observation
{
    const KeyValueCoding *object = nullptr;
    QString key; // first component, observed on object
    QString rest; // remaining key path, observed on the current value(s)
    QPointer<QObject> owner;
    // Tells an observation made without an owner from one whose owner has died, since owner is
    // null in both cases.
    bool hasOwner = false;
    std::shared_ptr<KeyValueCoding::ObserverCallback> callback;
    std::function<void()> ended; // top-level observations only
    // 0 for a top-level observation; ids start at 1, so no real parent has it.
    int parentId = 0;
    QList<int> childIds;
};

// A list gives the objects among its elements and skips plain values; a single object gives a list
// of one; anything else gives an empty list.
QList<const KeyValueCoding *> objectsInValue(const QVariant &value)
{
    QList<const KeyValueCoding *> result;
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &element : value.toList()) {
            if (KeyValueCoding *o = kvcObject(element))
                result.append(o);
        }
    } else if (KeyValueCoding *o = kvcObject(value)) {
        result.append(o);
    }
    return result;
}

// A single valid value counts as a list of one, an invalid one as an empty list. With a rest, as
// in "@sum.amount", each element is replaced by its value at "amount" before the operator runs,
// and elements that are not objects drop out.
QVariant applyCollectionOperator(const QVariant &collection, const QString &op, const QString &rest)
{
    QVariantList values;
    if (collection.typeId() == QMetaType::QVariantList)
        values = collection.toList();
    else if (collection.isValid())
        values.append(collection);
    // Counted before the rest is applied, so null elements count too and anything after "@count"
    // has no effect.
    if (op == QLatin1String("@count"))
        return QVariant(qlonglong(values.size()));
    if (!rest.isEmpty()) {
        QVariantList mapped;
        for (const QVariant &v : values) {
            if (KeyValueCoding *o = kvcObject(v))
                mapped.append(o->valueForKeyPath(rest));
        }
        values = mapped;
    }
    // Null values are left out of both the sum and the divisor: 2, null and 4 give a sum of 6 and
    // an average of 3. With no usable values the sum is 0 and the average is an invalid variant.
    if (op == QLatin1String("@sum") || op == QLatin1String("@avg")) {
        double sum = 0;
        int n = 0;
        for (const QVariant &v : values) {
            if (v.isValid() && !v.isNull()) {
                sum += v.toDouble();
                ++n;
            }
        }
        if (op == QLatin1String("@sum"))
            return sum;
        return n ? QVariant(sum / n) : QVariant();
    }
    if (op == QLatin1String("@min") || op == QLatin1String("@max")) {
        QVariant best;
        for (const QVariant &v : values) {
            if (!v.isValid() || v.isNull())
                continue;
            if (!best.isValid()) {
                best = v;
                continue;
            }
            // Values that cannot be ordered against the best so far compare as unordered and leave
            // it in place; of equal values the first stays.
            const auto order = QVariant::compare(v, best);
            if ((op == QLatin1String("@min") && order == QPartialOrdering::Less)
                || (op == QLatin1String("@max") && order == QPartialOrdering::Greater))
                best = v;
        }
        return best;
    }
    qCWarning(lcPlatform) << "Unknown collection operator" << op;
    return QVariant();
}

} // namespace

// One registry for every observation; objects only keep a count so unobserved ones pay nothing.
class KeyValueObservationRegistry
{
public:
    static KeyValueObservationRegistry &instance()
    {
        static KeyValueObservationRegistry registry;
        return registry;
    }

    // Registers one link and, through attachChildren, the links below it. The object must be
    // alive, as its value for the first key is read here when the path goes on.
    int add(const KeyValueCoding *object, const QString &keyPath, QObject *owner,
        std::shared_ptr<KeyValueCoding::ObserverCallback> callback, int parentId,
        std::function<void()> ended = {})
    {
        const int id = ++m_nextId;
        Observation obs;
        obs.object = object;
        const int dot = keyPath.indexOf(QLatin1Char('.'));
        obs.key = dot < 0 ? keyPath : keyPath.left(dot);
        obs.rest = dot < 0 ? QString() : keyPath.mid(dot + 1);
        obs.owner = owner;
        obs.hasOwner = owner != nullptr;
        obs.callback = std::move(callback);
        obs.parentId = parentId;
        obs.ended = std::move(ended);
        m_observations.insert(id, obs);
        m_byObject[object].append(id);
        const_cast<KeyValueCoding *>(object)->m_observationCount++;
        // Children are not listed under the owner: they go when their parent is removed.
        if (owner && parentId == 0) {
            m_byOwner[owner].append(id);
            // One connection per owner is enough, however many observations it has; the set
            // remembers which owners already have one.
            if (!m_ownersWatched.contains(owner)) {
                m_ownersWatched.insert(owner);
                QObject::connect(owner, &QObject::destroyed, [this, owner]() {
                    m_ownersWatched.remove(owner);
                    removeOwnedBy(owner);
                });
            }
        }
        attachChildren(id);
        return id;
    }

    // Ends an observation and everything below it. An unknown id, or one already removed, is
    // ignored, so calling this twice does no harm.
    void remove(int id)
    {
        auto it = m_observations.find(id);
        if (it == m_observations.end())
            return;
        // Copied and erased before the children go: each child looks for its parent to strike
        // itself from childIds, and finding none, it leaves the list being walked here alone.
        Observation obs = it.value();
        m_observations.erase(it);
        for (int child : obs.childIds)
            remove(child);
        auto byObj = m_byObject.find(obs.object);
        if (byObj != m_byObject.end()) {
            byObj->removeOne(id);
            if (byObj->isEmpty())
                m_byObject.erase(byObj);
            // Balances the increment in add(); didChangeValueForKey and the destructor rely on
            // this count to decide whether to come here.
            const_cast<KeyValueCoding *>(obs.object)->m_observationCount--;
        }
        if (obs.parentId) {
            auto parent = m_observations.find(obs.parentId);
            if (parent != m_observations.end())
                parent->childIds.removeOne(id);
        } else if (obs.hasOwner) {
            auto byOwner = m_byOwner.find(obs.owner.data());
            if (byOwner != m_byOwner.end()) {
                byOwner->removeOne(id);
                if (byOwner->isEmpty())
                    m_byOwner.erase(byOwner);
            }
        }
    }

    void removeOwnedBy(QObject *owner)
    {
        // The whole list is taken out first, so remove() does not edit it while it is being
        // walked.
        const QList<int> ids = m_byOwner.take(owner);
        for (int id : ids)
            remove(id);
    }

    // Called from the base destructor, so the object serves only as a lookup key and for its count
    // here; none of its virtual methods may be called.
    void objectDestroyed(const KeyValueCoding *object)
    {
        const QList<int> ids = m_byObject.value(object);
        QList<std::function<void()>> endings;
        for (int id : ids) {
            auto it = m_observations.find(id);
            if (it == m_observations.end())
                continue;
            // Only the observer of the object itself hears of the end; a child observation on a dying
            // object just goes away and its parent re-attaches on the next change.
            if (it->parentId == 0 && it->ended && !(it->hasOwner && !it->owner))
                endings.append(it->ended);
            remove(id);
        }
        m_byObject.remove(object);
        // Run last, when no observation of the object is left, so an ending may add or remove
        // observations without disturbing the loop above.
        for (const auto &ended : endings)
            ended();
    }

    // Works in two passes: the first picks the matching observations and rebuilds their chains,
    // the second runs the callbacks. Callbacks can change the registry freely, because both passes
    // walk copied lists of ids and look each id up again.
    void changed(const KeyValueCoding *object, const QString &key)
    {
        const QList<int> ids = m_byObject.value(object);
        QList<int> toCall;
        for (int id : ids) {
            auto it = m_observations.find(id);
            if (it == m_observations.end() || it->key.isEmpty() || it->key != key)
                continue;
            if (it->hasOwner && !it->owner)
                continue;
            // The key may now hold other objects, so the links below must move from the old ones
            // to the new ones before a callback can make further changes.
            if (!it->rest.isEmpty())
                reattachChildren(id);
            toCall.append(id);
        }
        for (int id : toCall) {
            // An earlier callback may have ended this observation (and destroyed what its callback
            // refers to): only observations still registered are called.
            auto it = m_observations.constFind(id);
            if (it == m_observations.cend() || (it->hasOwner && !it->owner))
                continue;
            // This copy of the shared pointer keeps the function alive while it runs, even if it
            // removes its own observation.
            const auto callback = it->callback;
            if (callback && *callback)
                (*callback)();
        }
    }

private:
    // Observes the rest of the path on each object the key holds now. If there is none, the chain
    // stops here until this key is announced again.
    void attachChildren(int id)
    {
        auto it = m_observations.find(id);
        if (it == m_observations.end() || it->rest.isEmpty())
            return;
        // Copied out because add() inserts into the same hash, which can move its entries and
        // invalidate the iterator.
        const QString rest = it->rest;
        const auto callback = it->callback;
        const QVariant value = it->object->valueForKey(it->key);
        QList<int> children;
        // add() calls attachChildren for the new link, so this recursion goes one key deeper each
        // time and ends when the rest is empty.
        for (const KeyValueCoding *child : objectsInValue(value))
            children.append(add(child, rest, nullptr, callback, id));
        auto again = m_observations.find(id);
        if (again != m_observations.end())
            again->childIds += children;
    }

    void reattachChildren(int id)
    {
        auto it = m_observations.find(id);
        if (it == m_observations.end())
            return;
        // The list is emptied first, so the removals find nothing to strike from it and
        // attachChildren starts afresh.
        const QList<int> old = it->childIds;
        it->childIds.clear();
        for (int child : old)
            remove(child);
        attachChildren(id);
    }

    int m_nextId = 0;
    QHash<int, Observation> m_observations;
    QHash<const KeyValueCoding *, QList<int>> m_byObject;
    QHash<QObject *, QList<int>> m_byOwner;
    QSet<QObject *> m_ownersWatched;
};

KeyValueCoding::~KeyValueCoding()
{
    if (m_observationCount > 0)
        KeyValueObservationRegistry::instance().objectDestroyed(this);
}

// Tries a declared property, then a dynamic one, then the undefined-key fall-back. A declared
// property is returned even when its value is invalid.
QVariant KeyValueCoding::valueForKey(const QString &key) const
{
    if (const QObject *object = asQObject()) {
        const QByteArray name = key.toUtf8();
        const int index = object->metaObject()->indexOfProperty(name.constData());
        if (index >= 0)
            return object->metaObject()->property(index).read(object);
        const QVariant dynamic = object->property(name.constData());
        if (dynamic.isValid())
            return dynamic;
    }
    return valueForUndefinedKey(key);
}

namespace {
// The keys setValueForKey is writing through properties, innermost last, and whether the setter
// announced each itself. Few at a time, and only on the thread that sets them.
struct KeyBeingSet
{
    const KeyValueCoding *object;
    const QString *key;
    bool announced;
};
// A stack, because a setter may set further keys before it returns; one per thread, so no lock is
// needed.
std::vector<KeyBeingSet> &keysBeingSet()
{
    thread_local std::vector<KeyBeingSet> keys;
    return keys;
}
} // namespace

// Writes only declared, writable properties; every other key, read-only and dynamic ones included,
// goes to the undefined-key fall-back and is not announced here.
void KeyValueCoding::setValueForKey(const QVariant &value, const QString &key)
{
    if (QObject *object = asQObject()) {
        const QByteArray name = key.toUtf8();
        const int index = object->metaObject()->indexOfProperty(name.constData());
        if (index >= 0 && object->metaObject()->property(index).isWritable()) {
            // Announce once: a setter that announces its own key is not announced twice.
            keysBeingSet().push_back({this, &key, false});
            object->metaObject()->property(index).write(object, value);
            // Nested calls have popped their own entries by now, so the last entry is again the
            // one pushed above.
            const bool announced = keysBeingSet().back().announced;
            keysBeingSet().pop_back();
            if (!announced)
                didChangeValueForKey(key);
            return;
        }
    }
    setValueForUndefinedKey(value, key);
}

QVariant KeyValueCoding::valueForUndefinedKey(const QString &key) const
{
    qCWarning(lcPlatform).noquote() << "valueForUndefinedKey:" << key;
    return QVariant();
}

void KeyValueCoding::setValueForUndefinedKey(const QVariant &, const QString &key)
{
    qCWarning(lcPlatform).noquote() << "setValueForUndefinedKey:" << key;
}

// Resolves the first key, then hands the rest to what it found. "items.owner.name" reads "items",
// asks each element for "owner.name" and collects the answers. A path that meets no object before
// its end gives an invalid variant.
QVariant KeyValueCoding::valueForKeyPath(const QString &keyPath) const
{
    const int dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        // Without a key before it the operator works on this object itself, so "@count" gives 1.
        if (keyPath.startsWith(QLatin1Char('@')))
            return applyCollectionOperator(kvcVariant(this), keyPath, QString());
        return valueForKey(keyPath);
    }
    const QString first = keyPath.left(dot);
    const QString rest = keyPath.mid(dot + 1);
    const QVariant value = valueForKey(first);
    if (rest.startsWith(QLatin1Char('@'))) {
        const int opEnd = rest.indexOf(QLatin1Char('.'));
        const QString op = opEnd < 0 ? rest : rest.left(opEnd);
        return applyCollectionOperator(value, op, opEnd < 0 ? QString() : rest.mid(opEnd + 1));
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList result;
        for (const QVariant &element : value.toList()) {
            KeyValueCoding *object = kvcObject(element);
            if (!object)
                continue;
            const QVariant sub = object->valueForKeyPath(rest);
            // Lists are merged into the result, so elements answering [1, 2] and [3] give [1, 2,
            // 3], not a list of lists.
            if (sub.typeId() == QMetaType::QVariantList)
                result += sub.toList();
            else
                result.append(sub);
        }
        return result;
    }
    if (KeyValueCoding *object = kvcObject(value))
        return object->valueForKeyPath(rest);
    return QVariant();
}

// Reads the path up to the last dot and sets the last key on what it finds: for "a.b.c", key "c"
// on the value of "a.b". A list has the value set on each of its objects; with no object there,
// nothing happens.
void KeyValueCoding::setValueForKeyPath(const QVariant &value, const QString &keyPath)
{
    const int dot = keyPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        setValueForKey(value, keyPath);
        return;
    }
    const QVariant target = valueForKeyPath(keyPath.left(dot));
    const QString last = keyPath.mid(dot + 1);
    if (target.typeId() == QMetaType::QVariantList) {
        for (const QVariant &element : target.toList()) {
            if (KeyValueCoding *object = kvcObject(element))
                object->setValueForKey(value, last);
        }
    } else if (KeyValueCoding *object = kvcObject(target)) {
        object->setValueForKey(value, last);
    }
}

int KeyValueCoding::addObserver(const QString &keyPath, QObject *owner, ObserverCallback callback)
{
    return KeyValueObservationRegistry::instance().add(
        this, keyPath, owner, std::make_shared<ObserverCallback>(std::move(callback)), 0);
}

int KeyValueCoding::addObserver(
    const QString &keyPath, QObject *owner, ObserverCallback callback, std::function<void()> ended)
{
    return KeyValueObservationRegistry::instance().add(
        this, keyPath, owner, std::make_shared<ObserverCallback>(std::move(callback)), 0, std::move(ended));
}

int KeyValueCoding::observeDestruction(QObject *owner, std::function<void()> destroyed)
{
    // An empty key never matches a change, so this observation only ever ends.
    return KeyValueObservationRegistry::instance().add(
        this, QString(), owner, std::make_shared<ObserverCallback>(), 0, std::move(destroyed));
}

void KeyValueCoding::removeObserver(int observationId)
{
    KeyValueObservationRegistry::instance().remove(observationId);
}

void KeyValueCoding::removeObserversOwnedBy(QObject *owner)
{
    KeyValueObservationRegistry::instance().removeOwnedBy(owner);
}

void KeyValueCoding::didChangeValueForKey(const QString &key)
{
    // The innermost key being set on this object, if any, learns that it was announced.
    std::vector<KeyBeingSet> &beingSet = keysBeingSet();
    // The search stops at the innermost entry for this object, matching or not. If setting "a"
    // makes its setter announce only "b", the entry for "a" stays unmarked and setValueForKey
    // still announces "a".
    for (auto it = beingSet.rbegin(); it != beingSet.rend(); ++it) {
        if (it->object != this)
            continue;
        if (*it->key == key)
            it->announced = true;
        break;
    }
    if (m_observationCount > 0)
        KeyValueObservationRegistry::instance().changed(this, key);
}

// The const is cast away because kvcObject recognises exactly one stored type, the non-const
// KeyValueCoding pointer.
QVariant kvcVariant(const KeyValueCoding *object)
{
    if (!object)
        return QVariant();
    return QVariant::fromValue(const_cast<KeyValueCoding *>(object));
}

// The stored type must match exactly: a variant made from a QObject or subclass pointer gives
// null, so objects have to be wrapped with kvcVariant.
KeyValueCoding *kvcObject(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<KeyValueCoding *>())
        return value.value<KeyValueCoding *>();
    return nullptr;
}

bool kvcIsObject(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<KeyValueCoding *>();
}

bool kvcIsNil(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (kvcIsObject(value))
        return kvcObject(value) == nullptr;
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return value.value<QObject *>() == nullptr;
    return false;
}

bool kvcBoolValue(const QVariant &value)
{
    if (kvcIsNil(value))
        return false;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString s = value.toString().trimmed().toLower();
        // Other text counts as true only if it is a whole number other than zero: "1" and "-1" are
        // true, while "0", "no" and "2.5" are false.
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0;
    }
    return value.toBool();
}

bool kvcValuesEqual(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Two nulls are equal whatever their types; a null never equals a value.
    if (aNull || bNull)
        return aNull == bNull;
    if (kvcIsObject(a) || kvcIsObject(b))
        return kvcObject(a) == kvcObject(b);
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i) {
            // Recursion applies the same rules to the elements, so nested lists are compared by
            // content and objects in them by identity.
            if (!kvcValuesEqual(la[i], lb[i]))
                return false;
        }
        return true;
    }
    return a == b;
}
