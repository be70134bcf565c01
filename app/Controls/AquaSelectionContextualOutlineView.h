#pragma once

#include "app/Controls/AquaSelectionContextualSupport.h"
#include "app/Controls/AquaSelectionInfoOutlineView.h"

class QMenu;

// A selection outline whose contextual menu and keys go to delegates (not owned), like
// AquaSelectionContextualTableView, with two differences: a right-clicked row that may not be
// selected gives no menu at all, and the menu's objects are those of the selected rows (read under
// ObjectRole, in row order; rows without one are left out). Only Backspace deletes; Delete goes to
// keyPressed like any other key.
class AquaSelectionContextualOutlineView : public AquaSelectionInfoOutlineView,
                                           public AquaSelectionContextualSupport
{
    Q_OBJECT
public:
    explicit AquaSelectionContextualOutlineView(QWidget *parent = nullptr);
    ~AquaSelectionContextualOutlineView() override;

    QMenu *menuForEvent(const QPoint &pos);
    // The objects of the selected rows in row order.
    QVariantList selectedObjects() const;

    void teardown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
