#pragma once

#include <QString>
#include <QUrl>

// The desktop services the application delegate uses. Two have no counterpart on this system and
// do nothing: remote notifications (no service sends any) and power assertions that keep the display
// awake (syncs that would need one do not exist here). Tests put a recorder in its place.
class SystemServices
{
public:
    SystemServices() = default;
    SystemServices(const SystemServices &) = delete;
    SystemServices &operator=(const SystemServices &) = delete;
    virtual ~SystemServices();

    virtual void registerForRemoteNotificationTypes(int) { }
    // Answers the assertion's identifier, 0 when none was made.
    virtual quint32 createPowerAssertion(const QString &, int, const QString &) { return 0; }
    virtual void releasePowerAssertion(quint32) { }

    // Opens a file with its default application or a web page in the browser.
    virtual bool openURL(const QUrl &url);
    // Ends the main loop; the termination sequence has run by then.
    virtual void quitApplication();
    virtual void beep();
};
