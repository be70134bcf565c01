/*
 * Runs a delete action at once when the setting for the key is on, or else after the user confirms
 * it in a message box. The box opens without blocking, so the caller gets control back first and
 * the action runs later from the button handler. A null result means that the action has already
 * run.
 */
#include "app/Controls/DeleteQuestion.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

QMessageBox *askBeforeDeleting(QWidget *window, const QString &message, const QString &suppressKey,
    const std::function<void()> &deleteAction, DeleteQuestionSuppression suppression)
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(suppressKey)) {
        deleteAction();
        return nullptr;
    }
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, window);
    // The box deletes itself once closed, so the returned pointer is good only until then.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    QPushButton *remove = alert->addButton(L("CoreCommon", "_Common_DeleteButton"), QMessageBox::AcceptRole);
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    alert->setDefaultButton(remove);
    auto *suppress = new QCheckBox(L("SharedEditSheetContentSubViews", "_DoNotAskAgainCheckBox"), alert);
    alert->setCheckBox(suppress);
    // The handler runs after this function has returned, so it holds copies of the key and the
    // action.
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
        [remove, suppress, suppressKey, deleteAction, suppression](QAbstractButton *button) {
            if (button == remove || suppression == DeleteQuestionSuppression::StoredOnEitherButton)
                UserDefaults::standardUserDefaults()->setBoolForKey(suppress->isChecked(), suppressKey);
            if (button == remove)
                deleteAction();
        });
    alert->open();
    return alert;
}
