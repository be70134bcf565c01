#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include "KinweaveCore/Maintenance/MaintenanceSearchAndReplace.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

class AquaSelectionInfoTableView;
class TableViewDataSourceModel;
class ManagedObject;
class QComboBox;
class QLineEdit;

// Finds a text in one kind of record and one property (or all name parts) and replaces it in the
// records the user leaves checked.
class DatabaseMaintenanceSearchAndReplace : public DatabaseMaintenanceBaseDialog, public TableViewDataSource
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceSearchAndReplace(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DatabaseMaintenanceSearchAndReplace() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(700, 500); }
    QSize maxSheetSize() const override { return QSize(1000, 1000); }
    void nibDidLoad() override;
    void sheetDidAppear() override;

    QComboBox *objectPopUpButton() const { return m_objectPopUp; }
    QComboBox *propertiesPopUpButton() const { return m_propertiesPopUp; }
    QLineEdit *searchField() const { return m_searchField; }
    QLineEdit *replaceStringField() const { return m_replaceField; }
    QComboBox *matchModePopUpButton() const { return m_matchModePopUp; }
    QComboBox *compareModePopUpButton() const { return m_compareModePopUp; }
    AquaSelectionInfoTableView *searchResultsTableView() const { return m_tableView; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QList<ManagedObject *> matchedObjects() const { return m_matched; }
    QSet<ManagedObject *> checkedMatchedObjects() const { return m_checked; }

    // The text of a row's column ("checked", "objectDescription", "values").
    QString textForRow(int row, const QString &column) const;

    int numberOfRowsInTableView() const override { return int(m_matched.size()); }
    // The check column's value is a bool, the others their text.
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int) const override
    {
        return column == QLatin1String("checked");
    }
    void searchValueChanged(QObject *sender);
    void replace();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void fillPropertiesMenu();
    void replaceNow();

    std::unique_ptr<MaintenanceSearchAndReplace> m_search;
    QComboBox *m_objectPopUp = nullptr;
    QComboBox *m_propertiesPopUp = nullptr;
    QLineEdit *m_searchField = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QComboBox *m_matchModePopUp = nullptr;
    QComboBox *m_compareModePopUp = nullptr;
    // The table lives in the sheet window, which can go before this object.
    QPointer<AquaSelectionInfoTableView> m_tableView;
    TableViewDataSourceModel *m_model = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QList<ManagedObject *> m_matched;
    QSet<ManagedObject *> m_checked;
};
