/*
 * Presents rows held elsewhere as a Qt table model. It stores just a row count and the column
 * descriptions, whose callbacks take a row number and fetch the text, read the check state or
 * toggle it. The owner must therefore call setRowCount when its number of rows changes and reload
 * when only the contents do.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceRowsModel.h"

DatabaseMaintenanceRowsModel::DatabaseMaintenanceRowsModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

void DatabaseMaintenanceRowsModel::setRowCount(int rows)
{
    // A reset makes attached views drop their selection and current index; reload keeps them.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void DatabaseMaintenanceRowsModel::reload()
{
    // With no rows there is no valid index to report. For 3 rows and 2 columns the range runs from
    // (0, 0) to (2, 1).
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int DatabaseMaintenanceRowsModel::columnWithIdentifier(const QString &identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}

int DatabaseMaintenanceRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatabaseMaintenanceRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatabaseMaintenanceRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const Column &column = m_columns.at(index.column());
    // A column with a checked callback shows a check box only; its text callback, if set, is not
    // used.
    if (column.checked) {
        if (role == Qt::CheckStateRole)
            return column.checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && column.text)
        return column.text(index.row());
    return {};
}

bool DatabaseMaintenanceRowsModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() >= m_columns.size())
        return false;
    const Column &column = m_columns.at(index.column());
    if (!column.toggle)
        return false;
    // Any value toggles: the owner's set is the truth.
    column.toggle(index.row());
    // Makes the views ask for the check state again, which data() reads from the owner.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags DatabaseMaintenanceRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Depends on toggle, not on checked: a column with checked alone shows its state but cannot be
    // clicked.
    if (index.isValid() && index.column() < m_columns.size() && m_columns.at(index.column()).toggle)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant DatabaseMaintenanceRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_columns.size())
        return {};
    return m_columns.at(section).title;
}
