/*
 * Supplies title, icon and count of one function to its strip button and runs the name overlay
 * below it. Entering raises a counter and leaving or pressing lowers it; both restart the same
 * single-shot timer, so a later event replaces a pending one. When the timer fires, the counter
 * alone decides whether the overlay is opened or discarded.
 */
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"

#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow.h"

#include "KinweaveCore/Registry/PaneCategoryFunction.h"

AvailableFunctionsBarViewCategoriesContentViewFunctionView::
    AvailableFunctionsBarViewCategoriesContentViewFunctionView(const QRect &frame,
        PaneCategoryFunction *function, AvailableFunctionsBarViewCategoriesContentView *strip)
    : BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView(frame, strip)
    , m_function(function)
{
    if (function) {
        setObjectName(function->functionIdentifier());
        // A new count redraws the badge; the strip keeps its layout.
        connect(function, &PaneCategoryFunction::countToDisplayChanged, this, qOverload<>(&QWidget::update));
    }
    m_nameOverlayTimer.setSingleShot(true);
    connect(&m_nameOverlayTimer, &QTimer::timeout, this,
        &AvailableFunctionsBarViewCategoriesContentViewFunctionView::delayedUpdateNameOverlayWindow);
}

// The overlay is a child of the window, not of this button, so it would outlive the button if it
// were not discarded here.
AvailableFunctionsBarViewCategoriesContentViewFunctionView::
    ~AvailableFunctionsBarViewCategoriesContentViewFunctionView()
{
    discardNameOverlayWindow();
}

AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow *
AvailableFunctionsBarViewCategoriesContentViewFunctionView::nameOverlayWindow() const
{
    return m_nameOverlayWindow;
}

QString AvailableFunctionsBarViewCategoriesContentViewFunctionView::title() const
{
    return m_function ? m_function->abbreviatedTitle() : QString();
}

QImage AvailableFunctionsBarViewCategoriesContentViewFunctionView::iconMask() const
{
    return m_function ? m_function->icon() : QImage();
}

// Answers -1 when the function does not want its count in the icon. The name overlay does not ask
// for that setting and may still show the count.
int AvailableFunctionsBarViewCategoriesContentViewFunctionView::countNumberToDisplay() const
{
    return m_function && m_function->displayCountToDisplayInIcon() ? m_function->countToDisplay() : -1;
}

void AvailableFunctionsBarViewCategoriesContentViewFunctionView::categoriesContentViewWillOrderOut()
{
    forceCloseNameOverlayWindow();
}

void AvailableFunctionsBarViewCategoriesContentViewFunctionView::openNameOverlayWindow()
{
    ++m_openNameOverlayWindowCount;
    m_nameOverlayTimer.start(openNameOverlayDelay);
}

void AvailableFunctionsBarViewCategoriesContentViewFunctionView::closeNameOverlayWindow()
{
    // A press and the leave after it both lower the counter. Entering gives 1, pressing 0 and
    // leaving stays at 0; at -1 the next enter would only reach 0 and open nothing.
    m_openNameOverlayWindowCount = qMax(0, m_openNameOverlayWindowCount - 1);
    // A short delay, so that leaving and entering again at once keeps the overlay.
    m_nameOverlayTimer.start(closeNameOverlayDelay);
}

// Skips the delay: with the counter at 0 the update discards the overlay before this returns.
void AvailableFunctionsBarViewCategoriesContentViewFunctionView::forceCloseNameOverlayWindow()
{
    m_openNameOverlayWindowCount = 0;
    m_nameOverlayTimer.stop();
    delayedUpdateNameOverlayWindow();
}

void AvailableFunctionsBarViewCategoriesContentViewFunctionView::delayedUpdateNameOverlayWindow()
{
    if (m_openNameOverlayWindowCount > 0) {
        // Only the active main window shows names; a background window stays quiet.
        if (m_nameOverlayWindow || !m_function || !window() || !window()->isActiveWindow())
            return;
        // The middle of the button's bottom edge, in the coordinates of the window that becomes
        // the overlay's parent.
        m_nameOverlayWindow = new AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow(
            mapTo(window(), QPoint(width() / 2, height())), m_function, this);
        m_nameOverlayWindow->showOrderInAnimation();
    } else {
        discardNameOverlayWindow();
    }
}

void AvailableFunctionsBarViewCategoriesContentViewFunctionView::discardNameOverlayWindow()
{
    if (!m_nameOverlayWindow)
        return;
    auto *overlay = m_nameOverlayWindow.data();
    // Cleared first because deleteLater() leaves the object alive until the event loop runs, and
    // an overlay still held here would keep a new one from opening.
    m_nameOverlayWindow = nullptr;
    overlay->setFunctionView(nullptr);
    overlay->hide();
    overlay->deleteLater();
}
