#pragma once

#include "app/Controls/AquaSelectionEmptyListText.h"
#include "app/Controls/AquaSelectionTableView.h"

// A selection table that shows an informative text in its middle while it is empty (see
// AquaSelectionEmptyListText): every reload, new model or change of the rows hides the text for
// 0.5 s before it may show.
class AquaSelectionInfoTableView : public AquaSelectionTableView, public AquaSelectionEmptyListTextOwner
{
    Q_OBJECT
public:
    explicit AquaSelectionInfoTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Resets the view (the rows are read again) and starts the check.
    void reloadData();

protected:
    void drawOverlayInClipRect(QPainter *painter, const QRect &clip) override;
};
