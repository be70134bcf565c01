/*
 * Keeps a flat array of rows in step with a sectioned list controller and serves it to a table as
 * a one-column Qt model. Section and row paths reported by the controller are turned into flat row
 * numbers from the sizes of its sections, and edits of the array are wrapped in Qt's begin and end
 * calls. Since each edit builds on the array left by the one before, changes have to arrive singly
 * and in order. Selection travels both ways, and a flag and an update counter keep the connector's
 * own changes from being taken for the user's.
 */
#include "app/Lists/SectionedListTableViewConnector.h"

#include "app/Lists/SectionedListTableViewConnectorDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

SectionedListTableViewConnector::SectionedListTableViewConnector(QTableView *tableView, QObject *parent)
    : QAbstractTableModel(parent)
    , m_tableView(tableView)
{
    // A null table leaves a bare model; the other methods test m_tableView before they touch it.
    if (!tableView)
        return;
    tableView->setModel(this);
    // Connected after setModel, because setting a model gives the view a new selection model.
    m_selectionConnection = connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
}

SectionedListTableViewConnector::~SectionedListTableViewConnector()
{
    teardown();
}

// May run twice, since the destructor calls it again after an explicit teardown.
void SectionedListTableViewConnector::teardown()
{
    SectionedListBaseConnector::teardown();
    m_delegate = nullptr;
    // Disconnected before the model is taken away, so that clearing the table cannot be reported
    // as a selection change. The table is left alone if it shows another model by now.
    disconnect(m_selectionConnection);
    if (m_tableView && m_tableView->model() == this)
        m_tableView->setModel(nullptr);
    m_tableView = nullptr;
    m_rows.clear();
    m_rowsBuilt = false;
}

bool SectionedListTableViewConnector::usesSections() const
{
    return sectionedListController() && sectionedListController()->usesSections();
}

// Rows ---------------------------------------------------------------------------------------------

const std::vector<SectionedListTableViewConnector::Row> &SectionedListTableViewConnector::rowsArray()
{
    // Builds on first use. rowCount, itemAtRow and isSectionRow read m_rows as it stands and do
    // not build it.
    if (!m_rowsBuilt)
        buildRowsArray();
    return m_rows;
}

void SectionedListTableViewConnector::buildRowsArray()
{
    m_rows.clear();
    // Set before the controller is looked at, so a missing controller counts as a built, empty
    // list.
    m_rowsBuilt = true;
    SectionedListController *controller = sectionedListController();
    if (!controller)
        return;
    m_rows.reserve(size_t(controller->numberOfObjects() + controller->numberOfSections()));
    // Objects come from the sections in either case; only the header rows depend on this. Two
    // sections of 3 and 2 objects give 7 rows with headers and 5 without.
    const bool sections = controller->usesSections();
    for (int s = 0; s < controller->numberOfSections(); ++s) {
        SectionedListSection *section = controller->sectionAtIndex(s);
        if (sections)
            m_rows.push_back({section, true});
        for (ManagedObject *object : section->objects())
            m_rows.push_back({object, false});
    }
}

// With sections of 3 and 2 objects, section 1 row 1 becomes 4 + 1 + 1 = 6: the second header is at
// row 4 and its objects start at row 5. An invalid path gives -1.
int SectionedListTableViewConnector::rowForIndexPath(const SectionedListIndexPath &path) const
{
    if (!path.isValid())
        return -1;
    if (!usesSections())
        return path.row();
    return rowForSectionAtIndex(path.section()) + 1 + path.row();
}

// Adds up the sections before the index, each as one header plus its objects. The section at the
// index is not counted, so the result is the same whether or not the controller already holds it.
// An index equal to the number of sections gives the row after the last one.
int SectionedListTableViewConnector::rowForSectionAtIndex(int index) const
{
    SectionedListController *controller = sectionedListController();
    if (!controller || !controller->usesSections())
        return 0;
    int row = 0;
    const QStringList &keys = controller->sectionKeys();
    const auto &sections = controller->sectionsDictionary();
    for (int s = 0; s < index && s < keys.size(); ++s)
        row += 1 + sections.value(keys[s])->numberOfObjects();
    return row;
}

KeyValueCoding *SectionedListTableViewConnector::itemAtRow(int row) const
{
    // A row outside the array gives null, so callers can pass on the -1 of a failed lookup.
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].item : nullptr;
}

bool SectionedListTableViewConnector::isSectionRow(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].isSection;
}

void SectionedListTableViewConnector::insertRow(int row, const Row &item)
{
    // The array's size itself is allowed, which makes a row at the very end possible.
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, item);
    endInsertRows();
    // The header knows the new row only after endInsertRows, so its height is set last.
    applyRowHeights(row, row);
}

void SectionedListTableViewConnector::removeRowAt(int row)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

// Works on rows that are already in both the array and the header. Rows with the right height are
// skipped to spare the header a resize.
void SectionedListTableViewConnector::applyRowHeights(int first, int last)
{
    if (!m_tableView || !m_delegate)
        return;
    QHeaderView *header = m_tableView->verticalHeader();
    const int sectionHeight = m_delegate->heightOfSectionRow(), objectHeight = m_delegate->heightOfRow();
    last = std::min(last, int(m_rows.size()) - 1);
    for (int row = std::max(0, first); row <= last; ++row) {
        const int height = m_rows[size_t(row)].isSection ? sectionHeight : objectHeight;
        if (header->sectionSize(row) != height)
            header->resizeSection(row, height);
    }
}

// Changes ------------------------------------------------------------------------------------------

void SectionedListTableViewConnector::beginUpdates()
{
    // The rows must show the state before the first change.
    if (!m_rowsBuilt)
        buildRowsArray();
    // While rows come and go the table may shift its selection; the controller's stays the one that
    // counts and is shown again at the end.
    ++m_updateLevel;
}

void SectionedListTableViewConnector::endUpdates()
{
    if (m_updateLevel > 0)
        --m_updateLevel;
}

void SectionedListTableViewConnector::didInsertSection(SectionedListSection *section, int index)
{
    insertRow(rowForSectionAtIndex(index), {section, true});
}

void SectionedListTableViewConnector::didRemoveSection(SectionedListSection *, int index)
{
    // Takes away just the header row; the section's objects have to be reported through
    // didRemoveObject.
    removeRowAt(rowForSectionAtIndex(index));
}

void SectionedListTableViewConnector::didInsertObject(
    ManagedObject *object, const SectionedListIndexPath &path)
{
    insertRow(rowForIndexPath(path), {object, false});
}

void SectionedListTableViewConnector::didRemoveObject(ManagedObject *, const SectionedListIndexPath &path)
{
    removeRowAt(rowForIndexPath(path));
}

void SectionedListTableViewConnector::willMoveObject(ManagedObject *, const SectionedListIndexPath &from)
{
    // Kept now because the sizes of the sections change with the move, after which the old row
    // could no longer be worked out from the path.
    m_lastRowIndexBeforeMove = rowForIndexPath(from);
}

void SectionedListTableViewConnector::didMoveObject(
    ManagedObject *object, const SectionedListIndexPath &, const SectionedListIndexPath &to)
{
    const int from = m_lastRowIndexBeforeMove;
    m_lastRowIndexBeforeMove = -1;
    if (from < 0 || size_t(from) >= m_rows.size())
        return;
    // The controller has already moved the object, so this is its row in the final order. A move
    // does not change the number of rows, so the present size is still the right bound.
    const int target = rowForIndexPath(to);
    if (target < 0 || size_t(target) >= m_rows.size())
        return;
    // Qt refuses to move a row onto itself, so an unchanged place is only redrawn.
    if (target == from) {
        reloadObject(object, to);
        return;
    }
    // Qt names the destination in the rows before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), target > from ? target + 1 : target);
    // Moving row 2 to row 5 names 6 to Qt; the erase then shifts rows 3 to 5 up to 2 to 4, and
    // inserting at 5 puts the object in its final row. Moving row 5 to row 2 names 2.
    const Row row = m_rows[size_t(from)];
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + target, row);
    endMoveRows();
    // All rows between the two places have shifted by one, so their heights are checked too.
    applyRowHeights(std::min(from, target), std::max(from, target));
    const QModelIndex index = this->index(target, 0);
    emit dataChanged(index, index);
}

void SectionedListTableViewConnector::reloadData()
{
    beginResetModel();
    m_rows.clear();
    m_rowsBuilt = false;
    buildRowsArray();
    // Selection changes sent out during the reset must not reach the controller, whose selection
    // is put back by updateSelection below.
    m_ignoreTableViewSelectionDidChange = true;
    endResetModel();
    m_ignoreTableViewSelectionDidChange = false;
    if (m_tableView) {
        QHeaderView *header = m_tableView->verticalHeader();
        if (m_delegate) {
            const int sectionHeight = m_delegate->heightOfSectionRow();
            // Object rows take their height from this default, which leaves only the section rows
            // to resize.
            header->setDefaultSectionSize(m_delegate->heightOfRow());
            // A visible header places every resized row on screen at once, which costs a pass over
            // all rows per section: thousands of sections (places, names) would take seconds. The
            // table lays its rows out once afterwards.
            const bool updates = header->updatesEnabled();
            header->setUpdatesEnabled(false);
            for (size_t row = 0; row < m_rows.size(); ++row) {
                if (m_rows[row].isSection)
                    header->resizeSection(int(row), sectionHeight);
            }
            header->setUpdatesEnabled(updates);
        }
    }
    updateSelection();
}

void SectionedListTableViewConnector::reloadObject(ManagedObject *, const SectionedListIndexPath &path)
{
    const int row = rowForIndexPath(path);
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    const QModelIndex index = this->index(row, 0);
    emit dataChanged(index, index);
}

// Selection ----------------------------------------------------------------------------------------

QList<int> SectionedListTableViewConnector::selectedRowsInTable() const
{
    QList<int> rows;
    if (!m_tableView || !m_tableView->selectionModel())
        return rows;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    // Row order, not the order of clicking; updateSelection compares this list with its own sorted
    // one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVariantList SectionedListTableViewConnector::objectsSelectedInTableView() const
{
    QVariantList items;
    for (int row : selectedRowsInTable()) {
        if (KeyValueCoding *item = itemAtRow(row))
            items.append(kvcVariant(item));
    }
    return items;
}

KeyValueCoding *SectionedListTableViewConnector::itemForReturnKey() const
{
    if (!m_tableView || !m_tableView->selectionModel())
        return nullptr;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    int row = rows.last().row();
    const QModelIndex current = m_tableView->currentIndex();
    // The current row can be one that was just deselected, so being current is not enough.
    if (current.isValid() && m_tableView->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        row = current.row();
    return itemAtRow(row);
}

void SectionedListTableViewConnector::selectRows(const QList<int> &rows)
{
    if (!m_tableView || !m_tableView->selectionModel())
        return;
    // Without the flag this change would be written back to the controller as if the user had made
    // it.
    m_ignoreTableViewSelectionDidChange = true;
    QItemSelection selection;
    for (int row : rows)
        selection.select(index(row, 0), index(row, columnCount() - 1));
    QItemSelectionModel *model = m_tableView->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty()) {
        // NoUpdate moves the current row without disturbing the selection just made.
        model->setCurrentIndex(index(rows.first(), 0), QItemSelectionModel::NoUpdate);
        m_tableView->scrollTo(index(rows.first(), 0));
    }
    m_ignoreTableViewSelectionDidChange = false;
}

void SectionedListTableViewConnector::updateSelection()
{
    SectionedListController *controller = sectionedListController();
    if (!controller || !m_tableView)
        return;
    QList<int> rows;
    for (const QVariant &v : controller->selectedObjects()) {
        KeyValueCoding *item = kvcObject(v);
        int row = -1;
        if (auto *section = dynamic_cast<SectionedListSection *>(item)) {
            const int index = controller->indexOfSection(section);
            if (index >= 0 && controller->usesSections())
                row = rowForSectionAtIndex(index);
        } else if (auto *object = dynamic_cast<ManagedObject *>(item)) {
            row = rowForIndexPath(controller->indexPathForObject(object));
        }
        // Selected objects without a row in the list are left out, and so is a second entry for
        // the same row.
        if (row >= 0 && size_t(row) < m_rows.size() && !rows.contains(row))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    // An equal selection is left alone, which also keeps the table from scrolling.
    if (rows == selectedRowsInTable())
        return;
    selectRows(rows);
}

void SectionedListTableViewConnector::tableViewSelectionDidChange()
{
    if (m_ignoreTableViewSelectionDidChange || m_updateLevel > 0)
        return;
    SectionedListController *controller = sectionedListController();
    if (!controller)
        return;
    const QVariantList items = objectsSelectedInTableView();
    if (!controller->validateProposedSelection(items)) {
        // Refused: the table goes back to the controller's selection.
        QMetaObject::invokeMethod(
            this, [this] { updateSelection(); }, Qt::QueuedConnection);
        return;
    }
    const QVariantList current = controller->selectedObjects();
    bool same = current.size() == items.size();
    // Compared in order, so the same objects in another order are set again in row order. An equal
    // selection stops here, which ends the round trip between table and controller.
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = kvcObject(current[i]) == kvcObject(items[i]);
    if (!same)
        controller->setSelectedObjects(items);
}

// Model --------------------------------------------------------------------------------------------

int SectionedListTableViewConnector::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SectionedListTableViewConnector::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SectionedListTableViewConnector::data(const QModelIndex &index, int role) const
{
    // The list view's delegate does not paint from this text; it fetches the item through
    // itemAtRow.
    KeyValueCoding *item = itemAtRow(index.row());
    if (!item || role != Qt::DisplayRole)
        return QVariant();
    if (auto *section = dynamic_cast<SectionedListSection *>(item))
        return section->sectionName();
    return item->valueForKey(QStringLiteral("objectDescription"));
}

Qt::ItemFlags SectionedListTableViewConnector::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Section rows can be selected as far as the model is concerned; a refusal comes from
    // validateProposedSelection.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
