/*
 * Declares the to-do pane, its empty-database placeholder and the string keys both rely on. The
 * pane is driven from its base class through the overrides, which supply the to-do specific parts,
 * while the public actions serve the buttons. Its only state of its own is the wizard button; the
 * current to-do is derived from the base class's current object on each call.
 */
#pragma once

#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"

class WindowDocument;
class ToDo;

namespace EditToDoKeys {
inline constexpr char TextTable[] = "EditToDoSheetPane";
inline constexpr char HandoffIdentifier[] = "EditToDoPane";
// Used both to check an incoming handoff and as the pane's answer to handoffObjectIDKey(); the two
// have to stay the same.
inline constexpr char HandoffToDoIDKey[] = "toDoID";
inline constexpr char ToDoListSplitter[] = "toDoListSplitter";
inline constexpr char LargeToDoListWidgetClassName[] = "LargeSectionedMultiColumnToDoListWidget";
// Must match the name under which the sheet is registered, or the wizard button stays disabled.
inline constexpr char ToDoWizardSheetClassName[] = "ToDoWizardSheet";
inline constexpr char NoteKey[] = "note";
} // namespace EditToDoKeys

// Shown in the sheet while the database holds no to-do, with a button creating the first.
class EditToDoSheetPaneNoToDoPlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ To-dos: the sheet of one to-do beside the list of all to-dos.
class EditToDoSheetPane : public BaseObjectEditSheetPane
{
    Q_OBJECT
public:
    explicit EditToDoSheetPane(const FunctionPaneDescription &description);

    // Null when no object is current or it is not a to-do.
    ToDo *currentToDo() const;
    // Null until the bottom bar has been populated outside read-only mode, and again after
    // teardown().
    ButtonBarButton *wizardButton() const { return m_wizardButton; }

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // Actions.
    // A new to-do; in a read-only database the read-only alert instead.
    void addToDo();
    // Asks to delete the to-do on screen.
    void removeToDo();
    // Does nothing in read-only mode, without a context or window, or while the wizard's class
    // cannot be created.
    void openWizard();

    QString objectParameterKey() const override;
    QString listSubViewControllerName() const override;
    QString listSplitterIdentifier() const override;
    QString entityName() const override;
    QString handoffObjectIDKey() const override;
    int objectCountInContext() const override;
    ManagedObject *anyObjectInContext() const override;
    ManagedObject *createNewObject() override;
    void removeObject(ManagedObject *object) override;
    QString suppressDeleteAlertKey() const override;
    QString deleteAlertMessageForObject(ManagedObject *object) const override;
    // The to-do on screen.
    ManagedObject *objectToDelete() const override { return currentObject(); }
    QString touchBarAddItemTitle() const override;
    QString largeListWidgetClassName() const override;
    bool largeListAllowsMultiselect() const override { return true; }

    void populateBottomButtonBar(ButtonBar *bar) override;
    void teardown() override;

    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    // Null as soon as the database holds at least one to-do.
    QWidget *placeholderViewForNoRootObject() override;
    QString keyForTextInTextObject(EditSheetView *) override;
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

private:
    // Deleted in teardown(); the QPointer also notices if the button is destroyed elsewhere first.
    QPointer<ButtonBarButton> m_wizardButton;
};
