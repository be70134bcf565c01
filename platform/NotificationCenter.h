#pragma once

#include "platform/Notification.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// Notifications by name within the program.
//
// Observers register with an owner; the observation ends with removeObserver(owner) or when the owner
// is destroyed. An observer whose owner went away never hears a notification again, even when the
// owner is destroyed by an earlier observer of the same notification. Observers added while a
// notification is being delivered hear only later ones.
//
// post() delivers synchronously, in the order observers were added. Main thread only, except
// postLater(), which may be called from any thread and delivers on the main thread in a later pass of
// the event loop. A post() from another thread is logged as a failed check and delivered as by
// postLater().
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const Notification &)>;

    static NotificationCenter *defaultCenter();

    // Observes notifications named name (an empty name: every notification) whose object passes the
    // filter object (an invalid QVariant: any object; see notificationObjectMatches). Answers the
    // observation's id for removeObservation().
    int addObserver(QObject *owner, const QString &name, const QVariant &object, Callback callback);
    int addObserver(QObject *owner, const QString &name, Callback callback)
    {
        return addObserver(owner, name, QVariant(), std::move(callback));
    }
    int addObserver(QObject *owner, const QString &name, const QObject *object, Callback callback)
    {
        return addObserver(owner, name, notificationObject(object), std::move(callback));
    }
    int addObserver(QObject *owner, const QString &name, const KeyValueCoding *object, Callback callback)
    {
        return addObserver(owner, name, kvcVariant(object), std::move(callback));
    }

    // Ends every observation of owner.
    void removeObserver(QObject *owner);
    // Ends the observations of owner for name (an empty name: any name) and, when object is valid,
    // for that filter object.
    void removeObserver(QObject *owner, const QString &name, const QVariant &object = QVariant());
    void removeObservation(int observationId);
    bool hasObservers(QObject *owner) const;

    void post(const Notification &notification);
    void post(const QString &name, const QVariant &object = QVariant(), const QVariantMap &userInfo = {})
    {
        post(Notification {name, object, userInfo});
    }
    void post(const QString &name, const QObject *object, const QVariantMap &userInfo = {})
    {
        post(Notification {name, notificationObject(object), userInfo});
    }
    void post(const QString &name, const KeyValueCoding *object, const QVariantMap &userInfo = {})
    {
        post(Notification {name, kvcVariant(object), userInfo});
    }

    // Posts the notification in a later pass of the event loop, on the centre's (main) thread.
    void postLater(const Notification &notification);
    void postLater(const QString &name, const QVariant &object = QVariant(), const QVariantMap &userInfo = {})
    {
        postLater(Notification {name, object, userInfo});
    }

private:
    struct Observation
    {
        QPointer<QObject> owner;
        bool hasOwner = false;
        QString name;
        QVariant object;
        // Pointer filters are kept weakly as well, so a filter object that went away matches nothing
        // rather than a new object at the same address.
        QPointer<QObject> objectGuard;
        bool objectIsQObject = false;
        std::shared_ptr<Callback> callback;
    };

    NotificationCenter();
    void ownerDestroyed(QObject *owner);

    int m_nextId = 0;
    QList<int> m_order; // ids in the order observers were added
    QHash<int, Observation> m_observations;
    QHash<QObject *, QList<int>> m_byOwner;
};
