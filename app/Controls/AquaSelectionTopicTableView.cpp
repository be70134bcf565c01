/*
 * Shows row objects as a one-column list, with the position in the items vector serving as the
 * model row throughout. Painting goes from the cell delegate through itemAtRow to the item, and
 * the model's flags go through shouldSelectRow to the topic delegate, so both depend on the items
 * the model holds. setItems swaps them, sets the row heights and reports a lost selection; other
 * selection changes reach the topic delegate through selectionDidChange.
 */
#include "app/Controls/AquaSelectionTopicTableView.h"

#include "app/Controls/AquaSelectionTopicTableViewDelegate.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"

#include "platform/ClassRegistry.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

// The items as a one-column model whose selectable flag asks the delegate.
class AquaSelectionTopicTableView_Model : public QAbstractTableModel
{
public:
    explicit AquaSelectionTopicTableView_Model(AquaSelectionTopicTableView *view)
        : QAbstractTableModel(view)
        , m_view(view)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(items.size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 1; }
    // Nothing is shown from the model; the items are drawn by RowItemDelegate.
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Asked anew on each call, so a changed answer needs no reload. Without a topic delegate
        // no row is selectable.
        return m_view->shouldSelectRow(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                    : Qt::ItemIsEnabled;
    }
    void replace(const AquaSelectionTopicTableView::Items &newItems)
    {
        beginResetModel();
        // Copies the pointers only, so the row objects are shared with the caller.
        items = newItems;
        endResetModel();
    }

    AquaSelectionTopicTableView::Items items;

private:
    AquaSelectionTopicTableView *m_view;
};

namespace {
// Each row draws itself; the cell adds nothing.
class RowItemDelegate : public QStyledItemDelegate
{
public:
    RowItemDelegate(AquaSelectionTopicTableView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }
    // The base paint is not called, so the style adds no text, focus frame or selection of its
    // own.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (AquaSelectionTopicTableView_BaseRow *item = m_view->itemAtRow(index.row()))
            item->drawInRect(painter, QRectF(option.rect));
    }

private:
    AquaSelectionTopicTableView *m_view;
};
} // namespace

AquaSelectionTopicTableView::AquaSelectionTopicTableView(QWidget *parent)
    : AquaSelectionContextualTableView(parent)
    , m_items(new AquaSelectionTopicTableView_Model(this))
{
    setModel(m_items);
    setItemDelegate(new RowItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Heading and person rows draw their own ground.
    setAlternatingRowColors(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // setModel above created this selection model; a later setModel would bring a new one without
    // this connection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &AquaSelectionTopicTableView::selectionDidChange);
}

AquaSelectionTopicTableView::~AquaSelectionTopicTableView()
{
    removeDelegateAndDataSource();
}

void AquaSelectionTopicTableView::setItems(const Items &items)
{
    // Read before the swap, which empties the selection.
    const bool hadSelection = selectionModel()->hasSelection();
    m_items->replace(items);
    // The header has sections for the new rows only after the reset, so the heights are set here.
    for (int row = 0; row < int(items.size()); ++row)
        verticalHeader()->resizeSection(row, int(std::lround(items[size_t(row)]->height())));
    clearSelection();
    // A reset drops the selection without telling; the delegate hears that none is left.
    if (hadSelection)
        selectionDidChange();
    startCheckTimer();
}

const AquaSelectionTopicTableView::Items &AquaSelectionTopicTableView::items() const
{
    return m_items->items;
}

AquaSelectionTopicTableView_BaseRow *AquaSelectionTopicTableView::itemAtRow(int row) const
{
    if (row < 0 || row >= int(m_items->items.size()))
        return nullptr;
    return m_items->items[size_t(row)].get();
}

bool AquaSelectionTopicTableView::shouldSelectRow(int row) const
{
    AquaSelectionTopicTableView_BaseRow *item = itemAtRow(row);
    return item && m_topicDelegate && m_topicDelegate->shouldSelectRow(item);
}

void AquaSelectionTopicTableView::removeDelegateAndDataSource()
{
    // Cleared first, so a selection change during teardown finds no delegate and is not passed on.
    m_topicDelegate = nullptr;
    teardown();
}

void AquaSelectionTopicTableView::selectionDidChange()
{
    if (!m_topicDelegate)
        return;
    // Reads the present selection rather than the signal's ranges, so setItems can call this too;
    // an empty selection is reported as null.
    const QModelIndexList rows = selectionModel()->selectedRows();
    m_topicDelegate->selectedRow(rows.isEmpty() ? nullptr : itemAtRow(rows.first().row()));
}

KW_REGISTER_CLASS(AquaSelectionTopicTableView, QWidget, QWidget *)
