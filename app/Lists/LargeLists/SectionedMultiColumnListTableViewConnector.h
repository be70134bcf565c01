#pragma once

#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListTableViewConnectorDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedMultiColumnListInformation.h"

class SectionedMultiColumnListBaseCellView;

// What the multi-column connector asks its list view besides the row heights: the cells of section
// rows and of one object in one column, and sorting by a column.
class SectionedMultiColumnListTableViewConnectorDelegateProtocol
    : public SectionedListTableViewConnectorDelegateProtocol
{
public:
    virtual SectionedMultiColumnListBaseCellView *tableViewViewForObjectInColumn(
        QTableView *, KeyValueCoding *object, int column) = 0;
    virtual void tableViewSortAfterColumnWithIdentifier(
        QTableView *, const QString &identifier, bool ascending) = 0;
};

// Feeds a multi-column table from a sectioned list controller: one table column per column of the
// column model (headers with their titles or icons), the rows as its base makes them.
class SectionedMultiColumnListTableViewConnector : public SectionedListTableViewConnector
{
    Q_OBJECT
public:
    SectionedMultiColumnListTableViewConnector(QTableView *tableView,
        const SectionedMultiColumnListInformationPointer &columns, QObject *parent = nullptr);

    void setSectionedMultiColumnListTableViewConnectorDelegate(
        SectionedMultiColumnListTableViewConnectorDelegateProtocol *delegate)
    {
        m_multiColumnDelegate = delegate;
        setSectionedListTableViewConnectorDelegate(delegate);
    }
    SectionedMultiColumnListTableViewConnectorDelegateProtocol *
    sectionedMultiColumnListTableViewConnectorDelegate() const
    {
        return m_multiColumnDelegate;
    }
    // The column identifier of a table column (its logical index).
    QString identifierOfColumn(int column) const;
    int columnOfIdentifier(const QString &identifier) const
    {
        return int(m_columns->columnOrder().indexOf(identifier));
    }
    void teardown() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SectionedMultiColumnListInformationPointer m_columns;
    SectionedMultiColumnListTableViewConnectorDelegateProtocol *m_multiColumnDelegate = nullptr;
};
