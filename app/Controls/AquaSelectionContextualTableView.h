#pragma once

#include "app/Controls/AquaSelectionContextualSupport.h"
#include "app/Controls/AquaSelectionInfoTableView.h"

class QContextMenuEvent;
class QMenu;

// A selection table whose contextual menu and keys go to delegates (neither is owned; owners clear
// them before they go away).
//
// A right click on a row while fewer than two rows are selected selects that row alone (below the
// last row the selection stays); the menu delegate then builds the menu for the objects it names
// as selected. Delete and Forward Delete ask the keyboard delegate to delete; any key the deletion
// did not consume is offered to it, and what it does not consume gets the table's own handling.
class AquaSelectionContextualTableView : public AquaSelectionInfoTableView,
                                         public AquaSelectionContextualSupport
{
    Q_OBJECT
public:
    explicit AquaSelectionContextualTableView(QWidget *parent = nullptr);
    ~AquaSelectionContextualTableView() override;

    // The menu for a right click at pos (viewport coordinates), after the selection was adjusted;
    // none without a delegate or objects.
    QMenu *menuForEvent(const QPoint &pos);

    void teardown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
