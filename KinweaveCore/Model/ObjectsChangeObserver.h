#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class ManagedObject;

// Calls its target's action after changes of given keys (key paths allowed) of given objects.
// Changes are collected and reported once at the end of the pass of the event loop; by default only
// the most recent change is reported when several came together.
class ObjectsChangeObserver : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(ManagedObject *object, const QString &keyPath)>;

    // The action runs only while target lives.
    ObjectsChangeObserver(QObject *target, Action action, QObject *parent = nullptr);
    ~ObjectsChangeObserver() override;

    void setTarget(QObject *target);
    void setAction(Action action) { m_action = std::move(action); }
    void setObjectsToObserve(const QList<ManagedObject *> &objects, const QStringList &keyPaths);
    // Stops observing every object.
    void flushObservedObjects();
    void setOnlyCallWithMostRecentChangeIfMultipleChanges(bool onlyMostRecent)
    {
        m_onlyMostRecent = onlyMostRecent;
    }

private:
    void changed(ManagedObject *object, const QString &keyPath);
    void deliver();

    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
    QList<int> m_observations;
    struct Change
    {
        ManagedObject *object;
        QString keyPath;
    };
    QList<Change> m_changes;
    bool m_scheduled = false;
    bool m_onlyMostRecent = true;
};
