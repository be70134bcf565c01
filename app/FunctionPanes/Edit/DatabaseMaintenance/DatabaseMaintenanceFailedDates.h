#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include "KinweaveCore/Maintenance/MaintenanceFailedDates.h"

#include <QList>
#include <QPointer>

class AquaSelectionContextualTableView;
class TableViewDataSourceModel;

// Lists the dates that cannot be read and leads to the record that holds one. It only reads, so it
// opens in read-only databases too.
class DatabaseMaintenanceFailedDates : public DatabaseMaintenanceBaseDialog, public TableViewDataSource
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

    int numberOfRowsInTableView() const override { return int(m_failedDates.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    AquaSelectionContextualTableView *failedDatesTableView() const { return m_tableView; }
    void showObject();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QList<MaintenanceFailedDate> m_failedDates;
    TableViewDataSourceModel *m_model = nullptr;
    // The table lives in the sheet window, which can go before this object.
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QProgressBar *m_indicator = nullptr;
};
