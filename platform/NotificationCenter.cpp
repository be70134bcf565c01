/*
 * Keeps each observation in a hash under its id, with two indexes beside it: the ids in order of
 * registration, which set the order of delivery, and the ids of each owner, which let an owner be
 * dropped as a whole. Whatever removes an observation has to keep all three in step. Posting takes
 * two passes, first collecting the matching ids, then looking each one up again just before its
 * callback runs. No lock guards this state; it belongs to the centre's thread, and postLater
 * reaches it through the event queue.
 */
#include "platform/NotificationCenter.h"

#include "platform/SoftCheck.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter *NotificationCenter::defaultCenter()
{
    // Never deleted, so the centre still exists while other static objects are being destroyed.
    static NotificationCenter *center = new NotificationCenter;
    return center;
}

NotificationCenter::NotificationCenter()
{
    // Deliveries of postLater belong on the main thread, whichever thread asked for the centre first.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

int NotificationCenter::addObserver(
    QObject *owner, const QString &name, const QVariant &object, Callback callback)
{
    const int id = ++m_nextId;
    Observation obs;
    obs.owner = owner;
    // Remembered apart from the weak pointer, which reads null both for an owner that died and for
    // one that was never given.
    obs.hasOwner = owner != nullptr;
    obs.name = name;
    obs.object = object;
    if (const void *identity = notificationObjectIdentity(object)) {
        QObject *qobject = nullptr;
        if (KeyValueCoding *kvc = kvcObject(object))
            qobject = kvc->asQObject();
        else
            qobject = static_cast<QObject *>(const_cast<void *>(identity));
        // A key-value object that is no QObject gets no guard, as its lifetime cannot be followed
        // weakly.
        if (qobject) {
            obs.objectGuard = qobject;
            obs.objectIsQObject = true;
        }
    }
    obs.callback = std::make_shared<Callback>(std::move(callback));
    m_observations.insert(id, std::move(obs));
    m_order.append(id);
    if (owner) {
        auto it = m_byOwner.find(owner);
        if (it == m_byOwner.end()) {
            m_byOwner.insert(owner, {id});
            // Connected only when the owner's entry is made, so there is one connection however
            // many observations it adds.
            connect(owner, &QObject::destroyed, this, [this, owner] { ownerDestroyed(owner); });
        } else {
            it->append(id);
        }
    }
    return id;
}

void NotificationCenter::ownerDestroyed(QObject *owner)
{
    // Taking the entry out lets a later object at the same address start afresh with its own
    // connection. The pointer serves only as a key here.
    const QList<int> ids = m_byOwner.take(owner);
    for (int id : ids)
        m_observations.remove(id);
    if (!ids.isEmpty())
        m_order.removeIf([this](int id) { return !m_observations.contains(id); });
}

void NotificationCenter::removeObserver(QObject *owner)
{
    if (!owner)
        return;
    auto it = m_byOwner.find(owner);
    if (it == m_byOwner.end())
        return;
    for (int id : std::as_const(*it))
        m_observations.remove(id);
    // Keep the (empty) entry: the destroyed connection stays and is not made twice.
    it->clear();
    m_order.removeIf([this](int id) { return !m_observations.contains(id); });
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name, const QVariant &object)
{
    if (!owner)
        return;
    auto it = m_byOwner.find(owner);
    if (it == m_byOwner.end())
        return;
    const void *identity = notificationObjectIdentity(object);
    it->removeIf([&](int id) {
        const auto obs = m_observations.constFind(id);
        if (obs == m_observations.cend())
            return true;
        // The name must be the registered one: removing "A" leaves an observation registered with
        // an empty name in place, though it hears "A" as well.
        if (!name.isEmpty() && obs->name != name)
            return false;
        if (object.isValid()) {
            const bool same = identity ? identity == notificationObjectIdentity(obs->object)
                                       : kvcValuesEqual(object, obs->object);
            if (!same)
                return false;
        }
        m_observations.remove(id);
        return true;
    });
    m_order.removeIf([this](int id) { return !m_observations.contains(id); });
}

void NotificationCenter::removeObservation(int observationId)
{
    auto it = m_observations.find(observationId);
    if (it == m_observations.end())
        return;
    // Observations without an owner are in no owner list, and this method is the only way to end
    // them.
    if (it->hasOwner && it->owner) {
        auto byOwner = m_byOwner.find(it->owner.data());
        if (byOwner != m_byOwner.end())
            byOwner->removeOne(observationId);
    }
    m_observations.erase(it);
    m_order.removeOne(observationId);
}

bool NotificationCenter::hasObservers(QObject *owner) const
{
    // An entry emptied by removeObserver counts as no observers.
    return !m_byOwner.value(owner).isEmpty();
}

void NotificationCenter::post(const Notification &notification)
{
    // From another thread the observations could change under the loop and observers would run
    // beside the main thread: deliver it from the main thread instead (postLater is for that).
    KW_CHECK(QThread::currentThread() == thread(), postLater(notification); return );
    // Collect first: observers may add or remove observations (and destroy owners) while we deliver.
    QList<int> matching;
    for (int id : std::as_const(m_order)) {
        const auto found = m_observations.constFind(id);
        if (found == m_observations.cend())
            continue;
        const Observation &obs = *found;
        if (!obs.name.isEmpty() && obs.name != notification.name)
            continue;
        if (obs.object.isValid()) {
            // Checked before the filter is compared, since the pointer inside it is stale once its
            // QObject is gone.
            if (obs.objectIsQObject && !obs.objectGuard)
                continue;
            if (!notificationObjectMatches(obs.object, notification.object))
                continue;
        }
        matching.append(id);
    }
    // With ids 1, 2 and 3 collected, a callback of 1 that removes 3 leaves only 2 to be called; an
    // observation 4 it adds is not in the list.
    for (int id : std::as_const(matching)) {
        const auto it = m_observations.constFind(id);
        if (it == m_observations.cend() || (it->hasOwner && !it->owner))
            continue;
        // Holding a share keeps the function alive while it runs, even if it removes its own
        // observation. The iterator must not be used after the call, which may change the hash.
        const std::shared_ptr<Callback> callback = it->callback;
        if (*callback)
            (*callback)(notification);
    }
}

void NotificationCenter::postLater(const Notification &notification)
{
    // The lambda carries its own copy, so the caller's notification may be gone by the time it is
    // delivered.
    QMetaObject::invokeMethod(
        this, [this, notification] { post(notification); }, Qt::QueuedConnection);
}
