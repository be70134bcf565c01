#pragma once

#include "app/FunctionPanes/BaseSavedObjectsPane.h"

class SavedReport;

// The saved reports of the database, newest first: one at a time reopened in the report editor,
// which saves back into the same record, or deleted after a question. A read-only database offers
// no deleting; a saved report whose data no longer reads says so.
class SavedReportsPane : public BaseSavedObjectsPane
{
    Q_OBJECT
public:
    static constexpr char SuppressDeleteSavedReportAlertKey[] = "SuppressDeleteSavedReportAlert";

    explicit SavedReportsPane(const FunctionPaneDescription &description);
    ~SavedReportsPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

    AquaSelectionContextualTableView *savedReportsTableView() const { return objectsTableView(); }
    ManagementSheetObjectsModel *savedReportsArrayController() const { return objectsArrayController(); }
    QList<SavedReport *> selectedSavedReports() const;

    void editReport() { editSelectedObject(); }
    void removeReport() { removeSelectedObjects(); }

protected:
    QString entityName() const override;
    QString tableObjectName() const override { return QStringLiteral("savedReportsTableView"); }
    void addColumns(ManagementSheetObjectsModel *model, AquaSelectionContextualTableView *table) override;
    void tableDidGetModel(AquaSelectionContextualTableView *table) override;
    void editObject(ManagedObject *object) override;
};
