/*
 * Runs the close questions of an editor window and carries their outcome to a document waiting to
 * close. Two kinds of question, the save sheet and the read-only question, count as one state
 * through isAsking, so a second is not put on top of the first. A review stores its callback,
 * starts the ordinary close request and is answered through answerCloseReview, either at once or
 * when the user has chosen. The toolbar helpers at the end need createToolbar to have run first.
 */
#include "app/MainWindow/EditorWindowController.h"

#include "app/MainWindow/EditsInReadOnlyDatabase.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

bool EditorWindowController::windowShouldClose()
{
    if (m_closing)
        return true;
    if (isAsking())
        return false;
    return askBeforeClosing();
}

bool EditorWindowController::isAsking() const
{
    // The sheet deletes itself, upon which the QPointer turns null and the sheet no longer counts
    // as a question.
    return m_questionOpen || (m_saveSheet && m_saveSheet->isOpen());
}

void EditorWindowController::openSaveSheet(CustomSaveSheetController *sheet)
{
    sheet->setDelegate(this);
    m_saveSheet = sheet;
    sheet->openSheetForWindow(window());
    // The sheet goes by itself once answered.
    sheet->release();
}

void EditorWindowController::dismissSaveSheet()
{
    if (m_saveSheet && m_saveSheet->isOpen()) {
        // Without a delegate the cancel does not reach this controller's cancelChanges, which
        // would answer a waiting review with false and keep the database open.
        m_saveSheet->setDelegate(nullptr);
        m_saveSheet->cancelChanges();
    }
}

void EditorWindowController::askToDiscardInReadOnlyDatabase(
    const QString &message, const QString &informative)
{
    m_questionOpen = true;
    // The answer may arrive after this controller is gone; the QPointer then makes the callback do
    // nothing.
    QPointer<EditorWindowController> self = this;
    EditsInReadOnlyDatabase::askToDiscard(window(), message, informative, [self](bool discard) {
        if (!self)
            return;
        // Cleared before the answer is passed on, because a close requested from discardChanges
        // would otherwise be refused by windowShouldClose as still asking.
        self->m_questionOpen = false;
        if (discard)
            self->discardChanges();
        else
            self->cancelChanges();
    });
}

void EditorWindowController::reviewUnsavedChangesBeforeDocumentCloses(const std::function<void(bool)> &done)
{
    // Taken before anything is asked, so that a question already on screen is told apart from one
    // this review opens itself.
    const bool asking = isAsking();
    if (m_closing || !window() || (!asking && !hasWorkToReview())) {
        done(true);
        return;
    }
    // A review still waiting is superseded by this one.
    answerCloseReview(false);
    m_closeReview = done;
    window()->raise();
    window()->activateWindow();
    // The question open already (the user closed the editor first) answers this review too.
    if (!asking && windowShouldClose())
        answerCloseReview(true);
}

void EditorWindowController::answerCloseReview(bool mayClose)
{
    if (!m_closeReview)
        return;
    // Moved out and cleared before the call, so the callback runs once even if it leads back here,
    // and a new review it starts is not wiped afterwards.
    const std::function<void(bool)> done = std::move(m_closeReview);
    m_closeReview = nullptr;
    done(mayClose);
}

// MARK: toolbar

QToolBar *EditorWindowController::createToolbar(QMainWindow *window, const QString &objectName)
{
    m_toolbar = new QToolBar;
    m_toolbar->setObjectName(objectName);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    // Hiding the toggle action takes the toolbar out of the main window's context menu, where the
    // user could switch it off.
    m_toolbar->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    return m_toolbar;
}

void EditorWindowController::addToolbarFlexibleSpace()
{
    auto *space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(space);
}

void EditorWindowController::addToolbarItem(
    ToolbarItemCustomViewValidationToolbarItem *item, const QString &label)
{
    registerToolbarItem(item);
    m_toolbar->addWidget(item->newLabelledCell(label));
}

ToolbarItemCustomViewValidationToolbarItem *EditorWindowController::toolbarItem(
    const QString &identifier) const
{
    // With duplicate identifiers the item registered first is found.
    for (ToolbarItemCustomViewValidationToolbarItem *item : m_toolbarItems) {
        if (item->itemIdentifier() == identifier)
            return item;
    }
    return nullptr;
}
