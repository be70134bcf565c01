/*
 * Paints a tree whose row grounds, selection and stripes come from the list itself and not from
 * the style. A repaint clears the clip to white, lets the tree draw its rows through drawRow, then
 * continues the stripes below and above them and ends with the overlay hook for subclasses. The
 * stripes below need the number of shown rows to keep the odd-even pattern, so that count is
 * cached and forgotten whenever the model or the expansion changes.
 */
#include "app/Controls/AquaSelectionOutlineView.h"

#include "app/Controls/AquaSelectionDrawing.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Controls/TintColorAdditions.h"

#include "platform/ClassRegistry.h"

#include <QKeyEvent>
#include <QPainter>

AquaSelectionOutlineView::AquaSelectionOutlineView(QWidget *parent)
    : QTreeView(parent)
{
    setItemDelegate(new AquaSelectionItemDelegate(this));
    AquaSelectionDrawing::neutralizeStylePalette(this);
    // Makes the tree set the Alternate feature that drawRow reads; the style's own stripes were
    // made transparent above.
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { runDoubleAction(); });
    // Expanding and collapsing change the shown rows without any model signal, so the cached count
    // is dropped here.
    connect(this, &QTreeView::expanded, this, [this] { forgetRowCount(); });
    connect(this, &QTreeView::collapsed, this, [this] { forgetRowCount(); });
}

void AquaSelectionOutlineView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    QTreeView::setModel(model);
    forgetRowCount();
    if (model) {
        const auto forget = [this] {
            forgetRowCount();
        };
        m_modelConnections = {connect(model, &QAbstractItemModel::modelReset, this, forget),
            connect(model, &QAbstractItemModel::rowsInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
            connect(model, &QAbstractItemModel::layoutChanged, this, forget)};
    }
}

void AquaSelectionOutlineView::setUseAlternateColorIfNotFirstResponder(bool use)
{
    m_useAlternateColorIfNotFirstResponder = use;
}

QColor AquaSelectionOutlineView::alternateBackgroundColor() const
{
    return AquaSelectionDrawing::alternateBackgroundColor(this);
}

int AquaSelectionOutlineView::visibleRowCount() const
{
    // -1 means not counted yet. The walk below visits each shown row, too slow for every repaint
    // of a big tree.
    if (m_visibleRowCount >= 0)
        return m_visibleRowCount;
    int count = 0;
    const QAbstractItemModel *m = model();
    if (m) {
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            const int rows = m->rowCount(parent);
            for (int row = 0; row < rows; ++row) {
                // A hidden row is left out together with its descendants.
                if (isRowHidden(row, parent))
                    continue;
                ++count;
                const QModelIndex child = m->index(row, 0, parent);
                if (isExpanded(child))
                    walk(child);
            }
        };
        walk(rootIndex());
    }
    m_visibleRowCount = count;
    return count;
}

QModelIndex AquaSelectionOutlineView::lastVisibleIndex() const
{
    const QAbstractItemModel *m = model();
    if (!m)
        return QModelIndex();
    // Goes down through the last unhidden row of each level while that row is expanded. If the
    // last top-level row A is open and its last child B is closed, the answer is B; if A is open
    // but has no shown children, it is A.
    QModelIndex parent = rootIndex();
    QModelIndex last;
    for (;;) {
        int row = m->rowCount(parent) - 1;
        while (row >= 0 && isRowHidden(row, parent))
            --row;
        if (row < 0)
            return last;
        last = m->index(row, 0, parent);
        if (!isExpanded(last))
            return last;
        parent = last;
    }
}

void AquaSelectionOutlineView::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The tree tells odd rows by the alternate feature; the ground goes under the whole row.
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    // Order matters: ground, then selection, then the cells, each covering the one before. The
    // ground starts at x 0 and spans the viewport, so the indentation and the space beside the
    // columns are coloured too.
    painter->fillRect(row,
        alternatingRowColors() && (option.features & QStyleOptionViewItem::Alternate)
            ? alternateBackgroundColor()
            : QColor(Qt::white));
    if (selectionModel() && selectionModel()->isSelected(index))
        AquaSelectionDrawing::drawSelectionInRect(painter, row,
            TintColorAdditions::tintColorIfAvailableOrNull(this),
            AquaSelectionDrawing::isKeyView(this, m_useAlternateColorIfNotFirstResponder));
    QTreeView::drawRow(painter, option, index);
}

void AquaSelectionOutlineView::paintEvent(QPaintEvent *event)
{
    const QRect clip = event->rect();
    {
        // The scope ends this painter before the base class opens its own, since a widget can have
        // only one active painter at a time.
        QPainter painter(viewport());
        painter.fillRect(clip, Qt::white);
    }
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    if (alternatingRowColors()) {
        const QColor stripe = alternateBackgroundColor();
        const QModelIndex last = lastVisibleIndex();
        const int rowCount = last.isValid() ? visibleRowCount() : 0;
        const QRect lastRect = last.isValid() ? visualRect(last) : QRect();
        // Computed from y and height because QRect::bottom() is one pixel less. With 3 rows of
        // height 20 ending at 60, the stripe at 60 has index 3 and is filled, and the one at 80 is
        // not.
        const int lastBottom = last.isValid() ? lastRect.y() + lastRect.height() : 0;
        int h = last.isValid() ? lastRect.height() : 0;
        // Without a usable last row the height comes from the first row's size hint, or else from
        // the font, so an empty outline is striped as well.
        if (h <= 0)
            h = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height() + 4;
        for (const QRect &r : AquaSelectionDrawing::stripesBelowLastRow(rowCount, lastBottom, clip, h))
            painter.fillRect(r, stripe);
        const QModelIndex first = model() ? model()->index(0, 0, rootIndex()) : QModelIndex();
        const int firstTop = first.isValid() ? visualRect(first).y() : 0;
        for (const QRect &r : AquaSelectionDrawing::stripesAboveFirstRow(firstTop, clip, h))
            painter.fillRect(r, stripe);
    }
    // Comes last so that an overlay lies above both rows and stripes.
    drawOverlayInClipRect(&painter, clip);
}

void AquaSelectionOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Return without a double action, like other keys, keeps the tree's normal handling.
    if (!runDoubleActionForKey(event))
        QTreeView::keyPressEvent(event);
}

void AquaSelectionOutlineView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // The selection colour can depend on the focus, so all selected rows have to be painted again,
    // not just the current one.
    viewport()->update();
}

void AquaSelectionOutlineView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

KW_REGISTER_CLASS(AquaSelectionOutlineView, QWidget, QWidget *)
