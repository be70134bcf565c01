/*
 * Shows a content widget in a bubble window hanging from an anchor view, and runs its life from
 * building to fading out. showWithRect builds the content, enters the Shown state in
 * popoverWillShow, places the window and fades it in. close() asks for permission, reports through
 * popoverWillClose, fades in the Closing state and ends in finishClosing and popoverDidClose. One
 * application-wide event filter lists the open widgets and closes them on outside presses, Escape
 * or a switch to another application. Callbacks may destroy the widget while it closes, so later
 * steps check a guarded pointer to it.
 */
#include "app/Controls/BaseFloatingWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/Controls/ControlsLogging.h"
#include "app/Controls/FloatingWidgetAttachedViewProtocol.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/TintColorAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/NibCache.h"
#include "platform/Widgets/WindowCompositing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// Together with the arrow's half width this sets how close to a body corner the arrow's tip may
// come: 6 + 9 = 15 units, see popoverFrameForAnchor().
constexpr int bodyCornerRadius = 6;
constexpr int arrowHalfWidth = 9;
constexpr int screenMargin = 4;
constexpr int fadeDurationMs = 120;
// Room for the shadow around the bubble, where the window system composites.
constexpr int compositedShadowMargin = 12;

QPointer<BaseFloatingWidget> s_topmostWidget;
// Counts from popoverWillShow() to popoverDidClose(), so a popover still fading out is included.
int s_openCount = 0;

bool isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether widget lies in window or in a window opened from it (its child or transient windows).
bool liesWithin(const QWidget *widget, const QWidget *window)
{
    // The step limit ends the climb should windows name each other as parents. A button in a
    // dialog opened from a popover climbs to the dialog, then to the popover's window, and so lies
    // within it.
    int steps = 0;
    for (const QWidget *current = widget; current && steps < 256; ++steps) {
        if (current == window)
            return true;
        current = current->isWindow() ? TintColorAdditions::parentWindow(current) : current->parentWidget();
    }
    return false;
}

bool sizeToFitIfPossible(QWidget *view)
{
    const QSize hint = view->sizeHint();
    if (!hint.isValid())
        return false;
    view->resize(hint);
    return true;
}
} // namespace

// The popover's window: a light bubble with an arrow towards the anchor; the container sits in the
// bubble's body.
class BaseFloatingWidget_PopoverWindow : public QWidget
{
public:
    // Made without a parent; ensurePopoverWindow() ties it to the anchor's window as a transient
    // one instead. The owner deletes it, so closing must neither delete it nor count as the
    // program's last window closing.
    explicit BaseFloatingWidget_PopoverWindow(BaseFloatingWidget *owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_QuitOnClose, false);
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFocusPolicy(Qt::StrongFocus);
        // Popovers keep the light look whatever the window theme is.
        setPalette(style()->standardPalette());
        setAutoFillBackground(false);
    }

    void setArrow(int edge, int position)
    {
        m_edge = edge;
        m_arrowPosition = position;
        updateMask();
        update();
    }

    // Without a compositor transparent parts would show black: the window is then drawn opaque,
    // without rounded corners and without a shadow.
    void setComposited(bool composited)
    {
        // Changes shadowMargin() and with it the rectangles below, so it has to be settled before
        // placePopover() computes the window's geometry; ensurePopoverWindow() switches it while
        // the window is hidden.
        m_composited = composited;
        setAttribute(Qt::WA_TranslucentBackground, composited);
        updateMask();
        update();
    }

    // Opaque, the window is cut to the body and the arrow, so nothing beside the arrow covers the
    // view it hangs from.
    void updateMask()
    {
        if (m_composited) {
            clearMask();
            return;
        }
        setMask(QRegion(bodyRect()) + QRegion(arrowPolygon().toPolygon()));
    }
    bool isComposited() const { return m_composited; }
    int shadowMargin() const { return m_composited ? compositedShadowMargin : 0; }

    // The bubble and its arrow, inside the shadow's room.
    QRect frameRect() const
    {
        const int m = shadowMargin();
        return rect().adjusted(m, m, -m, -m);
    }

    // The bubble without the arrow's room; the arrow is on the side facing the anchor.
    QRect bodyRect() const
    {
        // The edge names the side of the anchor the popover stands on. At MinXEdge it stands to
        // the left, so the arrow's strip is cut from its right side; MinYEdge, the default, stands
        // above and loses the strip at the bottom.
        const int a = BaseFloatingWidget::arrowLength;
        const QRect f = frameRect();
        switch (m_edge) {
        case BaseFloatingWidget::MinXEdge:
            return QRect(f.x(), f.y(), f.width() - a, f.height());
        case BaseFloatingWidget::MaxXEdge:
            return QRect(f.x() + a, f.y(), f.width() - a, f.height());
        case BaseFloatingWidget::MaxYEdge:
            return QRect(f.x(), f.y() + a, f.width(), f.height() - a);
        default:
            return QRect(f.x(), f.y(), f.width(), f.height() - a);
        }
    }

    QPainterPath bubblePath() const
    {
        // The border pen is 1 wide and centred on the path. Half a unit inward, it fills whole
        // pixels: a body starting at 12 gives a path at 12.5 and a border from 12 to 13.
        const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        const qreal radius = m_composited ? bodyCornerRadius : 0;
        path.addRoundedRect(body, radius, radius);
        QPainterPath arrowPath;
        arrowPath.addPolygon(arrowPolygon());
        arrowPath.closeSubpath();
        // Uniting the two outlines drops the line between body and arrow, so the border runs
        // around both as one.
        return path.united(arrowPath);
    }

    QPolygonF arrowPolygon() const
    {
        const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal a = BaseFloatingWidget::arrowLength;
        const qreal p = m_arrowPosition;
        QPolygonF arrow;
        switch (m_edge) {
        case BaseFloatingWidget::MinXEdge:
            // The base lies 1 unit inside the body, here and in the other cases, so the two shapes
            // overlap and unite without a gap.
            arrow << QPointF(body.right() - 1, p - arrowHalfWidth) << QPointF(body.right() + a, p)
                  << QPointF(body.right() - 1, p + arrowHalfWidth);
            break;
        case BaseFloatingWidget::MaxXEdge:
            arrow << QPointF(body.left() + 1, p - arrowHalfWidth) << QPointF(body.left() - a, p)
                  << QPointF(body.left() + 1, p + arrowHalfWidth);
            break;
        case BaseFloatingWidget::MaxYEdge:
            arrow << QPointF(p - arrowHalfWidth, body.top() + 1) << QPointF(p, body.top() - a)
                  << QPointF(p + arrowHalfWidth, body.top() + 1);
            break;
        default:
            arrow << QPointF(p - arrowHalfWidth, body.bottom() - 1) << QPointF(p, body.bottom() + a)
                  << QPointF(p + arrowHalfWidth, body.bottom() - 1);
            break;
        }
        return arrow;
    }

    void detachOwner() { m_owner = nullptr; }

    // Set by finishClosing() around its own hide(), so that hideEvent() does not take it for a
    // dismissal from outside.
    bool hidingItself = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = bubblePath();
        if (m_composited) {
            // A soft shadow, a little below the bubble: strokes widening as they fade.
            painter.save();
            painter.translate(0, 2);
            // The strokes reach 10, 8, 6, 4 and 2 units beyond the bubble; near its edge the five
            // layers add up, farthest out just one remains. With the shift of 2 the widest ends 12
            // below the bubble, the room compositedShadowMargin leaves.
            for (int r = compositedShadowMargin - 2; r > 0; r -= 2) {
                QPen pen(QColor::fromRgbF(0, 0, 0, 0.035f));
                pen.setWidthF(2.0 * r);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.strokePath(path, pen);
            }
            painter.restore();
        }
        painter.fillPath(path, palette().color(QPalette::Window).lighter(103));
        QPen border(QColor::fromRgbF(0, 0, 0, 0.22f));
        border.setWidthF(1);
        painter.setPen(border);
        painter.drawPath(path);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        updateMask();
    }

    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        // Hidden by someone else: the window system dismissed it, or its parent went away.
        if (!hidingItself && m_owner)
            m_owner->popoverWindowHidden();
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Qt must not hide the window by itself: the owner may refuse, and otherwise has its
        // callbacks and fade to run first.
        event->ignore();
        if (m_owner)
            m_owner->close();
    }

private:
    QPointer<BaseFloatingWidget> m_owner;
    int m_edge = BaseFloatingWidget::MinYEdge;
    int m_arrowPosition = 0;
    bool m_composited = true;
};

// Closes transient popovers on presses outside them and the popover in use on Escape, for every
// popover of the program.
class BaseFloatingWidget_EventFilter : public QObject
{
public:
    static BaseFloatingWidget_EventFilter *instance(bool create = true)
    {
        // A child of the application, so it goes with it and the pointer turns null. Callers that
        // just ask or clean up pass create as false and get null instead of a new filter.
        static QPointer<BaseFloatingWidget_EventFilter> filter;
        if (!filter && create && qApp) {
            filter = new BaseFloatingWidget_EventFilter(qApp);
            qApp->installEventFilter(filter);
        }
        return filter;
    }

    bool lastPressClosedAWidget() const
    {
        // Holds until the next press: if press 7 closed a widget both numbers are 7, and press 8
        // elsewhere makes them differ. Zero means no press so far.
        return m_pressSerial != 0 && m_pressClosedAWidget == m_pressSerial;
    }

    void widgetOpened(BaseFloatingWidget *widget)
    {
        // Appending anew keeps the newest at the end, where the closing loops start. The recorded
        // serial lets mousePressed() spare a widget opened by the press still being handled.
        m_open.removeAll(widget);
        m_open.append(widget);
        widget->m_openedDuringPress = m_pressSerial;
    }
    void widgetClosed(BaseFloatingWidget *widget) { m_open.removeAll(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Qt hands a press to the native window object as well, which the cast leaves out. The
            // press is not swallowed, so it still reaches its receiver after closing a popover.
            if (auto *widget = qobject_cast<QWidget *>(watched))
                mousePressed(widget, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::ShortcutOverride: {
            // Escape in a popover is the popover's, even where a shortcut of the program uses it.
            auto *key = static_cast<QKeyEvent *>(event);
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
                && insideOpenPopover(widget))
                key->accept();
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                return escapePressed(widget);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    explicit BaseFloatingWidget_EventFilter(QObject *parent)
        : QObject(parent)
    {
        // Working in another application is a click outside every popover.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                closeTransientWidgets();
        });
    }

    void closeTransientWidgets()
    {
        // Works on a copy of guarded pointers, since a close runs callbacks that may open, close
        // or destroy other widgets. Going backwards closes a popover before the one it was opened
        // from.
        const QList<QPointer<BaseFloatingWidget>> widgets = openWidgets();
        for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
            BaseFloatingWidget *widget = widgets.at(i);
            if (widget && widget->m_isOpen
                && widget->m_closingBehaviour == BaseFloatingWidget::TransientClosing)
                widget->close();
        }
    }

    QList<QPointer<BaseFloatingWidget>> openWidgets()
    {
        m_open.removeAll(nullptr);
        return m_open;
    }

    // A menu or list of Qt's own is open and takes the input first.
    static bool foreignPopupIsActive()
    {
        // On Wayland a transient popover is a Qt popup itself; the property set in
        // buildContentIfNeeded() tells it from menus.
        QWidget *popup = QApplication::activePopupWidget();
        return popup && !popup->property("kwFloatingWidgetPopover").toBool();
    }

    void mousePressed(QWidget *receiver, QMouseEvent *event)
    {
        // The same press reaches the filter again for each widget it propagates to.
        const bool samePress = event == m_lastPress && event->timestamp() == m_lastPressTime;
        if (!samePress) {
            ++m_pressSerial;
            m_lastPress = event;
            m_lastPressTime = event->timestamp();
        }
        // The serial is counted before this return, so that a popover opened by this press can
        // record it even when none was open.
        if (m_open.isEmpty() || foreignPopupIsActive())
            return;
        const QWidget *receiverWindow = receiver->window();
        const QList<QPointer<BaseFloatingWidget>> widgets = openWidgets();
        for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
            BaseFloatingWidget *widget = widgets.at(i);
            if (!widget || widget->m_closingBehaviour != BaseFloatingWidget::TransientClosing
                || !widget->m_isOpen)
                continue;
            // Opened by this very press (on a button's mouse-down): not a press outside it.
            if (widget->m_openedDuringPress == m_pressSerial)
                continue;
            QWidget *window = widget->popoverWindow();
            // A popover opened from another lies within it: a press in the inner one leaves both
            // open, a press in the outer one closes just the inner.
            if (!window || liesWithin(receiver, window))
                continue;
            // A dialog opened above the popover (a save panel) does not count as outside.
            if (receiverWindow->isModal() && !liesWithin(window, receiverWindow))
                continue;
            // Noted before close(), so callbacks run by it already get yes from
            // lastPressClosedAWidget().
            m_pressClosedAWidget = m_pressSerial;
            widget->close();
        }
    }

    bool insideOpenPopover(QWidget *receiver)
    {
        for (const QPointer<BaseFloatingWidget> &widget : std::as_const(m_open)) {
            QWidget *window = widget ? widget->popoverWindow() : nullptr;
            if (widget && widget->m_isOpen && window && liesWithin(receiver, window))
                return true;
        }
        return false;
    }

    bool escapePressed(QWidget *receiver)
    {
        if (m_open.isEmpty() || foreignPopupIsActive())
            return false;
        const QList<QPointer<BaseFloatingWidget>> widgets = openWidgets();
        // One key press goes to one popover, the newest that holds the receiver, and is swallowed
        // so that nothing behind reacts to it.
        for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
            BaseFloatingWidget *widget = widgets.at(i);
            QWidget *window = widget ? widget->popoverWindow() : nullptr;
            if (widget && widget->m_isOpen && window && liesWithin(receiver, window)) {
                widget->cancel(nullptr);
                return true;
            }
        }
        // Keys still going to the window a transient popover hangs from close that popover.
        for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
            BaseFloatingWidget *widget = widgets.at(i);
            if (widget && widget->m_isOpen
                && widget->m_closingBehaviour == BaseFloatingWidget::TransientClosing
                && widget->m_attachedWindow && receiver->window() == widget->m_attachedWindow) {
                widget->cancel(nullptr);
                return true;
            }
        }
        return false;
    }

    // Ordered by opening, newest last. A fading widget stays listed until popoverDidClose(), which
    // is why users of the list check m_isOpen.
    QList<QPointer<BaseFloatingWidget>> m_open;
    quint64 m_pressSerial = 0;
    quint64 m_pressClosedAWidget = 0;
    const QEvent *m_lastPress = nullptr;
    quint64 m_lastPressTime = 0;
};

BaseFloatingWidget::BaseFloatingWidget(QObject *parent)
    : QObject(parent)
{
}

void BaseFloatingWidget::teardown()
{
    // Closes first, while delegate and actions can still hear of it. With animation the fade
    // outlasts this method, so the did-close step finds the delegate already gone. A delegate the
    // widget retains is deleted below by setDelegate().
    close();
    m_target = nullptr;
    m_action = nullptr;
    setDelegate(nullptr);
    m_widgetWillOpenAction = nullptr;
    m_widgetWillCloseAction = nullptr;
    m_widgetDidCloseAction = nullptr;
    NotificationCenter::defaultCenter()->removeObserver(this);
    KeyValueCoding::removeObserversOwnedBy(this);
}

BaseFloatingWidget::~BaseFloatingWidget()
{
    stopAnimation();
    if (m_isOpen || m_state != PopoverState::Closed) {
        // Destroyed while shown (its owner went away): keep the class-wide state right without
        // calling back into a widget that is half gone.
        if (m_state != PopoverState::Closed)
            --s_openCount;
        forgetClassWideState();
        if (auto *attached = dynamic_cast<FloatingWidgetAttachedViewProtocol *>(m_attachedToView.data()))
            attached->floatingWidgetDidCloseAttached(this);
    }
    m_isOpen = false;
    m_state = PopoverState::Closed;
    if (BaseFloatingWidget_EventFilter *filter = BaseFloatingWidget_EventFilter::instance(false))
        filter->widgetClosed(this);
    if (m_attachedWindow)
        m_attachedWindow->removeEventFilter(this);
    // Borrowed content goes back where it came from; content never shown was never taken, and
    // keeps the parent it has (setting none would orphan it).
    if (!m_ownsContentView && m_contentView && m_contentBorrowed) {
        m_contentView->hide();
        m_contentView->setParent(m_contentOriginalParent);
    }
    if (m_delegateRetained)
        delete m_delegate;
    // Deleting the window deletes the container and the content in it, so borrowed content had to
    // leave above. Detached from the owner, the window's hide event calls nothing back.
    if (auto *window = static_cast<BaseFloatingWidget_PopoverWindow *>(m_window.data())) {
        window->detachOwner();
        delete window;
    }
    // Content made in code and never shown has no parent yet.
    if (m_ownsContentView && m_contentView && !m_contentView->parent())
        delete m_contentView.data();
    // Objects that went with the window have turned these pointers null; the rest, such as buttons
    // of a widget never shown, end here.
    for (const QPointer<QObject> &object : std::as_const(m_topLevelObjects))
        delete object.data();
    for (const QPointer<QWidget> &button : std::as_const(m_bottomButtons))
        delete button.data();
}

QString BaseFloatingWidget::title() const
{
    return ApplicationTexts::mainTableTextOrEmpty(
        QStringLiteral("_BaseFloatingWidget_DefaultTitleForWidget"));
}

QString BaseFloatingWidget::nameForSavingPreferences() const
{
    // Yields the name of the concrete class, which prefixes the stored preferences; after renaming
    // a class its saved values are no longer found.
    return QString::fromUtf8(metaObject()->className());
}

// Showing

void BaseFloatingWidget::showAttachedToView(QWidget *view, const QSizeF &withSize, int andPreferredEdge)
{
    if (!view)
        return;
    if (withSize.width() > 0 && withSize.height() > 0)
        resizeToSize(withSize);
    // An open widget keeps hanging from its view; telling another view would leave that one drawn
    // pressed with nothing hanging from it.
    if (auto *attached = dynamic_cast<FloatingWidgetAttachedViewProtocol *>(view); attached && !m_isOpen)
        attached->floatingWidgetDidShowAttached(this);
    // The arrow points 8 points inside the view, unless the view is too small for that (a small
    // help button would be half covered).
    const qreal insetX = view->width() > 16 ? 8 : 0;
    const qreal insetY = view->height() > 16 ? 8 : 0;
    // A view of 100 by 30 gives the anchor (8, 8, 84, 14); one of 16 by 16 is its own anchor.
    showWithRect(QRectF(view->rect()).adjusted(insetX, insetY, -insetX, -insetY), view, andPreferredEdge);
}

void BaseFloatingWidget::showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    if (m_isOpen || !ofView)
        return;
    // Shown again while the last close still fades out: finish that close first.
    if (m_state == PopoverState::Closing)
        finishClosing();
    buildContentIfNeeded();
    m_anchorRect = rect;
    m_preferredEdge = andPreferredEdge;
    if (m_attachedWindow)
        m_attachedWindow->removeEventFilter(this);
    m_attachedToView = ofView;
    m_attachedWindow = ofView->window();
    m_attachedWindow->installEventFilter(this);
    ofView->installEventFilter(this);
    connect(ofView, &QObject::destroyed, this, &BaseFloatingWidget::attachedViewGone, Qt::UniqueConnection);

    ensurePopoverWindow();
    // From here on the widget counts as open though nothing is visible. Callbacks may still resize
    // it, and the placing that follows uses the final size.
    popoverWillShow();
    placePopover();
    auto *window = static_cast<BaseFloatingWidget_PopoverWindow *>(m_window.data());
    window->setWindowTitle(title());
    const bool animate = GUIAnimations::animateGUIElements();
    window->setWindowOpacity(animate ? 0.0 : 1.0);
    // A newly shown tool window comes up above its parent; activating it gives it the keyboard.
    window->show();
    window->activateWindow();
    // popoverDidShow() follows at the end of the fade or in a later turn of the event loop, in
    // both cases after this method has returned. The flag lets an early close send that report
    // itself, and once.
    m_didShowPending = true;
    if (animate) {
        auto *animation = new QPropertyAnimation(window, "windowOpacity", this);
        animation->setDuration(fadeDurationMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QPropertyAnimation::finished, this, &BaseFloatingWidget::popoverDidShow);
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        QTimer::singleShot(0, this, &BaseFloatingWidget::popoverDidShow);
    }
    widgetDidOpen();
}

void BaseFloatingWidget::showAtPoint(const QPointF &point, QWidget *ofView)
{
    // A square of 32 around the point keeps the arrow 16 units off it: for (100, 50) the anchor is
    // (84, 34, 32, 32), and above it the tip ends at y 34.
    showWithRect(QRectF(point.x() - 16, point.y() - 16, 32, 32), ofView, MinYEdge);
}

void BaseFloatingWidget::showAtCursorPositionInView(QWidget *view)
{
    if (!view)
        return;
    showAtPoint(QPointF(view->mapFromGlobal(QCursor::pos(view->screen()))), view);
}

void BaseFloatingWidget::moveToPoint(const QPointF &point)
{
    if (m_state != PopoverState::Shown || !m_attachedToView)
        return;
    m_anchorRect = QRectF(point.x() - 16, point.y() - 16, 32, 32);
    placePopover();
}

void BaseFloatingWidget::resizeToSize(const QSizeF &size)
{
    if (!m_containerView) {
        // Before the content exists only the wanted size is known; it is applied once it is built.
        m_pendingContentSize = size;
        const QSizeF bottom = sizeRequiredForBottomButtons();
        m_popoverContentSize = QSizeF(size.width() + 2.0 * qreal(m_contentViewSpacing),
            size.height() + bottom.height() + 2.0 * qreal(m_contentViewSpacing));
        return;
    }
    const qreal bottom = sizeRequiredForBottomButtons().height();
    // With a spacing of 10 and a button row 32 high, content of 200 by 100 needs a container of
    // 220 by 152.
    m_popoverContentSize = QSizeF(size.width() + 2.0 * qreal(m_contentViewSpacing),
        size.height() + bottom + 2.0 * qreal(m_contentViewSpacing));
    // The layout reads its room from the container, so this comes first; the popover's place
    // depends on the new size and comes last.
    m_containerView->resize(m_popoverContentSize.toSize());
    layOutContainer();
    if (m_state == PopoverState::Shown)
        placePopover();
}

void BaseFloatingWidget::close()
{
    if (!m_isOpen)
        return;
    // The question, the callbacks and the end of closing can each destroy the widget, hence the
    // checks of self after them.
    QPointer<BaseFloatingWidget> self(this);
    // With the anchor view gone the widget closes unasked; attachedViewGone() relies on this.
    if (m_state == PopoverState::Shown && m_attachedToView && !widgetShouldClose())
        return;
    if (!self)
        return;
    if (m_state == PopoverState::Shown) {
        popoverWillClose();
        if (!self)
            return;
        stopAnimation();
        if (GUIAnimations::animateGUIElements() && m_window && m_window->isVisible()) {
            m_state = PopoverState::Closing;
            auto *animation = new QPropertyAnimation(m_window.data(), "windowOpacity", this);
            animation->setDuration(fadeDurationMs);
            // Starts from the present opacity, so a popover closed halfway through fading in does
            // not flash to full first.
            animation->setStartValue(m_window->windowOpacity());
            animation->setEndValue(0.0);
            connect(animation, &QPropertyAnimation::finished, this, &BaseFloatingWidget::finishClosing);
            m_animation = animation;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            m_state = PopoverState::Closing;
            finishClosing();
        }
    }
    // Falls as soon as the fade begins; a second close() then does nothing, while m_state stays at
    // Closing until finishClosing().
    if (self)
        m_isOpen = false;
}

void BaseFloatingWidget::commit(QObject *)
{
    // Runs while the widget is still open, so the action reads its results intact.
    QPointer<BaseFloatingWidget> self(this);
    // Without a target the action is skipped and the widget just closes. The action may destroy
    // the widget, hence the check after it.
    if (m_target && m_action)
        m_action(this);
    if (self)
        close();
}

void BaseFloatingWidget::cancel(QObject *)
{
    close();
}

// Delegate and settings of the popover

void BaseFloatingWidget::setDelegate(BaseFloatingWidgetDelegate *delegate)
{
    // Returning here keeps a retained delegate from being deleted when it is set once more.
    if (delegate == m_delegate)
        return;
    if (m_delegateRetained)
        delete m_delegate;
    m_delegate = delegate;
}

void BaseFloatingWidget::setRetainsDelegate(bool retains)
{
    if (retains == m_delegateRetained)
        return;
    m_delegateRetained = retains;
    if (!retains) {
        // The widget was the delegate's owner: giving it up ends it.
        delete m_delegate;
        m_delegate = nullptr;
    }
}

void BaseFloatingWidget::setPopOverClosingBehaviour(int behaviour)
{
    m_closingBehaviour =
        behaviour == ApplicationDefinedClosing ? ApplicationDefinedClosing : TransientClosing;
}

void BaseFloatingWidget::addBottomButton(QWidget *button)
{
    if (!button)
        return;
    // A button listed twice would be counted twice in the row's width. The widget deletes its
    // buttons when it ends.
    for (const QPointer<QWidget> &existing : std::as_const(m_bottomButtons)) {
        if (existing == button)
            return;
    }
    m_bottomButtons.append(button);
}

QList<QWidget *> BaseFloatingWidget::bottomButtons() const
{
    QList<QWidget *> buttons;
    for (const QPointer<QWidget> &button : m_bottomButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

void BaseFloatingWidget::setContentView(QWidget *view)
{
    m_contentView = view;
}

QWidget *BaseFloatingWidget::popoverWindow() const
{
    return m_window;
}

// Content

void BaseFloatingWidget::buildContentIfNeeded()
{
    // Remembered so that nibDidLoad() runs last, when container, content and buttons are in place.
    bool loadedInterface = false;
    if (!m_contentView) {
        const QString name = nibName();
        QWidget *root = name.isEmpty() ? nullptr : NibCache::instantiate(name, this);
        if (root) {
            m_topLevelObjects.append(root);
            if (!m_contentView)
                m_contentView = root;
            connectInterfaceActions(root);
            addBottomButtons();
            customizeWindowContentViewAfterCreation(m_contentView);
            loadedInterface = true;
        } else {
            qCWarning(lcControls).noquote() << QStringLiteral("Widget NIB %1 not found").arg(name);
        }
    }
    if (!m_containerView) {
        QSizeF contentSize(0, 0);
        if (m_contentView) {
            // Content not yet given a size takes the one its layout asks for, at least the
            // minimum; otherwise the container would be reckoned from nothing.
            if (m_contentView->size().isEmpty() && m_contentView->layout())
                m_contentView->resize(m_contentView->sizeHint().expandedTo(m_contentView->minimumSizeHint()));
            contentSize = QSizeF(m_contentView->size());
        }
        if (!m_window) {
            auto *window = new BaseFloatingWidget_PopoverWindow(this);
            window->setProperty("kwFloatingWidgetPopover", true);
            window->setObjectName(QStringLiteral("BaseFloatingWidgetPopover"));
            m_window = window;
        }
        auto *container = new QWidget(m_window);
        container->setObjectName(QStringLiteral("BaseFloatingWidgetContainerView"));
        m_containerView = container;
        const qreal spacing = qreal(m_contentViewSpacing);
        const qreal bottom = sizeRequiredForBottomButtons().height();
        m_popoverContentSize =
            QSizeF(contentSize.width() + 2 * spacing, contentSize.height() + 2 * spacing + bottom);
        container->resize(m_popoverContentSize.toSize());
        if (m_contentView) {
            // Taken once: on a later showing it still sits in the previous popover's container.
            if (!m_ownsContentView && !m_contentBorrowed) {
                m_contentOriginalParent = m_contentView->parentWidget();
                m_contentBorrowed = true;
            }
            m_contentView->setParent(container);
            m_contentView->setGeometry(QRect(QPoint(int(spacing), int(spacing)), contentSize.toSize()));
            // Qt hides a widget when its parent changes, so content and buttons are shown again
            // explicitly.
            m_contentView->show();
        }
        for (QWidget *button : bottomButtons()) {
            button->setParent(container);
            button->show();
        }
        realignBottomButtonsInContainerRect();
        // A size asked for before the container existed now replaces the content's own. It is
        // cleared first, as resizeToSize() applies it directly this time.
        if (!m_pendingContentSize.isEmpty()) {
            const QSizeF pending = m_pendingContentSize;
            m_pendingContentSize = QSizeF();
            resizeToSize(pending);
        }
    }
    if (loadedInterface)
        nibDidLoad();
}

void BaseFloatingWidget::connectInterfaceActions(QWidget *root)
{
    const QList<QAbstractButton *> buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // The property names the method to run on a click: "commit:" and "commit" both lead to
        // commit(QObject*), with the button as argument.
        QString action = button->property("kwAction").toString().trimmed();
        if (action.endsWith(QLatin1Char(':')))
            action.chop(1);
        if (action.isEmpty())
            continue;
        const QByteArray method = action.toLatin1();
        // The method has to be known to the meta-object under just this signature; otherwise the
        // button is left unconnected and a warning says so.
        if (metaObject()->indexOfMethod(method + "(QObject*)") < 0) {
            qCWarning(lcControls).noquote()
                << "Widget has no action" << action << "for" << button->objectName();
            continue;
        }
        connect(button, &QAbstractButton::clicked, this, [this, button, method] {
            QMetaObject::invokeMethod(
                this, method.constData(), Qt::DirectConnection, Q_ARG(QObject *, button));
        });
    }
}

QSizeF BaseFloatingWidget::sizeRequiredForBottomButtons() const
{
    qreal width = 0;
    qreal height = 0;
    for (const QPointer<QWidget> &button : m_bottomButtons) {
        if (!button)
            continue;
        // Setting a button back to its hint keeps the 8 units added in alignBottomButtonsInRect()
        // from piling up over repeated layouts.
        sizeToFitIfPossible(button);
        // Per button 8 of gap, its width and 8 of extra width: 60 and 80 wide give 76 + 96 = 172.
        // A height of 24 gives a row of 32; without buttons the row takes no room.
        width += 8 + (button->width() + 8);
        height = std::max<qreal>(height, button->height());
    }
    return height > 0 ? QSizeF(width, height + 8) : QSizeF(width, 0);
}

void BaseFloatingWidget::alignBottomButtonsInRect(const QRectF &rect, QWidget *inView) const
{
    const QSizeF required = sizeRequiredForBottomButtons();
    // Centres the row: in a strip from 8 to 212 a row of 172 starts at 24. Buttons of 60 and 80
    // then get 32 to 100 and 108 to 196, each 8 wider than its fitted size.
    qreal x = rect.x() + rect.width() / 2 - required.width() / 2;
    for (const QPointer<QWidget> &button : m_bottomButtons) {
        if (!button)
            continue;
        sizeToFitIfPossible(button);
        const int fitted = button->width();
        const qreal left = std::trunc(x) + 8;
        const qreal y = rect.y() + rect.height() / 2 - button->height() / 2.0;
        button->setGeometry(QRectF(left, y, fitted + 8, button->height()).toRect());
        if (inView && button->parentWidget() != inView) {
            button->setParent(inView);
            button->show();
        }
        x = left + fitted + 8;
    }
}

void BaseFloatingWidget::realignBottomButtonsInContainerRect()
{
    if (!m_containerView)
        return;
    const qreal height = sizeRequiredForBottomButtons().height();
    // The row runs along the container's bottom edge.
    const QRectF row(8, m_containerView->height() - height, m_containerView->width() - 16, height);
    alignBottomButtonsInRect(row, m_containerView);
}

void BaseFloatingWidget::layOutContainer()
{
    if (!m_containerView)
        return;
    const int spacing = int(m_contentViewSpacing);
    const int bottom = int(sizeRequiredForBottomButtons().height());
    if (m_contentView) {
        // The limits at zero keep a container smaller than spacing and button row from giving the
        // content a negative size.
        m_contentView->setGeometry(spacing, spacing, std::max(0, m_containerView->width() - 2 * spacing),
            std::max(0, m_containerView->height() - 2 * spacing - bottom));
    }
    realignBottomButtonsInContainerRect();
}

// The popover's window

void BaseFloatingWidget::ensurePopoverWindow()
{
    if (!m_window)
        return;
    // Wayland places a window relative to its parent only as a popup; a transient one is a grabbing
    // popup there (dismissed by the compositor on outside clicks), an application-defined one a
    // popup without grab.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (isWayland())
        flags = (m_closingBehaviour == TransientClosing ? Qt::Popup : Qt::ToolTip) | Qt::FramelessWindowHint;
    // Setting flags makes Qt hide and rebuild the window, so it is done just on a change.
    if (m_window->windowFlags() != flags)
        m_window->setWindowFlags(flags);
    auto *popover = static_cast<BaseFloatingWidget_PopoverWindow *>(m_window.data());
    if (!popover->isVisible())
        popover->setComposited(WindowCompositing::isCompositing());
    // Creates the native window, without which windowHandle() is null; the anchor's window gets
    // the same treatment.
    m_window->winId();
    if (QWindow *handle = m_window->windowHandle()) {
        QWidget *anchorWindow = m_attachedWindow;
        if (anchorWindow && !anchorWindow->windowHandle())
            anchorWindow->winId();
        // The popover has no parent widget, so this link is what ties it to the anchor's window
        // and keeps it above.
        handle->setTransientParent(anchorWindow ? anchorWindow->windowHandle() : nullptr);
    }
}

void BaseFloatingWidget::placePopover()
{
    auto *window = static_cast<BaseFloatingWidget_PopoverWindow *>(m_window.data());
    if (!window || !m_attachedToView || !m_containerView)
        return;
    const QRect anchorLocal = m_anchorRect.toAlignedRect();
    const QRect anchor(m_attachedToView->mapToGlobal(anchorLocal.topLeft()), anchorLocal.size());
    QScreen *screen = m_attachedToView->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    int edge = m_preferredEdge;
    int arrow = 0;
    const QRect frame =
        popoverFrameForAnchor(anchor, m_containerView->size(), m_preferredEdge, available, &edge, &arrow);
    m_shownEdge = edge;
    m_arrowPosition = arrow;
    const int margin = window->shadowMargin();
    // The arrow position is measured from the frame without shadow, the window's drawing from its
    // outer corner: 26 becomes 38 with a margin of 12.
    window->setArrow(edge, arrow + margin);
    window->setGeometry(frame.adjusted(-margin, -margin, margin, margin));
    // Last, because the body's place follows from the edge and window size just set.
    m_containerView->move(window->bodyRect().topLeft());
}

// Tries the preferred edge, falls back to the opposite one, slides the frame along the anchor to
// stay on screen and then aims the arrow. The frame includes the arrow's strip but no shadow. It
// works on its arguments alone, in screen coordinates.
QRect BaseFloatingWidget::popoverFrameForAnchor(const QRect &anchor, const QSize &bodySize, int preferredEdge,
    const QRect &available, int *usedEdge, int *arrowPosition)
{
    const int w = bodySize.width();
    const int h = bodySize.height();
    const int cx = anchor.x() + anchor.width() / 2;
    const int cy = anchor.y() + anchor.height() / 2;
    const int a = arrowLength;
    auto frameAt = [&](int edge) {
        switch (edge) {
        case MinXEdge:
            return QRect(anchor.x() - a - w, cy - h / 2, w + a, h);
        case MaxXEdge:
            return QRect(anchor.x() + anchor.width(), cy - h / 2, w + a, h);
        case MaxYEdge:
            return QRect(cx - w / 2, anchor.y() + anchor.height(), w, h + a);
        default:
            return QRect(cx - w / 2, anchor.y() - a - h, w, h + a);
        }
    };
    auto fits = [&](int edge) {
        if (available.isEmpty())
            return true;
        const QRect frame = frameAt(edge);
        // Just the direction away from the anchor matters here; the other one is mended by
        // sliding.
        if (edge == MinXEdge || edge == MaxXEdge)
            return frame.left() >= available.left() && frame.right() <= available.right();
        return frame.top() >= available.top() && frame.bottom() <= available.bottom();
    };
    int edge = (preferredEdge >= MinXEdge && preferredEdge <= MaxYEdge) ? preferredEdge : MinYEdge;
    // Opposite sides lie two apart in the edge numbering. When neither fits, the preferred one
    // stays.
    const int opposite = (edge + 2) % 4;
    if (!fits(edge) && fits(opposite))
        edge = opposite;
    QRect frame = frameAt(edge);
    const bool horizontal = edge == MinXEdge || edge == MaxXEdge;
    if (!available.isEmpty()) {
        // Slide along the anchor's side to stay on screen.
        if (horizontal) {
            const int top = std::max(available.top() + screenMargin,
                std::min(frame.top(), available.bottom() + 1 - screenMargin - frame.height()));
            frame.moveTop(top);
        } else {
            // QRect's right() is one less than the true edge, hence the + 1. An anchor centred at
            // x 30 puts a body of 200 at -70; on a screen starting at 0 it slides to 4. A frame
            // too wide for the screen keeps its left side visible.
            const int left = std::max(available.left() + screenMargin,
                std::min(frame.left(), available.right() + 1 - screenMargin - frame.width()));
            frame.moveLeft(left);
        }
    }
    const int extent = horizontal ? h : w;
    // The frame slid to 4 for an anchor centred at 30 gives 26. An anchor centred at 5 would give
    // 1, which the clamp raises to 15, clear of the rounded corner.
    const int tip = horizontal ? cy - frame.top() : cx - frame.left();
    // A body shorter than 30 has no room for both margins: at 20, low and high both become 10,
    // which centres the arrow and keeps the clamp's bounds in order.
    const int low = std::min(extent / 2, bodyCornerRadius + arrowHalfWidth);
    const int high = std::max(low, extent - bodyCornerRadius - arrowHalfWidth);
    if (usedEdge)
        *usedEdge = edge;
    if (arrowPosition)
        *arrowPosition = std::clamp(tip, low, high);
    return frame;
}

// Popover callbacks

void BaseFloatingWidget::popoverWillShow()
{
    ++s_openCount;
    // The first popover keeps this place until it starts closing; one opened over it does not take
    // it over.
    if (!s_topmostWidget)
        s_topmostWidget = this;
    m_isOpen = true;
    m_state = PopoverState::Shown;
    // A widget without parent holds itself while shown; releaseSelfLater() lets go after the
    // close.
    m_selfRetained = true;
    if (BaseFloatingWidget_EventFilter *filter = BaseFloatingWidget_EventFilter::instance())
        filter->widgetOpened(this);
    if (m_delegate) {
        if (m_widgetWillOpenAction)
            m_widgetWillOpenAction(this);
        else
            m_delegate->widgetWillOpen(this);
    }
}

void BaseFloatingWidget::popoverDidShow()
{
    if (!m_didShowPending)
        return;
    m_didShowPending = false;
    NotificationCenter::defaultCenter()->post(
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidOpenNotificationName),
        static_cast<QObject *>(this));
}

void BaseFloatingWidget::popoverWillClose()
{
    // A close before the popover finished showing still reports the show first.
    if (m_didShowPending) {
        stopAnimation();
        popoverDidShow();
    }
    if (s_topmostWidget == this)
        s_topmostWidget = nullptr;
    QPointer<BaseFloatingWidget> self(this);
    widgetWillClose();
    if (m_delegate) {
        if (m_widgetWillCloseAction)
            m_widgetWillCloseAction(this);
        else
            m_delegate->widgetWillClose(this);
    }
    if (!self)
        return;
    // Balances floatingWidgetDidShowAttached() in showAttachedToView(); the view hears it as the
    // closing starts, before the fade.
    if (auto *attached = dynamic_cast<FloatingWidgetAttachedViewProtocol *>(m_attachedToView.data()))
        attached->floatingWidgetDidCloseAttached(this);
    if (m_attachedToView) {
        m_attachedToView->removeEventFilter(this);
        disconnect(m_attachedToView, &QObject::destroyed, this, &BaseFloatingWidget::attachedViewGone);
    }
    // From here on placePopover() and moveToPoint() do nothing. m_attachedWindow stays set,
    // because finishClosing() returns the keyboard to it.
    m_attachedToView = nullptr;
    NotificationCenter::defaultCenter()->post(
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetWillCloseNotificationName),
        static_cast<QObject *>(this));
}

void BaseFloatingWidget::finishClosing()
{
    // Reached from the end of the fade, from a new showing and from popoverWindowHidden(); the
    // state lets one of them through per close.
    if (m_state != PopoverState::Closing)
        return;
    stopAnimation();
    if (auto *window = static_cast<BaseFloatingWidget_PopoverWindow *>(m_window.data())) {
        const bool hadKeyboard = window->isActiveWindow();
        window->hidingItself = true;
        window->hide();
        window->hidingItself = false;
        window->setWindowOpacity(1.0);
        // The keyboard goes back to the window the popover hung from.
        if (hadKeyboard && m_attachedWindow && m_attachedWindow->isVisible())
            m_attachedWindow->activateWindow();
    }
    popoverDidClose();
}

void BaseFloatingWidget::popoverDidClose()
{
    // State, count, filter list and window watch are settled before the callbacks, which therefore
    // see a closed widget.
    m_state = PopoverState::Closed;
    --s_openCount;
    m_isOpen = false;
    if (BaseFloatingWidget_EventFilter *filter = BaseFloatingWidget_EventFilter::instance())
        filter->widgetClosed(this);
    if (m_attachedWindow) {
        m_attachedWindow->removeEventFilter(this);
        m_attachedWindow = nullptr;
    }
    QPointer<BaseFloatingWidget> self(this);
    if (m_delegate) {
        if (m_widgetDidCloseAction)
            m_widgetDidCloseAction(this);
        else
            m_delegate->widgetDidClose(this);
    }
    if (!self)
        return;
    widgetDidClose();
    if (!self)
        return;
    NotificationCenter::defaultCenter()->post(
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidCloseNotificationName),
        static_cast<QObject *>(this));
    if (self)
        releaseSelfLater();
}

void BaseFloatingWidget::releaseSelfLater()
{
    if (!m_selfRetained)
        return;
    m_selfRetained = false;
    // At the end of this event; a widget shown again meanwhile holds itself anew.
    QTimer::singleShot(0, this, [this] {
        // A widget with a parent is left to that parent; one without deletes itself if it is still
        // closed.
        if (!m_selfRetained && m_state == PopoverState::Closed && !parent())
            deleteLater();
    });
}

void BaseFloatingWidget::popoverWindowHidden()
{
    if (m_state != PopoverState::Shown)
        return;
    QPointer<BaseFloatingWidget> self(this);
    popoverWillClose();
    if (!self)
        return;
    // The window is already off the screen, so widgetShouldClose() is not asked and no fade runs;
    // finishClosing() accepts just the Closing state, hence this line before it.
    m_state = PopoverState::Closing;
    m_isOpen = false;
    finishClosing();
}

void BaseFloatingWidget::attachedViewGone()
{
    // Clearing it makes close() skip widgetShouldClose(): nothing is left to hang from, so a
    // refusal could not be honoured.
    m_attachedToView = nullptr;
    close();
}

void BaseFloatingWidget::stopAnimation()
{
    if (m_animation) {
        // Disconnected before it stops, so the stop cannot set off popoverDidShow() or
        // finishClosing().
        m_animation->disconnect(this);
        m_animation->stop();
        delete m_animation.data();
    }
}

void BaseFloatingWidget::forgetClassWideState()
{
    if (s_topmostWidget == this)
        s_topmostWidget = nullptr;
}

bool BaseFloatingWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_state == PopoverState::Shown && (watched == m_attachedWindow || watched == m_attachedToView)
        && (type == QEvent::Hide || type == QEvent::Close)) {
        // The view it hangs from is no longer on screen.
        QWidget *view = qobject_cast<QWidget *>(watched);
        // Qt reports a minimised window as visible though it gets a hide event, so minimising does
        // not close the popover.
        if (view && (type == QEvent::Close || !view->isVisible()))
            QTimer::singleShot(0, this, [this] {
                // Looked at again after the event: a view hidden for a moment, for instance while
                // changing its parent, keeps its popover.
                if (m_state == PopoverState::Shown && (!m_attachedToView || !m_attachedToView->isVisible()))
                    close();
            });
    } else if (m_state == PopoverState::Shown && watched == m_attachedWindow
        && (type == QEvent::Move || type == QEvent::Resize)) {
        placePopover();
    }
    return QObject::eventFilter(watched, event);
}

// Preferences of undefined keys

QString BaseFloatingWidget::globalKeyForKey(const QString &key) const
{
    // For a class FooWidget the key width is stored as FooWidget_width. The prefix is worked out
    // once and kept.
    if (m_cachedNameForSavingPreferences.isEmpty())
        m_cachedNameForSavingPreferences = nameForSavingPreferences();
    return m_cachedNameForSavingPreferences + QLatin1Char('_') + key;
}

QVariant BaseFloatingWidget::valueForUndefinedKey(const QString &key) const
{
    if (key.isEmpty())
        return QVariant();
    const auto cached = m_localPreferencesCache.constFind(key);
    if (cached != m_localPreferencesCache.constEnd())
        return cached.value();
    const QVariant value = UserDefaults::standardUserDefaults()->objectForKey(globalKeyForKey(key));
    // A missing value is not cached, so one stored later is still found; a found one is answered
    // from the cache from then on.
    if (value.isValid())
        m_localPreferencesCache.insert(key, value);
    return value;
}

void BaseFloatingWidget::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key.isEmpty())
        return;
    // Store and cache are up to date before observers hear of the change, so they read the new
    // value. An invalid value drops the cached one.
    UserDefaults::standardUserDefaults()->setObjectForKey(value, globalKeyForKey(key));
    if (value.isValid())
        m_localPreferencesCache.insert(key, value);
    else
        m_localPreferencesCache.remove(key);
    didChangeValueForKey(key);
}

// Class-wide state

bool BaseFloatingWidget::closeCurrentTopmostWidget()
{
    if (!s_topmostWidget)
        return false;
    // True tells that there was a widget to close; widgetShouldClose() may still have refused.
    s_topmostWidget->close();
    return true;
}

BaseFloatingWidget *BaseFloatingWidget::currentTopmostWidget()
{
    return s_topmostWidget;
}

bool BaseFloatingWidget::isAnyWidgetVisible()
{
    return s_openCount > 0;
}

int BaseFloatingWidget::openWidgetCount()
{
    return s_openCount;
}

bool BaseFloatingWidget::lastPressClosedAWidget()
{
    BaseFloatingWidget_EventFilter *filter = BaseFloatingWidget_EventFilter::instance(false);
    return filter && filter->lastPressClosedAWidget();
}
