/*
 * Ties the outline to its empty-list text by passing on model changes, reloads and the overlay
 * drawing.
 */
#include "app/Controls/AquaSelectionInfoOutlineView.h"

#include "platform/ClassRegistry.h"

// The outline base is built first, as the text object asks it for its header.
AquaSelectionInfoOutlineView::AquaSelectionInfoOutlineView(QWidget *parent)
    : AquaSelectionOutlineView(parent)
    , AquaSelectionEmptyListTextOwner(this)
{
}

void AquaSelectionInfoOutlineView::setModel(QAbstractItemModel *model)
{
    AquaSelectionOutlineView::setModel(model);
    emptyListText()->watchModel(model);
}

void AquaSelectionInfoOutlineView::reloadData()
{
    emptyListText()->reload();
}

// The clip is unused: the text is centred in the whole viewport.
void AquaSelectionInfoOutlineView::drawOverlayInClipRect(QPainter *painter, const QRect &)
{
    emptyListText()->drawInViewport(painter);
}

KW_REGISTER_CLASS(AquaSelectionInfoOutlineView, QWidget, QWidget *)
