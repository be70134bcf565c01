#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include <QList>
#include <QPointer>

class AquaSelectionContextualTableView;
class BaseObject;
class TableViewDataSourceModel;
class QLabel;

// Lists the records without any content and removes them, one by one or all at once.
class DatabaseMaintenanceEmptyEntries : public DatabaseMaintenanceBaseDialog, public TableViewDataSource
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceEmptyEntries(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DatabaseMaintenanceEmptyEntries() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(560, 400); }
    void nibDidLoad() override;
    // Opens, then searches.
    void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {}) override;

    // The entries found when the dialog opened.
    QList<BaseObject *> unusedEntries() const { return m_unusedEntries; }

    int numberOfRowsInTableView() const override { return int(m_shown.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    // The rows on screen (those found, less the ones removed one by one).
    QList<BaseObject *> shownEntries() const { return m_shown; }
    AquaSelectionContextualTableView *unusedEntriesTableView() const { return m_tableView; }
    QLabel *informativeText() const { return m_informative; }
    QPushButton *removeButton() const { return m_removeButton; }

    void removeEmptyEntries();
    void removeSelectedEntry();
    void showObject();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QList<BaseObject *> selectedEntries() const;
    void removeAllNow();

    QList<BaseObject *> m_unusedEntries;
    QList<BaseObject *> m_shown;
    TableViewDataSourceModel *m_model = nullptr;
    // The table lives in the sheet window, which can go before this object.
    QPointer<AquaSelectionContextualTableView> m_tableView;
    QLabel *m_informative = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_removeSelectedButton = nullptr;
    QProgressBar *m_indicator = nullptr;
};
