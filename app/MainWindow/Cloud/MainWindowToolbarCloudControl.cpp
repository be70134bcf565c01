/*
 * Shows the sync state of a window's database in the toolbar and opens the cloud popover on a
 * click. State changes of the handler and changes of the available databases both end in update(),
 * which reads the state afresh and settles message or icon, badge and tooltip. A message coming or
 * going sets a target width; a timer then moves m_currentWidth towards it, and each step lays out
 * the parts and derives their fading from the distance left. The widget keeps its full size
 * meanwhile: the parts move inside it, aligned to its right edge.
 */
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlViews.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlWidget.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/NotificationCenter.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

#include <cmath>

MainWindowToolbarCloudControl::MainWindowToolbarCloudControl(const QRect &frame, MainWindow *mainWindow)
    : m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("CloudControlItem"));
    setGeometry(frame);
    setFixedSize(frame.size());
    if (mainWindow && mainWindow->document())
        m_packageController = mainWindow->document()->coreDataPackageController();
    if (m_packageController) {
        m_handler = m_packageController->cloudKitCoordinatorDatabaseHandler();
        // A package that has no handler yet is reported to the coordinator, which supplies one.
        // Without a document or package m_handler stays null, and update() then falls back to the
        // icon.
        if (!m_handler)
            m_handler = CloudKitCoordinator::sharedCloudKitCoordinator()
                            ->documentsHasBeenOpenedForCoreDataPackageController(m_packageController);
    }
    if (m_handler)
        m_handler->addDelegate(this);
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
        [this](const Notification &) { update(); });
    // The popovers close themselves on a press outside them before the press reaches this control:
    // a popover that closes during the press counts as open for it.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(ControlKeys::BaseFloatingWidgetWillCloseNotificationName),
        [this](const Notification &) {
            m_popoverClosedDuringEvent = true;
            // The zero timer fires once control is back in the event loop, so the flag covers the
            // press being handled and not a later one.
            QTimer::singleShot(0, this, [this] { m_popoverClosedDuringEvent = false; });
        });
    m_animationTimer.setInterval(10);
    connect(&m_animationTimer, &QTimer::timeout, this, &MainWindowToolbarCloudControl::animationTimerDidFire);
    m_animateBackTimer.setSingleShot(true);
    connect(&m_animateBackTimer, &QTimer::timeout, this, &MainWindowToolbarCloudControl::animateToSmallSize);
    // Has to exist before update() below: updateBadgeFrame() and layoutParts() use it without a
    // null check, and update() can reach both. Being the first child, it also lies beneath the
    // parts made later.
    m_backgroundView = new MainWindowToolbarCloudControlBackgroundView(this);
    m_backgroundView->setGeometry(width() - smallWidth, 0, smallWidth, height());
    update();
}

MainWindowToolbarCloudControl::~MainWindowToolbarCloudControl()
{
    teardown();
}

// Sets the flag first, so that update() does nothing if one of the following steps leads back to
// it. The handler must drop this delegate before the pointer is cleared. The message, icon and
// badge go here; the background stays, as a child of the widget, until the widget itself is
// destroyed.
void MainWindowToolbarCloudControl::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_mainWindow = nullptr;
    if (m_handler)
        m_handler->removeDelegate(this);
    m_handler = nullptr;
    m_packageController = nullptr;
    teardownAnimation();
    delete m_currentMessage;
    delete m_currentIcon;
    delete m_badgeView;
}

CoreDataPackageController *MainWindowToolbarCloudControl::coreDataPackageController() const
{
    return m_packageController;
}

CloudKitCoordinatorDatabaseHandler *MainWindowToolbarCloudControl::cloudKitDatabaseHandler() const
{
    return m_handler;
}

void MainWindowToolbarCloudControl::setCloudKitDatabaseHandler(CloudKitCoordinatorDatabaseHandler *handler)
{
    // Refused after teardown: teardown() does its work once, so a delegate registered later would
    // not be removed again.
    if (handler == m_handler || m_tornDown)
        return;
    if (m_handler)
        m_handler->removeDelegate(this);
    m_handler = handler;
    if (m_handler)
        m_handler->addDelegate(this);
    update();
}

void MainWindowToolbarCloudControl::cloudKitCoordinatorDatabaseHandlerDidChangeState(
    CloudKitCoordinatorDatabaseHandler *)
{
    update();
}

// Hides QWidget::update() and does not ask for a repaint itself; the parts repaint when their
// values change. It can be called at any time and as often as wanted, since parts that exist are
// reused.
void MainWindowToolbarCloudControl::update()
{
    if (m_tornDown)
        return;
    const QString message = m_handler ? m_handler->localizedSyncState() : QString();
    // A null string means there is nothing to tell, and it is what a missing handler gives, so
    // m_handler is set whenever displayMessage() is reached. A string that is empty but not null
    // goes there too and takes the message away.
    if (!message.isNull())
        displayMessage(message, m_handler->isCurrentlySyncing());
    else
        removeMessage();
    if (isDisplayingMessage()) {
        removeIcon();
    } else {
        const bool inDrive = m_packageController
            && DatabasesManager::sharedDatabasesManager()->isURLInICloudContainer(m_packageController->url());
        const bool compatible = CloudKitCoordinator::sharedCloudKitCoordinator()->systemVersionIsCompatible();
        // The CloudKit icon needs both a database outside the drive and a compatible system. With
        // a database in the drive, or on a system that is not compatible, the iCloud icon shows.
        m_iconName = !inDrive && compatible ? QStringLiteral("CloudKitIcon") : QStringLiteral("iCloudIcon");
        showIconWithImage(BRDrawing_ImagesHelper::imageNamed(m_iconName));
    }
    updateBadge();
    // Why it is paused, what waits: the state in a sentence, for the pointer.
    const QString state = m_handler ? m_handler->localizedStateToDisplay() : QString();
    setToolTip(state.isEmpty()
            ? ApplicationTexts::mainTableText(QStringLiteral("_MainWindow_CloudControlToolbarButtonTooltip"))
            : state);
}

void MainWindowToolbarCloudControl::displayMessage(const QString &message, bool withProgressIndicator)
{
    if (message.isEmpty()) {
        if (m_currentMessage) {
            // Deleting through the QPointer also clears it, so isDisplayingMessage() is false at
            // once and update() goes on to show the icon.
            delete m_currentMessage;
            animateToSmallSize();
        }
        return;
    }
    if (m_currentMessage)
        m_currentMessage->updateWithMessage(message, withProgressIndicator);
    else
        m_currentMessage = new MainWindowToolbarCloudControlMessageView(
            rectForMessage(), message, withProgressIndicator, this);
    updateAlphaValuesOfSubviews();
    m_currentMessage->show();
    // Called for each new text as well; it also cancels a pending return to the small width.
    animateToFullSize();
}

void MainWindowToolbarCloudControl::removeMessage()
{
    if (!m_currentMessage)
        return;
    delete m_currentMessage;
    animateToSmallSize();
    // Brings back the icon. When the state has no message, update() calls this method again, which
    // then finds m_currentMessage null and returns, so the recursion ends there. If the handler
    // still has a message, update() shows it anew.
    update();
}

QRect MainWindowToolbarCloudControl::rectForMessage() const
{
    const int w = int(std::ceil(m_currentWidth));
    // In a control 134 wide with a current width of 34, the message starts at 105 and is 24 wide:
    // the right-hand 34, less 5 at each side.
    return QRect(width() - w, 0, w, height()).adjusted(5, 6, -5, -6);
}

void MainWindowToolbarCloudControl::showIconWithImage(const QImage &image)
{
    if (!m_currentIcon) {
        m_currentIcon = new MainWindowToolbarCloudControlIconView(this);
        updateAlphaValuesOfSubviews();
        m_currentIcon->show();
    }
    m_currentIcon->setIcon(image);
    const QRect area(width() - smallWidth, 4, smallWidth, height() - 8);
    // The centre of an area 34 wide is rounded down to offset 16; less 9 this puts the 20 wide
    // icon at offset 7, with 7 left over on both sides.
    m_currentIcon->setGeometry(QRect(QPoint(0, 0), QSize(20, 20)).translated(area.center() - QPoint(9, 9)));
}

void MainWindowToolbarCloudControl::removeIcon()
{
    delete m_currentIcon;
}

void MainWindowToolbarCloudControl::updateBadge()
{
    const int state = m_handler ? m_handler->state() : 0;
    using Handler = CloudKitCoordinatorDatabaseHandler;
    if (state != Handler::Downloading && state != Handler::Uploading
        && state != Handler::DownloadingAndUploading) {
        delete m_badgeView;
        return;
    }
    if (!m_badgeView) {
        m_badgeView = new MainWindowToolbarCloudControlBadgeView(this);
        m_badgeView->setAlphaValue(0);
        m_badgeView->show();
        if (GUIAnimations::animateGUIElements()) {
            // Starts from the current alpha, 0. The badge is the animation's parent, so deleting
            // the badge in mid-fade ends the animation with it.
            auto *fade = new QPropertyAnimation(m_badgeView, "alphaValue", m_badgeView);
            fade->setDuration(250);
            fade->setEndValue(1.0);
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            m_badgeView->setAlphaValue(1);
        }
    }
    m_badgeView->setShowUpArrow(state == Handler::Uploading || state == Handler::DownloadingAndUploading);
    m_badgeView->setShowDownArrow(state == Handler::Downloading || state == Handler::DownloadingAndUploading);
    updateBadgeFrame();
}

void MainWindowToolbarCloudControl::updateBadgeFrame()
{
    if (!m_badgeView)
        return;
    // With the small background at x 100 the badge starts at 88. At full width x is 0, and the
    // limit keeps the badge from starting left of the control.
    const QRect background = m_backgroundView->geometry();
    // Over the background's top-left corner.
    m_badgeView->setGeometry(qMax(0, background.x() - 12), background.y(), 22, 14);
    m_badgeView->raise();
}

// MARK: width animation

void MainWindowToolbarCloudControl::animateToFullSizeAndAnimateBackInSeconds(int seconds)
{
    startAnimationWithTargetWidth(width());
    // Stopped in any case: with 0 seconds the control stays wide until someone asks for the small
    // size, even if an earlier call had set a return.
    m_animateBackTimer.stop();
    if (seconds > 0)
        m_animateBackTimer.start(seconds * 1000);
}

void MainWindowToolbarCloudControl::animateToSmallSize()
{
    startAnimationWithTargetWidth(smallWidth);
    m_animateBackTimer.stop();
}

void MainWindowToolbarCloudControl::startAnimationWithTargetWidth(int width)
{
    m_targetWidth = width;
    if (!GUIAnimations::animateGUIElements()) {
        // Without animations the width is where it goes at once.
        m_animationTimer.stop();
        m_animationLastFire.invalidate();
        m_currentWidth = width;
        layoutParts();
        return;
    }
    if (!m_animationTimer.isActive())
        m_animationTimer.start();
    // Makes the next tick count as the first one, so that time passed before this call does not
    // turn into a jump.
    m_animationLastFire.invalidate();
}

// Measures the real time between ticks, because a timer may fire late. The clock restarts after
// the step, and only if that step did not end the animation.
void MainWindowToolbarCloudControl::animationTimerDidFire()
{
    const double elapsed = m_animationLastFire.isValid() ? m_animationLastFire.nsecsElapsed() / 1e9 : -1;
    animationStep(elapsed);
    if (m_animationTimer.isActive())
        m_animationLastFire.start();
}

// From 34 to 134, a tick after 0.01 seconds gives a step of 10 * 0.01 * (34 - 134) = -10, so the
// width becomes 44; the next such tick adds 9. The step has the sign of current minus target,
// which is why it is subtracted.
void MainWindowToolbarCloudControl::animationStep(double elapsedSeconds)
{
    double step = 0;
    bool ends = false;
    if (elapsedSeconds >= 0) {
        // The width heads for its target at ten times the remaining distance per second.
        step = 10 * elapsedSeconds * (m_currentWidth - m_targetWidth);
        const bool growing = m_currentWidth < m_targetWidth;
        const bool overshoots =
            growing ? m_currentWidth - step > m_targetWidth : m_currentWidth - step < m_targetWidth;
        // A tick later than 0.1 seconds would pass the target, and ever smaller steps would never
        // reach it. Both cases go straight to the target and end. At ticks of 0.01 seconds that
        // happens once less than 1 is left.
        if (overshoots || std::abs(step) < 0.1) {
            step = m_currentWidth - m_targetWidth;
            ends = true;
        }
    }
    m_currentWidth -= step;
    layoutParts();
    if (ends) {
        m_animationTimer.stop();
        m_animationLastFire.invalidate();
    }
}

void MainWindowToolbarCloudControl::layoutParts()
{
    // Going through float drops tiny remainders: 34.0000001 gives 34 and not 35.
    const int w = int(std::ceil(float(m_currentWidth)));
    m_backgroundView->setGeometry(width() - w, 0, w, height());
    if (m_currentMessage)
        m_currentMessage->setGeometry(rectForMessage());
    updateBadgeFrame();
    updateAlphaValuesOfSubviews();
}

void MainWindowToolbarCloudControl::updateAlphaValuesOfSubviews()
{
    // Opaque at the target and invisible 40 or more away from it: with 20 left to go the alpha is
    // 0.5. The same rule serves message and icon, so whichever is shown fades in as the width
    // arrives.
    const float alpha = 1.0f - std::min(1.0f, std::abs(float(m_targetWidth) - float(m_currentWidth)) / 40.0f);
    if (m_currentMessage)
        m_currentMessage->setAlphaValue(alpha);
    if (m_currentIcon)
        m_currentIcon->setAlphaValue(alpha);
}

void MainWindowToolbarCloudControl::teardownAnimation()
{
    m_animationTimer.stop();
    m_animateBackTimer.stop();
    m_animationLastFire.invalidate();
}

// MARK: events

void MainWindowToolbarCloudControl::mousePressEvent(QMouseEvent *event)
{
    // While the control is small, the room to the left of the background does not react.
    if (m_tornDown || !m_backgroundView->geometry().contains(event->position().toPoint()))
        return;
    event->accept();
    // A click while a popover is open only closes it; the next one opens the cloud popover.
    if (BaseFloatingWidget::closeCurrentTopmostWidget() || m_popoverClosedDuringEvent)
        return;
    auto *widget = new MainWindowToolbarCloudControlWidget(this);
    // 17 is half the small width, so the popover points at the middle of the small control,
    // whatever the current width.
    widget->showAtPoint(
        QPointF(width() - 17, m_backgroundView->geometry().y() + m_backgroundView->height() * 0.5), this);
}

bool MainWindowToolbarCloudControl::event(QEvent *event)
{
    // The parts dim with the window.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        // Through a QWidget pointer this is the plain repaint request. The parts ask for the
        // window's active state when they paint, so a repaint is enough.
        for (QWidget *child : findChildren<QWidget *>())
            child->update();
    }
    return QWidget::event(event);
}
