#include "app/Application/SystemServices.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>

SystemServices::~SystemServices() = default;

bool SystemServices::openURL(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qWarning().noquote() << "Nothing could open" << url.toDisplayString();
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
