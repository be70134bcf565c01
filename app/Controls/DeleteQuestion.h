#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The question before deleting a record from the whole database, as a sheet on window, with a box
// to stop asking. With the setting suppressKey on, deletes at once. The box's state is stored under
// suppressKey whichever button ends the question. Answers the question while it is open.
QMessageBox *askBeforeDeleting(QWidget *window, const QString &message, const QString &suppressKey,
    const std::function<void()> &deleteAction);
