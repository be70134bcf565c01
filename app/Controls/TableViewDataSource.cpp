/*
 * Adapts a data source to Qt's item views: the model keeps only the column list and asks the
 * source afresh for row counts, values and permissions, naming a cell by column identifier and
 * row. Edits go back through setData. A drag starts in mimeData, which hands sorted rows to the
 * source; a drop is turned into a row and an on-row flag by dropTarget, validated and then
 * accepted by the source. Since the model cannot notice changes in the source, its owner must call
 * reloadData or refreshRows.
 */
#include "app/Controls/TableViewDataSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

TableViewDataSourceModel::TableViewDataSourceModel(
    TableViewDataSource *dataSource, QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSource(dataSource)
    , m_columns(std::move(columns))
{
}

void TableViewDataSourceModel::enableRowDragging(QAbstractItemView *view)
{
    if (!view)
        return;
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    // Drops insert between rows instead of overwriting the cell beneath.
    view->setDragDropOverwriteMode(false);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
}

// For changes in the number or order of rows. The reset makes views read everything again and lose
// their selection; refreshRows keeps it when only values changed.
void TableViewDataSourceModel::reloadData()
{
    beginResetModel();
    endResetModel();
}

void TableViewDataSourceModel::refreshRows()
{
    // An empty table has no valid corner indexes to report.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The first match wins if an identifier occurs twice; -1 means there is none.
int TableViewDataSourceModel::columnForIdentifier(const QString &identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}

QString TableViewDataSourceModel::identifierOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).identifier : QString();
}

int TableViewDataSourceModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has none. A missing source counts as empty, and so
    // does a negative count.
    return parent.isValid() || !m_dataSource ? 0 : std::max(0, m_dataSource->numberOfRowsInTableView());
}

int TableViewDataSourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableViewDataSourceModel::data(const QModelIndex &index, int role) const
{
    // With no source rowCount is 0, so this check also keeps the calls below from a null source.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return QVariant();
    const Column &column = m_columns.at(index.column());
    // Each kind answers only its own roles; the others drop out of the switch to the text colour
    // test below.
    switch (column.kind) {
    case ColumnKind::Text:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_dataSource->tableViewObjectValue(column.identifier, index.row());
        break;
    case ColumnKind::Check:
        if (role == Qt::CheckStateRole)
            return m_dataSource->tableViewObjectValue(column.identifier, index.row()).toBool()
                ? Qt::Checked
                : Qt::Unchecked;
        break;
    case ColumnKind::Icon:
        if (role == Qt::DecorationRole) {
            const QVariant value = m_dataSource->tableViewObjectValue(column.identifier, index.row());
            // As an icon, so that the table's icon size applies.
            const QImage image = value.value<QImage>();
            // A value that holds no image, such as a ready icon, is passed on unchanged.
            return image.isNull() ? value : QVariant(QIcon(QPixmap::fromImage(image)));
        }
        break;
    }
    // Inactive text gets the disabled colour; for active text the empty result leaves the colour
    // to the view.
    if (role == Qt::ForegroundRole
        && !m_dataSource->tableViewIsCellTextActive(column.identifier, index.row()))
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return QVariant();
}

bool TableViewDataSourceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return false;
    const Column &column = m_columns.at(index.column());
    if (!m_dataSource->tableViewIsCellEditable(column.identifier, index.row()))
        return false;
    // The source receives a plain bool; a partially checked state would count as false.
    if (column.kind == ColumnKind::Check && role == Qt::CheckStateRole)
        m_dataSource->tableViewSetObjectValue(value.toInt() == Qt::Checked, column.identifier, index.row());
    else if (column.kind == ColumnKind::Text && role == Qt::EditRole)
        m_dataSource->tableViewSetObjectValue(value, column.identifier, index.row());
    else
        return false;
    // The whole row is reported, since other cells in it may depend on the edited value.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant TableViewDataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableViewDataSourceModel::flags(const QModelIndex &index) const
{
    // Drops go between rows, never onto one: only the table itself takes them.
    if (!index.isValid())
        return m_dataSource->tableViewPasteboardTypes().isEmpty() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    const Column &column = m_columns.at(index.column());
    // Only a selectable row can be dragged, and only if the source names at least one type for the
    // drag data.
    if (m_dataSource->tableViewShouldSelectRow(index.row())) {
        flags |= Qt::ItemIsSelectable;
        if (!m_dataSource->tableViewPasteboardTypes().isEmpty())
            flags |= Qt::ItemIsDragEnabled;
    }
    if (m_dataSource->tableViewIsCellEditable(column.identifier, index.row()))
        flags |= column.kind == ColumnKind::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    else if (column.kind == ColumnKind::Check)
        flags &= ~Qt::ItemIsEnabled; // a box that cannot be clicked shows so
    return flags;
}

QStringList TableViewDataSourceModel::mimeTypes() const
{
    return m_dataSource->tableViewPasteboardTypes();
}

QMimeData *TableViewDataSourceModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        // A view passes one index per selected cell, so a row comes up once per column: cells
        // (4,0), (4,1) and (2,0) give rows 2 and 4.
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    // Without data the view starts no drag.
    return rows.isEmpty() ? nullptr : m_dataSource->tableViewWriteRows(rows);
}

Qt::DropActions TableViewDataSourceModel::supportedDropActions() const
{
    // Copies are accepted as well, for drags from elsewhere that offer only that; drags from this
    // table offer a move.
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TableViewDataSourceModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Turns Qt's drop position into a row and whether the drop is on it. In a table of five rows, a
// drop on row 2 gives {2, true}, one between rows 1 and 2 gives {2, false}, and one on the empty
// area, where row is -1, gives {5, false}.
std::pair<int, bool> TableViewDataSourceModel::dropTarget(int row, const QModelIndex &parent) const
{
    if (parent.isValid())
        return {parent.row(), true};
    // Below the last row.
    return {row < 0 ? rowCount() : row, false};
}

bool TableViewDataSourceModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) const
{
    if (!data)
        return false;
    const auto [target, onRow] = dropTarget(row, parent);
    return m_dataSource->tableViewValidateDrop(data, target, onRow);
}

bool TableViewDataSourceModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    // Asks the source again at the moment of the drop, so tableViewAcceptDrop is called only for a
    // target it has just approved.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const auto [target, onRow] = dropTarget(row, parent);
    // No model signal is sent here; after a change of rows the views need reloadData.
    return m_dataSource->tableViewAcceptDrop(data, target, onRow);
}
