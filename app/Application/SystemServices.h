#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// The desktop services the application delegate uses. Remote notifications have no counterpart on
// this system (no service sends any). Keeping the display awake goes through the desktop's
// screensaver inhibition on the session bus where one answers, and does nothing otherwise; the
// machine's announcement that it is about to sleep comes from the login manager on the system bus,
// and never without one. Tests put a recorder in its place.
class SystemServices
{
public:
    SystemServices() = default;
    SystemServices(const SystemServices &) = delete;
    SystemServices &operator=(const SystemServices &) = delete;
    virtual ~SystemServices();

    virtual void registerForRemoteNotificationTypes(int) { }
    // Answers the assertion's identifier, 0 when none was made.
    virtual quint32 createPowerAssertion(const QString &type, int level, const QString &name);
    virtual void releasePowerAssertion(quint32 identifier);
    // Calls handler each time the machine is about to sleep, from the event loop. A later call
    // replaces the handler; an empty one stops the observation.
    virtual void observeWillSleep(std::function<void()> handler);

    // Opens a file with its default application or a web page in the browser.
    virtual bool openURL(const QUrl &url);
    // Ends the main loop; the termination sequence has run by then.
    virtual void quitApplication();
    virtual void beep();

private:
    std::unique_ptr<QObject> m_sleepWatcher;
};
