/*
 * Gathers key changes of observed objects and reports them through one queued call. changed
 * records each change and schedules deliver once; deliver then passes on the last change or each
 * distinct one. Replacing or flushing the observed objects also drops changes not yet delivered.
 */
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "KinweaveCore/Model/ManagedObject.h"

ObjectsChangeObserver::ObjectsChangeObserver(QObject *target, Action action, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_hasTarget(target != nullptr)
    , m_action(std::move(action))
{
}

ObjectsChangeObserver::~ObjectsChangeObserver()
{
    flushObservedObjects();
}

void ObjectsChangeObserver::setTarget(QObject *target)
{
    m_target = target;
    m_hasTarget = target != nullptr;
}

void ObjectsChangeObserver::setObjectsToObserve(
    const QList<ManagedObject *> &objects, const QStringList &keyPaths)
{
    flushObservedObjects();
    for (ManagedObject *object : objects) {
        if (!object)
            continue;
        for (const QString &keyPath : keyPaths)
            m_observations.append(
                object->addObserver(keyPath, this, [this, object, keyPath]() { changed(object, keyPath); }));
    }
}

void ObjectsChangeObserver::flushObservedObjects()
{
    for (int id : std::as_const(m_observations))
        KeyValueCoding::removeObserver(id);
    m_observations.clear();
    m_changes.clear();
}

void ObjectsChangeObserver::changed(ManagedObject *object, const QString &keyPath)
{
    m_changes.append({object, keyPath});
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ObjectsChangeObserver::deliver, Qt::QueuedConnection);
}

void ObjectsChangeObserver::deliver()
{
    m_scheduled = false;
    // Taking the list first lets changes made by the action collect anew for another delivery.
    const QList<Change> changes = std::move(m_changes);
    m_changes.clear();
    if (changes.isEmpty() || !m_action || (m_hasTarget && !m_target))
        return;
    if (m_onlyMostRecent) {
        m_action(changes.last().object, changes.last().keyPath);
        return;
    }
    // Keeps first occurrences in order: A, B, A is reported as A, B.
    QList<Change> unique;
    for (const Change &c : changes) {
        bool seen = false;
        for (const Change &u : std::as_const(unique))
            seen = seen || (u.object == c.object && u.keyPath == c.keyPath);
        if (!seen)
            unique.append(c);
    }
    for (const Change &c : std::as_const(unique)) {
        // Checked again for each change, since the previous action may have destroyed the target.
        if (m_hasTarget && !m_target)
            return;
        m_action(c.object, c.keyPath);
    }
}
