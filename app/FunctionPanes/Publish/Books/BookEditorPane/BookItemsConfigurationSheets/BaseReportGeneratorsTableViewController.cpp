/*
 * Keeps an in-memory list of report rows and serves it to a table view as a Qt model, with check
 * boxes and drag reordering. generateData() reads the section once, at construction; after that,
 * ticks and moves change only m_data. A tick comes in through setData() and checkBoxAction(). A
 * drag leaves as a row number from mimeData() and comes back through canDropMimeData() and
 * dropMimeData() to moveRowTo(). The result is read with activeReportGeneratorClasses().
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BaseReportGeneratorsTableViewController.h"

#include "app/Controls/AquaSelectionTableView.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QMimeData>

BaseReportGeneratorsTableViewController::BaseReportGeneratorsTableViewController(
    AquaSelectionTableView *tableView, BookBaseObjectSection *baseObjectSection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_tableView(tableView)
    , m_baseObjectSection(baseObjectSection)
    , m_data(generateData(baseObjectSection))
{
    // Without a view the object still works as a model; only the view setup is skipped.
    if (!m_tableView)
        return;
    // The model must be set before the header calls below, because the header has no sections
    // until a model reports its columns.
    m_tableView->setModel(this);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setDragEnabled(true);
    m_tableView->setAcceptDrops(true);
    m_tableView->setDragDropMode(QAbstractItemView::DragDrop);
    // With overwriting off, the view offers drops between rows instead of onto a cell.
    m_tableView->setDragDropOverwriteMode(false);
    m_tableView->setDropIndicatorShown(true);
    m_tableView->setDefaultDropAction(Qt::MoveAction);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(ReportGeneratorActiveColumn, QHeaderView::Fixed);
    header->resizeSection(ReportGeneratorActiveColumn, 28);
    header->setSectionResizeMode(LocalizedReportGeneratorNameColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
}

// Builds the ticked rows in the section's report order, then the classes left over in the order
// the section offers them. With A, B, C, D available and reports C, A in the section, the rows are
// C and A ticked, then B and D unticked. A report whose class is not among the available ones
// still gets its ticked row. A null or dead section gives an empty table.
QList<BaseReportGeneratorsTableViewController::Row> BaseReportGeneratorsTableViewController::generateData(
    const BookBaseObjectSection *section)
{
    QList<Row> rows;
    if (!section || !section->isAlive())
        return rows;
    QStringList others = section->availableReportGeneratorClasses();
    for (const BookBaseObjectReportGenerator *report : section->orderedBaseObjectReportGenerators()) {
        const QString className = report->reportGeneratorClass();
        rows.append({className, BookGeneratorClasses::reportName(className), true});
        // Takes out every occurrence, so a class already shown as ticked cannot come back as an
        // unticked row.
        others.removeAll(className);
    }
    for (const QString &className : std::as_const(others))
        rows.append({className, BookGeneratorClasses::reportName(className), false});
    return rows;
}

QStringList BaseReportGeneratorsTableViewController::activeReportGeneratorClasses() const
{
    QStringList classes;
    for (const Row &row : m_data) {
        if (row.reportGeneratorActive)
            classes.append(row.reportGeneratorClass);
    }
    return classes;
}

void BaseReportGeneratorsTableViewController::checkBoxAction(int row, bool checked)
{
    // An unchanged state returns here too, so dataChanged goes out only for a real change.
    if (row < 0 || row >= m_data.size() || m_data[row].reportGeneratorActive == checked)
        return;
    m_data[row].reportGeneratorActive = checked;
    const QModelIndex changed = index(row, ReportGeneratorActiveColumn);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

// `to` counts places before the row is taken out. With A, B, C, D, moving 0 to 3 gives B, C, A, D,
// and moving 3 to 1 gives A, D, B, C. Returns false only for positions out of range; a move that
// changes nothing counts as done.
bool BaseReportGeneratorsTableViewController::moveRowTo(int from, int to)
{
    if (from < 0 || from >= m_data.size() || to < 0 || to > m_data.size())
        return false;
    // Before itself or before the next row: it stays.
    if (to == from || to == from + 1)
        return true;
    // Qt forbids a move onto the row's own place, which is why the two cases above return first.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    // QList::move() wants the final index, while beginMoveRows() wants the place before removal.
    // Going down, the row's own removal shifts the target by one: from 0 to 3 ends at index 2.
    m_data.move(from, from < to ? to - 1 : to);
    endMoveRows();
    return true;
}

int BaseReportGeneratorsTableViewController::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_data.size());
}

int BaseReportGeneratorsTableViewController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BaseReportGeneratorsTableViewController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_data.size())
        return QVariant();
    const Row &row = m_data.at(index.row());
    if (index.column() == ReportGeneratorActiveColumn && role == Qt::CheckStateRole)
        return row.reportGeneratorActive ? Qt::Checked : Qt::Unchecked;
    if (index.column() == LocalizedReportGeneratorNameColumn && role == Qt::DisplayRole)
        return row.localizedReportGeneratorName;
    return QVariant();
}

// Takes a Qt::CheckState, not a bool: true would convert to 1, which is PartiallyChecked, and be
// refused.
bool BaseReportGeneratorsTableViewController::setData(
    const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != ReportGeneratorActiveColumn || role != Qt::CheckStateRole)
        return false;
    // A mixed state changes nothing.
    const auto state = Qt::CheckState(value.toInt());
    if (state == Qt::PartiallyChecked)
        return false;
    checkBoxAction(index.row(), state == Qt::Checked);
    return true;
}

QVariant BaseReportGeneratorsTableViewController::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole
        && section == LocalizedReportGeneratorNameColumn)
        return L("CoreBooks", "_BookBaseObjectSectionItemConfigurationSheet_ReportColumnTitle");
    return QVariant();
}

Qt::ItemFlags BaseReportGeneratorsTableViewController::flags(const QModelIndex &index) const
{
    // The invalid index stands for the table itself. It alone accepts drops; the rows do not, so
    // nothing can be dropped onto a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == ReportGeneratorActiveColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList BaseReportGeneratorsTableViewController::mimeTypes() const
{
    return {QString::fromLatin1(DataType)};
}

// The view passes one index per cell, so a dragged row comes in twice, once per column; the lowest
// row number is kept. It travels as decimal text, row 2 as "2". With no valid index the result is
// null and there is nothing to drag.
QMimeData *BaseReportGeneratorsTableViewController::mimeData(const QModelIndexList &indexes) const
{
    // One row only: the table selects one at a time.
    int row = -1;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && (row < 0 || index.row() < row))
            row = index.row();
    }
    if (row < 0)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(DataType), QByteArray::number(row));
    return data;
}

// Checks the number against the present row count, so callers can use any result that is not
// negative as an index.
int BaseReportGeneratorsTableViewController::draggedRow(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(DataType)))
        return -1;
    const QByteArray bytes = data->data(QString::fromLatin1(DataType));
    if (bytes.size() > 16)
        return -1;
    bool ok = false;
    const int row = bytes.toInt(&ok);
    return ok && row >= 0 && row < m_data.size() ? row : -1;
}

bool BaseReportGeneratorsTableViewController::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &parent) const
{
    // Between rows only.
    return action == Qt::MoveAction && !parent.isValid() && draggedRow(data) >= 0;
}

bool BaseReportGeneratorsTableViewController::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Qt passes -1 when the drop hits no particular place between rows; such a drop goes to the
    // end. With four rows, row 1 dropped there gets `to` 4 and ends at index 3.
    if (row < 0 || row > m_data.size())
        row = int(m_data.size());
    // This already completes the move. removeRows() is left at Qt's default, which removes
    // nothing; were it implemented, the clean-up of Qt's standard move drag could delete a row
    // that has just been placed.
    return moveRowTo(draggedRow(data), row);
}
