/*
 * Reads the animation setting from the user defaults, where a missing key counts as on, and tells
 * observers when it changes.
 */
#include "app/Controls/GUIAnimations.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

bool GUIAnimations::animateGUIElements()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromUtf8(animateGUIElementsKey);
    // Start-up writes YES; until it has, animations are on as well.
    return !defaults->hasKey(key) || defaults->boolForKey(key);
}

void GUIAnimations::observe(QObject *owner, std::function<void()> changed)
{
    NotificationCenter::defaultCenter()->addObserver(owner,
        QString::fromLatin1(PlatformKeys::UserDefaultsDidChangeNotification),
        [changed = std::move(changed)](const Notification &notification) {
            // The notification reports changes of the defaults in general and names the changed
            // key in userInfo, so other keys are filtered out here.
            if (notification.userInfo.value(QStringLiteral("key")).toString()
                == QLatin1String(animateGUIElementsKey))
                changed();
        });
}
