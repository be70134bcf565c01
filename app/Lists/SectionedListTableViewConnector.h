#pragma once

#include "KinweaveCore/Lists/SectionedListBaseConnector.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QVariantList>

#include <vector>

class SectionedListTableViewConnectorDelegateProtocol;

// Mirrors a sectioned list controller into a table: the table's model, whose rows are the rows
// array (each section followed by its objects, or the objects alone without sections). Every change
// the controller reports changes the rows array and the table row by row (never a reset for one
// change); section rows get their own height. Keeps the table's selection and the controller's
// equal both ways.
class SectionedListTableViewConnector : public QAbstractTableModel, public SectionedListBaseConnector
{
    Q_OBJECT
public:
    struct Row
    {
        KeyValueCoding *item = nullptr;
        bool isSection = false;
    };

    // Becomes the table's model.
    explicit SectionedListTableViewConnector(QTableView *tableView, QObject *parent = nullptr);
    ~SectionedListTableViewConnector() override;

    QTableView *tableView() const { return m_tableView; }
    void setSectionedListTableViewConnectorDelegate(SectionedListTableViewConnectorDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    SectionedListTableViewConnectorDelegateProtocol *sectionedListTableViewConnectorDelegate() const
    {
        return m_delegate;
    }

    const std::vector<Row> &rowsArray();
    void buildRowsArray();
    int rowForIndexPath(const SectionedListIndexPath &path) const;
    int rowForSectionAtIndex(int index) const;
    KeyValueCoding *itemAtRow(int row) const;
    bool isSectionRow(int row) const;
    QVariantList objectsSelectedInTableView() const;
    // The item Return opens: the current row when it is selected, else the row selected last; none
    // without a selected row.
    KeyValueCoding *itemForReturnKey() const;
    int lastRowIndexBeforeMove() const { return m_lastRowIndexBeforeMove; }

    // Driven by the controller.
    void beginUpdates() override;
    void endUpdates() override;
    void didInsertSection(SectionedListSection *section, int index) override;
    void didRemoveSection(SectionedListSection *section, int index) override;
    void didInsertObject(ManagedObject *object, const SectionedListIndexPath &path) override;
    void didRemoveObject(ManagedObject *object, const SectionedListIndexPath &path) override;
    void willMoveObject(ManagedObject *object, const SectionedListIndexPath &from) override;
    void didMoveObject(
        ManagedObject *object, const SectionedListIndexPath &from, const SectionedListIndexPath &to) override;
    void reloadData() override;
    void reloadObject(ManagedObject *object, const SectionedListIndexPath &path) override;
    void updateSelection() override;
    void teardown() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool usesSections() const;
    void insertRow(int row, const Row &item);
    void removeRowAt(int row);
    void applyRowHeights(int first, int last);
    void tableViewSelectionDidChange();
    void selectRows(const QList<int> &rows);
    QList<int> selectedRowsInTable() const;

    QPointer<QTableView> m_tableView;
    std::vector<Row> m_rows;
    bool m_rowsBuilt = false;
    SectionedListTableViewConnectorDelegateProtocol *m_delegate = nullptr;
    int m_lastRowIndexBeforeMove = -1;
    bool m_ignoreTableViewSelectionDidChange = false;
    int m_updateLevel = 0;
    QMetaObject::Connection m_selectionConnection;
};
