#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemView;
class QMimeData;

// The answers a table asks of its owner, row by row and column by column identifier: values, what
// may be edited, and dragging rows to reorder them. The owner keeps its own list; the table reads it
// through TableViewDataSourceModel.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfRowsInTableView() const = 0;
    // A text for text columns, a bool for check columns, an image for icon columns.
    virtual QVariant tableViewObjectValue(const QString &column, int row) const = 0;
    virtual void tableViewSetObjectValue(const QVariant &, const QString &, int) { }
    // Whether the user may change the cell (type in it, click its box).
    virtual bool tableViewIsCellEditable(const QString &, int) const { return false; }
    virtual bool tableViewShouldSelectRow(int) const { return true; }
    // Whether the cell's text is drawn in the normal colour (else grey).
    virtual bool tableViewIsCellTextActive(const QString &, int) const { return true; }

    // Dragging: the types a drag of rows carries; none means rows cannot be dragged.
    virtual QStringList tableViewPasteboardTypes() const { return {}; }
    // The pasteboard of a drag of rows (sorted), or none to refuse the drag.
    virtual QMimeData *tableViewWriteRows(const QList<int> &) const { return nullptr; }
    // A drop at row: onRow for a drop on the row itself, otherwise into the gap before it (row =
    // the number of rows for the gap after the last).
    virtual bool tableViewValidateDrop(const QMimeData *, int, bool) const { return false; }
    virtual bool tableViewAcceptDrop(const QMimeData *, int, bool) { return false; }
};

// A table model over a TableViewDataSource, for the program's tables.
class TableViewDataSourceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class ColumnKind { Text, Check, Icon };
    struct Column
    {
        QString identifier;
        QString title;
        ColumnKind kind = ColumnKind::Text;
    };

    TableViewDataSourceModel(
        TableViewDataSource *dataSource, QList<Column> columns, QObject *parent = nullptr);

    // Sets view up for dragging its rows within itself: drops go between rows, and the data source
    // moves the rows when they are dropped.
    static void enableRowDragging(QAbstractItemView *view);

    // The data source changed: the rows are read again.
    void reloadData();
    // The same rows show other values (or the same values in another order): they are drawn
    // again, keeping the selection.
    void refreshRows();
    int columnForIdentifier(const QString &identifier) const;
    QString identifierOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

private:
    // The row of a drop as the data source sees it (see tableViewValidateDrop).
    std::pair<int, bool> dropTarget(int row, const QModelIndex &parent) const;

    TableViewDataSource *m_dataSource;
    QList<Column> m_columns;
};
