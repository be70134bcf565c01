/*
 * Ties the table to its empty-list text, which watches the model, handles reloads and draws itself
 * in the overlay.
 */
#include "app/Controls/AquaSelectionInfoTableView.h"

#include "platform/ClassRegistry.h"

AquaSelectionInfoTableView::AquaSelectionInfoTableView(QWidget *parent)
    : AquaSelectionTableView(parent)
    , AquaSelectionEmptyListTextOwner(this)
{
}

void AquaSelectionInfoTableView::setModel(QAbstractItemModel *model)
{
    AquaSelectionTableView::setModel(model);
    // Drops the connections to the former model and starts a check, even when model is null.
    emptyListText()->watchModel(model);
}

void AquaSelectionInfoTableView::reloadData()
{
    emptyListText()->reload();
}

void AquaSelectionInfoTableView::drawOverlayInClipRect(QPainter *painter, const QRect &)
{
    emptyListText()->drawInViewport(painter);
}

KW_REGISTER_CLASS(AquaSelectionInfoTableView, QWidget, QWidget *)
