/*
 * Shows the book's tree as rows that are no widgets: each row is painted by a
 * BookContentsListBaseItemView which the sub view controller makes on demand and keeps per item.
 * Painting goes from drawRow() through the delegate to that view's draw(). Mouse events take the
 * other way: viewAt() finds the view under the pointer and converts the position to its
 * coordinates, and what the view does not take falls back to QTreeView. Both ways must use the
 * same cell geometry, or clicks would miss what was painted.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineRowView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

// MARK: the row painter

BookContentsListOutlineItemDelegate::BookContentsListOutlineItemDelegate(
    BookContentsListSubViewController *controller, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_controller(controller)
{
}

// Asks the controller for the item's view, which is made here if the row was not needed before.
// Without an outline, an item or a view the row's content stays unpainted.
void BookContentsListOutlineItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *outline = m_controller ? m_controller->bookContentsListOutlineView() : nullptr;
    BookBaseItem *item = outline ? outline->outlineModel()->itemForIndex(index) : nullptr;
    BookContentsListBaseItemView *view = item ? m_controller->viewForBookItem(item) : nullptr;
    if (!view)
        return;
    view->setBackgroundStyle(outline->drawsRowsDark(index) ? 1 : 0);
    view->setSize(option.rect.size());
    painter->save();
    // The view draws from its own (0, 0), so the origin moves to the row's corner first; the clip
    // then follows in the moved coordinates and keeps the drawing out of neighbouring rows.
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
    view->draw(painter);
    painter->restore();
}

QSize BookContentsListOutlineItemDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height comes from the model, so measuring the rows makes no views. An index without a
    // hint gets height 0.
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return QSize(option.rect.width(), hint.toSize().height());
    return QSize(option.rect.width(), 0);
}

// MARK: the outline

BookContentsListOutlineView::BookContentsListOutlineView(
    BookContentsListSubViewController *controller, QWidget *parent)
    : QTreeView(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bookContentsListOutlineView"));
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIndentation(30);
    setUniformRowHeights(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events arrive only while a button is held, and hover() would miss the
    // pointer passing over rows.
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // A double click opens the item's configuration instead (the controller's doubleAction()).
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new BookContentsListOutlineItemDelegate(controller, this));
}

BookContentsListOutlineView::~BookContentsListOutlineView() = default;

BookContentsListBaseItemView *BookContentsListOutlineView::hoveredView() const
{
    return m_hovered;
}

BookContentsListOutlineModel *BookContentsListOutlineView::outlineModel() const
{
    return qobject_cast<BookContentsListOutlineModel *>(model());
}

// visualRect() begins after the indentation, so only its top and height are used here.
QRect BookContentsListOutlineView::rowRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    return QRect(0, cell.top(), viewport()->width(), cell.height());
}

QRect BookContentsListOutlineView::cellRect(const QModelIndex &index) const
{
    QRect cell = visualRect(index);
    // QRect's right edge is inclusive. In a viewport 300 wide a top-level cell runs from x = 30 to
    // 299 and is 270 wide.
    cell.setRight(viewport()->width() - 1);
    return cell;
}

BookBaseItem *BookContentsListOutlineView::itemAt(const QPoint &viewportPoint) const
{
    BookContentsListOutlineModel *model = outlineModel();
    return model ? model->itemForIndex(indexAt(viewportPoint)) : nullptr;
}

// Gives null where there is no row. With local set, the view also gets the cell's current size,
// because it may not have been painted since the last resize; hover() passes null and needs
// neither.
BookContentsListBaseItemView *BookContentsListOutlineView::viewAt(
    const QPoint &viewportPoint, QPointF *local) const
{
    const QModelIndex index = indexAt(viewportPoint);
    BookBaseItem *item = outlineModel() ? outlineModel()->itemForIndex(index) : nullptr;
    if (!item || !m_controller)
        return nullptr;
    BookContentsListBaseItemView *view = m_controller->viewForBookItem(item);
    const QRect cell = cellRect(index);
    if (view && local) {
        view->setSize(cell.size());
        *local = QPointF(viewportPoint - cell.topLeft());
    }
    return view;
}

void BookContentsListOutlineView::keyPressEvent(QKeyEvent *event)
{
    // With a delegate set the event ends here, whether or not anything is deleted; without one the
    // tree handles the key.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && m_keyboardDelegate) {
        m_keyboardDelegate->performDeleteAction();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Paints from back to front: selection, disclosure triangle, row view, separator. The base class
// is not called, so whatever a row shows has to be painted here.
void BookContentsListOutlineView::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    if (selectionModel() && selectionModel()->isSelected(index)) {
        const QColor color = BookContentsListOutlineRowView::selectionColor(
            TintColorAdditions::tintColorIfAvailableOrNull(this), hasFocus(),
            palette().color(QPalette::Highlight));
        BookContentsListOutlineRowView::drawSelectionInRect(painter, row, color);
    }
    // The disclosure triangle, then the row view; the selection is the row's background above.
    const QRect cell = visualRect(index);
    drawBranches(painter, QRect(0, option.rect.top(), std::max(0, cell.left()), option.rect.height()), index);
    QStyleOptionViewItem plain = option;
    plain.rect =
        QRect(cell.left(), option.rect.top(), viewport()->width() - cell.left(), option.rect.height());
    // The selection is already on the row's background, so the delegate gets a plain row.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    itemDelegate()->paint(painter, plain, index);
    BookContentsListOutlineModel *model = outlineModel();
    BookBaseItem *item = model ? model->itemForIndex(index) : nullptr;
    // The next visible row, whatever its level: below an open chapter it is the first child, below
    // a closed one the next sibling. It is invalid after the last row.
    const QModelIndex below = indexBelow(index);
    BookBaseItem *next = below.isValid() && model ? model->itemForIndex(below) : nullptr;
    if (BookContentsListOutlineRowView::drawsSeparator(item, isExpanded(index), next))
        BookContentsListOutlineRowView::drawSeparatorInRect(painter, row);
}

void BookContentsListOutlineView::drawBranches(
    QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    QStyleOption option;
    option.initFrom(this);
    // The indicator takes the last indentation step before the cell. For a second-level row rect
    // is 60 wide with right() = 59, so it starts at 59 - 30 + 1 = 30.
    option.rect = QRect(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    option.state = QStyle::State_Item | QStyle::State_Children | QStyle::State_Enabled;
    if (isExpanded(index))
        option.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

// Must agree with BookContentsListOutlineRowView::selectionColor(): without a tint the system's
// selection colour is used with or without the focus, so the row is dark in both cases; with a
// tint the unfocused selection is light gray and keeps the normal texts.
bool BookContentsListOutlineView::drawsRowsDark(const QModelIndex &index) const
{
    // The white texts of the dark style stand on the strong selection of the focused outline only.
    return selectionModel() && selectionModel()->isSelected(index)
        && (hasFocus() || !TintColorAdditions::tintColorIfAvailableOrNull(this).isValid());
}

// The row view sees a left press first. If it takes the press, as for one of its buttons, the tree
// never gets it, and the click neither changes the selection nor starts a drag.
void BookContentsListOutlineView::mousePressEvent(QMouseEvent *event)
{
    QPointF local;
    if (BookContentsListBaseItemView *view = viewAt(event->position().toPoint(), &local)) {
        if (event->button() == Qt::LeftButton
            && view->mousePressed(local, event->button(), viewport(), event->globalPosition().toPoint())) {
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void BookContentsListOutlineView::hover(const QPoint &viewportPoint)
{
    BookContentsListBaseItemView *view =
        viewport()->rect().contains(viewportPoint) ? viewAt(viewportPoint, nullptr) : nullptr;
    // Moves within one row end here, so a view is told once when the pointer enters and once when
    // it leaves.
    if (view == m_hovered)
        return;
    // m_hovered is a QPointer: a view deleted with its row reads as null and gets no exit call.
    if (m_hovered)
        m_hovered->mouseExited();
    m_hovered = view;
    if (view)
        view->mouseEntered();
}

void BookContentsListOutlineView::mouseMoveEvent(QMouseEvent *event)
{
    hover(event->position().toPoint());
    QTreeView::mouseMoveEvent(event);
}

void BookContentsListOutlineView::leaveEvent(QEvent *event)
{
    // A point outside the viewport stands for no row, so the hovered view gets its exit.
    hover(QPoint(-1, -1));
    QTreeView::leaveEvent(event);
}

void BookContentsListOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    QPointF local;
    BookContentsListBaseItemView *view = viewAt(event->pos(), &local);
    if (!view) {
        QTreeView::contextMenuEvent(event);
        return;
    }
    // The row the menu is for becomes the selection, unless it is part of it already.
    if (selectionModel() && !selectionModel()->isSelected(index))
        setCurrentIndex(index);
    // Runs after the selection is settled. A right click inside a selection of three rows leaves
    // all three selected; one outside it selects the clicked row alone.
    view->popUpContextMenu(viewport(), event->globalPos());
    event->accept();
}

bool BookContentsListOutlineView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QPointF local;
        if (BookContentsListBaseItemView *view = viewAt(help->pos(), &local)) {
            // The view is asked by position, so parts of one row can have different tips. Without
            // a tip the one still showing is hidden. Both ways return true, which keeps the tree's
            // own tool tip handling out.
            const QString tip = view->toolTipAt(local);
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeView::viewportEvent(event);
}
