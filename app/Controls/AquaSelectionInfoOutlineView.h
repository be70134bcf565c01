#pragma once

#include "app/Controls/AquaSelectionEmptyListText.h"
#include "app/Controls/AquaSelectionOutlineView.h"

// A selection outline with the informative text of an empty list (see AquaSelectionInfoTableView).
class AquaSelectionInfoOutlineView : public AquaSelectionOutlineView, public AquaSelectionEmptyListTextOwner
{
    Q_OBJECT
public:
    explicit AquaSelectionInfoOutlineView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Resets the view (the rows are read again) and starts the check.
    void reloadData();

protected:
    void drawOverlayInClipRect(QPainter *painter, const QRect &clip) override;
};
