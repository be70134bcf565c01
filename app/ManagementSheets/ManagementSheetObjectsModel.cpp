/*
 * Keeps a sorted table of a context's living objects in step with that context. A reported change
 * reaches contextChanged(), which calls fetch() at once or through a restarting timer. fetch()
 * gathers, filters and sorts the objects, then either refreshes the cells or resets the rows and
 * restores the selection. Cell reading, editing and flags go through the functions of each Column.
 * The constructor reads nothing, so the rows stay empty until the first fetch().
 */
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>

ManagementSheetObjectsModel::ManagementSheetObjectsModel(
    ManagedObjectContext *context, const QString &entityName, LessThan lessThan, QObject *parent)
    : QAbstractTableModel(parent)
    , m_context(context)
    , m_entityName(entityName)
    , m_lessThan(std::move(lessThan))
{
    if (m_context)
        connect(m_context, &ManagedObjectContext::objectsDidChange, this,
            &ManagementSheetObjectsModel::contextChanged);
}

void ManagementSheetObjectsModel::addColumn(Column column)
{
    // A reset makes attached views ask for the column count again.
    beginResetModel();
    m_columns.push_back(std::move(column));
    endResetModel();
}

void ManagementSheetObjectsModel::fetch()
{
    // A waiting re-read is covered by this one, so it is cancelled.
    if (m_refreshTimer)
        m_refreshTimer->stop();
    std::vector<ManagedObject *> objects;
    if (m_context) {
        // A source set by the caller replaces the walk over the entity, but its objects still pass
        // the alive check and the filter.
        for (ManagedObject *object : m_source ? m_source() : m_context->objectsOfEntity(m_entityName)) {
            if (object->isAlive() && (!m_accepts || m_accepts(object)))
                objects.push_back(object);
        }
    }
    if (m_lessThan)
        std::stable_sort(objects.begin(), objects.end(), m_lessThan);
    // Compares the pointers in order. A renamed object that keeps its place leaves the lists
    // equal; a rename that turns A, B into B, A takes the reset below.
    if (objects == m_objects) {
        // The same rows: only their texts may have changed.
        if (!m_objects.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // Remembered as objects, not rows, since rows shift: if A in row 0 goes, a selected B moves
    // from row 1 to row 0. This must precede the reset, which clears the selection.
    QList<ManagedObject *> selected;
    if (m_selection) {
        for (const QModelIndex &row : m_selection->selectedRows()) {
            if (ManagedObject *object = objectAtRow(row.row()))
                selected.append(object);
        }
    }
    beginResetModel();
    m_objects = std::move(objects);
    endResetModel();
    if (m_selection) {
        for (ManagedObject *object : selected) {
            const int row = rowOfObject(object);
            // Added one by one without clearing, so a multiple selection is rebuilt; objects no
            // longer listed have row -1 and are left out.
            if (row >= 0)
                m_selection->select(index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Emitted only when the rows were replaced, after the selection is back; a mere refresh of
    // texts returned earlier.
    emit objectsReloaded();
}

void ManagementSheetObjectsModel::contextChanged(const ObjectsChange &change)
{
    // Changes of other entities are ignored, even if a column's text is drawn from them, unless
    // everything was invalidated.
    if (!change.invalidatedAll && !change.containsEntity(m_entityName))
        return;
    // Starting a running timer restarts it. With a delay of 200, changes at 0 and 150 ms lead to
    // one re-read at about 350 ms.
    if (m_refreshTimer)
        m_refreshTimer->start();
    else
        fetch();
}

void ManagementSheetObjectsModel::setRefreshDelay(int milliseconds)
{
    if (milliseconds <= 0) {
        delete m_refreshTimer;
        m_refreshTimer = nullptr;
        return;
    }
    // The timer is made once; later calls only change its interval.
    if (!m_refreshTimer) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        connect(m_refreshTimer, &QTimer::timeout, this, &ManagementSheetObjectsModel::fetch);
    }
    m_refreshTimer->setInterval(milliseconds);
}

bool ManagementSheetObjectsModel::isRefreshPending() const
{
    return m_refreshTimer && m_refreshTimer->isActive();
}

void ManagementSheetObjectsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(m_columns.size()) || !m_columns[size_t(column)].sortLessThan)
        return;
    // The chosen order replaces m_lessThan, so later re-reads keep it.
    auto lessThan = m_columns[size_t(column)].sortLessThan;
    if (order == Qt::AscendingOrder)
        m_lessThan = lessThan;
    else
        m_lessThan = [lessThan](ManagedObject *a, ManagedObject *b) {
            // The arguments are swapped rather than the result negated: for equal objects a
            // negated comparison would be true both ways, which std::stable_sort does not allow.
            return lessThan(b, a);
        };
    fetch();
}

ManagedObject *ManagementSheetObjectsModel::objectAtRow(int row) const
{
    if (row < 0 || row >= int(m_objects.size()))
        return nullptr;
    ManagedObject *object = m_objects[size_t(row)];
    // An object can die between two reads while its row remains; callers then get none, and data()
    // shows an empty cell.
    return object->isAlive() ? object : nullptr;
}

int ManagementSheetObjectsModel::rowOfObject(const ManagedObject *object) const
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    return found == m_objects.end() ? -1 : int(found - m_objects.begin());
}

int ManagementSheetObjectsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_objects.size());
}

int ManagementSheetObjectsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ManagementSheetObjectsModel::data(const QModelIndex &index, int role) const
{
    ManagedObject *object = objectAtRow(index.row());
    if (!object || index.column() < 0 || index.column() >= int(m_columns.size()))
        return QVariant();
    const Column &column = m_columns[size_t(index.column())];
    return column.data ? column.data(object, role) : QVariant();
}

bool ManagementSheetObjectsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ManagedObject *object = objectAtRow(index.row());
    if (role != Qt::EditRole || !object || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The column index and its setData need no check here, because flags() reports a cell editable
    // only when both hold. No dataChanged is emitted; it follows from fetch() when the context
    // reports the change.
    m_columns[size_t(index.column())].setData(object, value);
    return true;
}

Qt::ItemFlags ManagementSheetObjectsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    ManagedObject *object = objectAtRow(index.row());
    if (!object || index.column() < 0 || index.column() >= int(m_columns.size()))
        return flags;
    const Column &column = m_columns[size_t(index.column())];
    // Editing needs a writer, the consent of isEditable where one is set, and a context that
    // exists and is not read-only.
    const bool editable = column.setData && (!column.isEditable || column.isEditable(object)) && m_context
        && !m_context->isReadOnly();
    return editable ? flags | Qt::ItemIsEditable : flags;
}

QVariant ManagementSheetObjectsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(m_columns.size()))
        return m_columns[size_t(section)].title;
    // The base class supplies the rest, such as section numbers for the vertical header.
    return QAbstractTableModel::headerData(section, orientation, role);
}
