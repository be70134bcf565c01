/*
 * Builds the parts of a pane as the pane controller dictates, slides them in and out, and handles
 * splitter drags. A rebuild creates or drops parts by class name, replaces the splitters and ends
 * in a layout, which asks the pane for positions and rectangles. A layout places the views at
 * once, or only sets their targets and lets the timer move them tick by tick until they rest and a
 * last rebuild follows. A drag hands its delta to the pane and lays out again. The pane controller
 * must be set before the first rebuild, since without it there are no parts to create.
 */
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"
#include "app/MainWindow/PanesLogging.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>

#include <cmath>

namespace {

// The meta-object's class name serves both as the lookup name of a part and as a piece of the
// stored keys. It must equal the name the pane lists, or each rebuild would fail to find the part,
// create a second one and drop the first.
QString classNameOf(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Halves away from zero, as the frames are set.
QRect roundedRect(const QRectF &rect)
{
    // Each number is rounded alone, so the far edge can differ from the rounded exact edge: x 0.4
    // and width 10.4 give 0 and 10, ending at 10 although the exact end is 10.8.
    return QRect(int(std::round(rect.x())), int(std::round(rect.y())), int(std::round(rect.width())),
        int(std::round(rect.height())));
}

} // namespace

FunctionPaneContainerView::FunctionPaneContainerView(QWidget *parent)
    : QWidget(parent)
{
    // Hover over a splitter shows its resize cursor.
    setMouseTracking(true);
}

FunctionPaneContainerView::~FunctionPaneContainerView()
{
    // Does nothing if the owner has already called teardown, as that runs only once.
    teardown();
}

QList<BaseFunctionPaneContainerSubViewController *> FunctionPaneContainerView::subViewControllers() const
{
    // The pointers stay owned by the container, and the order is that of creation, not that of the
    // pane's name list.
    QList<BaseFunctionPaneContainerSubViewController *> controllers;
    for (const auto &controller : m_subViewControllers)
        controllers.append(controller.get());
    return controllers;
}

QList<FunctionPaneContainerViewSplitterView *> FunctionPaneContainerView::splitters() const
{
    QList<FunctionPaneContainerViewSplitterView *> list;
    for (const QPointer<FunctionPaneContainerViewSplitterView> &splitter : m_splitters) {
        // Entries are weak pointers, so a splitter deleted elsewhere reads as null and is left out
        // here.
        if (splitter)
            list.append(splitter);
    }
    return list;
}

void FunctionPaneContainerView::performContentViewInitialization()
{
    // The first build places everything directly, without a slide.
    rebuildSubViewControllersAndAnimate(false);
}

// Brings the parts in line with the pane's list in a fixed order: create and attach, drop what is
// no longer listed, then remake the splitters, then lay out. Splitters come after the parts
// because they can be attached to one, and before the layout because that gives them their
// geometry.
void FunctionPaneContainerView::rebuildSubViewControllersAndAnimate(bool animate)
{
    if (m_didTearDown)
        return;
    // Without a pane controller the list is empty, so the loop further down drops every part.
    const QStringList names =
        m_functionPaneController ? m_functionPaneController->subViewControllerClassNames() : QStringList();
    QSet<BaseFunctionPaneContainerSubViewController *> kept;
    for (const QString &name : names) {
        BaseFunctionPaneContainerSubViewController *controller = functionPaneSubViewControllerWithName(name);
        if (!controller) {
            // A name without a class is skipped.
            controller = ClassRegistry::create<BaseFunctionPaneContainerSubViewController,
                FunctionPaneContainerView *>(name, this);
            if (!controller)
                continue;
            // Ownership is taken before the part sets itself up, so it can already be found by
            // name while its own initialization runs.
            m_subViewControllers.emplace_back(controller);
            controller->initializeSubView();
            controller->subViewDidAddToContainerView();
        }
        kept.insert(controller);
        QWidget *view = controller->view();
        // Only a view outside the container is attached. A hidden part that is still sliding out
        // keeps its parent and is not touched, and a hidden part that is already out stays out.
        if (view && !isSubViewControllerHidden(name) && !view->parentWidget()) {
            view->setParent(this);
            view->show();
            view->raise();
        }
    }
    // The index moves on only when a part is kept, because erasing shifts the next part into the
    // same slot.
    for (std::size_t index = 0; index < m_subViewControllers.size();) {
        BaseFunctionPaneContainerSubViewController *controller = m_subViewControllers[index].get();
        if (kept.contains(controller)) {
            ++index;
            continue;
        }
        controller->subViewWillBeRemoved();
        if (QWidget *view = controller->view())
            view->setParent(nullptr);
        // The part leaves the list before its teardown, so code called from there no longer meets
        // it among the container's parts.
        std::unique_ptr<BaseFunctionPaneContainerSubViewController> gone =
            std::move(m_subViewControllers[index]);
        m_subViewControllers.erase(m_subViewControllers.begin() + std::ptrdiff_t(index));
        gone->teardown();
        // Later: the part may be the one whose action changed the pane.
        gone.release()->deleteLater();
    }
    rebuildSplittersAndAnimate(animate);
    layoutSubViewControllersAndAnimate(animate);
}

void FunctionPaneContainerView::rebuildSplittersAndAnimate(bool)
{
    // The member is emptied first, so the old splitters are out of reach of lookups while they are
    // being discarded.
    for (const QPointer<FunctionPaneContainerViewSplitterView> &splitter : std::exchange(m_splitters, {})) {
        if (!splitter)
            continue;
        // Later: a drag may still be on the stack.
        splitter->hide();
        splitter->setParent(nullptr);
        splitter->deleteLater();
    }
    if (!m_functionPaneController)
        return;
    // The container takes over the splitters the pane returns: they become its children and are
    // discarded on the next rebuild or on teardown. They get their place only in the layout that
    // follows.
    const QList<FunctionPaneContainerViewSplitterView *> splitters =
        m_functionPaneController->subViewControllerSplittersForBounds(QRectF(rect()));
    for (FunctionPaneContainerViewSplitterView *splitter : splitters) {
        if (!splitter)
            continue;
        splitter->setParent(this);
        splitter->show();
        splitter->raise();
        m_splitters.append(splitter);
    }
}

// Sets the position and the rays of every splitter, but the geometry only of those without an
// attached part. The others follow their part's view, which has not been placed yet at this stage.
void FunctionPaneContainerView::layoutSplittersWithoutAttachedControllerAndAnimate(bool)
{
    const QRectF bounds(rect());
    for (FunctionPaneContainerViewSplitterView *splitter : splitters()) {
        const bool vertical = splitter->orientation() == FunctionPaneContainerViewSplitterView::Vertical;
        // The rays start as the full extent along the splitter, and the pane may narrow them
        // through the pointers. In a container 600 high, a vertical splitter starts with 0 to 600.
        qint64 minimumRay = qint64(vertical ? bounds.top() : bounds.left());
        qint64 maximumRay =
            qint64(vertical ? bounds.top() + bounds.height() : bounds.left() + bounds.width());
        const qint64 position = m_functionPaneController
            ? m_functionPaneController->positionOfSplitter(splitter, &minimumRay, &maximumRay, bounds, this)
            : -1;
        splitter->setPosition(position);
        splitter->setMinimumRay(minimumRay);
        splitter->setMaximumRay(maximumRay);
        if (!splitter->attachedSubViewControllerForVisualization())
            splitter->setGeometry(splitter->rectOfSplitterWithThreshold(0));
    }
}

// Must run after the views have moved, since the rectangle of an attached splitter is computed
// from the current geometry of its part's view.
void FunctionPaneContainerView::layoutSplittersWithAttachedControllerAndAnimate(bool)
{
    for (FunctionPaneContainerViewSplitterView *splitter : splitters()) {
        if (splitter->attachedSubViewControllerForVisualization())
            splitter->setGeometry(splitter->rectOfSplitterWithThreshold(0));
    }
}

// Runs in three steps: splitter positions first, so the pane can rely on them when asked for the
// rectangles, then the parts, then the splitters attached to parts. The closing check starts the
// timer if a view is away from its target.
void FunctionPaneContainerView::layoutSubViewControllersAndAnimate(bool animate)
{
    if (m_didTearDown)
        return;
    layoutSplittersWithoutAttachedControllerAndAnimate(animate);
    const QRectF bounds(rect());
    const bool slide = animate && GUIAnimations::animateGUIElements();
    for (const auto &controller : m_subViewControllers) {
        FunctionPaneSubViewContainerView *view = controller->view();
        if (!view)
            continue;
        const QRectF target = m_functionPaneController
            ? m_functionPaneController->rectOfSubViewController(controller.get(), bounds, this)
            : QRectF();
        // Null means that width and height are both zero. Such a part keeps its place, while a
        // rectangle with only one side at zero is still used.
        if (target.isNull()) {
            qCWarning(lcPanes).noquote()
                << QStringLiteral("No Frame for SubViewController %1").arg(classNameOf(controller.get()));
            continue;
        }
        if (QRectF(view->geometry()) == target)
            continue;
        if (slide) {
            // Only the target changes, so a part already in motion turns towards the new target
            // from where it is now.
            view->setAnimationTargetRect(target);
        } else {
            // Geometry, target and current rectangle are set together. This ends a running slide
            // and gives the next one the right starting point.
            view->setGeometry(roundedRect(target));
            view->setAnimationTargetRect(target);
            view->setAnimationCurrentRect(target);
        }
    }
    layoutSplittersWithAttachedControllerAndAnimate(animate);
    checkAndStartSubViewControllerAnimationsIfNeccessary();
}

// The first view away from its target is enough to start the timer, whose ticks then go over all
// the parts. Hidden parts that have already arrived are taken out here, which covers a layout
// without a slide, where no tick may ever come.
void FunctionPaneContainerView::checkAndStartSubViewControllerAnimationsIfNeccessary()
{
    for (const auto &controller : m_subViewControllers) {
        FunctionPaneSubViewContainerView *view = controller->view();
        if (!view)
            continue;
        if (QRectF(view->geometry()) != view->animationTargetRect()) {
            startSubViewControllersAnimationTimer();
            return;
        }
        // Arrived where a hidden part goes: it leaves the container.
        if (view->parentWidget() == this && isSubViewControllerHidden(classNameOf(controller.get()))) {
            view->hide();
            view->setParent(nullptr);
        }
    }
}

BaseFunctionPaneContainerSubViewController *FunctionPaneContainerView::functionPaneSubViewControllerWithName(
    const QString &name) const
{
    for (const auto &controller : m_subViewControllers) {
        if (classNameOf(controller.get()) == name)
            return controller.get();
    }
    return nullptr;
}

void FunctionPaneContainerView::hideSubViewControllerWithName(const QString &name)
{
    // The state is stored before the rebuild because the rebuild and the layout read it back: it
    // decides which views are attached and which are taken out on arrival.
    UserDefaults::standardUserDefaults()->setBoolForKey(true, keyForSubViewControllerIsHidden(name));
    rebuildSubViewControllersAndAnimate(true);
}

void FunctionPaneContainerView::showSubViewControllerWithName(const QString &name)
{
    // Stored first, or the rebuild would still find the part hidden and not attach its view. The
    // view comes back with the geometry it last had, and the slide starts from there.
    UserDefaults::standardUserDefaults()->setBoolForKey(false, keyForSubViewControllerIsHidden(name));
    rebuildSubViewControllersAndAnimate(true);
}

void FunctionPaneContainerView::toggleSubViewControllerHiddenWithName(const QString &name)
{
    // Goes by the stored state, not by what is on screen, so a toggle during a slide out turns the
    // part around.
    if (isSubViewControllerHidden(name))
        showSubViewControllerWithName(name);
    else
        hideSubViewControllerWithName(name);
}

bool FunctionPaneContainerView::isSubViewControllerHidden(const QString &name) const
{
    return kvcBoolValue(
        UserDefaults::standardUserDefaults()->objectForKey(keyForSubViewControllerIsHidden(name)));
}

// Tells whether the view is in the container now, which can differ from the stored state: a part
// being hidden counts as visible until its slide has ended.
bool FunctionPaneContainerView::isSubViewControllerVisible(const QString &name) const
{
    BaseFunctionPaneContainerSubViewController *controller = functionPaneSubViewControllerWithName(name);
    return controller && controller->view() && controller->view()->parentWidget() == this;
}

QString FunctionPaneContainerView::keyForSubViewControllerIsHidden(const QString &name) const
{
    // Only class names go into the key, so two panes of the same class share the hidden state of a
    // part. For a pane class A and a part class B the key is "SubViewControllerIsHidden_A_B".
    const QString pane = m_functionPaneController ? classNameOf(m_functionPaneController) : QString();
    return QString::fromLatin1(MainWindowKeys::SubViewControllerIsHiddenKeyFormat).arg(pane, name);
}

FunctionPaneContainerViewSplitterView *FunctionPaneContainerView::splitterForIdentifier(
    const QString &identifier) const
{
    for (FunctionPaneContainerViewSplitterView *splitter : splitters()) {
        if (splitter->identifier() == identifier)
            return splitter;
    }
    return nullptr;
}

FunctionPaneContainerViewSplitterView *FunctionPaneContainerView::splitterViewForPoint(
    const QPointF &point, int withThreshold) const
{
    for (FunctionPaneContainerViewSplitterView *splitter : splitters()) {
        // Where widened rectangles overlap, the first splitter in the pane's order wins. With a
        // threshold of 3 the line of one point becomes a strip of 7.
        if (QRectF(splitter->rectOfSplitterWithThreshold(withThreshold)).contains(point))
            return splitter;
    }
    return nullptr;
}

bool FunctionPaneContainerView::checkForSplitterHitWithEvent(QMouseEvent *event) const
{
    if (!event)
        return false;
    // Going through the global position allows testing an event that was delivered to another
    // widget.
    const QPointF point = mapFromGlobal(event->globalPosition());
    return splitterViewForPoint(point, splitterHitThreshold) != nullptr;
}

void FunctionPaneContainerView::populateBottomButtonBar(ButtonBar *bar)
{
    // Hidden parts are asked too, as they keep their controllers.
    for (const auto &controller : m_subViewControllers)
        controller->populatePaneBottomButtonBar(bar);
}

void FunctionPaneContainerView::pathPaneContainerControllerDidFinishAddingPane()
{
    for (const auto &controller : m_subViewControllers)
        controller->pathPaneContainerControllerDidFinishAddingPane();
}

void FunctionPaneContainerView::didBeginOrderInPaneAnimation()
{
    for (const auto &controller : m_subViewControllers)
        controller->didBeginOrderInPaneAnimation();
}

void FunctionPaneContainerView::didEndOrderInPaneAnimation()
{
    for (const auto &controller : m_subViewControllers)
        controller->didEndOrderInPaneAnimation();
}

void FunctionPaneContainerView::didBeginOrderOutPaneAnimation()
{
    for (const auto &controller : m_subViewControllers)
        controller->didBeginOrderOutPaneAnimation();
}

void FunctionPaneContainerView::didEndOrderOutPaneAnimation()
{
    for (const auto &controller : m_subViewControllers)
        controller->didEndOrderOutPaneAnimation();
}

// Stops the slides but keeps the parts and does not mark the container as torn down, so a later
// rebuild still works.
void FunctionPaneContainerView::contentViewWillBeRemovedFromSuperView()
{
    for (const auto &controller : m_subViewControllers)
        controller->subViewWillBeRemoved();
    stopSubViewControllersAnimationTimer();
}

void FunctionPaneContainerView::teardown()
{
    if (m_didTearDown)
        return;
    // Set before anything else, so a layout or a rebuild of the parts triggered by the steps below
    // returns at once.
    m_didTearDown = true;
    stopSubViewControllersAnimationTimer();
    // Hover and drag each hold a cursor of their own, so both are given back while the splitters
    // still exist.
    setHovering(nullptr);
    if (m_currentlyDraggingSplitter)
        m_currentlyDraggingSplitter->popCursorForSplitter();
    m_currentlyDraggingSplitter = nullptr;
    // Parts go before the splitters that may point at them.
    for (auto &controller : std::exchange(m_subViewControllers, {})) {
        controller->teardown();
        controller.release()->deleteLater();
    }
    for (const QPointer<FunctionPaneContainerViewSplitterView> &splitter : std::exchange(m_splitters, {}))
        delete splitter.data();
}

bool FunctionPaneContainerView::isAnimationTimerRunning() const
{
    return m_subViewControllersAnimationTimer != nullptr;
}

void FunctionPaneContainerView::startSubViewControllersAnimationTimer()
{
    // A running timer is left alone: it reads the targets anew on each tick, and restarting would
    // only reset its clock.
    if (m_subViewControllersAnimationTimer)
        return;
    m_subViewControllersAnimationTimer = new QTimer(this);
    m_subViewControllersAnimationTimer->setInterval(animationTimerIntervalMs);
    m_subViewControllersAnimationTimer->setTimerType(Qt::PreciseTimer);
    connect(m_subViewControllersAnimationTimer, &QTimer::timeout, this,
        &FunctionPaneContainerView::subViewControllerAnimationTimerFired);
    m_subViewControllersAnimationTimerLastFireDate.start();
    m_subViewControllersAnimationTimer->start();
}

void FunctionPaneContainerView::stopSubViewControllersAnimationTimer()
{
    if (!m_subViewControllersAnimationTimer)
        return;
    m_subViewControllersAnimationTimer->stop();
    // Deleted later because this can run inside the timer's own timeout signal. The pointer is
    // cleared at once, so a new timer can be started right away.
    m_subViewControllersAnimationTimer->deleteLater();
    m_subViewControllersAnimationTimer = nullptr;
    m_subViewControllersAnimationTimerLastFireDate.invalidate();
}

void FunctionPaneContainerView::subViewControllerAnimationTimerFired()
{
    const double dt = m_subViewControllersAnimationTimerLastFireDate.isValid()
        ? double(m_subViewControllersAnimationTimerLastFireDate.nsecsElapsed()) / 1e9
        : 0.0;
    // Restarted before the step, so the time the step itself takes counts towards the next delta
    // and the speed does not depend on how long a tick lasts.
    m_subViewControllersAnimationTimerLastFireDate.start();
    subViewControllerAnimationTimerFiredWithTimeDelta(dt);
}

// Moves each view one step, and counts as settled only when a whole tick finds nothing to move. A
// hidden part is therefore taken out on the tick after the one that brought it to its target.
void FunctionPaneContainerView::subViewControllerAnimationTimerFiredWithTimeDelta(double dt)
{
    bool moved = false;
    for (const auto &controller : m_subViewControllers) {
        FunctionPaneSubViewContainerView *view = controller->view();
        if (!view)
            continue;
        const QRectF target = view->animationTargetRect();
        if (QRectF(view->geometry()) == target) {
            if (view->parentWidget() == this && isSubViewControllerHidden(classNameOf(controller.get()))) {
                view->hide();
                view->setParent(nullptr);
            }
            continue;
        }
        // The step continues from the stored fractional rectangle, not from the rounded geometry,
        // or small steps could be rounded away and the slide would stall.
        const QRectF current = view->animationCurrentRect();
        const float step = float(dt);
        const QRectF next(
            animateSubViewControllerCurrentFrameProperty(float(current.x()), float(target.x()), step),
            animateSubViewControllerCurrentFrameProperty(float(current.y()), float(target.y()), step),
            animateSubViewControllerCurrentFrameProperty(float(current.width()), float(target.width()), step),
            animateSubViewControllerCurrentFrameProperty(
                float(current.height()), float(target.height()), step));
        view->setAnimationCurrentRect(next);
        view->setGeometry(roundedRect(next));
        moved = true;
    }
    if (moved) {
        // Only splitters attached to a part follow the slide. The others depend on the pane's
        // positions, which a tick does not ask for.
        layoutSplittersWithAttachedControllerAndAnimate(false);
        return;
    }
    // Settled: splitters that depend on which parts are present are made anew.
    stopSubViewControllersAnimationTimer();
    // The timer is stopped before this call, because the layout inside may need to start a new one
    // and would be ignored while the old one was still set.
    rebuildSubViewControllersAndAnimate(false);
}

// Moves at a speed proportional to the distance, capped at 100, so it runs evenly at first and
// then slows down. With dt 0.01, going from 0 to 200 gives 100 * 0.01 * 15 = 15, while from 190
// the distance of 10 gives 191.5.
float FunctionPaneContainerView::animateSubViewControllerCurrentFrameProperty(
    float current, float target, float dt)
{
    const float d = target - current;
    float s = std::clamp(d, -100.0f, 100.0f);
    if (d > 0 && d < 1)
        s = 1;
    else if (d < 0 && d > -1)
        s = -1;
    const float next = current + s * dt * 15;
    // Lands exactly on the target when less than 1 is left or when the step would pass it, as
    // after a long pause between ticks. Without this the value would creep closer or swing around
    // the target and the timer would not stop.
    if (std::fabs(next - target) < 1 || (current < target && target < next)
        || (next < target && target < current))
        return target;
    return next;
}

void FunctionPaneContainerView::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = mapFromGlobal(event->globalPosition());
    // A drag whose release never arrived is closed first, so its cursor does not stay on the
    // stack.
    if (m_currentlyDraggingSplitter)
        m_currentlyDraggingSplitter->popCursorForSplitter();
    m_currentlyDraggingSplitter = nullptr;
    if (FunctionPaneContainerViewSplitterView *splitter = splitterViewForPoint(point, splitterHitThreshold)) {
        m_currentlyDraggingSplitter = splitter;
        splitter->pushCursorForSplitter();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FunctionPaneContainerView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = mapFromGlobal(event->globalPosition());
    if (FunctionPaneContainerViewSplitterView *splitter = m_currentlyDraggingSplitter) {
        const bool vertical = splitter->orientation() == FunctionPaneContainerViewSplitterView::Vertical;
        const qint64 coordinate = qint64(vertical ? point.x() : point.y());
        // The delta is measured from the splitter's stored position, not from the last mouse
        // position. With the splitter at 250 and the pointer at 260 the pane gets 10, and the
        // layout below then reads back the position the pane settled on.
        if (m_functionPaneController)
            m_functionPaneController->splitterHasBeenDraggedByDelta(
                splitter, coordinate - splitter->position(), QRectF(rect()));
        layoutSubViewControllersAndAnimate(false);
    } else if (event->buttons() == Qt::NoButton) {
        setHovering(splitterViewForPoint(point, splitterHitThreshold));
    }
    QWidget::mouseMoveEvent(event);
}

void FunctionPaneContainerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_currentlyDraggingSplitter) {
        m_currentlyDraggingSplitter->popCursorForSplitter();
        m_currentlyDraggingSplitter = nullptr;
    }
    QWidget::mouseReleaseEvent(event);
}

void FunctionPaneContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Views jump to their new places, since sliding would lag behind the window. This also
    // finishes a slide that was under way.
    layoutSubViewControllersAndAnimate(false);
}

void FunctionPaneContainerView::leaveEvent(QEvent *event)
{
    setHovering(nullptr);
    QWidget::leaveEvent(event);
}

void FunctionPaneContainerView::setHovering(FunctionPaneContainerViewSplitterView *splitter)
{
    // Mouse moves arrive in a stream, so without this check each one would push another cursor for
    // the same splitter.
    if (splitter == m_currentlyHoveringSplitter)
        return;
    if (m_currentlyHoveringSplitter)
        m_currentlyHoveringSplitter->popCursorForSplitter();
    m_currentlyHoveringSplitter = splitter;
    if (splitter)
        splitter->pushCursorForSplitter();
}

BaseFunctionPaneController *FunctionPaneContainerView::functionPaneController() const
{
    return m_functionPaneController;
}

void FunctionPaneContainerView::setFunctionPaneController(BaseFunctionPaneController *controller)
{
    // Only stores the pointer, which is weak. The parts change with the next rebuild.
    m_functionPaneController = controller;
}

FunctionPaneContainerViewSplitterView *FunctionPaneContainerView::currentlyDraggingSplitter() const
{
    return m_currentlyDraggingSplitter;
}
