/*
 * Runs named, delayed calls for owner objects, with a single hidden QObject holding a timer for
 * each pending call. Posting stores the function under its timer id and the id under owner and
 * name; the timer event takes both out again and then runs the function. Cancelling, or the
 * owner's destroyed signal, removes the same pair of records without running anything. The maps
 * have no lock, so all use belongs on one thread.
 */
#include "platform/Deferred.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimerEvent>

namespace {

// Holds every pending call; each one is a timer of this object.
class DeferredRegistry : public QObject
{
public:
    static DeferredRegistry &instance()
    {
        // Created on first use and not deleted, so it does not depend on the order in which
        // statics are destroyed at exit.
        static DeferredRegistry *registry = new DeferredRegistry;
        return *registry;
    }

    void call(QObject *owner, const QString &name, int delayMs, std::function<void()> function)
    {
        // Without this the new id would overwrite the old one in m_byOwner, and the old timer
        // would still fire. Posted at 0 ms with a delay of 200 and again at 150, the call runs
        // once, at about 350.
        cancel(owner, name);
        // A negative delay counts as 0, which still waits for the event loop: the function does
        // not run inside call().
        const int timerId = startTimer(qMax(0, delayMs), Qt::PreciseTimer);
        if (timerId == 0) {
            qCWarning(lcPlatform) << "Deferred: could not start a timer for" << name;
            return;
        }
        m_calls.insert(timerId, Pending {owner, owner, name, std::move(function)});
        m_byOwner[owner].insert(name, timerId);
        // One connection per owner, however many calls it posts. The address is forgotten on
        // destruction, so a new object at the same address is watched afresh.
        if (!m_watched.contains(owner)) {
            m_watched.insert(owner);
            connect(owner, &QObject::destroyed, this, [this, owner] {
                m_watched.remove(owner);
                cancelAll(owner);
            });
        }
    }

    bool cancel(QObject *owner, const QString &name)
    {
        auto byOwner = m_byOwner.find(owner);
        if (byOwner == m_byOwner.end())
            return false;
        const auto byName = byOwner->find(name);
        if (byName == byOwner->end())
            return false;
        const int timerId = byName.value();
        byOwner->erase(byName);
        // Empty inner maps are dropped, so m_byOwner lists just the owners with pending calls.
        if (byOwner->isEmpty())
            m_byOwner.erase(byOwner);
        killTimer(timerId);
        m_calls.remove(timerId);
        return true;
    }

    void cancelAll(QObject *owner)
    {
        const QHash<QString, int> calls = m_byOwner.take(owner);
        for (int timerId : calls) {
            killTimer(timerId);
            m_calls.remove(timerId);
        }
    }

    bool isPending(QObject *owner, const QString &name) const
    {
        // value() works on a copy and adds no entry for an unknown owner, as operator[] would.
        return m_byOwner.value(owner).contains(name);
    }

    int pendingCount(QObject *owner) const { return int(m_byOwner.value(owner).size()); }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const int timerId = event->timerId();
        // QObject timers repeat until killed, and a call is to run once.
        killTimer(timerId);
        auto it = m_calls.find(timerId);
        if (it == m_calls.end())
            return;
        // Moved out and struck from both maps before it runs, so the function may post itself
        // again or cancel other calls.
        Pending pending = std::move(it.value());
        m_calls.erase(it);
        // Looked up by the plain address, because the guarded pointer may already be null.
        auto byOwner = m_byOwner.find(pending.key);
        if (byOwner != m_byOwner.end()) {
            byOwner->remove(pending.name);
            if (byOwner->isEmpty())
                m_byOwner.erase(byOwner);
        }
        // The owner is checked again: it may be in the middle of its destruction.
        if (pending.owner && pending.function)
            pending.function();
    }

private:
    struct Pending
    {
        QObject *key = nullptr; // the owner as it was registered, also while it is being destroyed
        QPointer<QObject> owner;
        QString name;
        std::function<void()> function;
    };

    DeferredRegistry()
    {
        // Timers fire in the thread of their object, so the registry moves to the application's
        // thread whichever thread first used it.
        if (QCoreApplication *app = QCoreApplication::instance())
            moveToThread(app->thread());
    }

    QHash<int, Pending> m_calls; // by timer id
    // Mirrors m_calls by owner and name; the two must change together.
    QHash<QObject *, QHash<QString, int>> m_byOwner;
    QSet<QObject *> m_watched;
};

} // namespace

void Deferred::call(QObject *owner, const QString &name, int delayMs, std::function<void()> function)
{
    // Without an owner, no destruction could end the call.
    if (!owner) {
        qCWarning(lcPlatform) << "Deferred::call without an owner:" << name;
        return;
    }
    DeferredRegistry::instance().call(owner, name, delayMs, std::move(function));
}

bool Deferred::cancel(QObject *owner, const QString &name)
{
    return DeferredRegistry::instance().cancel(owner, name);
}

void Deferred::cancelAll(QObject *owner)
{
    DeferredRegistry::instance().cancelAll(owner);
}

bool Deferred::isPending(QObject *owner, const QString &name)
{
    return DeferredRegistry::instance().isPending(owner, name);
}

int Deferred::pendingCount(QObject *owner)
{
    return DeferredRegistry::instance().pendingCount(owner);
}
