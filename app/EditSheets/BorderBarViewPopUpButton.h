#pragma once

#include "app/EditSheets/BorderBarViewButton.h"

#include <QMenu>
#include <QPointer>

// A bar button that opens its menu when pressed, just below its title.
class BorderBarViewPopUpButton : public BorderBarViewButton
{
    Q_OBJECT

public:
    using BorderBarViewButton::BorderBarViewButton;

    QMenu *menu() const { return m_menu; }
    // The button keeps the menu (it becomes its child when it has no parent).
    void setMenu(QMenu *menu);
    // Where the menu's top left corner goes, in the button's coordinates.
    QPoint menuPosition() const { return QPoint(12, 2 * height() - 21); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QMenu> m_menu;
};
