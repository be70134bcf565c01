/*
 * Keeps three things in step: the current category, the path in the container and the content view
 * on screen. Control enters from two sides. Picking a category writes its remembered path into the
 * container and builds a view for it, while a change of the path picks the matching category and
 * updates or replaces the view. A flag held during the first direction stops the container's
 * signals from starting the second. Both directions end in one replace routine that can slide the
 * old view out and the new one in. Categories are looked up in the available list, so that list
 * has to be set before a path arrives.
 */
#include "app/MainWindow/AvailableFunctionsBarView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"
#include "app/MainWindow/AvailableFunctionsBarViewSingleFunctionContentView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QUuid>
#include <QVariantAnimation>

AvailableFunctionsBarView::AvailableFunctionsBarView(QWidget *parent)
    : Bar(parent)
{
    setDrawBlackLineAtBottom(true);
    setMinimumHeight(44);
}

// Inside a destructor the virtual call reaches this class's own teardown(); a subclass override no
// longer runs here, so a subclass must clean up in its own destructor.
AvailableFunctionsBarView::~AvailableFunctionsBarView()
{
    teardown();
}

// Just swaps the list. The current category and the view stay as they are, and a category dropped
// from the list lives on while m_currentPaneCategory shares it.
void AvailableFunctionsBarView::setAvailablePaneCategories(const PaneCategoryList &categories)
{
    m_availablePaneCategories = categories;
}

PathPaneContainerController *AvailableFunctionsBarView::pathPaneContainerController() const
{
    return m_pathPaneContainerController;
}

void AvailableFunctionsBarView::setPathPaneContainerController(PathPaneContainerController *controller)
{
    if (controller == m_pathPaneContainerController)
        return;
    // Without this a controller that has been replaced could still switch the bar's container.
    if (m_pathPaneContainerController)
        disconnect(m_pathPaneContainerController, nullptr, this, nullptr);
    m_pathPaneContainerController = controller;
    if (controller) {
        connect(controller, &PathPaneContainerController::functionPaneDescriptionContainerDidChange, this,
            [this] {
                if (m_pathPaneContainerController)
                    setCurrentFunctionPaneDescriptionsContainer(
                        m_pathPaneContainerController->functionPaneDescriptionContainer());
            });
        // The signal reports later changes only, so the container the controller already has must
        // be fetched here.
        setCurrentFunctionPaneDescriptionsContainer(controller->functionPaneDescriptionContainer());
    } else {
        setCurrentFunctionPaneDescriptionsContainer(nullptr);
    }
}

FunctionPaneDescriptionsContainer *AvailableFunctionsBarView::currentFunctionPaneDescriptionsContainer() const
{
    return m_container;
}

void AvailableFunctionsBarView::setCurrentFunctionPaneDescriptionsContainer(
    FunctionPaneDescriptionsContainer *container)
{
    if (container == m_container)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    // A pending mark left by the previous container says nothing about the new one.
    m_pathChangePending = false;
    // With no container the bar keeps its last category and view on screen.
    if (!container)
        return;
    // The first signal marks a change as under way and the second consumes the mark, which lets
    // catchUpWithChangedFunctionPaneDescriptions() run early without the work being done twice.
    connect(container, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsWillChange, this,
        [this] { m_pathChangePending = true; });
    connect(container, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsDidChange, this,
        &AvailableFunctionsBarView::catchUpWithChangedFunctionPaneDescriptions);
    pathDidChange();
}

AvailableFunctionsBarViewBaseContentView *AvailableFunctionsBarView::currentContentView() const
{
    return m_currentContentView;
}

// Finds the shared pointer that already owns this category. Wrapping the raw pointer in a new
// shared_ptr would create a second owner and delete the category twice. Null or an unlisted
// category gives null.
std::shared_ptr<PaneCategory> AvailableFunctionsBarView::sharedCategory(const PaneCategory *category) const
{
    for (const std::shared_ptr<PaneCategory> &candidate : m_availablePaneCategories) {
        if (candidate.get() == category)
            return candidate;
    }
    return nullptr;
}

// Matches by identifier, so the caller may pass another instance and the bar still uses its own.
// Null, or an identifier that is not in the list, clears the current category and, when there is a
// container, empties its path. Asking for the category that is already current does nothing.
void AvailableFunctionsBarView::setCurrentPaneCategory(PaneCategory *category)
{
    if (category == m_currentPaneCategory.get()
        || (category && m_currentPaneCategory
            && category->identifier() == m_currentPaneCategory->identifier()))
        return;
    // Holds the old category past the switch, because its order and its remembered path are still
    // needed afterwards.
    const std::shared_ptr<PaneCategory> old = m_currentPaneCategory;
    std::shared_ptr<PaneCategory> found;
    if (category) {
        for (const std::shared_ptr<PaneCategory> &candidate : m_availablePaneCategories) {
            if (candidate->identifier() == category->identifier()) {
                found = candidate;
                break;
            }
        }
    }
    makeCategoryCurrent(found);
    updateForChangedPaneCategoryWithOldCategory(old);
}

// The first signal goes out while currentPaneCategory() still returns the old category, the second
// when it returns the new one.
void AvailableFunctionsBarView::makeCategoryCurrent(const std::shared_ptr<PaneCategory> &category)
{
    if (category == m_currentPaneCategory)
        return;
    emit currentPaneCategoryWillChange();
    m_currentPaneCategory = category;
    emit currentPaneCategoryDidChange();
}

// Compares pane names alone and returns the first match in list order, so a pane offered by two
// categories counts as belonging to the earlier one.
PaneCategory *AvailableFunctionsBarView::paneCategoryForFunctionPaneDescription(
    const FunctionPaneDescription &description) const
{
    if (!description)
        return nullptr;
    const QString name = description.functionPaneName();
    for (const std::shared_ptr<PaneCategory> &category : m_availablePaneCategories) {
        for (PaneCategoryFunction *function : category->functions()) {
            if (function->functionPaneDescription().functionPaneName() == name)
                return category.get();
        }
    }
    return nullptr;
}

void AvailableFunctionsBarView::updateForChangedPaneCategoryWithOldCategory(
    const std::shared_ptr<PaneCategory> &old)
{
    m_lastReplaceAnimation = NoReplaceAnimation;
    // Has to be read before the container is given the new path, or the old category would
    // remember the new category's panes.
    const FunctionPaneDescriptionList present =
        m_container ? m_container->functionPaneDescriptions() : FunctionPaneDescriptionList();
    if (old)
        old->setRecentSelectedFunctionPaneDescriptions(present);

    FunctionPaneDescriptionList path;
    if (m_currentPaneCategory) {
        // A category that remembers no path opens on its first function; one without functions
        // yields an empty path.
        path = m_currentPaneCategory->recentSelectedFunctionPaneDescriptions();
        if (path.isEmpty() && !m_currentPaneCategory->functions().isEmpty())
            path = {m_currentPaneCategory->functions().first()->functionPaneDescription()};
    }

    int direction = NoReplaceAnimation;
    // Compares the categories' order: going from 2 to 5 slides forward, from 5 to 2 backward, and
    // equal orders do not slide.
    if (old && m_currentPaneCategory && old != m_currentPaneCategory) {
        if (m_currentPaneCategory->order() > old->order())
            direction = ForwardReplaceAnimation;
        else if (m_currentPaneCategory->order() < old->order())
            direction = BackwardReplaceAnimation;
    }
    // Recorded before the container changes, so that whoever reacts to the new path already finds
    // the direction.
    m_lastReplaceAnimation = direction;

    if (m_container) {
        // While this is set, pathDidChange() merely stores the path in the current category, which
        // is already the new one. Otherwise it would update the view here as well as below.
        m_isChangingFunctionPaneDescriptionsContainer = true;
        // The first category of a window leaves no history.
        m_container->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            path, bool(m_currentContentView));
        m_isChangingFunctionPaneDescriptionsContainer = false;
    }
    AvailableFunctionsBarViewBaseContentView *view = newContentViewForPath();
    view->updateWithFunctionPaneDescriptionsContainer(m_container, m_currentPaneCategory.get(), nullptr);
    replaceCurrentContentViewWithContentView(view, direction);
}

AvailableFunctionsBarViewBaseContentView *AvailableFunctionsBarView::newContentViewForPath()
{
    const FunctionPaneDescriptionList path =
        m_container ? m_container->functionPaneDescriptions() : FunctionPaneDescriptionList();
    // An empty path also gets the strip of functions; two or more panes get the title of the last
    // one.
    if (path.size() <= 1)
        return new AvailableFunctionsBarViewCategoriesContentView(rect(), this, m_currentPaneCategory.get());
    return new AvailableFunctionsBarViewSingleFunctionContentView(rect(), this, path.last());
}

void AvailableFunctionsBarView::catchUpWithChangedFunctionPaneDescriptions()
{
    if (!m_pathChangePending)
        return;
    // Cleared before the work starts, so a nested call returns at once.
    m_pathChangePending = false;
    pathDidChange();
}

// Skips the pending check on purpose of its callers: a pane that changes its own parameters alters
// titles without any change being announced.
void AvailableFunctionsBarView::updateForChangedFunctionPaneDescriptions()
{
    pathDidChange();
    emit functionPaneDescriptionsUpdated();
}

// Brings view and category in line with the container. One pane that belongs to a category shows
// the strip; any other path that is not empty shows a title; an empty path leaves view and
// category alone.
void AvailableFunctionsBarView::pathDidChange()
{
    if (m_isChangingFunctionPaneDescriptionsContainer || !m_container) {
        rememberPathInCurrentCategory();
        return;
    }
    const FunctionPaneDescriptionList path = m_container->functionPaneDescriptions();
    PaneCategory *pathCategory =
        path.isEmpty() ? nullptr : paneCategoryForFunctionPaneDescription(path.first());
    auto *strip = qobject_cast<AvailableFunctionsBarViewCategoriesContentView *>(m_currentContentView.data());
    auto *title =
        qobject_cast<AvailableFunctionsBarViewSingleFunctionContentView *>(m_currentContentView.data());

    if (pathCategory && path.size() == 1) {
        bool changed = false;
        // An existing strip is tried first, and a new one is built when there is none or it
        // returns false for this category.
        if (strip
            && strip->updateWithFunctionPaneDescriptionsContainer(m_container, pathCategory, &changed)) {
            if (changed)
                m_lastReplaceAnimation = NoReplaceAnimation;
        } else {
            int direction = NoReplaceAnimation;
            if (strip) {
                const int currentOrder = m_currentPaneCategory ? m_currentPaneCategory->order() : 0;
                direction = currentOrder < pathCategory->order() ? ForwardReplaceAnimation
                    : currentOrder > pathCategory->order()       ? BackwardReplaceAnimation
                                                                 : NoReplaceAnimation;
            } else if (title) {
                // Coming from a title to the strip means going up the path, hence backward.
                direction = BackwardReplaceAnimation;
            }
            m_lastReplaceAnimation = direction;
            auto *view = new AvailableFunctionsBarViewCategoriesContentView(rect(), this, pathCategory);
            view->updateWithFunctionPaneDescriptionsContainer(m_container, pathCategory, nullptr);
            replaceCurrentContentViewWithContentView(view, direction);
            makeCategoryCurrent(sharedCategory(pathCategory));
        }
    } else if (!path.isEmpty()) {
        // A single pane that no category lists also lands here and is shown by its title.
        if (!title
            || !title->updateWithFunctionPaneDescriptionsContainer(m_container, pathCategory, nullptr)) {
            int direction = NoReplaceAnimation;
            if (strip) {
                direction = ForwardReplaceAnimation;
            } else if (title) {
                // The pane shown so far tells the direction. If B is shown and the path becomes A,
                // B, C, then B is still in it and the slide is forward. If C is shown and the path
                // shrinks to A, B, then C is gone and the slide is backward.
                const QString shown = title->functionPaneDescription().uniqueIdentifier();
                bool stillInPath = false;
                for (const FunctionPaneDescription &description : path)
                    stillInPath = stillInPath || description.uniqueIdentifier() == shown;
                direction = stillInPath ? ForwardReplaceAnimation : BackwardReplaceAnimation;
            }
            m_lastReplaceAnimation = direction;
            replaceCurrentContentViewWithContentView(
                new AvailableFunctionsBarViewSingleFunctionContentView(rect(), this, path.last()), direction);
        }
        // For a pane outside all categories this makes the current category null.
        if (pathCategory != m_currentPaneCategory.get())
            makeCategoryCurrent(sharedCategory(pathCategory));
    }
    rememberPathInCurrentCategory();
}

void AvailableFunctionsBarView::rememberPathInCurrentCategory()
{
    if (m_currentPaneCategory && m_container)
        m_currentPaneCategory->setRecentSelectedFunctionPaneDescriptions(
            m_container->functionPaneDescriptions());
}

void AvailableFunctionsBarView::updateForChangedDisabledFunctionPaneDescriptions()
{
    if (m_currentContentView)
        m_currentContentView->updateForChangedDisabledFunctionPaneDescriptions();
    emit disabledFunctionPaneDescriptionsUpdated();
}

void AvailableFunctionsBarView::replaceCurrentContentViewWithContentView(
    AvailableFunctionsBarViewBaseContentView *view, int animation)
{
    // Changes the local argument alone; m_lastReplaceAnimation keeps the direction that was
    // recorded.
    if (!GUIAnimations::animateGUIElements())
        animation = NoReplaceAnimation;
    const bool slides = animation == BackwardReplaceAnimation || animation == ForwardReplaceAnimation;
    // Backward gives +100: the old view moves from 0 to 100 while the new one comes from -100 to
    // 0. Forward mirrors this.
    const int offset = animation == BackwardReplaceAnimation ? slideDistance : -slideDistance;
    if (AvailableFunctionsBarViewBaseContentView *old = m_currentContentView) {
        old->willOrderOut();
        if (slides)
            slide(old, old->pos(), old->pos() + QPoint(offset, 0), false, true);
        else
            old->deleteLater(), old->hide();
        m_currentContentView = nullptr;
    }
    if (!view)
        return;
    m_currentContentView = view;
    view->setParent(this);
    view->setGeometry(rect());
    // Needed because setParent() hides a widget.
    view->show();
    view->raise();
    if (slides)
        slide(view, QPoint(-offset, 0), QPoint(0, 0), true, false);
}

void AvailableFunctionsBarView::slide(AvailableFunctionsBarViewBaseContentView *view, const QPoint &from,
    const QPoint &to, bool fadeIn, bool orderOut)
{
    // A view still sliding in that slides out again gives up its first slide.
    qDeleteAll(view->findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly));
    // Deleting a running animation does not emit finished, so slideDidStop() will not clear these
    // entries and they have to be removed by hand.
    for (auto it = m_animationToContentView.begin(); it != m_animationToContentView.end();)
        it = it.value() == view ? m_animationToContentView.erase(it) : std::next(it);
    m_orderingIn.removeAll(view);
    m_orderingOut.removeAll(view);

    // The finished handler carries this identifier, not the view, so one whose entry is gone finds
    // nothing to do.
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_animationToContentView.insert(identifier, view);
    (orderOut ? m_orderingOut : m_orderingIn).append(view);
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(fadeIn ? 0 : 1);
    view->setGraphicsEffect(effect);
    // As a child of the view the animation dies with it, and the search at the top of this method
    // can find it.
    auto *move = new QVariantAnimation(view);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    move->setDuration(slideDurationMs);
    move->setEasingCurve(QEasingCurve::InOutQuad);
    QPointer<AvailableFunctionsBarViewBaseContentView> guarded = view;
    // The effect belongs to the view and is deleted when another one is set, so it is guarded
    // separately from the view.
    QPointer<QGraphicsOpacityEffect> guardedEffect = effect;
    connect(move, &QVariantAnimation::valueChanged, view,
        [guarded, guardedEffect, from, to, fadeIn](const QVariant &value) {
            const double t = value.toDouble();
            if (!guarded)
                return;
            // Sliding in from x 100 to 0, t = 0.5 puts the view at x 50 with opacity 0.5.
            guarded->move(from + (to - from) * t);
            if (guardedEffect)
                guardedEffect->setOpacity(fadeIn ? t : 1 - t);
        });
    connect(move, &QVariantAnimation::finished, this, [this, identifier] { slideDidStop(identifier); });
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void AvailableFunctionsBarView::slideDidStop(const QString &identifier)
{
    // take() removes the entry, so each identifier is handled at most once; the result is null if
    // the entry or the view is gone.
    const QPointer<AvailableFunctionsBarViewBaseContentView> view = m_animationToContentView.take(identifier);
    if (!view)
        return;
    if (m_orderingIn.removeAll(view) > 0) {
        // Removes and deletes the opacity effect, so the resting view is painted directly again.
        view->setGraphicsEffect(nullptr);
        view->move(0, 0);
    }
    if (m_orderingOut.removeAll(view) > 0) {
        view->hide();
        view->deleteLater();
    }
}

void AvailableFunctionsBarView::resizeEvent(QResizeEvent *event)
{
    Bar::resizeEvent(event);
    // A view still sliding in is left alone, since setGeometry() would make it jump to its final
    // place.
    if (m_currentContentView && !m_orderingIn.contains(m_currentContentView))
        m_currentContentView->setGeometry(rect());
}

// Clears the members directly and not through the setters, so the view and the category are not
// touched. After the first call both pointers are null and a second call finds nothing to
// disconnect.
void AvailableFunctionsBarView::teardown()
{
    if (m_pathPaneContainerController)
        disconnect(m_pathPaneContainerController, nullptr, this, nullptr);
    m_pathPaneContainerController = nullptr;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = nullptr;
}
