/*
 * Builds a message box on the heap and opens it without waiting for the answer.
 */
#include "app/Application/ApplicationAlerts.h"

#include "platform/Localization.h"

#include <QCoreApplication>

void showNonBlockingAlert(QWidget *window, QMessageBox::Icon icon, const char *objectName,
    const QString &message, const QString &informative, const QImage &picture)
{
    auto *alert =
        new QMessageBox(icon, QCoreApplication::applicationName(), message, QMessageBox::NoButton, window);
    alert->setObjectName(QLatin1String(objectName));
    alert->setInformativeText(informative);
    if (!picture.isNull())
        alert->setIconPixmap(QPixmap::fromImage(picture));
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    // open() returns at once, so the box has to outlive this function; closing it deletes it, and
    // callers must not keep a pointer to it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
}
