#pragma once

#include "KinweaveCore/Store/DatabaseChangesController.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"

#include <QList>
#include <QPointer>

class ChangeLogSubEntry;
class CoreDataPackageController;
class ManagedObject;

// The recorded changes of one record, newest first, in a popover hung from a pane's change-log
// button. The list is read when the popover opens; its rows are for reading, not for choosing.
class ChangeLogWidget : public BaseFloatingWidget, public TableViewDataSource
{
    Q_OBJECT
public:
    ChangeLogWidget(
        ManagedObject *objectForChanges, DatabaseChangesController *changes, QObject *parent = nullptr);
    // As the panes' change-log button makes it by name.
    ChangeLogWidget(ManagedObject *objectForChanges, CoreDataPackageController *package);
    ~ChangeLogWidget() override;

    void nibDidLoad() override;
    void widgetDidOpen() override;

    AquaSelectionInfoTableView *changesTableView() const { return m_changesTableView; }
    const QList<ChangeLogSubEntry *> &changes() const { return m_changes; }

    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    bool tableViewShouldSelectRow(int) const override { return false; }

private:
    ManagedObject *m_objectForChanges = nullptr;
    QPointer<DatabaseChangesController> m_databaseChangesController;
    QPointer<AquaSelectionInfoTableView> m_changesTableView;
    TableViewDataSourceModel *m_model = nullptr;
    QList<ChangeLogSubEntry *> m_changes;
};
