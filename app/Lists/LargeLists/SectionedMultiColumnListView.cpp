/*
 * Shows the objects of one entity in a table whose columns can be moved, resized, hidden and
 * sorted. The controller holds the list, its sorting and its selection; the connector presents it
 * to the table, and the cell delegate paints each row with cells kept per column. Layout and
 * sorting are stored in the user defaults under the column model's autosave name and restored
 * during construction. The owner then configures the list and calls finishSetUp. Selection, double
 * clicks, deletion and menus are passed on to the view's own delegate, which may be null.
 */
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListCellViews.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListViewDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "platform/ClassRegistry.h"
#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// How a column's entry in the stored layout reads: "Identifier:width" or "Identifier:width:hidden".
struct StoredColumn
{
    QString identifier;
    // Anything not above zero means that no usable width was stored, and the column keeps its
    // default width.
    int width = -1;
    bool hidden = false;
};

// "BirthDate:120:hidden" gives a hidden column 120 wide. Missing parts read as empty strings, so
// "BirthDate" alone gives a visible column with width -1, and so does a width that isn't a number.
StoredColumn parseStoredColumn(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char(':'));
    StoredColumn column;
    column.identifier = parts.value(0).trimmed();
    bool ok = false;
    const int width = parts.value(1).toInt(&ok);
    column.width = ok ? width : -1;
    column.hidden = parts.value(2).trimmed() == QLatin1String("hidden");
    return column;
}

// With the autosave name "persons" the three keys are persons_columns, persons_sortColumn and
// persons_sortAscending. Changing a suffix would orphan the layouts already stored under it.
QString columnsKey(const QString &autosaveName)
{
    return autosaveName + QStringLiteral("_columns");
}
QString sortColumnKey(const QString &autosaveName)
{
    return autosaveName + QStringLiteral("_sortColumn");
}
QString sortAscendingKey(const QString &autosaveName)
{
    return autosaveName + QStringLiteral("_sortAscending");
}

} // namespace

// Paints the cells of every column; section rows are painted once across the table's whole width,
// each column showing its part, so they span the columns in any column order.
class SectionedMultiColumnListView_CellDelegate : public AquaSelectionItemDelegate
{
public:
    explicit SectionedMultiColumnListView_CellDelegate(SectionedMultiColumnListView *list)
        : AquaSelectionItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        SectionedMultiColumnListTableViewConnector *connector = m_list->tableViewConnector();
        KeyValueCoding *item = connector ? connector->itemAtRow(index.row()) : nullptr;
        if (!item)
            return;
        QTableView *table = m_list->tableView();
        if (connector->isSectionRow(index.row())) {
            // The cast rests on the isSectionRow test above: for such a row the connector's item
            // is the section itself.
            SectionedListBaseCellView *cell = m_list->tableViewSectionTableCellViewForSection(
                table, static_cast<SectionedListSection *>(item));
            if (!cell)
                return;
            // Centred in the visible width, so the name stays in view while the columns scroll.
            const int width = table->viewport()->width();
            painter->save();
            // The clip is set before the painter moves, so it is still in viewport coordinates and
            // limits the drawing to this column's part of the row.
            painter->setClipRect(option.rect);
            painter->fillRect(option.rect, QColor(0xee, 0xee, 0xf0));
            painter->setPen(QColor(0, 0, 0, 30));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            // Only the vertical origin moves. Each column thus draws the same row-wide cell from
            // the viewport's left edge, and a column from x 200 to 350 shows just that stretch of
            // it.
            painter->translate(0, option.rect.top());
            cell->setBackgroundStyleDark(false);
            // The size has to come before configuring, because configuring lays out the picture
            // and name from it.
            cell->setFrameSize(QSize(width, option.rect.height()));
            static_cast<SectionedMultiColumnListBaseCellView *>(cell)
                ->sectionedMultiColumnListViewConfigureWithObject(m_list, item, QString());
            cell->paint(painter);
            painter->restore();
            return;
        }
        SectionedMultiColumnListBaseCellView *cell =
            m_list->tableViewViewForObjectInColumn(table, item, index.column());
        if (!cell)
            return;
        // The cell is shared by all rows of the column, so background, size and value are set anew
        // for every paint, the size before the layout that depends on it.
        cell->setBackgroundStyleDark(option.state & QStyle::State_Selected);
        cell->setFrameSize(option.rect.size());
        cell->sectionedMultiColumnListViewConfigureWithObject(m_list, item,
            m_list->multiColumnListInformation()->keyPathToDisplayForColumnWithIdentifier(
                connector->identifierOfColumn(index.column())));
        painter->save();
        // Here the painter moves to the cell's corner first, so the clip below is in the cell's
        // own coordinates, unlike for section rows.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        cell->paint(painter);
        // The cell's text field is hidden for an attributed string, so that string is drawn in a
        // second step, inside the same clip.
        if (auto *text = dynamic_cast<SectionedMultiColumnListTextCellView *>(cell))
            text->paintAttributed(painter);
        painter->restore();
    }

    // Without a connector a row counts as an object row. The width is simply the one offered.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        SectionedMultiColumnListTableViewConnector *connector = m_list->tableViewConnector();
        const bool section = connector && connector->isSectionRow(index.row());
        return QSize(option.rect.width(), section ? m_list->heightOfSectionRow() : m_list->heightOfRow());
    }

    // Handles tool tips only; other help events go to the base. The tip is the cell's whole text
    // and is given only when that text doesn't fit its field.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return AquaSelectionItemDelegate::helpEvent(event, view, option, index);
        SectionedMultiColumnListTableViewConnector *connector = m_list->tableViewConnector();
        KeyValueCoding *item = connector ? connector->itemAtRow(index.row()) : nullptr;
        SectionedMultiColumnListBaseCellView *cell = item && !connector->isSectionRow(index.row())
            ? m_list->tableViewViewForObjectInColumn(m_list->tableView(), item, index.column())
            : nullptr;
        QString tip;
        if (cell) {
            // The shared cell still holds whichever row was painted last, so it is set up again
            // for the row under the pointer before its text is measured.
            cell->setFrameSize(option.rect.size());
            cell->sectionedMultiColumnListViewConfigureWithObject(m_list, item,
                m_list->multiColumnListInformation()->keyPathToDisplayForColumnWithIdentifier(
                    connector->identifierOfColumn(index.column())));
            const auto &field = cell->textField();
            // A field 92 wide with text measuring 130 gives a tip; at 92 or less the tip stays
            // empty. This also works for attributed strings, whose plain text is kept in the
            // field.
            if (!field.text.isEmpty() && field.fittedSize().width() > field.frame.width())
                tip = field.text;
        }
        return showToolTip(event, view, tip);
    }

private:
    SectionedMultiColumnListView *m_list;
};

// Returns null without a column model, since the constructor uses the model unchecked. Callers
// have to be ready for that null.
SectionedMultiColumnListView *SectionedMultiColumnListView::create(const QRect &frame,
    const SectionedMultiColumnListInformationPointer &multiColumnListInformation, const QString &entityName,
    ManagedObjectContext *context, QWidget *parent)
{
    if (!multiColumnListInformation)
        return nullptr;
    return new SectionedMultiColumnListView(frame, multiColumnListInformation, entityName, context, parent);
}

SectionedMultiColumnListView::SectionedMultiColumnListView(const QRect &frame,
    const SectionedMultiColumnListInformationPointer &columns, const QString &entityName,
    ManagedObjectContext *context, QWidget *parent)
    : QWidget(parent)
    , m_columns(columns)
{
    setGeometry(frame);
    // Configured in several steps below and by the owner; the list is computed once, when the owner
    // calls finishSetUp.
    m_controller = new SectionedListController(context, entityName, m_columns->objectAttributeInformations(),
        SectionedListController::BuildWhenReloadsResume, this);
    m_controller->setDelegate(this);
    m_controller->setSelectionDelegate(this);
    m_controller->setSearchOptions(
        SectionedListBaseSearchOptions::createSearchOptionsForEntityName(entityName, m_controller));

    m_tableView = new AquaSelectionContextualTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(rect());
    m_tableView->setUseAlternateColorIfNotFirstResponder(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setFrameShape(QFrame::StyledPanel);
    m_tableView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->verticalHeader()->setDefaultSectionSize(heightOfRow());
    m_tableView->setShowEmptyListInformativeStringBorder(false);
    m_tableView->setKeyboardDelegate(this);
    m_tableView->setContextualMenuDelegate(this);
    m_tableView->setItemDelegate(new SectionedMultiColumnListView_CellDelegate(this));
    // Section rows are drawn relative to the visible area: a horizontal scroll redraws them whole.
    connect(m_tableView->horizontalScrollBar(), &QScrollBar::valueChanged, m_tableView->viewport(),
        qOverload<>(&QWidget::update));
    connect(m_tableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { selectObjectAfterDoubleClick(index.row()); });

    m_connector = new SectionedMultiColumnListTableViewConnector(m_tableView, m_columns, this);
    m_connector->setSectionedMultiColumnListTableViewConnectorDelegate(this);
    // Default widths go in first so that the stored layout can override them. Restoring ends with
    // a sort, which needs both the controller and the connector made above.
    addColumnsToTableView();
    restoreColumnLayout();
    m_controller->setListConnector(m_connector);

    QHeaderView *header = m_tableView->horizontalHeader();
    // The header is connected only now, so the widths, moves and sort indicator set while
    // restoring don't arrive here as if the user had made them.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
        &SectionedMultiColumnListView::headerSortIndicatorChanged);
    connect(header, &QHeaderView::sectionResized, this, &SectionedMultiColumnListView::columnResized);
    connect(header, &QHeaderView::sectionMoved, this, [this] { saveColumnLayout(); });
}

SectionedMultiColumnListView::~SectionedMultiColumnListView()
{
    teardown();
}

// Can be called early by the owner and runs again from the destructor, where the flag turns it
// into nothing. The table goes first, then the connector that feeds it, then the controller behind
// both.
void SectionedMultiColumnListView::teardown()
{
    if (m_tornDown)
        return;
    // Set before anything is taken down, because saveColumnLayout checks it and must not store the
    // state of a half-dismantled header.
    m_tornDown = true;
    if (m_tableView) {
        // Cuts all header signals to this view, so changes during the table's teardown can't start
        // a sort or a save.
        disconnect(m_tableView->horizontalHeader(), nullptr, this, nullptr);
        m_tableView->teardown();
    }
    if (m_connector)
        m_connector->teardown();
    if (m_controller)
        m_controller->teardown();
    m_delegate = nullptr;
}

// Ends the deferral the controller was created with. Calling it again does nothing once reloads
// are no longer deferred.
void SectionedMultiColumnListView::finishSetUp()
{
    if (m_controller && m_controller->isDeferringReloads())
        m_controller->endDeferringReloads();
}

void SectionedMultiColumnListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The table isn't in a layout, so it has to be fitted to the widget by hand on each resize.
    m_tableView->setGeometry(rect());
}

// Columns ------------------------------------------------------------------------------------------

void SectionedMultiColumnListView::addColumnsToTableView()
{
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextElideMode(Qt::ElideRight);
    const QStringList &order = m_columns->columnOrder();
    // The loop index is both the place in the model's order and the header's logical index, which
    // stays with a column when the user moves it.
    for (int column = 0; column < order.size(); ++column)
        header->resizeSection(column, m_columns->columnDefaultWidthForColumnWithIdentifier(order[column]));
}

// Keeps a resized column within the model's limits and then saves. With a minimum of 40 and a
// maximum of 200, a drag to 20 ends at 40 and one to 300 at 200; a maximum of 0 sets no upper
// limit here. The upper bound is never below the minimum, as std::clamp requires.
void SectionedMultiColumnListView::columnResized(int logicalIndex, int, int newSize)
{
    const QString identifier = m_connector->identifierOfColumn(logicalIndex);
    const int minWidth = m_columns->columnMinWidthForColumnWithIdentifier(identifier);
    const int maxWidth = m_columns->columnMaxWidthForColumnWithIdentifier(identifier);
    const int bounded =
        std::clamp(newSize, std::max(0, minWidth), std::max(minWidth, maxWidth > 0 ? maxWidth : newSize));
    if (bounded != newSize && !m_tableView->horizontalHeader()->isSectionHidden(logicalIndex)) {
        // This resize raises the same signal again with a width inside the limits, and that nested
        // call does the saving, hence the return.
        m_tableView->horizontalHeader()->resizeSection(logicalIndex, bounded);
        return;
    }
    saveColumnLayout();
}

// An empty or unknown identifier is ignored, so nothing is stored for it. Otherwise the new state
// is saved at once.
void SectionedMultiColumnListView::setColumnWithIdentifier(const QString &identifier, bool hidden)
{
    if (identifier.isEmpty())
        return;
    const int column = m_connector->columnOfIdentifier(identifier);
    if (column < 0)
        return;
    m_tableView->horizontalHeader()->setSectionHidden(column, hidden);
    saveColumnLayout();
}

QSet<QString> SectionedMultiColumnListView::getHiddenColumns() const
{
    QSet<QString> hidden;
    const QHeaderView *header = m_tableView->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            hidden.insert(m_connector->identifierOfColumn(column));
    }
    return hidden;
}

// Lists the identifiers from left to right as they stand on screen. Hidden columns keep their
// place and are included.
QStringList SectionedMultiColumnListView::visibleColumnOrder() const
{
    QStringList order;
    const QHeaderView *header = m_tableView->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        order.append(m_connector->identifierOfColumn(header->logicalIndex(visual)));
    return order;
}

// Writes one entry per column in visual order, which is how the order itself is stored. Nothing is
// written without an autosave name, while a layout is being restored, or after teardown.
void SectionedMultiColumnListView::saveColumnLayout() const
{
    const QString name = m_columns->autosaveName();
    if (name.isEmpty() || m_restoringLayout || m_tornDown)
        return;
    const QHeaderView *header = m_tableView->horizontalHeader();
    QStringList entries;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // A hidden section reports size 0, so the default width is stored in its place; an entry
        // then reads like "BirthDate:120:hidden", with 120 being the default.
        QString entry = m_connector->identifierOfColumn(column) + QLatin1Char(':')
            + QString::number(header->sectionSize(column) > 0
                    ? header->sectionSize(column)
                    : m_columns->columnDefaultWidthForColumnWithIdentifier(
                        m_connector->identifierOfColumn(column)));
        if (header->isSectionHidden(column))
            entry += QStringLiteral(":hidden");
        entries.append(entry);
    }
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(entries, columnsKey(name));
    // Before the first successful sort there is no column to store, and an earlier stored one is
    // left as it is.
    if (!m_sortColumn.isEmpty()) {
        defaults->setObjectForKey(m_sortColumn, sortColumnKey(name));
        defaults->setBoolForKey(m_sortAscending, sortAscendingKey(name));
    }
}

// Applies stored order, widths and visibility, then the stored sorting. Without an autosave name
// the model's own layout stays, but the default sorting is still applied.
void SectionedMultiColumnListView::restoreColumnLayout()
{
    // Blocks saving while columns are moved one by one, since a save in between would overwrite
    // the stored layout with a partial one.
    m_restoringLayout = true;
    const QString name = m_columns->autosaveName();
    QHeaderView *header = m_tableView->horizontalHeader();
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    if (!name.isEmpty()) {
        // Stored columns in their stored order; a column the store does not know keeps its own place
        // among them.
        QStringList order;
        QHash<QString, StoredColumn> stored;
        for (const QString &entry : defaults->stringArrayForKey(columnsKey(name))) {
            const StoredColumn column = parseStoredColumn(entry);
            // Entries for columns the model no longer has are dropped, and of two entries for the
            // same column the first counts.
            if (m_columns->hasColumnWithIdentifier(column.identifier)
                && !stored.contains(column.identifier)) {
                stored.insert(column.identifier, column);
                order.append(column.identifier);
            }
        }
        const QStringList &model = m_columns->columnOrder();
        // A column missing from the store goes in at its model position. With the model A, B, C
        // and the stored order C, A, the missing B lands at index 1, giving C, B, A.
        for (int index = 0; index < model.size(); ++index) {
            if (!stored.contains(model[index]))
                order.insert(std::min<qsizetype>(index, order.size()), model[index]);
        }
        for (int visual = 0; visual < order.size(); ++visual) {
            const int column = m_connector->columnOfIdentifier(order[visual]);
            // Filled from left to right: each move takes a column from its current place to the
            // next free one and leaves those already placed untouched.
            header->moveSection(header->visualIndex(column), visual);
            const auto it = stored.constFind(order[visual]);
            // A column that wasn't stored has its place by now and keeps its default width and
            // visibility.
            if (it == stored.cend())
                continue;
            if (it->width > 0) {
                const int minWidth = m_columns->columnMinWidthForColumnWithIdentifier(order[visual]);
                const int maxWidth =
                    std::max(minWidth, m_columns->columnMaxWidthForColumnWithIdentifier(order[visual]));
                header->resizeSection(column, std::clamp(it->width, minWidth, maxWidth));
            }
            header->setSectionHidden(column, it->hidden);
        }
    }
    QString sortColumn = name.isEmpty() ? QString() : defaults->stringForKey(sortColumnKey(name));
    bool ascending = true;
    // A stored sort column counts only if the model still has an attribute for it; otherwise the
    // default column is sorted ascending. A missing direction also means ascending.
    if (m_columns->objectAttributeInformationForColumnWithIdentifier(sortColumn))
        ascending = !defaults->hasKey(sortAscendingKey(name)) || defaults->boolForKey(sortAscendingKey(name));
    else
        sortColumn = m_columns->columnIdentifierForDefaultColumn();
    // Cleared before sorting, so that the save at the end of the sort goes through and stores the
    // completed layout.
    m_restoringLayout = false;
    tableViewSortAfterColumnWithIdentifier(m_tableView, sortColumn, ascending);
}

// Sorting ------------------------------------------------------------------------------------------

void SectionedMultiColumnListView::headerSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    tableViewSortAfterColumnWithIdentifier(
        m_tableView, m_connector->identifierOfColumn(logicalIndex), order == Qt::AscendingOrder);
}

// The one way to sort, used by header clicks and by restoring. It updates the controller, brings
// the header's arrow into line and saves. An identifier without attribute information changes
// nothing, not even the remembered sort column.
void SectionedMultiColumnListView::tableViewSortAfterColumnWithIdentifier(
    QTableView *, const QString &identifier, bool ascending)
{
    const SectionedListObjectAttributeInformationPointer information =
        m_columns->objectAttributeInformationForColumnWithIdentifier(identifier);
    if (!information)
        return;
    m_sortColumn = identifier;
    m_sortAscending = ascending;
    // The direction is the controller's reversed sorting, so the sections turn round as well.
    m_controller->beginDeferringReloads();
    // Direction and attribute are changed within one deferral, so the list isn't rebuilt between
    // them with the new direction but the old attribute.
    m_controller->setUseReversedSorting(!ascending);
    m_controller->setCurrentObjectAttributeInformation(information);
    m_controller->endDeferringReloads();
    QHeaderView *header = m_tableView->horizontalHeader();
    const int column = m_connector->columnOfIdentifier(identifier);
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // After a header click the arrow is already right and this is skipped; after restoring or a
    // call from elsewhere it has to be set.
    if (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != order) {
        // Setting the indicator would otherwise raise sortIndicatorChanged and sort a second time.
        // The header is repainted explicitly below, as its signals are silent here.
        const QSignalBlocker blocker(header);
        header->setSortIndicator(column, order);
        header->viewport()->update();
    }
    saveColumnLayout();
}

// Forwarded properties -----------------------------------------------------------------------------

bool SectionedMultiColumnListView::allowsMultipleSelection() const
{
    return m_tableView->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void SectionedMultiColumnListView::setAllowsMultipleSelection(bool allows)
{
    m_tableView->setSelectionMode(
        allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool SectionedMultiColumnListView::shouldUseSections() const
{
    return m_controller->shouldUseSections();
}

void SectionedMultiColumnListView::setShouldUseSections(bool use)
{
    m_controller->setShouldUseSections(use);
}

SectionedListObjectAttributeInformationPointer
SectionedMultiColumnListView::currentObjectAttributeInformation() const
{
    return m_controller->currentObjectAttributeInformation();
}

QVariantList SectionedMultiColumnListView::selectedObjects() const
{
    // This is the selection the controller keeps; objectsSelectedInTableView asks the connector
    // for the table's selection instead.
    return m_controller->selectedObjects();
}

void SectionedMultiColumnListView::setSelectedObjects(const QVariantList &objects)
{
    m_controller->setSelectedObjects(objects);
}

QVariantList SectionedMultiColumnListView::objectsSelectedInTableView() const
{
    return m_connector->objectsSelectedInTableView();
}

void SectionedMultiColumnListView::setEmptyListInformativeString(const QString &string)
{
    if (!m_tableView)
        return;
    m_tableView->setEmptyListInformativeString(string);
    m_tableView->viewport()->update();
}

SectionedListObjectAttributeInformationPointer
SectionedMultiColumnListView::objectAttributeInformationForColumnIdentifier(const QString &identifier) const
{
    return m_columns->objectAttributeInformationForColumnWithIdentifier(identifier);
}

// Cells --------------------------------------------------------------------------------------------

SectionedListBaseCellView *SectionedMultiColumnListView::tableViewSectionTableCellViewForSection(
    QTableView *, SectionedListSection *)
{
    // One cell, made on first use, serves all sections. The section argument isn't read: the
    // caller sets size and content before painting.
    if (!m_sectionCell) {
        m_sectionCell = std::make_unique<SectionedMultiColumnListSectionCellView>();
        m_sectionCell->setupSectionedListBaseCellView();
    }
    return m_sectionCell.get();
}

// Returns the cell of a column, made on first use and kept under its identifier, so it stays right
// when columns are moved. The view owns the cell; callers must not delete it and have to configure
// it for their row first. A null object or an unknown column gives null.
SectionedMultiColumnListBaseCellView *SectionedMultiColumnListView::tableViewViewForObjectInColumn(
    QTableView *, KeyValueCoding *object, int column)
{
    const QString identifier = m_connector->identifierOfColumn(column);
    if (!object || identifier.isEmpty())
        return nullptr;
    auto it = m_cells.find(identifier);
    if (it == m_cells.end()) {
        const QString className = m_columns->tableCellViewClassNameForColumnWithIdentifier(identifier);
        std::shared_ptr<SectionedMultiColumnListBaseCellView> cell(
            ClassRegistry::create<SectionedMultiColumnListBaseCellView>(className));
        // A class name that yields no cell falls back to a text cell, so the setup below has
        // something to work on. The fallback is kept too, and the name isn't tried again.
        KW_CHECK(cell, cell = std::make_shared<SectionedMultiColumnListTextCellView>());
        cell->setupSectionedListBaseCellView();
        it = m_cells.insert(identifier, cell);
    }
    return it->get();
}

int SectionedMultiColumnListView::heightOfSectionRow() const
{
    // This height of 16 and the ordinary rows' height come from the cell classes, so changing a
    // cell class changes the rows with it.
    return SectionedMultiColumnListSectionCellView::cellHeight();
}

// Answers to the controller ------------------------------------------------------------------------

void SectionedMultiColumnListView::sectionedListControllerDidSelectObjects(
    SectionedListController *, const QVariantList &objects)
{
    if (m_delegate)
        m_delegate->sectionedMultiColumnListViewDidSelectObjects(this, objects);
}

bool SectionedMultiColumnListView::sectionedListControllerShouldAllowMultiSelection(SectionedListController *)
{
    return allowsMultipleSelection();
}

bool SectionedMultiColumnListView::sectionedListControllerIsAllowedToDeleteObject(
    SectionedListController *, ManagedObject *object)
{
    // Without a delegate nobody can consent, so deletion is refused.
    return m_delegate && m_delegate->sectionedMultiColumnListViewIsAllowedToDeleteObject(this, object);
}

// Keys, clicks and the menu ------------------------------------------------------------------------

bool SectionedMultiColumnListView::aquaSelectionContextualTableViewPerformDeleteAction()
{
    const QVariantList selection = m_controller->selectedObjects();
    // The view deletes nothing itself: it needs the permission flag, a delegate and a selection,
    // and then leaves the work to the delegate. The result is false either way.
    if (m_allowsDeletion && m_delegate && !selection.isEmpty())
        m_delegate->sectionedMultiColumnListViewDeleteObjects(this, selection);
    return false;
}

bool SectionedMultiColumnListView::keyPressed(const QString &characters)
{
    // Only a carriage return is handled. Other keys, and a return with no item to open, give
    // false.
    if (characters != QLatin1String("\r"))
        return false;
    KeyValueCoding *item = m_connector->itemForReturnKey();
    if (!item)
        return false;
    // Return has the same effect as a double click on the item. The key counts as handled even
    // when no delegate is set.
    if (m_delegate)
        m_delegate->sectionedMultiColumnListViewDidDoubleClickObject(this, item);
    return true;
}

void SectionedMultiColumnListView::selectObjectAfterDoubleClick(int clickedRow)
{
    // For a section row this item is the section, so the delegate can receive sections as well as
    // the entity's objects.
    KeyValueCoding *item = m_connector->itemAtRow(clickedRow);
    if (item && m_delegate)
        m_delegate->sectionedMultiColumnListViewDidDoubleClickObject(this, item);
}

std::optional<QVariantList> SectionedMultiColumnListView::selectedObjectsForContextualMenu()
{
    // The optional always holds a list, which is empty when nothing is selected.
    return m_controller->selectedObjects();
}

QMenu *SectionedMultiColumnListView::menuForSelectedObjects(const QVariantList &objects)
{
    return m_delegate ? m_delegate->sectionedMultiColumnListViewMenuForSelectedObjects(this, objects)
                      : nullptr;
}
