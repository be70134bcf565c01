/*
 * Judges by the Qt platform name first and the effective user second. Before the application
 * object exists the name is empty, which gives NoDisplay.
 */
#include "app/Controls/WebEngineAvailability.h"

#include <QByteArray>
#include <QGuiApplication>

#include <unistd.h>

WebEngineAvailability webEngineAvailability()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return WebEngineAvailability::NoDisplay;
    // For the administrator either variable is enough, the first only with exactly "1", the second
    // with the flag anywhere in it.
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX") != "1"
        && !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return WebEngineAvailability::Administrator;
    return WebEngineAvailability::Available;
}
