#pragma once

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <functional>

class QMenu;

// A toolbar button that tells a click from a press held for a quarter second: a click sends the
// action on release over the button; a long press shows the menu the long-press callback builds
// (none: nothing) and no action follows.
class ToolbarLongpressNSButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int longPressDelayMs = 250;
    // Builds the menu of a long press; the button owns it while it shows. None shows nothing.
    using LongPressMenuReturnAction = std::function<QMenu *(ToolbarLongpressNSButton *)>;

    explicit ToolbarLongpressNSButton(QWidget *parent = nullptr);

    void setAction(std::function<void(ToolbarLongpressNSButton *)> action) { m_action = std::move(action); }
    void setLongPressMenuReturnAction(LongPressMenuReturnAction action)
    {
        m_longPressMenuReturnAction = std::move(action);
    }
    bool isLongPressPending() const { return m_currentPressTimer.isActive(); }
    // The menu of the last long press while it is open.
    QMenu *currentLongPressMenu() const { return m_menu; }
    void longPressWithEvent();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void endPress();

    std::function<void(ToolbarLongpressNSButton *)> m_action;
    LongPressMenuReturnAction m_longPressMenuReturnAction;
    QTimer m_currentPressTimer;
    QPoint m_pressPosition;
    bool m_highlighted = false;
    QPointer<QMenu> m_menu;
};
