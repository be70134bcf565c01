#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <functional>

// The settings the sheets follow while they are open.
namespace EditSheetSettings {

// A switch that is on unless the user turned it off.
inline bool isOn(const char *key)
{
    const QVariant value = UserDefaults::standardUserDefaults()->objectForKey(QString::fromLatin1(key));
    return value.isValid() ? value.toBool() : true;
}

// Calls changed after every change of the setting, until owner stops observing or goes away.
inline void observe(QObject *owner, const char *key, std::function<void()> changed)
{
    NotificationCenter::defaultCenter()->addObserver(owner,
        QString::fromLatin1(PlatformKeys::UserDefaultsDidChangeNotification),
        [key = QString::fromLatin1(key), changed = std::move(changed)](const Notification &notification) {
            if (notification.userInfo.value(QStringLiteral("key")).toString() == key)
                changed();
        });
}

} // namespace EditSheetSettings
