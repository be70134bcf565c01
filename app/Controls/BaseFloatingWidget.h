#pragma once

#include "platform/KeyValueCoding.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QWidget>

#include <functional>

class BaseFloatingWidgetDelegate;
class QPropertyAnimation;

namespace ControlKeys {
// Notifications of every popover widget, posted with the widget as object.
inline constexpr char BaseFloatingWidgetDidOpenNotificationName[] =
    "BaseFloatingWidgetDidOpenNotificationName";
inline constexpr char BaseFloatingWidgetWillCloseNotificationName[] =
    "BaseFloatingWidgetWillCloseNotificationName";
inline constexpr char BaseFloatingWidgetDidCloseNotificationName[] =
    "BaseFloatingWidgetDidCloseNotificationName";
} // namespace ControlKeys

// The base of every popover widget: a controller that shows its content in a small frameless window
// (the popover) placed at one edge of the view it is shown from, with an arrow pointing at it.
//
// Content: on the first show the widget loads the interface file nibName() (its outlet properties
// are filled, "contentView" being the content; without such an outlet the file's root is the
// content) or uses a contentView that the subclass set in code. A row of bottom buttons added in
// addBottomButtons() is centred below it. Buttons of the interface file with a dynamic property
// "kwAction" call the widget's invokable method of that name with the button ("commit:", "cancel:",
// "export:" …).
//
// Closing: a transient widget (closing behaviour 1, the default) closes on a mouse press outside its
// popover and on Escape; a widget with behaviour 0 closes only when asked (and on Escape inside it).
// Both go through one application-wide event filter of the popovers, not through a window-system grab.
// The popover also closes when the view it hangs from, or that view's window, goes away or is hidden.
//
// Life: a shown widget keeps itself alive until its popover finished closing. A widget without a
// QObject parent then deletes itself in a later pass of the event loop (unless it was shown again
// before), so a caller may create it, show it and forget it; a caller that reuses a widget gives
// it a parent. Reports come in the order will-show, did-show, will-close, did-close: the delegate's
// will-open action and the view's floatingWidgetDidShowAttached inside the request to show, the
// did-open notice when the popover is on screen, then, on closing, widgetWillClose, the delegate's
// will-close action, the view's floatingWidgetDidCloseAttached and the will-close notice, and when it
// is gone the delegate's did-close action, widgetDidClose and the did-close notice.
//
// Preferred edges: 0 left of the anchor, 1 above it, 2 right of it, 3 below it (y grows downward).
// Where the popover does not fit the screen there, it goes to the opposite edge.
//
// Settings: any key the widget has no property for is kept as a user default under the widget's
// class name, "_" and the key (see globalKeyForKey).
class BaseFloatingWidget : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView READ contentView WRITE setContentView)
public:
    enum PreferredEdge : int {
        MinXEdge = 0,
        MinYEdge = 1,
        MaxXEdge = 2,
        MaxYEdge = 3,
    };
    enum ClosingBehaviour : int {
        ApplicationDefinedClosing = 0,
        TransientClosing = 1,
    };
    using Action = std::function<void(BaseFloatingWidget *widget)>;

    explicit BaseFloatingWidget(QObject *parent = nullptr);
    ~BaseFloatingWidget() override;

    // Hooks, in the order they are called.
    virtual QString nibName() const { return QString(); }
    virtual void addBottomButtons() { }
    virtual void customizeWindowContentViewAfterCreation(QWidget *) { }
    virtual void nibDidLoad() { }
    virtual void widgetDidOpen() { }
    virtual void widgetWillClose() { }
    virtual void widgetDidClose() { }
    // Asked before the popover closes, unless the view it hangs from went away: false keeps it open, and
    // the widget closes itself later (once the work it waits for is done).
    virtual bool widgetShouldClose() { return true; }
    virtual QString title() const;
    // The prefix of the widget's settings: its class name.
    virtual QString nameForSavingPreferences() const;

    // Showing. A size with both sides above 0 resizes the content first; others keep its size.
    void showAttachedToView(QWidget *view, const QSizeF &withSize, int andPreferredEdge);
    // Does nothing while open.
    virtual void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge);
    void showAtPoint(const QPointF &point, QWidget *ofView);
    void showAtCursorPositionInView(QWidget *view);
    // While shown: the anchor becomes the 32 × 32 rectangle centred on point of the attached view.
    void moveToPoint(const QPointF &point);
    void resizeToSize(const QSizeF &size);
    void close();
    // Closes the widget and ends its links to others (commit action, delegate, observations); the
    // widget can still be shown again. Safe to call twice.
    void teardown();
    Q_INVOKABLE void commit(QObject *sender = nullptr);
    Q_INVOKABLE virtual void cancel(QObject *sender = nullptr);

    // Commit: the action runs with the widget when both a target and an action are set (and the
    // target still exists), before the widget closes.
    void setCommitTarget(QObject *target) { m_target = target; }
    QObject *commitTarget() const { return m_target; }
    void setCommitAction(Action action) { m_action = std::move(action); }
    bool hasCommitAction() const { return bool(m_action); }
    void setCommitTargetAndAction(QObject *target, Action action)
    {
        setCommitTarget(target);
        setCommitAction(std::move(action));
    }
    template<class T>
    void setCommitTargetAndAction(T *target, void (T::*method)(BaseFloatingWidget *))
    {
        setCommitTargetAndAction(
            target, [target, method](BaseFloatingWidget *widget) { (target->*method)(widget); });
    }

    // Delegate. Not owned, unless the widget retains delegates: then it owns the delegate it holds
    // and deletes it when it is replaced, when retaining is switched off, or with the widget.
    void setDelegate(BaseFloatingWidgetDelegate *delegate);
    BaseFloatingWidgetDelegate *delegate() const { return m_delegate; }
    void setRetainsDelegate(bool retains);
    bool retainsDelegate() const { return m_delegateRetained; }
    // Replace the three delegate messages; each runs only while a delegate is set.
    void setWidgetWillOpenAction(Action action) { m_widgetWillOpenAction = std::move(action); }
    void setWidgetWillCloseAction(Action action) { m_widgetWillCloseAction = std::move(action); }
    void setWidgetDidCloseAction(Action action) { m_widgetDidCloseAction = std::move(action); }

    void setPopOverClosingBehaviour(int behaviour);
    int popOverClosingBehaviour() const { return m_closingBehaviour; }
    void setUserData(const QVariant &userData) { m_userData = userData; }
    QVariant userData() const { return m_userData; }
    bool isOpen() const { return m_isOpen; }

    void addBottomButton(QWidget *button);
    QList<QWidget *> bottomButtons() const;
    qint64 contentViewSpacing() const { return m_contentViewSpacing; }
    // The inset of the content in the popover (before the first show).
    void setContentViewSpacing(qint64 spacing) { m_contentViewSpacing = spacing; }

    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view);
    QWidget *containerView() const { return m_containerView; }
    // The popover's window (null before the first show).
    QWidget *popoverWindow() const;
    QWidget *attachedToView() const { return m_attachedToView; }
    // The popover's content size: the container with the content, its margins and the bottom row.
    QSizeF popoverContentSize() const { return m_popoverContentSize; }
    // The edge the popover was placed at in its last show (after any flip), -1 before.
    int shownEdge() const { return m_shownEdge; }
    // The anchor rectangle in the attached view's coordinates.
    QRectF anchorRect() const { return m_anchorRect; }

    // Preference storage of undefined keys.
    QVariant valueForUndefinedKey(const QString &key) const override;
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
    QString globalKeyForKey(const QString &key) const;
    QObject *asQObject() override { return this; }

    // Class-wide state.
    static bool closeCurrentTopmostWidget();
    static BaseFloatingWidget *currentTopmostWidget();
    static bool isAnyWidgetVisible();
    static int openWidgetCount();
    // Whether the last mouse press was outside an open popover and closed it: a view that answers
    // clicks may then take that press for closing the popover only.
    static bool lastPressClosedAWidget();

    // Where a popover of bodySize goes for an anchor (global coordinates) inside the available area:
    // the window's frame, including the arrow's room on the anchor side. usedEdge receives the edge
    // after any flip, arrowPosition the arrow tip's offset along the body edge.
    static QRect popoverFrameForAnchor(const QRect &anchor, const QSize &bodySize, int preferredEdge,
        const QRect &available, int *usedEdge = nullptr, int *arrowPosition = nullptr);
    static constexpr int arrowLength = 8;

    // Bottom row: size and layout (public for the widgets that lay out their own rows).
    QSizeF sizeRequiredForBottomButtons() const;
    void alignBottomButtonsInRect(const QRectF &rect, QWidget *inView) const;

protected:
    // Subclasses whose content view belongs to someone else call this with false (the view is given
    // back to its former parent, hidden, when the widget goes away).
    void setOwnsContentView(bool owns) { m_ownsContentView = owns; }

private:
    friend class BaseFloatingWidget_EventFilter;
    friend class BaseFloatingWidget_PopoverWindow;
    enum class PopoverState {
        Closed,
        Shown,
        Closing,
    };

    void buildContentIfNeeded();
    void connectInterfaceActions(QWidget *root);
    void realignBottomButtonsInContainerRect();
    void layOutContainer();
    void ensurePopoverWindow();
    void placePopover();

    void popoverWillShow();
    void popoverDidShow();
    void popoverWillClose();
    void popoverDidClose();
    void finishClosing();
    void popoverWindowHidden();
    void attachedViewGone();
    void releaseSelfLater();
    void stopAnimation();
    void forgetClassWideState();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_window; // a BaseFloatingWidget_PopoverWindow
    QPointer<QWidget> m_containerView;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_contentOriginalParent;
    bool m_contentBorrowed = false;
    bool m_ownsContentView = true;
    QList<QPointer<QObject>> m_topLevelObjects;
    bool m_isOpen = false;
    PopoverState m_state = PopoverState::Closed;
    bool m_didShowPending = false;
    bool m_selfRetained = false;
    QPointer<QObject> m_target;
    Action m_action;
    BaseFloatingWidgetDelegate *m_delegate = nullptr;
    bool m_delegateRetained = false;
    Action m_widgetWillOpenAction;
    Action m_widgetWillCloseAction;
    Action m_widgetDidCloseAction;
    QVariant m_userData;
    qint64 m_contentViewSpacing = 8;
    QPointer<QWidget> m_attachedToView;
    QPointer<QWidget> m_attachedWindow;
    QList<QPointer<QWidget>> m_bottomButtons;
    mutable QHash<QString, QVariant> m_localPreferencesCache;
    mutable QString m_cachedNameForSavingPreferences;
    int m_closingBehaviour = TransientClosing;
    QSizeF m_popoverContentSize;
    QSizeF m_pendingContentSize;
    QRectF m_anchorRect;
    int m_preferredEdge = MinYEdge;
    int m_shownEdge = -1;
    int m_arrowPosition = 0;
    quint64 m_openedDuringPress = 0;
    QPointer<QPropertyAnimation> m_animation;
};
