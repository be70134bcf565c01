#pragma once

#include <QImage>
#include <QMessageBox>
#include <QString>

class QWidget;

// A message with one OK button that does not hold up the caller: it opens, and the user (or a test)
// answers it when they see it. On a window it is window-modal, without one application-modal. A
// picture given replaces the standard icon.
void showNonBlockingAlert(QWidget *window, QMessageBox::Icon icon, const char *objectName,
    const QString &message, const QString &informative, const QImage &picture = QImage());
