#include "app/Application/SystemServices.h"

#include "platform/Logging.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>

SystemServices::~SystemServices() = default;

bool SystemServices::openURL(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qCWarning(lcApplication).noquote() << "Nothing could open" << url.toDisplayString();
    return false;
}

void SystemServices::quitApplication()
{
    QCoreApplication::quit();
}

void SystemServices::beep()
{
    QApplication::beep();
}
