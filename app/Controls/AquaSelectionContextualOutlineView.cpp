/*
 * Lets delegates supply an outline's contextual menu and answer its keys. A right click runs
 * through menuForEvent(), which may first move the selection to the clicked row; only then does
 * selectedObjects() collect what the menu acts on. Keys the delegate does not consume go on to the
 * base outline.
 */
#include "app/Controls/AquaSelectionContextualOutlineView.h"

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"

#include "platform/ClassRegistry.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

AquaSelectionContextualOutlineView::AquaSelectionContextualOutlineView(QWidget *parent)
    : AquaSelectionInfoOutlineView(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

AquaSelectionContextualOutlineView::~AquaSelectionContextualOutlineView()
{
    // Only forgets the delegates; they are not deleted.
    teardown();
}

void AquaSelectionContextualOutlineView::teardown()
{
    clearDelegates();
}

QVariantList AquaSelectionContextualOutlineView::selectedObjects() const
{
    if (!selectionModel())
        return {};
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows() promises no order, so the rows are sorted by their position on screen.
    std::sort(rows.begin(), rows.end(),
        [this](const QModelIndex &a, const QModelIndex &b) { return visualRect(a).y() < visualRect(b).y(); });
    QVariantList objects;
    for (const QModelIndex &index : std::as_const(rows)) {
        const QVariant object = index.data(ObjectRole);
        if (object.isValid())
            objects.append(object);
    }
    return objects;
}

QMenu *AquaSelectionContextualOutlineView::menuForEvent(const QPoint &pos)
{
    // With two or more rows selected the click leaves the selection alone, so the menu acts on the
    // whole group. With none or one, the clicked row is selected first.
    if (selectionModel() && selectionModel()->selectedRows().size() < 2) {
        const QModelIndex clicked = indexAt(pos);
        // A click below the rows keeps the selection, and the menu is still asked for.
        if (clicked.isValid()) {
            // The click may hit any column; the row's first cell stands for the whole row.
            const QModelIndex row = clicked.siblingAtColumn(0);
            if (!(row.flags() & Qt::ItemIsSelectable))
                return nullptr;
            selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (!contextualMenuDelegate())
        return nullptr;
    return contextualMenuDelegate()->menuForSelectedObjects(selectedObjects());
}

void AquaSelectionContextualOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    // Item views get the position in viewport coordinates.
    popUpMenu(menuForEvent(event->pos()), event);
}

void AquaSelectionContextualOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (offerKeyToDelegate(event, false)) {
        event->accept();
        return;
    }
    AquaSelectionInfoOutlineView::keyPressEvent(event);
}

KW_REGISTER_CLASS(AquaSelectionContextualOutlineView, QWidget, QWidget *)
