#include "KinweaveCore/Support/RunLoopObserver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMap>
#include <QObject>
#include <QPointer>

namespace {

class RunLoopObserverRegistry : public QObject
{
public:
    static RunLoopObserverRegistry &instance()
    {
        static RunLoopObserverRegistry *registry = new RunLoopObserverRegistry;
        return *registry;
    }

    int add(QObject *owner, std::function<void()> callback)
    {
        connectDispatcher();
        const int handle = ++m_nextHandle;
        m_pending.insert(handle, Pending {owner, owner != nullptr, std::move(callback)});
        return handle;
    }

    void remove(int handle)
    {
        m_pending.remove(handle);
        m_firing.remove(handle);
    }
    bool contains(int handle) const { return m_pending.contains(handle) || m_firing.contains(handle); }

private:
    struct Pending
    {
        QPointer<QObject> owner;
        bool hadOwner = false;
        std::function<void()> callback;
    };

    void connectDispatcher()
    {
        QAbstractEventDispatcher *dispatcher = QCoreApplication::instance()
            ? QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())
            : nullptr;
        if (!dispatcher || dispatcher == m_dispatcher)
            return;
        m_dispatcher = dispatcher;
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &RunLoopObserverRegistry::fire);
    }

    void fire()
    {
        if (m_pending.isEmpty() || m_isFiring)
            return;
        // Some dispatchers announce the wait before they deliver what is posted; what is due (the
        // redraw of a loading screen) is delivered first, so the callbacks find it done.
        m_isFiring = true;
        QCoreApplication::sendPostedEvents();
        m_isFiring = false;
        if (m_pending.isEmpty())
            return;
        // Callbacks may add new ones, which wait for the next time the loop is about to wait, and may
        // cancel ones still due now.
        m_firing.insert(std::exchange(m_pending, {}));
        while (!m_firing.isEmpty()) {
            const Pending due = m_firing.take(m_firing.firstKey());
            if ((due.hadOwner && !due.owner) || !due.callback)
                continue;
            due.callback();
        }
    }

    QPointer<QAbstractEventDispatcher> m_dispatcher;
    QMap<int, Pending> m_pending;
    QMap<int, Pending> m_firing;
    int m_nextHandle = 0;
    bool m_isFiring = false;
};

} // namespace

RunLoopObserver::Handle RunLoopObserver::addObserver(QObject *owner, std::function<void()> callback)
{
    return RunLoopObserverRegistry::instance().add(owner, std::move(callback));
}

void RunLoopObserver::invalidateAndRemoveObserver(Handle &handle)
{
    if (handle != 0)
        RunLoopObserverRegistry::instance().remove(handle);
    handle = 0;
}

bool RunLoopObserver::isPending(Handle handle)
{
    return handle != 0 && RunLoopObserverRegistry::instance().contains(handle);
}
