#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QPointer>

class AquaSelectionContextualTableView;
class ButtonBarButton;
class ManagementSheetObjectsModel;
class QMenu;
class SavedChart;

// The saved charts of the database, newest first, with their pictures: opened one at a time in the
// chart editor (which saves back into the same record) or deleted after a question. A read-only
// database offers no deleting.
class SavedDiagramsPane : public BaseFunctionPaneController,
                          public AquaSelectionContextualMenuDelegate,
                          public AquaSelectionKeyboardDelegate
{
    Q_OBJECT
public:
    static constexpr char SuppressDeleteSavedViewsAlertKey[] = "SuppressDeleteSavedViewsAlert";
    static constexpr int thumbnailRowHeight = 72;

    explicit SavedDiagramsPane(const FunctionPaneDescription &description);
    ~SavedDiagramsPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool supportsBackForwardPathNavigation() { return false; }
    int pathPaneBackgroundMode() const override { return 1000; }

    AquaSelectionContextualTableView *savedDiagramsTableView() const { return m_savedDiagramsTableView; }
    ManagementSheetObjectsModel *savedDiagramsArrayController() const
    {
        return m_savedDiagramsArrayController;
    }
    ButtonBarButton *removeButton() const { return m_removeButton; }
    ButtonBarButton *editButton() const { return m_editButton; }
    QList<SavedChart *> selectedSavedCharts() const;

    // Actions. A double click reaches editChart only on a row (the table reports no other).
    void editChart();
    void removeChart();
    void deleteSelectedSavedDiagramsWithSafetyQuestion();
    void deleteSavedDiagramsWithSafetyQuestionNow();

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    // AquaSelectionContextualMenuDelegate.
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;
    // AquaSelectionKeyboardDelegate: Delete deletes, and is swallowed in a read-only database.
    bool respondsToPerformDeleteAction() const override { return true; }
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;

private:
    void updateButtons();

    QPointer<AquaSelectionContextualTableView> m_savedDiagramsTableView;
    QPointer<ManagementSheetObjectsModel> m_savedDiagramsArrayController;
    QPointer<ButtonBarButton> m_removeButton;
    QPointer<ButtonBarButton> m_editButton;
    QPointer<QMenu> m_menu;
};
