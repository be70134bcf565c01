#include "app/Application/SystemSleepWatcher.h"

#include "platform/Logging.h"

#include <QDBusConnection>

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
    if (!m_connected)
        qCInfo(lcApplication) << "No login manager announces sleep on this system";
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
    if (start && m_willSleep)
        m_willSleep();
}
