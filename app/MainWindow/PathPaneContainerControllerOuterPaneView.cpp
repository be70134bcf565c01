/*
 * Wraps one pane in a widget that supplies its background, an optional scroll view, the bottom
 * button bar, a loading screen and the shadow shown during a slide. After construction the loading
 * screen may come up first; buildViews then puts the pane's content in place beneath it, and
 * removing the screen reveals the result. The begin and end calls of a transition make and delete
 * the shadow, which follows each move of the view. Teardown hands the pane off for deletion and
 * also runs from the destructor, so it has to bear being called twice.
 */
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/LayerAwareScrollView.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/PathPaneBackgroundView.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

// The shadow strip, drawn beside the outer view since it lies beyond the view's edge.
class PathPaneContainerControllerOuterPaneView_ShadowView : public QWidget
{
public:
    explicit PathPaneContainerControllerOuterPaneView_ShadowView(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Both points are fractions of the strip's size. In a strip 20 wide, start (1, 0) and end (0,
    // 0) put the darkest black at the right edge, x 20, and let it fade out toward x 0.
    QPointF start;
    QPointF end;
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity);
        const QRectF bounds(rect());
        QLinearGradient gradient(QPointF(bounds.width() * start.x(), bounds.height() * start.y()),
            QPointF(bounds.width() * end.x(), bounds.height() * end.y()));
        gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.4f));
        gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
        painter.fillRect(bounds, gradient);
    }
};

PathPaneContainerControllerOuterPaneView::PathPaneContainerControllerOuterPaneView(
    const QRect &frame, BaseFunctionPaneController *controller, QWidget *parent)
    : QWidget(parent)
    , m_paneController(controller)
{
    setGeometry(frame);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The cached touch bar is dropped before the signal goes on, so that a handler calling
    // makeTouchBar gets the new one.
    if (controller)
        connect(controller, &BaseFunctionPaneController::touchBarDidChange, this, [this] {
            m_touchBar = nullptr;
            m_touchBarMade = false;
            emit touchBarDidChange();
        });
}

PathPaneContainerControllerOuterPaneView::~PathPaneContainerControllerOuterPaneView()
{
    // Keeps teardown from making the pane's content a child of this view, whose destruction has
    // already begun.
    m_isBeingDestroyed = true;
    teardown();
}

// Builds everything once; an existing background view marks it as done. The bar is stored before
// the pane is asked to fill it, and the pane's content is in place before its initialization runs.
void PathPaneContainerControllerOuterPaneView::buildViews()
{
    if (m_backgroundView)
        return;
    BaseFunctionPaneController *pane = m_paneController;
    auto *bar = new ButtonBar(this);
    bar->setObjectName(QStringLiteral("bottomButtonBar"));
    bar->hide();
    bar->setGeometry(0, height() - bottomButtonBarHeight, width(), bottomButtonBarHeight);
    bar->setDrawBlackLineAtTop(true);
    bar->setDrawBlackLineAtBottom(false);
    bar->setSpaceBetweenViews(6);
    m_bottomButtonBar = bar;

    m_backgroundView = new PathPaneBackgroundView(rect(), pane ? pane->pathPaneBackgroundMode() : 0, this);
    m_backgroundView->show();
    m_backgroundView->lower();
    if (pane) {
        if (pane->outerScrollViewForPane()) {
            m_scrollView = new LayerAwareScrollView(m_backgroundView->viewForSubviews());
            m_scrollView->setGeometry(m_backgroundView->viewForSubviews()->rect());
            m_scrollView->setWidgetResizable(true);
            m_scrollView->setFrameShape(QFrame::NoFrame);
            m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            m_scrollView->show();
            m_backgroundView->viewForSubviews()->installEventFilter(this);
            pane->addAsSubViewToScrollView(m_scrollView);
        } else {
            pane->addAsSubViewToContainerView(m_backgroundView->viewForSubviews());
        }
        pane->performContentViewInitialization();
        pane->startBottomButtonBarPopulate();
    }

    if (!bar->hasItems()) {
        m_bottomButtonBarShown = false;
    } else {
        m_bottomButtonBarShown = true;
        // The bar goes to a part of the pane only if the pane names one, its content is a
        // FunctionPaneContainerView and that view has the part. If one of these fails, the bar
        // stays at the bottom of this view.
        const QString partName = pane ? pane->subViewControllerNameToAttachBottomButtonBarTo() : QString();
        auto *container = pane ? qobject_cast<FunctionPaneContainerView *>(pane->contentView()) : nullptr;
        BaseFunctionPaneContainerSubViewController *part = (!partName.isEmpty() && container)
            ? container->functionPaneSubViewControllerWithName(partName)
            : nullptr;
        if (part) {
            m_bottomButtonBarAttachedToSubView = true;
            part->attachBottomButtonBar(bar);
        } else {
            bar->show();
            bar->raise();
        }
    }
    // Whether the bar shows is known only now, and with it the height left for the background
    // view.
    layOutSubviews();
    if (m_backgroundViewForLoadingScreen)
        m_backgroundViewForLoadingScreen->raise();
}

// Returns true if the caller has to put off loading the pane until the spinner has been shown.
// False also covers a missing pane, an unknown class and a loading screen that is already up.
bool PathPaneContainerControllerOuterPaneView::displayLoadingScreenIfNeccessary()
{
    if (m_backgroundViewForLoadingScreen || !m_paneController)
        return false;
    // The class the pane was made from by name.
    QString name = m_paneController->functionPaneDescription().functionPaneName();
    if (name.isEmpty())
        name = QString::fromLatin1(m_paneController->metaObject()->className());
    const std::unique_ptr<FunctionPaneClass> paneClass = FunctionPaneClass::functionPaneClassNamed(name);
    if (!paneClass || !paneClass->displayLoadingScreenPriorToOpen())
        return false;
    m_backgroundViewForLoadingScreen = new PathPaneBackgroundView(rect(), loadingScreenBackgroundMode, this);
    m_backgroundViewForLoadingScreen->setObjectName(QStringLiteral("loadingScreen"));
    auto *spinner = new ProgressSpinner(m_backgroundViewForLoadingScreen->viewForSubviews());
    spinner->setObjectName(QStringLiteral("loadingProgressIndicator"));
    spinner->setPalette(QApplication::style()->standardPalette());
    m_loadingProgressIndicator = spinner;
    layOutSubviews();
    spinner->show();
    spinner->startAnimation();
    m_backgroundViewForLoadingScreen->show();
    m_backgroundViewForLoadingScreen->raise();
    return true;
}

void PathPaneContainerControllerOuterPaneView::removeLoadingScreenIfNeccessary()
{
    delete m_loadingProgressIndicator.data();
    delete m_backgroundViewForLoadingScreen.data();
}

// Makes the shadow strip for one transition. Types 10 to 13 are the controller's AnimationType
// values. With another type the frame stays empty: the strip is made but not shown, and
// didEndOrderInPaneAnimation deletes it.
void PathPaneContainerControllerOuterPaneView::didBeginOrderInPaneAnimation(int animationType)
{
    if (m_shadowView)
        return;
    const int x = 0;
    const int y = 0;
    const int w = width();
    const int h = height();
    m_shadowFrame = QRect();
    m_shadowStartPoint = QPointF(0, 0.5);
    m_shadowEndPoint = QPointF(1, 0.5);
    switch (animationType) {
    case 10:
        m_shadowFrame = QRect(x, y - shadowWidth, w, shadowWidth);
        m_shadowStartPoint = QPointF(0, 1);
        m_shadowEndPoint = QPointF(0, 0);
        break;
    case 11:
        m_shadowFrame = QRect(x, y + h - shadowWidth, w, shadowWidth);
        m_shadowStartPoint = QPointF(0, 1);
        m_shadowEndPoint = QPointF(0, 0);
        break;
    case 12:
        // The view comes from the left, so the strip sits outside its right edge: for a width of
        // 300 it starts at x 300, darkest where it touches the view.
        m_shadowFrame = QRect(x + w, y, shadowWidth, h);
        m_shadowStartPoint = QPointF(0, 0);
        m_shadowEndPoint = QPointF(1, 0);
        break;
    case 13:
        m_shadowFrame = QRect(x - shadowWidth, y, shadowWidth, h);
        m_shadowStartPoint = QPointF(1, 0);
        m_shadowEndPoint = QPointF(0, 0);
        break;
    default:
        break;
    }
    auto *shadow = new PathPaneContainerControllerOuterPaneView_ShadowView(parentWidget());
    shadow->setObjectName(QStringLiteral("shadowGradientLayerForAnimation"));
    shadow->start = m_shadowStartPoint;
    shadow->end = m_shadowEndPoint;
    m_shadowView = shadow;
    placeShadow();
    if (!m_shadowFrame.isEmpty() && parentWidget())
        shadow->show();
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(350);
    // At 175 of 350 ms the opacity is 0.5, which brings the darkest black from 0.4 down to 0.2.
    // The strip is the context of the connection, so deleting it ends the updates.
    connect(fade, &QVariantAnimation::valueChanged, shadow, [shadow](const QVariant &value) {
        shadow->opacity = value.toDouble();
        shadow->update();
    });
    m_shadowFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PathPaneContainerControllerOuterPaneView::didEndOrderInPaneAnimation()
{
    delete m_shadowFade.data();
    delete m_shadowView.data();
    m_shadowFrame = QRect();
}

bool PathPaneContainerControllerOuterPaneView::hasShadow() const
{
    return m_shadowView != nullptr;
}

double PathPaneContainerControllerOuterPaneView::shadowOpacity() const
{
    return m_shadowView ? m_shadowView->opacity : 0;
}

// The frame is in this view's coordinates while the strip is a sibling, so the position is added:
// with the view at (300, 0), a frame starting at x -20 puts the strip at x 280.
void PathPaneContainerControllerOuterPaneView::placeShadow()
{
    if (!m_shadowView)
        return;
    m_shadowView->setGeometry(m_shadowFrame.translated(pos()));
    m_shadowView->raise();
}

void PathPaneContainerControllerOuterPaneView::setCustomTintColor(const QColor &color)
{
    if (color == m_customTintColor)
        return;
    m_customTintColor = color;
    if (m_backgroundView)
        m_backgroundView->updateForChangedTintColor();
}

QObject *PathPaneContainerControllerOuterPaneView::makeTouchBar()
{
    // Null is a valid answer from the pane: m_touchBarMade records that it was asked, so it is not
    // asked again until its touch bar changes.
    if (!m_touchBarMade && m_paneController) {
        m_touchBar = m_paneController->touchBar();
        m_touchBarMade = true;
    }
    return m_touchBar;
}

// Detaches the pane before deleting the views around it, since content still inside them would be
// deleted with them at once. The pointer to the pane is cleared before the pane is called, so a
// second teardown skips it.
void PathPaneContainerControllerOuterPaneView::teardown()
{
    m_customTintColor = QColor();
    delete m_shadowFade.data();
    delete m_shadowView.data();
    removeLoadingScreenIfNeccessary();
    if (BaseFunctionPaneController *pane = m_paneController) {
        m_paneController = nullptr;
        disconnect(pane, nullptr, this, nullptr);
        pane->paneWillBeRemoved();
        pane->removeFromSuperView();
        // The content goes with this view and the pane at the end of the event: one of its controls
        // may be handling the click that replaced the pane.
        if (QWidget *content = pane->contentView(); content && !content->parent() && !m_isBeingDestroyed) {
            content->hide();
            content->setParent(this);
        }
        pane->setPathPaneContainerController(nullptr);
        pane->teardown();
        pane->deleteLater();
    }
    m_touchBar = nullptr;
    delete m_bottomButtonBar.data();
    delete m_scrollView.data();
    delete m_backgroundView.data();
}

void PathPaneContainerControllerOuterPaneView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole rectangle has to be filled, because WA_OpaquePaintEvent tells Qt not to clear it
    // beforehand.
    painter.fillRect(rect(), Qt::white);
}

void PathPaneContainerControllerOuterPaneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutSubviews();
}

void PathPaneContainerControllerOuterPaneView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeShadow();
}

// Losing the parent also arrives as ParentChange; the parentWidget() test keeps a removed view
// from taking the focus.
bool PathPaneContainerControllerOuterPaneView::event(QEvent *event)
{
    // Moved into a window: it takes the keyboard, so editing in the pane before it ends.
    if (event->type() == QEvent::ParentChange && window() && window()->isWindow() && parentWidget())
        setFocus(Qt::OtherFocusReason);
    return QWidget::event(event);
}

bool PathPaneContainerControllerOuterPaneView::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll view follows the content host's size.
    if (event->type() == QEvent::Resize && m_scrollView && m_backgroundView
        && watched == m_backgroundView->viewForSubviews())
        m_scrollView->setGeometry(m_backgroundView->viewForSubviews()->rect());
    return QWidget::eventFilter(watched, event);
}

// Places the children that exist. The background gives up the height of the bar only when the bar
// is shown here; an empty bar or one attached to a part takes nothing from it. The scroll view
// comes after the background because it reads the size that results.
void PathPaneContainerControllerOuterPaneView::layOutSubviews()
{
    const QRect bounds = rect();
    const bool barAtBottom =
        m_bottomButtonBar && m_bottomButtonBarShown && !m_bottomButtonBarAttachedToSubView;
    if (m_bottomButtonBar && !m_bottomButtonBarAttachedToSubView)
        m_bottomButtonBar->setGeometry(0, height() - bottomButtonBarHeight, width(), bottomButtonBarHeight);
    if (m_backgroundView)
        m_backgroundView->setGeometry(
            barAtBottom ? bounds.adjusted(0, 0, 0, -bottomButtonBarHeight) : bounds);
    if (m_scrollView && m_backgroundView)
        m_scrollView->setGeometry(m_backgroundView->viewForSubviews()->rect());
    if (m_backgroundViewForLoadingScreen)
        m_backgroundViewForLoadingScreen->setGeometry(bounds);
    if (m_loadingProgressIndicator) {
        // Whole points, as the spinner would otherwise be drawn blurred.
        const int x = int(std::round(float(width()) / 2)) - loadingIndicatorSize / 2;
        // For a height of 301, half is 150.5 and rounds to 151, from which half the spinner's size
        // is taken.
        const int y = int(std::round(float(height()) / 2)) - loadingIndicatorSize / 2;
        m_loadingProgressIndicator->setGeometry(x, y, loadingIndicatorSize, loadingIndicatorSize);
    }
    placeShadow();
}

BaseFunctionPaneController *PathPaneContainerControllerOuterPaneView::paneController() const
{
    return m_paneController;
}

PathPaneBackgroundView *PathPaneContainerControllerOuterPaneView::backgroundView() const
{
    return m_backgroundView;
}

LayerAwareScrollView *PathPaneContainerControllerOuterPaneView::scrollView() const
{
    return m_scrollView;
}

ButtonBar *PathPaneContainerControllerOuterPaneView::bottomButtonBar() const
{
    return m_bottomButtonBar;
}

PathPaneBackgroundView *PathPaneContainerControllerOuterPaneView::backgroundViewForLoadingScreen() const
{
    // Null unless the pane's class asked for a loading screen and it has not been removed yet.
    return m_backgroundViewForLoadingScreen;
}

QWidget *PathPaneContainerControllerOuterPaneView::loadingProgressIndicator() const
{
    return m_loadingProgressIndicator;
}
