#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;
class QWidget;

// A question with one button per choice, in the order given, as a sheet on window (or on its own
// without one). answered runs once with the index of the button pressed (0 for the first), or with -1
// when the question goes away unanswered.
QMessageBox *askChoiceQuestion(QWidget *window, const QString &title, const QString &informative,
    const QStringList &choices, std::function<void(int)> answered);
