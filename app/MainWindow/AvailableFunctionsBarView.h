#pragma once

#include "app/Controls/Bar.h"

#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "KinweaveCore/Registry/PaneCategory.h"

#include <QHash>
#include <QList>
#include <QPointer>

class AvailableFunctionsBarViewBaseContentView;
class FunctionPaneDescriptionsContainer;
class PathPaneContainerController;
class QVariantAnimation;

// The bar of available functions under a window's toolbar. It shows the functions of the current
// category or, deeper in the path, the title of the pane on screen with a back button, and keeps the
// current category, the window's path and each category's remembered path in step.
//
// Every content change records its direction in lastReplaceAnimation (0 none, 1 backward, 2 forward);
// the path controller slides the panes the same way. The old content slides out while the new one
// slides in, unless "AnimateGUIElements" is off.
class AvailableFunctionsBarView : public Bar
{
    Q_OBJECT
public:
    enum ReplaceAnimation : int {
        NoReplaceAnimation = 0,
        BackwardReplaceAnimation = 1,
        ForwardReplaceAnimation = 2,
    };
    static constexpr int slideDistance = 100;
    static constexpr int slideDurationMs = 300;

    explicit AvailableFunctionsBarView(QWidget *parent = nullptr);
    ~AvailableFunctionsBarView() override;

    const PaneCategoryList &availablePaneCategories() const { return m_availablePaneCategories; }
    void setAvailablePaneCategories(const PaneCategoryList &categories);

    PaneCategory *currentPaneCategory() const { return m_currentPaneCategory.get(); }
    // Makes the bar's category of that identifier current and restores its remembered path.
    void setCurrentPaneCategory(PaneCategory *category);
    PaneCategory *paneCategoryForFunctionPaneDescription(const FunctionPaneDescription &description) const;

    int lastReplaceAnimation() const { return m_lastReplaceAnimation; }
    void setLastReplaceAnimation(int animation) { m_lastReplaceAnimation = animation; }
    void resetLastReplaceAnimation() { m_lastReplaceAnimation = NoReplaceAnimation; }

    PathPaneContainerController *pathPaneContainerController() const;
    virtual void setPathPaneContainerController(PathPaneContainerController *controller);
    FunctionPaneDescriptionsContainer *currentFunctionPaneDescriptionsContainer() const;
    void setCurrentFunctionPaneDescriptionsContainer(FunctionPaneDescriptionsContainer *container);
    AvailableFunctionsBarViewBaseContentView *currentContentView() const;

    // The path changed or its titles did (a pane changed its own parameters).
    virtual void updateForChangedFunctionPaneDescriptions();
    // The path controller calls this before it rebuilds for a change of the path, so the bar has
    // recorded the direction by then whichever of the two heard the change first.
    void catchUpWithChangedFunctionPaneDescriptions();
    // The database's read-only state changed: functions for writable databases only follow it.
    virtual void updateForChangedDisabledFunctionPaneDescriptions();
    void replaceCurrentContentViewWithContentView(
        AvailableFunctionsBarViewBaseContentView *view, int animation);
    // Content views whose slides are still running.
    int runningContentSlides() const { return int(m_orderingIn.size() + m_orderingOut.size()); }
    // Forgets the controller and the path; safe to call twice.
    virtual void teardown();

signals:
    void currentPaneCategoryWillChange();
    void currentPaneCategoryDidChange();
    void functionPaneDescriptionsUpdated();
    void disabledFunctionPaneDescriptionsUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateForChangedPaneCategoryWithOldCategory(const std::shared_ptr<PaneCategory> &old);
    void pathDidChange();
    void rememberPathInCurrentCategory();
    std::shared_ptr<PaneCategory> sharedCategory(const PaneCategory *category) const;
    void makeCategoryCurrent(const std::shared_ptr<PaneCategory> &category);
    AvailableFunctionsBarViewBaseContentView *newContentViewForPath();
    void slide(AvailableFunctionsBarViewBaseContentView *view, const QPoint &from, const QPoint &to,
        bool fadeIn, bool orderOut);
    void slideDidStop(const QString &identifier);

    PaneCategoryList m_availablePaneCategories;
    std::shared_ptr<PaneCategory> m_currentPaneCategory;
    int m_lastReplaceAnimation = NoReplaceAnimation;
    QPointer<PathPaneContainerController> m_pathPaneContainerController;
    QPointer<FunctionPaneDescriptionsContainer> m_container;
    QPointer<AvailableFunctionsBarViewBaseContentView> m_currentContentView;
    bool m_isChangingFunctionPaneDescriptionsContainer = false;
    bool m_pathChangePending = false;
    QList<QPointer<AvailableFunctionsBarViewBaseContentView>> m_orderingIn;
    QList<QPointer<AvailableFunctionsBarViewBaseContentView>> m_orderingOut;
    QHash<QString, QPointer<AvailableFunctionsBarViewBaseContentView>> m_animationToContentView;
};
