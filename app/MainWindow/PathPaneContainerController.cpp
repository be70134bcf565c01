/*
 * Keeps one pane on screen for the last description of a path and swaps it when the path changes.
 * The methods that edit the path work on the description container; its change signal leads to
 * rebuildPanesOrUpdateIfPossible, which updates the pane in place or puts a new one in a new outer
 * view. That call also starts the load, at once or delayed, and the slide that replaces the old
 * view. The current view, the leaving view, the pending load and the two animation tables are
 * shared by these steps, so a rebuild cancels the pending load before it replaces the view.
 */
#include "app/MainWindow/PathPaneContainerController.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneBackgroundView.h"
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/NotificationCenter.h"

#include <QEasingCurve>
#include <QResizeEvent>
#include <QUuid>
#include <QVariantAnimation>

namespace {

// The controller's content view: the outer views in it keep their origin and follow its size.
class PathPaneContainerController_ContentView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Grows the outer views by the change in size: going from 800x600 to 900x600 adds 100 to their
    // width and nothing to their height. Only sizes are set, so a view that is sliding keeps its
    // position.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A size given while the window was hidden arrives once it shows, without the old size:
        // the outer views, made at the bounds of the view, take its new bounds.
        const bool fromHidden = !event->oldSize().isValid();
        const QSize delta = fromHidden ? QSize() : event->size() - event->oldSize();
        for (QObject *child : children()) {
            if (auto *outer = qobject_cast<PathPaneContainerControllerOuterPaneView *>(child))
                outer->resize(fromHidden ? event->size() : outer->size() + delta);
        }
    }
};

// Sets a flag for the length of a scope.
class FlagGuard
{
public:
    // The flag becomes false at the end of the scope, whatever it was before, so two guards on one
    // flag must not overlap: the inner one would clear it for the outer.
    explicit FlagGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
};

} // namespace

PathPaneContainerController::PathPaneContainerController(QObject *parent)
    : NibLoadingPaneController(parent)
{
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(MainWindowKeys::MainWindowManuallyDidChangeCategoryColorNotificatinName),
        [this](const Notification &notification) { tintColorDidChangeManually(notification); });
}

PathPaneContainerController::~PathPaneContainerController()
{
    PathPaneContainerController::teardown();
}

// Stops what could still call back, then releases views, container and document, and leaves the
// base class for last. Setting m_didTearDown first makes a repeated call return and turns later
// rebuilds into no-ops.
void PathPaneContainerController::teardown()
{
    if (m_didTearDown)
        return;
    m_didTearDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    RunLoopObserver::invalidateAndRemoveObserver(m_delayedRebuildObserverRef);
    // Each animation is disconnected before it stops. Otherwise its stateChanged handler would run
    // animationDidStop, which reports the end of the slide to the panes and removes views that are
    // removed below.
    for (const QPointer<QVariantAnimation> &animation : std::exchange(m_animations, {})) {
        if (animation) {
            animation->disconnect(this);
            animation->stop();
            delete animation.data();
        }
    }
    m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.clear();
    m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.clear();
    removeObserverForDisplayNameForPane();
    removeOuterPaneView(m_outerPaneViewToOrderOut);
    removeOuterPaneView(m_currentOuterPaneView);
    // Having this controller as parent marks a container as owned. One with another parent is only
    // disconnected.
    if (m_container) {
        disconnect(m_container, nullptr, this, nullptr);
        if (m_container->parent() == this)
            delete m_container.data();
    }
    m_container = nullptr;
    m_document = nullptr;
    m_observedPackageController = nullptr;
    NibLoadingPaneController::teardown();
}

// Changing the path

bool PathPaneContainerController::isRegisteredFunctionPaneName(const QString &name) const
{
    if (!m_availableFunctionsBarView)
        return false;
    for (const std::shared_ptr<PaneCategory> &category :
        m_availableFunctionsBarView->availablePaneCategories()) {
        for (PaneCategoryFunction *function : category->functions()) {
            if (function->functionPaneDescription().functionPaneName() == name)
                return true;
        }
    }
    return false;
}

// For a path A, B and a description with a registered pane name, the path becomes just that
// description; with another name it becomes A, B and the description. An empty description changes
// nothing.
void PathPaneContainerController::modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    if (!description)
        return;
    // Only the pane names count: opening any person's editor replaces the path.
    if (isRegisteredFunctionPaneName(description.functionPaneName()))
        replaceAllFunctionPanesWithFunctionPaneDescription(description);
    else
        appendFunctionPaneWithFunctionPaneDescription(description);
}

// A missing container is made on first use. Setting it while it is still empty builds no pane;
// adding the description does, through the container's change signal.
void PathPaneContainerController::appendFunctionPaneWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    if (!m_container)
        setFunctionPaneDescriptionContainer(new FunctionPaneDescriptionsContainer);
    m_container->addFunctionPaneDescription(description, true);
}

void PathPaneContainerController::replaceFunctionPaneWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    if (m_container)
        m_container->replaceFunctionPaneWithFunctionPaneDescription(description, true);
}

void PathPaneContainerController::replaceAllFunctionPanesWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    if (!m_container)
        setFunctionPaneDescriptionContainer(new FunctionPaneDescriptionsContainer);
    m_container->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({description}, true);
}

void PathPaneContainerController::removeLastFunctionPane()
{
    if (m_container)
        m_container->removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(true);
}

// Container and state

void PathPaneContainerController::setFunctionPaneDescriptionContainer(
    FunctionPaneDescriptionsContainer *container)
{
    if (container == m_container)
        return;
    emit functionPaneDescriptionContainerWillChange();
    // The old container is disconnected so that its later changes cannot rebuild panes here. An
    // owned one is deleted later, because the call may come from code of that container still
    // running.
    if (FunctionPaneDescriptionsContainer *old = m_container) {
        m_container = nullptr;
        disconnect(old, nullptr, this, nullptr);
        if (old->parent() == this)
            old->deleteLater();
    }
    m_container = container;
    if (container) {
        if (!container->parent())
            container->setParent(this);
        connect(container, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsDidChange, this,
            &PathPaneContainerController::functionPaneDescriptionsDidChange);
    }
    emit functionPaneDescriptionContainerDidChange();
    // With a null or empty container the rebuild ends without removing the pane on screen;
    // flushAllPanes therefore removes it beforehand.
    rebuildPanes();
}

// Moves the read-only observer from the old package to the new one. The observed package has its
// own member because the old document may already be gone when the observer has to be removed.
void PathPaneContainerController::setDocument(WindowDocument *document)
{
    if (m_observedPackageController)
        NotificationCenter::defaultCenter()->removeObserver(this,
            QString::fromLatin1(PackageKeys::CoreDataPackageControllerDidChangeReadOnlyState),
            notificationObject(m_observedPackageController.data()));
    m_document = document;
    m_observedPackageController = document ? document->coreDataPackageController() : nullptr;
    if (m_observedPackageController)
        NotificationCenter::defaultCenter()->addObserver(this,
            QString::fromLatin1(PackageKeys::CoreDataPackageControllerDidChangeReadOnlyState),
            static_cast<const QObject *>(m_observedPackageController.data()),
            [this](const Notification &) { readOnlyStateDidChange(); });
}

CoreDataPackageController *PathPaneContainerController::coreDataPackageController() const
{
    return m_document ? m_document->coreDataPackageController() : nullptr;
}

void PathPaneContainerController::readOnlyStateDidChange()
{
    reloadCurrentPane();
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->updateForChangedDisabledFunctionPaneDescriptions();
}

BaseFunctionPaneController *PathPaneContainerController::currentPaneController() const
{
    return m_currentOuterPaneView ? m_currentOuterPaneView->paneController() : nullptr;
}

ButtonBar *PathPaneContainerController::bottomButtonBarForCurrentPane() const
{
    return m_currentOuterPaneView ? m_currentOuterPaneView->bottomButtonBar() : nullptr;
}

PathPaneBackgroundView *PathPaneContainerController::pathPaneBackgroundView() const
{
    return m_currentOuterPaneView ? m_currentOuterPaneView->backgroundView() : nullptr;
}

// Rebuilding

void PathPaneContainerController::functionPaneDescriptionsDidChange()
{
    // The bar records the direction the panes slide in.
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->catchUpWithChangedFunctionPaneDescriptions();
    // The path is being changed by a rebuild that is already running and reads the result itself;
    // another rebuild from here would nest inside it.
    if (m_isCurrentlyModifyingFunctionPaneDescriptionsContainer)
        return;
    rebuildPanes();
}

void PathPaneContainerController::rebuildPanes()
{
    rebuildPanesOrUpdateIfPossible(true);
}

// Brings the screen in line with the path, in place if allowed and possible, otherwise with a new
// pane; false forces the new pane. An empty path makes none and leaves the old one on screen.
void PathPaneContainerController::rebuildPanesOrUpdateIfPossible(bool updateIfPossible)
{
    if (m_didTearDown)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    const bool pathIsEmpty = !m_container || m_container->functionPaneDescriptions().isEmpty();
    // An in-place update returns before anything is taken apart: focus, display-name observers and
    // a load still pending stay as they are, and no slide runs.
    if (updateIfPossible && m_currentOuterPaneView && !pathIsEmpty) {
        BaseFunctionPaneController *pane = currentPaneController();
        const FunctionPaneDescription last = m_container->functionPaneDescriptions().last();
        if (pane && pane->canUpdateWithFunctionPaneDescription(last)) {
            pane->updateWithFunctionPaneDescription(last);
            return;
        }
    }
    // Editing in the old pane ends.
    if (QWidget *view = contentView(); view && view->window())
        if (QWidget *focus = view->window()->focusWidget())
            focus->clearFocus();
    // The pending load works on whatever m_currentOuterPaneView is when it runs, so left in place
    // it would act on the new outer view.
    RunLoopObserver::invalidateAndRemoveObserver(m_delayedRebuildObserverRef);
    removeObserverForDisplayNameForPane();
    if (!pathIsEmpty) {
        // The pane class may change the path here. The flag keeps the container's change signal
        // from starting another rebuild, and the path is tested for being empty once more
        // afterwards.
        const FlagGuard modifying(m_isCurrentlyModifyingFunctionPaneDescriptionsContainer);
        if (const auto paneClass = FunctionPaneClass::functionPaneClassForDescription(
                m_container->functionPaneDescriptions().last()))
            paneClass->modifyFunctionPaneDescriptionContainerPriorToRebuilding(m_container);
    }
    if (!m_container || m_container->functionPaneDescriptions().isEmpty())
        return;

    // Descriptions their class rejects leave the end of the path; one always stays.
    FunctionPaneDescription description;
    // For a path A, B, C where the classes of C and B reject them, C goes, then B, and A is shown
    // even if its class rejects it too, since fewer than two descriptions end the loop.
    while (true) {
        description = m_container->functionPaneDescriptions().last();
        const auto paneClass = FunctionPaneClass::functionPaneClassForDescription(description);
        if (paneClass && paneClass->isPaneValidForFunctionPaneDescription(description))
            break;
        if (m_container->functionPaneDescriptions().size() < 2)
            break;
        const FlagGuard modifying(m_isCurrentlyModifyingFunctionPaneDescriptionsContainer);
        m_container->removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(false);
    }

    // With A still sliding out while B slides in, a change to C removes A here at once; B becomes
    // the leaving view and C the new one. A's animation holds a guarded pointer, which is null
    // once A is deleted.
    if (m_outerPaneViewToOrderOut) {
        removeOuterPaneView(m_outerPaneViewToOrderOut);
        m_outerPaneViewToOrderOut = nullptr;
    }
    m_outerPaneViewToOrderOut = m_currentOuterPaneView;

    BaseFunctionPaneController *pane = FunctionPaneClass::functionPaneForDescription(description);
    if (pane)
        pane->setPathPaneContainerController(this);
    QWidget *host = contentView();
    const QRect frame = host ? host->rect() : QRect();
    auto *outer = new PathPaneContainerControllerOuterPaneView(frame, pane, host);
    m_currentOuterPaneView = outer;
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrNull(host);
    if (tint.isValid())
        outer->setCustomTintColor(tint);
    if (host)
        outer->show();

    // With a loading screen the pane is loaded later, but the slide below still begins in this
    // call, so the spinner slides in. Otherwise the pane is loaded and laid out before it moves.
    if (outer->displayLoadingScreenIfNeccessary()) {
        m_delayedRebuildObserverRef = RunLoopObserver::addObserver(
            this, [this, description] { delayedAddPaneForFunctionPaneDescription(description); });
    } else {
        delayedAddPaneForFunctionPaneDescription(description);
    }

    // The member is cleared first because a transition without a slide removes the leaving view
    // inside the call, and the next rebuild would then remove it again.
    PathPaneContainerControllerOuterPaneView *leaving = m_outerPaneViewToOrderOut;
    m_outerPaneViewToOrderOut = nullptr;
    orderInPaneWithOuterPaneView(outer, leaving);
    // The slide keeps what it needs; a leaving view still sliding is torn down by the next rebuild.
    if (leaving && !m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.key(leaving).isEmpty())
        m_outerPaneViewToOrderOut = leaving;
}

// Fills the current outer view. The description passed in is not used, which works because a
// rebuild cancels the pending load before it changes that view. The nib is loaded before
// buildViews asks the pane for its content, and the loading screen goes last so that it covers the
// unfinished pane.
void PathPaneContainerController::delayedAddPaneForFunctionPaneDescription(const FunctionPaneDescription &)
{
    m_delayedRebuildObserverRef = 0;
    PathPaneContainerControllerOuterPaneView *outer = m_currentOuterPaneView;
    // removeCurrentPane clears the view without cancelling a pending load, which then ends here.
    if (!outer)
        return;
    BaseFunctionPaneController *pane = outer->paneController();
    if (pane)
        pane->loadNib();
    outer->buildViews();
    if (pane) {
        addObserverForDisplayNameForPane(pane);
        pane->pathPaneContainerControllerDidFinishAddingPane();
    }
    outer->removeLoadingScreenIfNeccessary();
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
}

bool PathPaneContainerController::isDelayedAddPending() const
{
    return RunLoopObserver::isPending(m_delayedRebuildObserverRef);
}

// The slide type is chosen inside the rebuild, even when the pane itself loads later, so the
// counter has to be raised only for that call.
void PathPaneContainerController::reloadCurrentPane()
{
    disablePaneAnimations();
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->resetLastReplaceAnimation();
    rebuildPanesOrUpdateIfPossible(false);
    enablePaneAnimations();
}

// Takes the pane off the screen but leaves the path as it is, so a later rebuild makes a new pane
// for the last description.
void PathPaneContainerController::removeCurrentPane()
{
    if (!m_currentOuterPaneView)
        return;
    removeObserverForDisplayNameForPane();
    removeOuterPaneView(m_currentOuterPaneView);
    m_currentOuterPaneView = nullptr;
}

// The pane is removed first because setting a null container does not take it off the screen.
void PathPaneContainerController::flushAllPanes()
{
    removeCurrentPane();
    setFunctionPaneDescriptionContainer(nullptr);
}

void PathPaneContainerController::manualUpdateForDisplayNameChange()
{
    if (m_availableFunctionsBarView)
        m_availableFunctionsBarView->updateForChangedFunctionPaneDescriptions();
}

// The handles of the pane before are dropped first, so that one pane at a time is observed. A pane
// that names an object and three keys leaves three handles in the list.
void PathPaneContainerController::addObserverForDisplayNameForPane(BaseFunctionPaneController *pane)
{
    removeObserverForDisplayNameForPane();
    KeyValueCoding *object = pane ? pane->objectToObserveForDisplayNameChange() : nullptr;
    const QStringList keys = pane ? pane->keysForObjectToObserveForDisplayNameChange() : QStringList();
    if (!object || keys.isEmpty())
        return;
    for (const QString &key : keys)
        m_displayNameObservations.append(
            object->addObserver(key, this, [this] { manualUpdateForDisplayNameChange(); }));
}

void PathPaneContainerController::removeObserverForDisplayNameForPane()
{
    for (int observation : std::exchange(m_displayNameObservations, {}))
        KeyValueCoding::removeObserver(observation);
}

// Animations

bool PathPaneContainerController::areAnyPaneAnimationsInProgress() const
{
    // A pane that slides in with no old pane sliding out fills only the first table and gives
    // false.
    return !m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.isEmpty()
        && !m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.isEmpty();
}

void PathPaneContainerController::disablePaneAnimations()
{
    ++m_disablePaneAnimationsCounter;
}

void PathPaneContainerController::enablePaneAnimations()
{
    if (m_disablePaneAnimationsCounter > 0)
        --m_disablePaneAnimationsCounter;
}

// Lies one view size away from the final place p, on the side the type names. With p (0, 0) and a
// size of 300x500, from below starts at (0, 500), as y grows downward, and from the right at (300,
// 0). An unknown type gives p itself.
QPoint PathPaneContainerController::incomingStartPosition(int type, const QPoint &p, const QSize &size)
{
    switch (type) {
    case SlideFromBelowAnimation:
        return QPoint(p.x(), p.y() + size.height());
    case SlideFromAboveAnimation:
        return QPoint(p.x(), p.y() - size.height());
    case SlideFromLeftAnimation:
        return QPoint(p.x() - size.width(), p.y());
    case SlideFromRightAnimation:
        return QPoint(p.x() + size.width(), p.y());
    default:
        return p;
    }
}

// The outgoing view travels the same way and distance as an incoming one of equal size, so the two
// stay edge to edge. With p (0, 0) and 300x500, from below ends at (0, -500) and from the right at
// (-300, 0).
QPoint PathPaneContainerController::outgoingEndPosition(int type, const QPoint &p, const QSize &size)
{
    switch (type) {
    case SlideFromBelowAnimation:
        return QPoint(p.x(), p.y() - size.height());
    case SlideFromAboveAnimation:
        return QPoint(p.x(), p.y() + size.height());
    case SlideFromLeftAnimation:
        return QPoint(p.x() + size.width(), p.y());
    case SlideFromRightAnimation:
        return QPoint(p.x() - size.width(), p.y());
    default:
        return p;
    }
}

void PathPaneContainerController::orderInPaneWithOuterPaneView(
    PathPaneContainerControllerOuterPaneView *outerPaneView,
    PathPaneContainerControllerOuterPaneView *previous)
{
    if (!outerPaneView)
        return;
    BaseFunctionPaneController *incoming = outerPaneView->paneController();
    BaseFunctionPaneController *outgoing = previous ? previous->paneController() : nullptr;
    int type = NoAnimation;
    // The first source that applies wins: animations switched off, then the direction recorded by
    // the bar, then the panes themselves. If the bar has no direction, the incoming pane gives 0
    // and the outgoing one 13, the new pane slides in from the right. Without an old pane or a
    // direction nothing slides.
    if (!GUIAnimations::animateGUIElements() || m_disablePaneAnimationsCounter != 0) {
        type = NoAnimation;
    } else if (const int replace =
                   m_availableFunctionsBarView ? m_availableFunctionsBarView->lastReplaceAnimation() : 0;
               replace != 0) {
        type = replace == AvailableFunctionsBarView::BackwardReplaceAnimation ? SlideFromLeftAnimation
            : replace == AvailableFunctionsBarView::ForwardReplaceAnimation   ? SlideFromRightAnimation
                                                                              : NoAnimation;
    } else if (previous) {
        type = incoming ? incoming->orderInAnimation() : 0;
        if (type == 0)
            type = outgoing ? outgoing->orderOutAnimation() : 0;
    }
    // A type no slide knows would leave the old pane on screen: it shows the new one at once.
    if (type != SlideFromBelowAnimation && type != SlideFromAboveAnimation && type != SlideFromLeftAnimation
        && type != SlideFromRightAnimation)
        type = NoAnimation;
    m_lastAnimationType = type;

    if (incoming)
        incoming->didBeginOrderInPaneAnimation();
    if (outgoing)
        outgoing->didBeginOrderOutPaneAnimation();
    outerPaneView->didBeginOrderInPaneAnimation(type);

    // Without a slide the end calls follow the begin calls at once. The old view is removed last,
    // because removing it tears down the pane that has just been told.
    if (type == NoAnimation) {
        outerPaneView->show();
        if (incoming)
            incoming->didEndOrderInPaneAnimation();
        if (outgoing)
            outgoing->didEndOrderOutPaneAnimation();
        outerPaneView->didEndOrderInPaneAnimation();
        removeOuterPaneView(previous);
        return;
    }

    const QPoint position = outerPaneView->pos();
    // The identifier ties an animation to its table entry. The caller later searches the second
    // table to see whether the leaving view still slides.
    const QString inIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.insert(inIdentifier, outerPaneView);
    QString outIdentifier;
    if (previous) {
        outIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.insert(outIdentifier, previous);
    }
    startSlide(outerPaneView, incomingStartPosition(type, position, outerPaneView->size()), position, false,
        inIdentifier);
    if (previous)
        startSlide(previous, previous->pos(), outgoingEndPosition(type, previous->pos(), previous->size()),
            true, outIdentifier);
}

void PathPaneContainerController::startSlide(PathPaneContainerControllerOuterPaneView *view,
    const QPoint &from, const QPoint &to, bool orderOut, const QString &identifier)
{
    auto *animation = new QVariantAnimation(this);
    animation->setObjectName(identifier);
    animation->setProperty("animationIdentifier", identifier);
    animation->setProperty("isOrderOutAnimation", orderOut);
    animation->setDuration(slideDurationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The view can be deleted while its animation still runs, for example when another rebuild
    // removes it; the steps that follow then do nothing.
    QPointer<PathPaneContainerControllerOuterPaneView> target(view);
    connect(animation, &QVariantAnimation::valueChanged, this, [target](const QVariant &value) {
        if (target)
            target->move(value.toPoint());
    });
    // Finished or stopped early, the entry is cleared.
    connect(animation, &QAbstractAnimation::stateChanged, this,
        [this, identifier, animation](QAbstractAnimation::State state) {
            if (state != QAbstractAnimation::Stopped)
                return;
            m_animations.removeAll(animation);
            animation->deleteLater();
            animationDidStop(identifier);
        });
    m_animations.append(animation);
    // The new view has stood at its final place until now; it moves before the event loop can
    // paint it there.
    view->move(from);
    animation->start();
}

// Ends one slide: an incoming view stays and is told so, an outgoing one is removed. The entry is
// taken out before the panes are called, so they see the tables already updated. A view deleted in
// the meantime reads as null and is skipped.
void PathPaneContainerController::animationDidStop(const QString &identifier)
{
    if (identifier.isEmpty())
        return;
    if (m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.contains(identifier)) {
        QPointer<PathPaneContainerControllerOuterPaneView> view =
            m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.take(identifier);
        if (view) {
            if (BaseFunctionPaneController *pane = view->paneController())
                pane->didEndOrderInPaneAnimation();
            view->didEndOrderInPaneAnimation();
        }
    }
    if (m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.contains(identifier)) {
        QPointer<PathPaneContainerControllerOuterPaneView> view =
            m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.take(identifier);
        if (view) {
            if (BaseFunctionPaneController *pane = view->paneController())
                pane->didEndOrderOutPaneAnimation();
            if (view == m_outerPaneViewToOrderOut)
                m_outerPaneViewToOrderOut = nullptr;
            removeOuterPaneView(view);
        }
    }
}

// Accepts null. Teardown runs while the view still has its parent; losing the parent afterwards
// takes it out of the children that the content view resizes.
void PathPaneContainerController::removeOuterPaneView(PathPaneContainerControllerOuterPaneView *view)
{
    if (!view)
        return;
    view->teardown();
    view->hide();
    view->setParent(nullptr);
    // Later: a control of the old pane may still be handling the click that replaced it.
    view->deleteLater();
}

void PathPaneContainerController::tintColorDidChangeManually(const Notification &notification)
{
    QWidget *host = contentView();
    if (!host || !m_currentOuterPaneView)
        return;
    if (notificationObjectIdentity(notification.object)
        != notificationObjectIdentity(notificationObject(host->window())))
        return;
    // Unlike in areAnyPaneAnimationsInProgress, one running slide in either direction is enough,
    // and the tint is left alone.
    if (!m_animationIdentifierToOuterPaneViewDictionaryOrderingIn.isEmpty()
        || !m_animationIdentifierToOuterPaneViewDictionaryOrderingOut.isEmpty())
        return;
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrNull(host);
    if (tint.isValid() && tint != m_currentOuterPaneView->customTintColor())
        m_currentOuterPaneView->setCustomTintColor(tint);
}

// The content view

QString PathPaneContainerController::nibName() const
{
    return QStringLiteral("PathPaneContainerView");
}

bool PathPaneContainerController::manuallyCreateContentView()
{
    auto *view = new PathPaneContainerController_ContentView;
    view->setObjectName(QStringLiteral("PathPaneContainerView"));
    setContentView(view);
    return true;
}

// The content view now exists, so a path set earlier gets its pane; with an empty path the rebuild
// ends without one.
void PathPaneContainerController::nibDidLoad()
{
    NibLoadingPaneController::nibDidLoad();
    rebuildPanes();
}

void PathPaneContainerController::contentViewDidAddToSuperView()
{
    NibLoadingPaneController::contentViewDidAddToSuperView();
    if (auto *window =
            qobject_cast<PathPaneContainerWindow *>(contentView() ? contentView()->window() : nullptr))
        window->setPathPaneContainerController(this);
}

FunctionPaneDescriptionsContainer *PathPaneContainerController::functionPaneDescriptionContainer() const
{
    return m_container;
}

WindowDocument *PathPaneContainerController::document() const
{
    return m_document;
}

AvailableFunctionsBarView *PathPaneContainerController::availableFunctionsBarView() const
{
    return m_availableFunctionsBarView;
}

// The bar is not owned and may be deleted first. Without it no pane name counts as registered and
// no replace direction is known.
void PathPaneContainerController::setAvailableFunctionsBarView(AvailableFunctionsBarView *bar)
{
    m_availableFunctionsBarView = bar;
}

PathPaneContainerControllerOuterPaneView *PathPaneContainerController::currentOuterPaneView() const
{
    return m_currentOuterPaneView;
}
