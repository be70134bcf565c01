#pragma once

#include "app/FunctionPanes/BaseSavedObjectsPane.h"

class SavedChart;

// The saved charts of the database, newest first, with their pictures: opened one at a time in the
// chart editor (which saves back into the same record) or deleted after a question. A read-only
// database offers no deleting.
class SavedDiagramsPane : public BaseSavedObjectsPane
{
    Q_OBJECT
public:
    static constexpr char SuppressDeleteSavedViewsAlertKey[] = "SuppressDeleteSavedViewsAlert";
    static constexpr int thumbnailRowHeight = 72;

    explicit SavedDiagramsPane(const FunctionPaneDescription &description);
    ~SavedDiagramsPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

    AquaSelectionContextualTableView *savedDiagramsTableView() const { return objectsTableView(); }
    ManagementSheetObjectsModel *savedDiagramsArrayController() const { return objectsArrayController(); }
    QList<SavedChart *> selectedSavedCharts() const;

    void editChart() { editSelectedObject(); }
    void removeChart() { removeSelectedObjects(); }
    void deleteSelectedSavedDiagramsWithSafetyQuestion() { deleteSelectedObjectsWithSafetyQuestion(); }
    void deleteSavedDiagramsWithSafetyQuestionNow() { deleteSelectedObjectsNow(); }

protected:
    QString entityName() const override;
    QString tableObjectName() const override { return QStringLiteral("savedDiagramsTableView"); }
    void addColumns(ManagementSheetObjectsModel *model, AquaSelectionContextualTableView *table) override;
    void tableDidGetModel(AquaSelectionContextualTableView *table) override;
    void editObject(ManagedObject *object) override;
    bool editEnabledForSeveral() const override { return true; }
};
