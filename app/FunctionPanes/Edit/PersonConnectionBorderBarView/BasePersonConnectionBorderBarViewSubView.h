#pragma once

#include "app/Controls/ImagePopUpButton.h"

#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class EditSheetHoverTracking;
class PersonConnectionBorderBarView;

// A tile of a bar of relatives: what every tile shares. A left click sends the action to its
// target, a right click the right-mouse action; both go out only when the press is released over
// the tile, and not while the tile is younger than half a second, so a click that lands on a bar
// just replaced under the pointer does nothing. The pointer over the tile is its hover state.
//
// Tiles belong to the bar that registered them; the bar hands out their frames.
class BasePersonConnectionBorderBarViewSubView : public QWidget, public ImagePopUpButtonDelegate
{
    Q_OBJECT
public:
    using Action = std::function<void(BasePersonConnectionBorderBarViewSubView *tile)>;
    using MenuProvider = std::function<QMenu *()>;

    static constexpr qint64 clickGuardMs = 500;

    explicit BasePersonConnectionBorderBarViewSubView(PersonConnectionBorderBarView *bar);
    ~BasePersonConnectionBorderBarViewSubView() override;

    PersonConnectionBorderBarView *borderBarView() const;
    void setBorderBarView(PersonConnectionBorderBarView *bar);
    // What the bar wants back from the tile.
    QVariant userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariant &userInfo) { m_userInfo = userInfo; }

    // The action runs only while its target lives.
    void setTarget(QObject *target) { m_target = target; }
    QObject *target() const { return m_target; }
    void setAction(Action action) { m_action = std::move(action); }
    bool hasTargetAndAction() const { return m_target && m_action; }
    void setRightMouseTarget(QObject *target) { m_rightMouseTarget = target; }
    void setRightMouseAction(Action action) { m_rightMouseAction = std::move(action); }
    bool hasRightMouseAction() const { return m_rightMouseTarget && m_rightMouseAction; }

    // The height the tile asks the bar for; 0 here.
    virtual qint64 defaultHeight() const { return 0; }
    // The menu of the tile's actions pop-up (person and placeholder tiles), not owned; none takes the
    // pop-up's menu away. A provider makes the menu only when it is first asked for (the pop-up
    // opens, a caller reads it), so a bar of many tiles builds no menu nobody opens.
    void setActionsMenu(QMenu *menu);
    void setActionsMenuProvider(MenuProvider provider);
    QMenu *actionsMenu();
    ImagePopUpButton *actionsPopUpButton() const { return m_actionsPopUpButton; }
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

    bool mouseIsDownInside() const { return m_mouseIsDownInside; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    // When the tile was made (milliseconds since the epoch). Moved back, a tile takes clicks at once.
    qint64 creationTime() const { return m_creationTime; }
    void setCreationTime(qint64 msecsSinceEpoch) { m_creationTime = msecsSinceEpoch; }

    // Brings the hover state in line with where the pointer is now.
    void updateTrackingAreas();
    // Ends the hover state when the pointer is no longer over the tile (after a menu or popover).
    void confirmPointerInside();

protected:
    // The pointer came over the tile or left it (without an event when found at a layout).
    virtual void mouseEntered();
    virtual void mouseExited();
    // Tiles without an actions pop-up say so; the others place it in their frame.
    virtual bool hasActionsPopUpButton() const { return false; }
    virtual void placeActionsPopUpButton() { }
    virtual double restingActionsPopUpButtonAlpha() const { return 0; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ensureActionsPopUpButton();

    QPointer<PersonConnectionBorderBarView> m_borderBarView;
    QPointer<ImagePopUpButton> m_actionsPopUpButton;
    QPointer<QMenu> m_actionsMenu;
    MenuProvider m_actionsMenuProvider;
    QVariant m_userInfo;
    bool m_mouseIsDownInside = false;
    QPointer<QObject> m_target;
    Action m_action;
    QPointer<QObject> m_rightMouseTarget;
    Action m_rightMouseAction;
    EditSheetHoverTracking *m_boundsTrackingArea = nullptr;
    bool m_mouseIsInside = false;
    qint64 m_creationTime = 0;
};
