#pragma once

#include "app/MainWindow/CustomSaveSheetController.h"

#include "platform/Widgets/WindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMainWindow;
class QToolBar;
class ToolbarItemCustomViewValidationToolbarItem;

// The controller of an editor window whose work reaches the database only when the user keeps it
// (a chart or a report edited by hand): the close questions it has on screen, and the review the
// closing document asks for. A subclass asks its own question when the window is to close and
// answers Save, Discard and Cancel through the save sheet's delegate calls; the review of the
// closing document then hears of the answer.
class EditorWindowController : public WindowController, public CustomSaveSheetControllerDelegate
{
    Q_OBJECT
public:
    using WindowController::WindowController;

    // The save sheet of the last close request, while it is open.
    CustomSaveSheetController *saveSheet() const { return m_saveSheet; }
    // Answers whether the window may close now (else a question about the edits is on screen).
    bool windowShouldClose();

    // The database is closing: the editor asks as its own close does; Cancel keeps the database open.
    void reviewUnsavedChangesBeforeDocumentCloses(const std::function<void(bool mayClose)> &done) final;

    // CustomSaveSheetControllerDelegate: Cancel leaves the editor open and the database with it.
    using CustomSaveSheetControllerDelegate::cancelChanges;
    void cancelChanges() override { answerCloseReview(false); }

    // The toolbar item of that identifier, or none.
    ToolbarItemCustomViewValidationToolbarItem *toolbarItem(const QString &identifier) const;

protected:
    // The editor's toolbar across the top of the window, fixed in place and never hidden by the user.
    QToolBar *createToolbar(QMainWindow *window, const QString &objectName);
    QToolBar *toolbar() const { return m_toolbar; }
    // Space that pushes the items after it towards the right end.
    void addToolbarFlexibleSpace();
    // An item found again by its identifier; with its label below it unless the editor places it.
    void addToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item, const QString &label);
    void registerToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item)
    {
        m_toolbarItems.append(item);
    }
    const QList<ToolbarItemCustomViewValidationToolbarItem *> &toolbarItems() const { return m_toolbarItems; }

    // The question of a close that is not decided at once: answers true when the window may close
    // now, or false with a question on screen.
    virtual bool askBeforeClosing() = 0;
    // Whether a closing database has anything to ask this editor about.
    virtual bool hasWorkToReview() const = 0;

    bool isClosing() const { return m_closing; }
    void setClosing() { m_closing = true; }
    // A close question (the save sheet or the read-only question) is on screen.
    bool isAsking() const;
    // Shows the save sheet on the window, answered through this controller; it goes by itself.
    void openSaveSheet(CustomSaveSheetController *sheet);
    // The save sheet goes unanswered (the edits are kept without asking).
    void dismissSaveSheet();
    // Nothing can be kept in a database that is only read: Discard or Cancel.
    void askToDiscardInReadOnlyDatabase(const QString &message, const QString &informative);
    // Tells the closing database what the user chose, once.
    void answerCloseReview(bool mayClose);

private:
    QPointer<QToolBar> m_toolbar;
    QList<ToolbarItemCustomViewValidationToolbarItem *> m_toolbarItems;
    QPointer<CustomSaveSheetController> m_saveSheet;
    bool m_closing = false;
    bool m_questionOpen = false;
    // The closing database waiting for the answer about the edits.
    std::function<void(bool)> m_closeReview;
};
