/*
 * Shows the objects of one entity in a table, joining a list controller, a table connector and a
 * painting delegate. The controller holds the objects and the selection, the connector turns them
 * into rows, and the delegate paints each row with one of two reused cells, one for sections and
 * one for objects. The view answers the controller's questions from its own settings and passes
 * selection, deletion, opening and menus on to its delegate. The constructor wires the parts in a
 * fixed order, and teardown releases them starting with the connector.
 */
#include "app/Lists/SectionedListView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Lists/SectionedListBaseMediaCellView.h"
#include "app/Lists/SectionedListBaseObjectCellView.h"
#include "app/Lists/SectionedListFamilyCellView.h"
#include "app/Lists/SectionedListPersonCellView.h"
#include "app/Lists/SectionedListPlaceCellView.h"
#include "app/Lists/SectionedListSectionCellView.h"
#include "app/Lists/SectionedListSourceCellView.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListToDoCellView.h"
#include "app/Lists/SectionedListViewDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>

namespace {

// Packs a cell type into a plain value, so the entity's name can choose the type at run time. A
// cell type needs a default constructor and the static functions
// defaultObjectAttributeInformations and cellHeight.
template<class Cell>
SectionedListCellViewClass cellClass(const char *name)
{
    return {QLatin1String(name), [] { return static_cast<SectionedListBaseCellView *>(new Cell); },
        [] { return Cell::defaultObjectAttributeInformations(); }, Cell::cellHeight()};
}

} // namespace

// Paints every row with the list's cells: no widget per row.
class SectionedListView_CellDelegate : public AquaSelectionItemDelegate
{
public:
    SectionedListView_CellDelegate(SectionedListView *list)
        : AquaSelectionItemDelegate(list)
        , m_list(list)
    {
    }

    // The cell returned is shared by all rows of its kind, so its contents hold only until the
    // next call. Use it at once and do not keep it.
    SectionedListBaseCellView *cellForRow(int row, const QSize &size, bool selected) const
    {
        SectionedListTableViewConnector *connector = m_list->tableViewConnector();
        KeyValueCoding *item = connector ? connector->itemAtRow(row) : nullptr;
        if (!item)
            return nullptr;
        // The connector marks a row as a section only when its item is one, which is what makes
        // the static_cast below valid.
        const bool section = connector->isSectionRow(row);
        SectionedListBaseCellView *cell = section
            ? m_list->tableViewSectionTableCellViewForSection(
                m_list->tableView(), static_cast<SectionedListSection *>(item))
            : m_list->tableViewTableCellViewForObject(m_list->tableView(), item);
        if (!cell)
            return nullptr;
        // A selected section row keeps the normal style; only object rows turn dark.
        cell->setBackgroundStyleDark(selected && !section);
        // The size is set before the cell is configured, because configuring can lay the cell out
        // straight away, as the to-do cell does.
        cell->setFrameSize(size);
        cell->sectionedListViewConfigureCellViewWithObject(m_list, item);
        const int rows = connector->rowCount();
        // A separator stands only between two objects. For the rows section, A, B, section, C only
        // A gets one: B is followed by a section and C is the last row.
        cell->setDrawSeparator(!section && row < rows - 1 && !connector->isSectionRow(row + 1));
        return cell;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        SectionedListBaseCellView *cell = cellForRow(index.row(), option.rect.size(), selected);
        if (!cell)
            return;
        painter->save();
        // The cell draws from its own origin, so the painter is moved to the row's corner and
        // clipped to its size. Save and restore keep this from affecting the next row.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        cell->paint(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        SectionedListTableViewConnector *connector = m_list->tableViewConnector();
        const bool section = connector && connector->isSectionRow(index.row());
        // Uses the same two heights the connector gives the header, so both agree on a row's size.
        return QSize(option.rect.width(), section ? m_list->heightOfSectionRow() : m_list->heightOfRow());
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return AquaSelectionItemDelegate::helpEvent(event, view, option, index);
        // The shared cell may hold another row by now, so it is configured again for the row under
        // the pointer. The position is made relative to the row: a pointer at y 130 over a row
        // starting at 120 asks the cell about y 10.
        SectionedListBaseCellView *cell = cellForRow(index.row(), option.rect.size(), false);
        const QString tip = cell ? cell->toolTipAt(event->pos() - option.rect.topLeft()) : QString();
        return showToolTip(event, view, tip);
    }

private:
    SectionedListView *m_list;
};

// Names are matched exactly, and an unknown one gives an empty class. A new entity needs a branch
// here unless its caller passes a cell class to create.
SectionedListCellViewClass SectionedListView::sectionedListCellViewClassForEntityName(
    const QString &entityName)
{
    if (entityName == QLatin1String("Person"))
        return cellClass<SectionedListPersonCellView>("SectionedListPersonCellView");
    if (entityName == QLatin1String("Family"))
        return cellClass<SectionedListFamilyCellView>("SectionedListFamilyCellView");
    if (entityName == QLatin1String("Place"))
        return cellClass<SectionedListPlaceCellView>("SectionedListPlaceCellView");
    if (entityName == QLatin1String("Source"))
        return cellClass<SectionedListSourceCellView>("SectionedListSourceCellView");
    if (entityName == QLatin1String("ToDo"))
        return cellClass<SectionedListToDoCellView>("SectionedListToDoCellView");
    if (entityName == QLatin1String("BaseMedia"))
        return cellClass<SectionedListBaseMediaCellView>("SectionedListBaseMediaCellView");
    if (entityName == QLatin1String("BaseObject") || entityName == QLatin1String("MediaContainer")
        || entityName == QLatin1String("SourceContainer"))
        return cellClass<SectionedListBaseObjectCellView>("SectionedListBaseObjectCellView");
    return {};
}

SectionedListView *SectionedListView::create(const SectionedListObjectAttributeInformations &informations,
    const QString &entityName, ManagedObjectContext *context, QWidget *parent)
{
    return create(
        informations, entityName, sectionedListCellViewClassForEntityName(entityName), context, parent);
}

SectionedListView *SectionedListView::create(const SectionedListObjectAttributeInformations &informations,
    const QString &entityName, const SectionedListCellViewClass &cellClass, ManagedObjectContext *context,
    QWidget *parent)
{
    // A class that tests false gives no view, so callers have to expect null.
    if (!cellClass)
        return nullptr;
    return new SectionedListView(informations, entityName, cellClass, context, parent);
}

SectionedListView::SectionedListView(const SectionedListObjectAttributeInformations &informations,
    const QString &entityName, const SectionedListCellViewClass &cellClass, ManagedObjectContext *context,
    QWidget *parent)
    : QWidget(parent)
    , m_cellClass(cellClass)
{
    // Without attributes from the caller, the cell type's own defaults are used if it offers them.
    const SectionedListObjectAttributeInformations used =
        informations.isEmpty() && cellClass.defaultObjectAttributeInformations
        ? cellClass.defaultObjectAttributeInformations()
        : informations;
    m_controller = new SectionedListController(context, entityName, used, this);
    // The first attribute becomes the current one; the check is needed because first() must not be
    // called on an empty list.
    if (!m_controller->objectAttributeInformations().isEmpty())
        m_controller->setCurrentObjectAttributeInformation(
            m_controller->objectAttributeInformations().first());
    m_controller->setSearchOptions(
        SectionedListBaseSearchOptions::createSearchOptionsForEntityName(entityName, m_controller));

    m_tableView = new AquaSelectionContextualTableView(this);
    m_tableView->setGeometry(rect());
    m_tableView->setUseAlternateColorIfNotFirstResponder(false);
    m_tableView->setAlternatingRowColors(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_tableView->horizontalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Already works here because m_cellClass is set in the initializer list.
    m_tableView->verticalHeader()->setDefaultSectionSize(heightOfRow());
    m_tableView->setShowEmptyListInformativeStringBorder(false);
    m_tableView->setKeyboardDelegate(this);
    m_tableView->setContextualMenuDelegate(this);
    m_tableView->setItemDelegate(new SectionedListView_CellDelegate(this));
    connect(m_tableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { selectObjectAfterDoubleClick(index.row()); });

    m_controller->setDelegate(this);
    m_controller->setSelectionDelegate(this);
    // Making the connector sets it as the table's model. It gets its delegate before the
    // controller gets the connector, because without a delegate it sets no row heights.
    m_connector = new SectionedListTableViewConnector(m_tableView, this);
    m_connector->setSectionedListTableViewConnectorDelegate(this);
    m_controller->setListConnector(m_connector);
}

SectionedListView::~SectionedListView()
{
    teardown();
}

// Can be called ahead of destruction; the flag turns the destructor's later call into a no-op.
void SectionedListView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The connector goes first, so the table is off the model before the controller is torn down.
    if (m_connector)
        m_connector->teardown();
    if (m_controller)
        m_controller->teardown();
    if (m_tableView)
        m_tableView->teardown();
    m_delegate = nullptr;
}

void SectionedListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The table is in no layout, so it has to be fitted to the view by hand.
    m_tableView->setGeometry(rect());
}

// Forwarded properties -----------------------------------------------------------------------------

QVariantList SectionedListView::selectedObjects() const
{
    return m_controller->selectedObjects();
}

void SectionedListView::setSelectedObjects(const QVariantList &objects)
{
    m_controller->setSelectedObjects(objects);
}

// Reads the table itself rather than the controller. The two can differ for a moment, for example
// while a refused selection waits to be put back.
QVariantList SectionedListView::objectsSelectedInTableView() const
{
    return m_connector->objectsSelectedInTableView();
}

bool SectionedListView::shouldUseSections() const
{
    return m_controller->shouldUseSections();
}

void SectionedListView::setShouldUseSections(bool use)
{
    m_controller->setShouldUseSections(use);
}

SectionedListObjectAttributeInformationPointer SectionedListView::currentObjectAttributeInformation() const
{
    return m_controller->currentObjectAttributeInformation();
}

void SectionedListView::setCurrentObjectAttributeInformation(
    const SectionedListObjectAttributeInformationPointer &information)
{
    m_controller->setCurrentObjectAttributeInformation(information);
}

// The table's selection mode is the only place this setting is kept; the controller's question
// about multiple selection is answered from it too.
bool SectionedListView::allowsMultipleSelection() const
{
    return m_tableView->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void SectionedListView::setAllowsMultipleSelection(bool allows)
{
    m_tableView->setSelectionMode(
        allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void SectionedListView::setShowFamilySearchInformation(bool show)
{
    if (show == m_showFamilySearchInformation)
        return;
    m_showFamilySearchInformation = show;
    // Repainting is enough, since rows have no widgets and each paint configures the cell afresh
    // with this list.
    m_tableView->viewport()->update();
}

void SectionedListView::setEmptyListInformativeString(const QString &string)
{
    if (!m_tableView)
        return;
    m_tableView->setEmptyListInformativeString(string);
    m_tableView->viewport()->update();
}

// Cells --------------------------------------------------------------------------------------------

SectionedListBaseCellView *SectionedListView::tableViewSectionTableCellViewForSection(
    QTableView *, SectionedListSection *)
{
    // Made on first use and kept for later rows. The section passed in is not looked at; the
    // painting delegate configures the cell afterwards.
    if (!m_sectionCell) {
        m_sectionCell = std::make_unique<SectionedListSectionCellView>();
        m_sectionCell->setupSectionedListBaseCellView();
    }
    return m_sectionCell.get();
}

SectionedListBaseCellView *SectionedListView::tableViewTableCellViewForObject(QTableView *, KeyValueCoding *)
{
    // The class chosen at construction decides the cell type, so one view draws all its objects
    // with the same kind of cell.
    if (!m_objectCell) {
        m_objectCell.reset(m_cellClass.create());
        m_objectCell->setupSectionedListBaseCellView();
    }
    return m_objectCell.get();
}

int SectionedListView::heightOfSectionRow() const
{
    return SectionedListSectionCellView::cellHeight();
}

int SectionedListView::heightOfRow() const
{
    // Taken from the cell class, so the height is known before any cell has been made.
    return m_cellClass.cellHeight;
}

// Answers to the controller ------------------------------------------------------------------------

bool SectionedListView::sectionedListControllerShouldAllowEmptySelection(SectionedListController *)
{
    return m_allowsEmptySelection;
}

bool SectionedListView::sectionedListControllerShouldAllowMultiSelection(SectionedListController *)
{
    return allowsMultipleSelection();
}

bool SectionedListView::sectionedListControllerShouldAllowSectionSelection(SectionedListController *)
{
    return m_allowsSectionSelection;
}

bool SectionedListView::sectionedListControllerAllowsDeletion(SectionedListController *)
{
    return m_allowsDeletion;
}

bool SectionedListView::sectionedListControllerIsAllowedToDeleteObject(
    SectionedListController *, ManagedObject *object)
{
    // Without a delegate no object may be deleted.
    return m_delegate && m_delegate->sectionedListViewIsAllowedToDeleteObject(this, object);
}

void SectionedListView::sectionedListControllerChangeEmptyListInformativeStringTo(
    SectionedListController *, const QString &text)
{
    setEmptyListInformativeString(text);
}

void SectionedListView::sectionedListControllerDidSelectObjects(
    SectionedListController *, const QVariantList &objects)
{
    if (m_delegate)
        m_delegate->sectionedListViewDidSelectObjects(this, objects);
}

// Keys, clicks and the menu ------------------------------------------------------------------------

bool SectionedListView::aquaSelectionContextualTableViewPerformDeleteAction()
{
    const QVariantList selection = m_controller->selectedObjects();
    // Deletion needs the setting, a delegate, a selection and a list that is not read-only. The
    // view removes nothing itself; it hands the controller's selection to the delegate.
    if (m_allowsDeletion && m_delegate && !selection.isEmpty() && !m_runInReadOnlyMode)
        m_delegate->sectionedListViewDeleteObjects(this, selection);
    // The table never handles the delete keys itself.
    return true;
}

// Return opens an item through the same delegate call as a double click. Other keys, and Return
// without a selected row, give false to show they were not handled.
bool SectionedListView::keyPressed(const QString &characters)
{
    if (characters != QLatin1String("\r"))
        return false;
    KeyValueCoding *item = m_connector->itemForReturnKey();
    if (!item)
        return false;
    if (m_delegate)
        m_delegate->sectionedListViewDidDoubleClickObject(this, item);
    return true;
}

void SectionedListView::selectObjectAfterDoubleClick(int clickedRow)
{
    // The clicked row counts here, not the selection. The item can be a section as well as an
    // object, so the delegate has to expect both.
    KeyValueCoding *item = m_connector->itemAtRow(clickedRow);
    if (item && m_delegate)
        m_delegate->sectionedListViewDidDoubleClickObject(this, item);
}

QMenu *SectionedListView::menuForSelectedObjects(const QVariantList &objects)
{
    // A read-only list has no menu, though Return and double clicks still reach the delegate.
    if (m_runInReadOnlyMode || !m_delegate)
        return nullptr;
    return m_delegate->sectionedListViewMenuForSelectedObjects(this, objects);
}

std::optional<QVariantList> SectionedListView::selectedObjectsForContextualMenu()
{
    // The menu works on the controller's selection, the same one deletion uses. The optional
    // always holds a value here, even when the list inside it is empty.
    return m_controller->selectedObjects();
}
