/*
 * Keeps one window's path controller, function bar and splitter drag in step. An application-wide
 * event filter hands pointer, wheel and key events to routeEvent of the window they belong to,
 * which drops them while panes slide, sends a splitter drag to the container view or lets them
 * pass. Menu commands are checked by validateMenuItem and carried out by performAction, which
 * passes history and close-pane commands on to the controller. The controller is held weakly and
 * given up in windowWillClose; from then on history is unavailable and printing falls back to
 * defaults. The bar has to be set before the controller, as only setPathPaneContainerController
 * links the two.
 */
#include "app/MainWindow/PathPaneContainerWindow.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMouseEvent>

namespace {

// Routes the input of every path window: Qt delivers events straight to the widget under the
// pointer or with the keyboard, so the window sees them here on their way.
class PathPaneContainerWindow_EventRouter : public QObject
{
public:
    static void install()
    {
        // One filter serves every path window, since a second one would route each event twice.
        // The application owns the router; the QPointer turns null when that goes, so a later
        // application object gets a new one.
        static QPointer<PathPaneContainerWindow_EventRouter> router;
        if (!router && qApp) {
            router = new PathPaneContainerWindow_EventRouter(qApp);
            qApp->installEventFilter(router);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // Qt also passes input through native QWindow objects before a widget gets it; those are
        // let through here and the event is judged at the widget.
        if (!widget)
            return false;
        // A dialog on top of a path window is a window of its own, so its input passes even while
        // panes slide.
        auto *window = qobject_cast<PathPaneContainerWindow *>(widget->window());
        return window && window->routeEvent(widget, event);
    }

private:
    using QObject::QObject;
};

} // namespace

PathPaneContainerWindow::PathPaneContainerWindow(QWidget *parent)
    : QMainWindow(parent)
{
    PathPaneContainerWindow_EventRouter::install();
    // The connection is kept so the destructor can cut it by hand: QObject would drop it only in
    // its own destructor, after the members used by the lambda are gone.
    m_focusConnection = connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusDidChange(now); });
}

PathPaneContainerWindow::~PathPaneContainerWindow()
{
    // The panes leave before the widgets begin to go.
    performWindowWillClose();
    // The focus leaves the widgets while the window goes; this part of it is gone by then.
    disconnect(m_focusConnection);
    // windowWillClose may have torn the bar down already, so teardown has to bear a second call.
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->teardown();
}

void PathPaneContainerWindow::awakeFromNib()
{
    if (m_bottomButtonBar)
        m_bottomButtonBar->setDrawBlackLineAtTop(true);
}

void PathPaneContainerWindow::setPathPaneContainerController(PathPaneContainerController *controller)
{
    m_pathPaneContainerController = controller;
    if (controller)
        controller->setAvailableFunctionsBarView(m_availableFunctionsBarView);
    // The bar is told about a null controller too, so that it does not go on using the former one.
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->setPathPaneContainerController(controller);
}

void PathPaneContainerWindow::goBackInHistory()
{
    if (m_pathPaneContainerController && m_pathPaneContainerController->functionPaneDescriptionContainer())
        m_pathPaneContainerController->functionPaneDescriptionContainer()->goBackInHistory();
}

void PathPaneContainerWindow::goForwardInHistory()
{
    if (m_pathPaneContainerController && m_pathPaneContainerController->functionPaneDescriptionContainer())
        m_pathPaneContainerController->functionPaneDescriptionContainer()->goForwardInHistory();
}

bool PathPaneContainerWindow::canGoBackInHistory() const
{
    const FunctionPaneDescriptionsContainer *path = m_pathPaneContainerController
        ? m_pathPaneContainerController->functionPaneDescriptionContainer()
        : nullptr;
    return path && path->canGoBackInHistory();
}

bool PathPaneContainerWindow::canGoForwardInHistory() const
{
    const FunctionPaneDescriptionsContainer *path = m_pathPaneContainerController
        ? m_pathPaneContainerController->functionPaneDescriptionContainer()
        : nullptr;
    return path && path->canGoForwardInHistory();
}

// Checks nothing about the length of the path; that rule sits in validateMenuItem.
void PathPaneContainerWindow::closeCurrentPane()
{
    if (m_pathPaneContainerController)
        m_pathPaneContainerController->removeLastFunctionPane();
}

bool PathPaneContainerWindow::hasAttachedSheet() const
{
    // Just visible modal dialogs that are direct children count as sheets; a modeless or hidden
    // one blocks no command.
    for (QDialog *dialog : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            return true;
    }
    return false;
}

bool PathPaneContainerWindow::validateMenuItem(const QString &action) const
{
    if (action == QLatin1String(MainWindowKeys::CloseCurrentPaneAction)) {
        const FunctionPaneDescriptionsContainer *path = m_pathPaneContainerController
            ? m_pathPaneContainerController->functionPaneDescriptionContainer()
            : nullptr;
        // The first pane of a path has to stay: with one description the command is off, with two
        // it is on.
        return path && path->functionPaneDescriptions().size() > 1;
    }
    if (action == QLatin1String(MainWindowKeys::GoBackInHistoryAction))
        return canGoBackInHistory() && !hasAttachedSheet();
    if (action == QLatin1String(MainWindowKeys::GoForwardInHistoryAction))
        return canGoForwardInHistory() && !hasAttachedSheet();
    if (action == QLatin1String(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction))
        return !hasAttachedSheet();
    // Other names, close and minimise among them, depend only on the window being enabled.
    return isEnabled();
}

// The select-function action is validated above but not claimed here, and performAction has no
// branch for it.
bool PathPaneContainerWindow::respondsToAction(const QString &action) const
{
    return action == QLatin1String(MainWindowKeys::CloseCurrentPaneAction)
        || action == QLatin1String(MainWindowKeys::GoBackInHistoryAction)
        || action == QLatin1String(MainWindowKeys::GoForwardInHistoryAction)
        || action == QLatin1String(MainWindowKeys::PerformCloseAction)
        || action == QLatin1String(MainWindowKeys::PerformMiniaturizeAction);
}

void PathPaneContainerWindow::performAction(const QString &action, QObject *)
{
    if (action == QLatin1String(MainWindowKeys::CloseCurrentPaneAction))
        closeCurrentPane();
    else if (action == QLatin1String(MainWindowKeys::GoBackInHistoryAction))
        goBackInHistory();
    else if (action == QLatin1String(MainWindowKeys::GoForwardInHistoryAction))
        goForwardInHistory();
    else if (action == QLatin1String(MainWindowKeys::PerformCloseAction))
        close();
    else if (action == QLatin1String(MainWindowKeys::PerformMiniaturizeAction))
        showMinimized();
}

bool PathPaneContainerWindow::makeFirstResponder(QWidget *responder)
{
    // A widget of another window is refused before any focus moves; this is the one case that
    // answers false.
    if (responder && responder->window() != this)
        return false;
    // When setFocus takes effect at once, focusDidChange does the posting, and the comparison
    // below prevents a second post. A responder that already has the focus causes no post at all.
    // A null responder takes the keyboard from the window's present focus widget.
    if (responder) {
        responder->setFocus(Qt::OtherFocusReason);
        // Announced here also when the window is not active yet (the focus moves when it is).
        if (QApplication::focusWidget() != responder)
            NotificationCenter::defaultCenter()->post(
                QString::fromLatin1(MainWindowKeys::pathPaneContainerWindowControlDidBecomeFirstResponder),
                static_cast<const QObject *>(responder));
    } else if (QWidget *focus = focusWidget()) {
        focus->clearFocus();
    }
    return true;
}

void PathPaneContainerWindow::focusDidChange(QWidget *now)
{
    // The signal covers the whole application, so each window picks out its own widgets; now is
    // null when the focus leaves the application.
    if (now && now->window() == this)
        NotificationCenter::defaultCenter()->post(
            QString::fromLatin1(MainWindowKeys::pathPaneContainerWindowControlDidBecomeFirstResponder),
            static_cast<const QObject *>(now));
}

QObject *PathPaneContainerWindow::objectForPrinting()
{
    BaseFunctionPaneController *pane =
        m_pathPaneContainerController ? m_pathPaneContainerController->currentPaneController() : nullptr;
    return pane ? pane->objectForPrinting() : nullptr;
}

// Answers 1 while no pane is on screen, as verticalPagination does.
unsigned PathPaneContainerWindow::horizontalPagination() const
{
    BaseFunctionPaneController *pane =
        m_pathPaneContainerController ? m_pathPaneContainerController->currentPaneController() : nullptr;
    return pane ? pane->horizontalPagination() : 1;
}

unsigned PathPaneContainerWindow::verticalPagination() const
{
    BaseFunctionPaneController *pane =
        m_pathPaneContainerController ? m_pathPaneContainerController->currentPaneController() : nullptr;
    return pane ? pane->verticalPagination() : 1;
}

void PathPaneContainerWindow::setTintColor(const QColor &color)
{
    // Stored before the notification goes out, so a view that reads tintColor in reply gets the
    // new colour. Setting the same colour again still redisplays.
    m_tintColor = color;
    TintColorAdditions::postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(this);
}

// True stops the event here, false lets it go on to its receiver. The capture lasts from a left
// press on a splitter to the release of the left button.
bool PathPaneContainerWindow::routeEvent(QWidget *, QEvent *event)
{
    // Stands before the type check so that wheel and key events are dropped as well.
    if (m_pathPaneContainerController && m_pathPaneContainerController->areAnyPaneAnimationsInProgress())
        return true;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_viewToRedirectMouseEvents) {
        // A second button pressed during the drag is swallowed. For example, with the left button
        // held, a right press goes nowhere, while the right release takes the last branch, passes
        // on and leaves the capture in place.
        if (type == QEvent::MouseButtonPress)
            return true;
        // The captured drag reaches the container wherever the pointer is.
        auto *container = static_cast<FunctionPaneContainerView *>(m_viewToRedirectMouseEvents.data());
        // The cast above holds because only a FunctionPaneContainerView is ever stored in the
        // capture. If that view is deleted during the drag, the QPointer is null and events flow
        // normally again.
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            container->mouseMoveEvent(mouse);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            container->mouseReleaseEvent(mouse);
            m_viewToRedirectMouseEvents = nullptr;
        } else {
            return false;
        }
        return true;
    }
    // The second press of a double click arrives as its own event type and so never starts a
    // capture.
    if (type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton)
        return false;
    BaseFunctionPaneController *pane =
        m_pathPaneContainerController ? m_pathPaneContainerController->currentPaneController() : nullptr;
    // A pane whose content view is not a splitter container gets its presses in the ordinary way.
    auto *container = pane ? qobject_cast<FunctionPaneContainerView *>(pane->contentView()) : nullptr;
    if (!container || !container->checkForSplitterHitWithEvent(mouse))
        return false;
    // The container's handler is called directly, so the press does not run through the event
    // filter again; answering true keeps it from the widget under the pointer.
    m_viewToRedirectMouseEvents = container;
    container->mousePressEvent(mouse);
    return true;
}

void PathPaneContainerWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // A refused close leaves the window standing with its path intact.
    if (event->isAccepted())
        performWindowWillClose();
}

void PathPaneContainerWindow::performWindowWillClose()
{
    if (m_didClose)
        return;
    // Set before the calls below, so a listener that closes the window again returns at once. It
    // is never reset: the signal comes once in the window's life. In the destructor the virtual
    // call reaches this class's windowWillClose, not an override.
    m_didClose = true;
    windowWillClose();
    emit willClose();
}

void PathPaneContainerWindow::windowWillClose()
{
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->teardown();
    // Cleared before willClose is emitted, so listeners cannot get the controller from the window
    // and need their own reference.
    m_pathPaneContainerController = nullptr;
}

PathPaneContainerController *PathPaneContainerWindow::pathPaneContainerController() const
{
    return m_pathPaneContainerController;
}

AvailableFunctionsBarView *PathPaneContainerWindow::availableFunctionsBarView() const
{
    return m_availableFunctionsBarView;
}

// Only stores the bar; a controller set earlier is not told of it.
void PathPaneContainerWindow::setAvailableFunctionsBarView(AvailableFunctionsBarView *bar)
{
    m_availableFunctionsBarView = bar;
}

ButtonBar *PathPaneContainerWindow::bottomButtonBar() const
{
    return m_bottomButtonBar;
}

void PathPaneContainerWindow::setBottomButtonBar(ButtonBar *bar)
{
    m_bottomButtonBar = bar;
}

QWidget *PathPaneContainerWindow::viewToRedirectMouseEvents() const
{
    return m_viewToRedirectMouseEvents;
}
