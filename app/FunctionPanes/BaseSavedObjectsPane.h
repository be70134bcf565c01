#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QPointer>

class AquaSelectionContextualTableView;
class ButtonBarButton;
class ManagedObject;
class ManagementSheetObjectsModel;
class QMenu;

// The base of the panes that list what the user kept of a chart or a report: the kept records of
// one entity, newest first, opened in their editor or deleted after a question whose box stops it
// asking. A read-only database offers no deleting, and its Delete key is swallowed.
class BaseSavedObjectsPane : public BaseFunctionPaneController,
                             public AquaSelectionContextualMenuDelegate,
                             public AquaSelectionKeyboardDelegate
{
    Q_OBJECT
public:
    // What tells the panes apart, all keys of the application's own table.
    struct Texts
    {
        const char *emptyList;
        const char *removeButton;
        const char *editButton;
        const char *removeMenuItem;
        const char *editMenuItem;
        const char *deleteAlertMessage;
        const char *suppressDeleteAlertKey;
        // Names the menu items (remove… and edit…) for the tests and the responder chain.
        const char *menuItemNoun;
    };

    BaseSavedObjectsPane(const FunctionPaneDescription &description, const Texts &texts);
    ~BaseSavedObjectsPane() override;

    static bool supportsBackForwardPathNavigation() { return false; }
    int pathPaneBackgroundMode() const override { return 1000; }

    AquaSelectionContextualTableView *objectsTableView() const { return m_tableView; }
    ManagementSheetObjectsModel *objectsArrayController() const { return m_arrayController; }
    ButtonBarButton *removeButton() const { return m_removeButton; }
    ButtonBarButton *editButton() const { return m_editButton; }
    QList<ManagedObject *> selectedObjects() const;

    // Actions. A double click reaches editSelectedObject only on a row (the table reports no other).
    void editSelectedObject();
    void removeSelectedObjects();
    void deleteSelectedObjectsWithSafetyQuestion();
    void deleteSelectedObjectsNow();

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    // AquaSelectionContextualMenuDelegate.
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;
    // AquaSelectionKeyboardDelegate.
    bool respondsToPerformDeleteAction() const override { return true; }
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;

protected:
    // The entity listed, the table's name, its columns (the model is made newest first).
    virtual QString entityName() const = 0;
    virtual QString tableObjectName() const = 0;
    virtual void addColumns(ManagementSheetObjectsModel *model, AquaSelectionContextualTableView *table) = 0;
    // The table shows the model: its header's sections can be sized.
    virtual void tableDidGetModel(AquaSelectionContextualTableView *) { }
    // Opens the one selected object in its editor.
    virtual void editObject(ManagedObject *object) = 0;
    // Whether edit is offered for several selected (it opens nothing then).
    virtual bool editEnabledForSeveral() const { return false; }
    // The date column's text: the day the object was kept.
    static QVariant creationDateText(ManagedObject *object, int role);
    static bool creationDateLessThan(ManagedObject *a, ManagedObject *b);
    QString paneText(const char *key) const;

private:
    void updateButtons();

    Texts m_texts;
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QPointer<ManagementSheetObjectsModel> m_arrayController;
    QPointer<ButtonBarButton> m_removeButton;
    QPointer<ButtonBarButton> m_editButton;
    QPointer<QMenu> m_menu;
};
