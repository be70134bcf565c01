/*
 * Asks for a name and reports one of three decisions, save, discard or cancel, to a delegate. The
 * sheet is built once in the constructor and can be shown either attached to a window or in a
 * blocking loop. Each decision follows the same path: record which button was pressed, close the
 * sheet, tell the delegate, then finish. The open flag guards that path, so one showing yields at
 * most one decision, and it also decides when a released controller may delete itself.
 */
#include "app/MainWindow/CustomSaveSheetController.h"

#include "app/MainWindow/IconMessageLayout.h"

#include "platform/Localization.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {
// Escape and the window's close box mean Cancel.
class SaveSheetWindow : public QDialog
{
public:
    explicit SaveSheetWindow(CustomSaveSheetController *controller)
        : m_controller(controller)
    {
    }
    void reject() override
    {
        // While the sheet is open, Escape becomes a cancel decision. That decision clears the open
        // flag before hiding the dialog, so a reject arriving later takes the plain QDialog path
        // and does not cancel twice.
        if (m_controller && m_controller->isOpen())
            m_controller->cancelChanges();
        else
            QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_controller && m_controller->isOpen()) {
            // The event is refused because cancelChanges() closes the sheet itself and also
            // informs the delegate.
            event->ignore();
            m_controller->cancelChanges();
            return;
        }
        QDialog::closeEvent(event);
    }

private:
    QPointer<CustomSaveSheetController> m_controller;
};
} // namespace

CustomSaveSheetController::CustomSaveSheetController(const QString &proposedName, QObject *parent)
    : QObject(parent)
{
    auto *window = new SaveSheetWindow(this);
    window->setObjectName(QStringLiteral("CustomSaveSheet"));
    const IconMessageLayout layout = IconMessageLayout::build(
        window, 3, QStringLiteral("saveMessageText"), QStringLiteral("saveInformativeText"));
    QGridLayout *grid = layout.grid;
    m_iconView = layout.icon;
    m_saveMessageText = layout.message;
    m_saveInformativeText = layout.informative;
    m_saveName = new QLineEdit(window);
    m_saveName->setObjectName(QStringLiteral("saveName"));
    grid->addWidget(m_saveName, 2, 1);
    auto *buttons = new QHBoxLayout;
    m_discardButton = new QPushButton(L("CoreCommon", "_Common_DiscardButton"), window);
    m_discardButton->setObjectName(QStringLiteral("discardButton"));
    // Without this, a focused Discard or Cancel button would take over Return from the default
    // Save button.
    m_discardButton->setAutoDefault(false);
    buttons->addWidget(m_discardButton);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), window);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_cancelButton);
    m_saveButton = new QPushButton(L("CoreCommon", "_Common_SaveButton"), window);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    buttons->addWidget(m_saveButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    window->setFixedWidth(480);
    m_saveSheet = window;

    connect(m_saveButton, &QPushButton::clicked, this, &CustomSaveSheetController::saveChanges);
    connect(m_discardButton, &QPushButton::clicked, this, &CustomSaveSheetController::discardChanges);
    connect(m_cancelButton, &QPushButton::clicked, this, &CustomSaveSheetController::cancelChanges);
    connect(m_saveName, &QLineEdit::textChanged, this, &CustomSaveSheetController::controlTextDidChange);
    // Return may reach both this handler and the default button; the second call to saveChanges()
    // finds the sheet closed and does nothing.
    connect(m_saveName, &QLineEdit::returnPressed, this, [this] {
        if (m_saveButton && m_saveButton->isEnabled())
            saveChanges();
    });
    if (!proposedName.isEmpty())
        m_saveName->setText(proposedName);
    // Needed when no name is proposed: the text never changes then, so no signal would disable
    // Save for the empty field.
    controlTextDidChange();
}

CustomSaveSheetController::~CustomSaveSheetController()
{
    delete m_saveSheet;
}

// Gives the controller up. A closed one is deleted once control returns to the event loop; an open
// one lives on until finish() runs after the user's decision.
void CustomSaveSheetController::release()
{
    m_released = true;
    if (!m_isOpen)
        deleteLater();
}

void CustomSaveSheetController::clearFlags()
{
    // Cleared on opening rather than on closing, so the last decision stays readable until the
    // sheet is shown again.
    m_saveButtonPressed = false;
    m_discardButtonPressed = false;
    m_cancelButtonPressed = false;
}

void CustomSaveSheetController::openSheetForWindow(QWidget *window)
{
    if (m_isOpen || !m_saveSheet)
        return;
    clearFlags();
    m_isRunningModal = false;
    m_isOpen = true;
    m_parentWindow = window ? window->window() : nullptr;
    // Reparenting also hides the dialog and replaces its window flags, so it must come before
    // open(). The sheet now belongs to the parent window as well, and Qt deletes it if that window
    // goes first.
    m_saveSheet->setParent(m_parentWindow, Qt::Sheet);
    m_saveSheet->setWindowModality(m_parentWindow ? Qt::WindowModal : Qt::ApplicationModal);
    m_saveSheet->adjustSize();
    m_saveSheet->open();
    m_saveName->setFocus();
}

// Blocks until the sheet closes. The delegate is called from inside exec(), so its work is done
// before this method returns.
void CustomSaveSheetController::runModal()
{
    if (m_isOpen || !m_saveSheet)
        return;
    clearFlags();
    m_isRunningModal = true;
    m_isOpen = true;
    m_saveSheet->setWindowModality(Qt::ApplicationModal);
    m_saveSheet->adjustSize();
    m_saveName->setFocus();
    // The controller may be destroyed while exec() runs, so members are touched afterwards only if
    // it still exists.
    QPointer<CustomSaveSheetController> self(this);
    m_saveSheet->exec();
    if (self)
        m_isRunningModal = false;
}

QString CustomSaveSheetController::saveName() const
{
    return m_saveName ? m_saveName->text() : QString();
}

void CustomSaveSheetController::setMessageText(const QString &text)
{
    if (m_saveMessageText)
        m_saveMessageText->setText(text);
}

void CustomSaveSheetController::setInformativeText(const QString &text)
{
    if (m_saveInformativeText)
        m_saveInformativeText->setText(text);
}

void CustomSaveSheetController::setIcon(const QImage &icon)
{
    // A null image leaves the current icon in place. Others are fitted into 64 by 64 with their
    // proportions kept: 128 by 32 becomes 64 by 16.
    if (m_iconView && !icon.isNull())
        m_iconView->setPixmap(
            QPixmap::fromImage(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CustomSaveSheetController::setSaveButtonTitle(const QString &title)
{
    if (m_saveButton)
        m_saveButton->setText(title);
}

void CustomSaveSheetController::setDiscardButtonHidden(bool hidden)
{
    if (m_discardButton)
        m_discardButton->setHidden(hidden);
}

void CustomSaveSheetController::setModalWindowTitle(const QString &title)
{
    if (m_saveSheet)
        m_saveSheet->setWindowTitle(title);
}

QVariant CustomSaveSheetController::userData() const
{
    // The returned copy is made while the lock is held, so a concurrent setUserData() cannot
    // change it halfway.
    std::lock_guard<std::mutex> lock(m_userDataMutex);
    return m_userData;
}

void CustomSaveSheetController::setUserData(const QVariant &data)
{
    std::lock_guard<std::mutex> lock(m_userDataMutex);
    m_userData = data;
}

void CustomSaveSheetController::controlTextDidChange()
{
    // Only the empty string disables Save; a name made of spaces counts as a name.
    if (m_saveButton && m_saveName)
        m_saveButton->setEnabled(!m_saveName->text().isEmpty());
}

void CustomSaveSheetController::saveChanges()
{
    // An empty name is never handed on, whatever sent the action.
    if (!m_isOpen || saveName().isEmpty())
        return;
    m_saveButtonPressed = true;
    // Closing comes before the delegate call, so the delegate sees a closed sheet and may open it
    // again. It must not delete the controller directly, because finish() still runs on it.
    closeWindow();
    if (m_delegate)
        m_delegate->saveChanges(this);
    finish();
}

void CustomSaveSheetController::discardChanges()
{
    if (!m_isOpen)
        return;
    m_discardButtonPressed = true;
    closeWindow();
    if (m_delegate)
        m_delegate->discardChanges(this);
    finish();
}

void CustomSaveSheetController::cancelChanges()
{
    if (!m_isOpen)
        return;
    m_cancelButtonPressed = true;
    closeWindow();
    if (m_delegate)
        m_delegate->cancelChanges(this);
    finish();
}

void CustomSaveSheetController::closeWindow()
{
    // Cleared before the dialog is hidden, so close or reject handling set off by hiding is not
    // taken for a new cancel.
    m_isOpen = false;
    if (!m_saveSheet)
        return;
    // A modal run is ended through done(), which makes exec() return; an attached sheet is simply
    // hidden.
    if (m_isRunningModal)
        m_saveSheet->done(QDialog::Accepted);
    else
        m_saveSheet->hide();
}

void CustomSaveSheetController::finish()
{
    // The delegate was told; the sheet may go at the end of this event.
    if (m_released && !m_isOpen)
        deleteLater();
}

// Passes the entered name to the stored callback, then schedules its own deletion even if there
// was nothing to call. The object therefore serves one save and must be created with new.
void CustomSaveSheetSaveAction::saveChanges(CustomSaveSheetController *sheet)
{
    if (m_save && sheet)
        m_save(sheet->saveName());
    deleteLater();
}
