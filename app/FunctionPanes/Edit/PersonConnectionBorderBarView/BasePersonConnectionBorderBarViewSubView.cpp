/*
 * Gives a tile of the border bar its hover state, its actions menu with the button for it, and its
 * click handling. The hover tracking and the mouse events set two flags, m_mouseIsInside and
 * m_mouseIsDownInside, and ask for a repaint. The menu is either set ready-made or built by a
 * provider on first use, and the button is made when one of them is set.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"

#include "app/Controls/ViewAlpha.h"
#include "app/EditSheets/EditSheetHoverTracking.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

BasePersonConnectionBorderBarViewSubView::BasePersonConnectionBorderBarViewSubView(
    PersonConnectionBorderBarView *bar)
    : m_borderBarView(bar)
    , m_creationTime(QDateTime::currentMSecsSinceEpoch())
{
    m_boundsTrackingArea = new EditSheetHoverTracking(this, [this](bool inside) {
        if (inside)
            mouseEntered();
        else
            mouseExited();
    });
}

// The button is a child widget and is deleted only after this class's part of the tile is gone, so
// it must not call back to its delegate then.
BasePersonConnectionBorderBarViewSubView::~BasePersonConnectionBorderBarViewSubView()
{
    if (m_actionsPopUpButton)
        m_actionsPopUpButton->setImagePopUpButtonDelegate(nullptr);
}

PersonConnectionBorderBarView *BasePersonConnectionBorderBarViewSubView::borderBarView() const
{
    return m_borderBarView;
}

void BasePersonConnectionBorderBarViewSubView::setBorderBarView(PersonConnectionBorderBarView *bar)
{
    m_borderBarView = bar;
}

// Makes the button at most once. It starts without a size, which placeActionsPopUpButton() sees
// to, and fully opaque if the pointer is already over the tile.
void BasePersonConnectionBorderBarViewSubView::ensureActionsPopUpButton()
{
    if (m_actionsPopUpButton || !hasActionsPopUpButton())
        return;
    m_actionsPopUpButton = new ImagePopUpButton(QRect(),
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BorderBarViewSmallConfigurationPopUpButton")),
        this);
    m_actionsPopUpButton->setObjectName(QStringLiteral("actionsPopUpButton"));
    m_actionsPopUpButton->setImagePopUpButtonDelegate(this);
    ViewAlpha::setAlphaValue(m_actionsPopUpButton, m_mouseIsInside ? 1.0 : restingActionsPopUpButtonAlpha());
    placeActionsPopUpButton();
}

// Menu and provider replace each other: setting one drops the other, so actionsMenu() has a single
// source.
void BasePersonConnectionBorderBarViewSubView::setActionsMenu(QMenu *menu)
{
    m_actionsMenuProvider = nullptr;
    m_actionsMenu = menu;
    if (menu)
        ensureActionsPopUpButton();
}

void BasePersonConnectionBorderBarViewSubView::setActionsMenuProvider(MenuProvider provider)
{
    m_actionsMenu = nullptr;
    m_actionsMenuProvider = std::move(provider);
    if (m_actionsMenuProvider)
        ensureActionsPopUpButton();
}

QMenu *BasePersonConnectionBorderBarViewSubView::actionsMenu()
{
    if (!m_actionsMenu && m_actionsMenuProvider) {
        // Each provider runs once, even if it returns null. Moving it to a local first keeps it
        // alive during its own call should that call set another one.
        MenuProvider provider = std::move(m_actionsMenuProvider);
        m_actionsMenuProvider = nullptr;
        m_actionsMenu = provider();
    }
    return m_actionsMenu;
}

QMenu *BasePersonConnectionBorderBarViewSubView::menuForImagePopUpButton(ImagePopUpButton *)
{
    QMenu *menu = actionsMenu();
    // The open menu holds the pointer: once it is gone, the tile looks where the pointer went.
    if (menu)
        connect(menu, &QMenu::aboutToHide, this,
            &BasePersonConnectionBorderBarViewSubView::confirmPointerInside,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    return menu;
}

void BasePersonConnectionBorderBarViewSubView::updateTrackingAreas()
{
    m_boundsTrackingArea->updateTrackingAreas();
}

void BasePersonConnectionBorderBarViewSubView::confirmPointerInside()
{
    m_boundsTrackingArea->confirmPointerInside();
}

void BasePersonConnectionBorderBarViewSubView::mouseEntered()
{
    m_mouseIsInside = true;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mouseExited()
{
    m_mouseIsInside = false;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mousePressEvent(QMouseEvent *event)
{
    // Accepted for every button, so the press does not travel on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_mouseIsDownInside = true;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
        return;
    // A release within clickGuardMs of the tile's creation runs no action, so a click that was
    // under way when the tile appeared does not trigger it.
    if (QDateTime::currentMSecsSinceEpoch() - m_creationTime < clickGuardMs)
        return;
    // An action may delete the tile, for example by rebuilding the bar; after it, members may be
    // touched only if this pointer is still set.
    QPointer<BasePersonConnectionBorderBarViewSubView> self(this);
    // Qt sends the release to the widget that got the press even if the pointer has left it, so
    // letting go outside cancels the click.
    if (rect().contains(event->position().toPoint())) {
        if (left) {
            // A field being edited elsewhere commits first.
            if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == window())
                focus->clearFocus();
            if (m_target && m_action)
                m_action(this);
        } else if (m_rightMouseTarget && m_rightMouseAction) {
            m_rightMouseAction(this);
        }
    }
    if (!self)
        return;
    // Cleared only after the action, so the tile still counts as pressed while the action runs.
    m_mouseIsDownInside = false;
    update();
}
