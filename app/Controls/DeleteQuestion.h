#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// When the state of the box that stops the question is stored: whichever button ends the question,
// or only when the user deletes (Cancel then changes nothing).
enum class DeleteQuestionSuppression { StoredOnEitherButton, StoredOnDeleteOnly };

// The question before deleting a record from the whole database, as a sheet on window, with a box
// to stop asking. With the setting suppressKey on, deletes at once. The box's state is stored under
// suppressKey as suppression says. Answers the question while it is open.
QMessageBox *askBeforeDeleting(QWidget *window, const QString &message, const QString &suppressKey,
    const std::function<void()> &deleteAction,
    DeleteQuestionSuppression suppression = DeleteQuestionSuppression::StoredOnEitherButton);
