#pragma once

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include "KinweaveCore/Maintenance/MaintenanceFailedDates.h"

#include <QList>
#include <QPointer>

class AquaSelectionContextualTableView;
class DatabaseMaintenanceRowsModel;

// Lists the dates that cannot be read and leads to the record that holds one. It only reads, so it
// opens in read-only databases too.
class DatabaseMaintenanceFailedDates : public DatabaseMaintenanceBaseDialog
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceFailedDates(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DatabaseMaintenanceFailedDates() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(560, 400); }
    void nibDidLoad() override;
    void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {}) override;

    QList<MaintenanceFailedDate> failedDates() const { return m_failedDates; }
    AquaSelectionContextualTableView *failedDatesTableView() const { return m_tableView; }
    void showObject();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QList<MaintenanceFailedDate> m_failedDates;
    DatabaseMaintenanceRowsModel *m_model = nullptr;
    // The table lives in the sheet window, which can go before this object.
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QProgressBar *m_indicator = nullptr;
};
