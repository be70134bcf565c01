#pragma once

#include <QString>
#include <QUrl>

// The desktop services the application delegate uses. Remote notifications have no counterpart on
// this system (no service sends any). Keeping the display awake goes through the desktop's
// screensaver inhibition on the session bus where one answers, and does nothing otherwise. Tests put
// a recorder in its place.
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

    // Opens a file with its default application or a web page in the browser.
    virtual bool openURL(const QUrl &url);
    // Ends the main loop; the termination sequence has run by then.
    virtual void quitApplication();
    virtual void beep();
};
