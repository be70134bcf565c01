#pragma once

#include "app/Controls/AquaSelectionInfoOutlineView.h"

class AquaSelectionContextualMenuDelegate;
class AquaSelectionKeyboardDelegate;
class QMenu;

// A selection outline whose contextual menu and keys go to delegates (not owned), like
// AquaSelectionContextualTableView, with two differences: a right-clicked row that may not be
// selected gives no menu at all, and the menu's objects are those of the selected rows (read under
// ObjectRole, in row order; rows without one are left out). Only Backspace deletes; Delete goes to
// keyPressed like any other key.
class AquaSelectionContextualOutlineView : public AquaSelectionInfoOutlineView
{
    Q_OBJECT
public:
    explicit AquaSelectionContextualOutlineView(QWidget *parent = nullptr);
    ~AquaSelectionContextualOutlineView() override;

    AquaSelectionKeyboardDelegate *keyboardDelegate() const { return m_keyboardDelegate; }
    void setKeyboardDelegate(AquaSelectionKeyboardDelegate *delegate) { m_keyboardDelegate = delegate; }
    AquaSelectionContextualMenuDelegate *contextualMenuDelegate() const { return m_contextualMenuDelegate; }
    void setContextualMenuDelegate(AquaSelectionContextualMenuDelegate *delegate)
    {
        m_contextualMenuDelegate = delegate;
    }

    QMenu *menuForEvent(const QPoint &pos);
    void performDeleteCommand();
    bool validateMenuItem(const QString &actionName) const;
    // The objects of the selected rows in row order.
    QVariantList selectedObjects() const;

    void teardown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AquaSelectionKeyboardDelegate *m_keyboardDelegate = nullptr;
    AquaSelectionContextualMenuDelegate *m_contextualMenuDelegate = nullptr;
};
