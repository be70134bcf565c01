/*
 * Builds a message box from a list of choices and reports the outcome through a callback. The box
 * opens without blocking, so the caller gets it back at once and the answer arrives later.
 */
#include "app/Controls/ChoiceQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

QMessageBox *askChoiceQuestion(QWidget *window, const QString &title, const QString &informative,
    const QStringList &choices, std::function<void(int)> answered)
{
    auto *alert = new QMessageBox(QMessageBox::Question, QString(), title, QMessageBox::NoButton, window);
    alert->setObjectName(QStringLiteral("choiceQuestion"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->setInformativeText(informative);
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons.append(alert->addButton(choice, QMessageBox::ActionRole));
    if (!buttons.isEmpty())
        alert->setDefaultButton(static_cast<QPushButton *>(buttons.first()));
    // Both connections below hold a copy of the lambda; the shared pointer gives the copies one
    // callback, so a press followed by the box's destruction reports once.
    auto once = std::make_shared<std::function<void(int)>>(std::move(answered));
    auto answer = [once](int index) {
        if (!*once)
            return;
        // Emptied before the call, so that a callback which destroys the box finds nothing left to
        // run when the destroyed handler fires.
        std::function<void(int)> call = std::move(*once);
        *once = nullptr;
        call(index);
    };
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
        [answer, buttons](QAbstractButton *button) { answer(int(buttons.indexOf(button))); });
    // Closed without a button (the window went away): no choice.
    QObject::connect(alert, &QObject::destroyed, [answer] { answer(-1); });
    alert->open();
    return alert;
}
