/*
 * Subscribes to the login manager's sleep announcement on the system bus and runs the handler
 * before the machine goes down. The constructor connects first and takes a delay lock only when
 * that worked. From then on prepareForSleep runs the handler and gives the lock back before sleep,
 * and takes a new lock after waking, so the next sleep is held up as well. m_connected remembers
 * whether there is a subscription for the destructor to undo.
 */
#include "app/Application/SystemSleepWatcher.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {
constexpr char loginService[] = "org.freedesktop.login1";
constexpr char loginPath[] = "/org/freedesktop/login1";
constexpr char loginManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr char prepareForSleepSignal[] = "PrepareForSleep";
} // namespace

SystemSleepWatcher::SystemSleepWatcher(std::function<void()> willSleep)
    : m_willSleep(std::move(willSleep))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    m_connected = bus.isConnected()
        && bus.connect(QLatin1String(loginService), QLatin1String(loginPath),
            QLatin1String(loginManagerInterface), QLatin1String(prepareForSleepSignal), this,
            SLOT(prepareForSleep(bool)));
    if (!m_connected) {
        qCInfo(lcApplication) << "No login manager announces sleep on this system";
        return;
    }
    takeDelayLock();
}

void SystemSleepWatcher::takeDelayLock()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(loginService), QLatin1String(loginPath),
        QLatin1String(loginManagerInterface), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QCoreApplication::applicationName()
         << ApplicationTexts::mainTableText(QStringLiteral("_SystemSleepWatcher_DelayReason"))
         << QStringLiteral("delay");
    // Waits at most 2000 ms for the answer. The lock lasts while its file descriptor stays open,
    // so m_delayLock has to keep it.
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        QDBusConnection::systemBus().call(call, QDBus::Block, 2000);
    if (reply.isValid())
        m_delayLock = reply.value();
    else
        qCInfo(lcApplication).noquote() << "Sleep is not delayed for the program:" << reply.error().message();
}

SystemSleepWatcher::~SystemSleepWatcher()
{
    if (m_connected)
        QDBusConnection::systemBus().disconnect(QLatin1String(loginService), QLatin1String(loginPath),
            QLatin1String(loginManagerInterface), QLatin1String(prepareForSleepSignal), this,
            SLOT(prepareForSleep(bool)));
}

void SystemSleepWatcher::prepareForSleep(bool start)
{
    if (!start) {
        takeDelayLock();
        return;
    }
    // The handler runs with the lock still held; given back first, the machine could be asleep
    // before the handler had finished.
    if (m_willSleep)
        m_willSleep();
    // Giving the lock back lets the machine sleep.
    m_delayLock = QDBusUnixFileDescriptor();
}
