#include "app/Application/SystemServices.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Application/SystemSleepWatcher.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>
#include <QDesktopServices>

namespace {
constexpr char screenSaverService[] = "org.freedesktop.ScreenSaver";
constexpr char screenSaverPath[] = "/org/freedesktop/ScreenSaver";

// The desktop's screensaver on the session bus, asked only when someone offers it there.
bool screenSaverIsPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QLatin1String(screenSaverService)).value();
}

} // namespace

SystemServices::~SystemServices() = default;

void SystemServices::observeWillSleep(std::function<void()> handler)
{
    m_sleepWatcher.reset();
    if (handler)
        m_sleepWatcher = std::make_unique<SystemSleepWatcher>(std::move(handler));
}

quint32 SystemServices::createPowerAssertion(const QString &type, int level, const QString &name)
{
    // Only keeping the display on is asked for; anything else has no counterpart here.
    if (type != QLatin1String("NoDisplaySleepAssertion") || level == 0 || !screenSaverIsPresent())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(screenSaverService),
        QLatin1String(screenSaverPath), QLatin1String(screenSaverService), QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << name;
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        qCWarning(lcApplication).noquote()
            << "The screensaver refused to stay off:" << reply.error().message();
        return 0;
    }
    return reply.value();
}

void SystemServices::releasePowerAssertion(quint32 identifier)
{
    if (identifier == 0 || !screenSaverIsPresent())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(screenSaverService),
        QLatin1String(screenSaverPath), QLatin1String(screenSaverService), QStringLiteral("UnInhibit"));
    call << identifier;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

bool SystemServices::openURL(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qCWarning(lcApplication).noquote() << "Nothing could open" << url.toDisplayString();
    return false;
}

void SystemServices::quitApplication()
{
    // The documents have closed by now; a quit that asked the windows again could be refused by
    // one of them and leave the program running with nothing to show.
    QCoreApplication::exit(0);
}

void SystemServices::beep()
{
    QApplication::beep();
}
