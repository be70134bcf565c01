/*
 * Lets delegates supply a table's contextual menu and answer its keys. A right click may first
 * select the clicked row; the delegate is then asked for the objects, and those are handed back to
 * it to get the menu.
 */
#include "app/Controls/AquaSelectionContextualTableView.h"

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"

#include "platform/ClassRegistry.h"

#include <QContextMenuEvent>
#include <QMenu>

AquaSelectionContextualTableView::AquaSelectionContextualTableView(QWidget *parent)
    : AquaSelectionInfoTableView(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

AquaSelectionContextualTableView::~AquaSelectionContextualTableView()
{
    teardown();
}

void AquaSelectionContextualTableView::teardown()
{
    clearDelegates();
}

QMenu *AquaSelectionContextualTableView::menuForEvent(const QPoint &pos)
{
    // A selection of several rows stays as it is, so the menu can act on all of them.
    if (selectionModel() && selectionModel()->selectedRows().size() < 2) {
        const int row = rowAt(pos.y());
        // rowAt() gives -1 below the last row; the selection then stays.
        if (row >= 0) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (!contextualMenuDelegate())
        return nullptr;
    const std::optional<QVariantList> objects = contextualMenuDelegate()->selectedObjectsForContextualMenu();
    // Only a missing list stops here; an empty one is still passed on, and the delegate decides.
    if (!objects)
        return nullptr;
    return contextualMenuDelegate()->menuForSelectedObjects(*objects);
}

void AquaSelectionContextualTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // Item views get the position in viewport coordinates.
    popUpMenu(menuForEvent(event->pos()), event);
}

void AquaSelectionContextualTableView::keyPressEvent(QKeyEvent *event)
{
    // With true, Delete asks for the delete action just as Backspace does.
    if (offerKeyToDelegate(event, true)) {
        event->accept();
        return;
    }
    AquaSelectionInfoTableView::keyPressEvent(event);
}

KW_REGISTER_CLASS(AquaSelectionContextualTableView, QWidget, QWidget *)
