/*
 * Handles the left button itself instead of passing it to QToolButton. A press sets m_highlighted
 * and starts the timer; whichever comes first, release or timeout, ends the press through endPress
 * and so decides between action and menu.
 */
#include "app/MainWindow/ToolbarLongpressNSButton.h"

#include <QMenu>

ToolbarLongpressNSButton::ToolbarLongpressNSButton(QWidget *parent)
    : QToolButton(parent)
{
    m_currentPressTimer.setSingleShot(true);
    m_currentPressTimer.setInterval(longPressDelayMs);
    connect(&m_currentPressTimer, &QTimer::timeout, this, &ToolbarLongpressNSButton::longPressWithEvent);
}

void ToolbarLongpressNSButton::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // Without a menu callback the timer stays off, and a press of any length remains a click.
    if (!m_currentPressTimer.isActive() && m_longPressMenuReturnAction)
        m_currentPressTimer.start();
    m_pressPosition = event->position().toPoint();
    m_highlighted = true;
    setDown(true);
}

void ToolbarLongpressNSButton::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging off the button raises it and dragging back lowers it, while the press itself goes
    // on.
    if (m_highlighted)
        setDown(rect().contains(event->position().toPoint()));
}

void ToolbarLongpressNSButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Read before endPress clears it; after a long press it is already false, so no action is
    // sent.
    const bool wasHighlighted = m_highlighted;
    m_currentPressTimer.stop();
    endPress();
    if (wasHighlighted && isEnabled() && rect().contains(event->position().toPoint()) && m_action)
        m_action(this);
}

void ToolbarLongpressNSButton::endPress()
{
    m_highlighted = false;
    setDown(false);
}

void ToolbarLongpressNSButton::longPressWithEvent()
{
    if (!m_highlighted || !m_longPressMenuReturnAction)
        return;
    QMenu *menu = m_longPressMenuReturnAction(this);
    // The release that ends this press sends nothing.
    endPress();
    if (!menu)
        return;
    delete m_menu;
    m_menu = menu;
    menu->setParent(this, menu->windowFlags());
    // Closing deletes the menu, which also clears the QPointer m_menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
}
