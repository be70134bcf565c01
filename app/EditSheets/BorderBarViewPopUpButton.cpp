/*
 * Opens the menu from the press itself and keeps the pressed look until QMenu::exec returns; the
 * release is swallowed.
 */
#include "app/EditSheets/BorderBarViewPopUpButton.h"

#include <QMenu>
#include <QMouseEvent>

void BorderBarViewPopUpButton::setMenu(QMenu *menu)
{
    // setParent without flags would reset the window flags and the menu would stop being a popup.
    if (menu && !menu->parent())
        menu->setParent(this, menu->windowFlags());
    m_menu = menu;
}

void BorderBarViewPopUpButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // exec runs a nested event loop in which the button can be deleted.
    QPointer<BorderBarViewPopUpButton> self(this);
    setMouseIsDown(true);
    if (m_menu)
        m_menu->exec(mapToGlobal(menuPosition()));
    if (self)
        setMouseIsDown(false);
}

void BorderBarViewPopUpButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu answered the press; there is no action to send.
    event->accept();
}
