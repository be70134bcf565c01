#pragma once

#include "app/Controls/Bar.h"

#include "KinweaveCore/Registry/PaneCategory.h"

#include <QPointer>

class PathPaneContainerController;

// The bar of available functions under a window's toolbar, as the path controller sees it: the
// registry it offers, the direction of the last change of the path it made (0 none, 1 backward,
// 2 forward) and the refreshes the controller asks of it. Its buttons and category strip build on
// this.
class AvailableFunctionsBarView : public Bar
{
    Q_OBJECT
public:
    enum ReplaceAnimation : int {
        NoReplaceAnimation = 0,
        BackwardReplaceAnimation = 1,
        ForwardReplaceAnimation = 2,
    };

    explicit AvailableFunctionsBarView(QWidget *parent = nullptr);
    ~AvailableFunctionsBarView() override;

    const PaneCategoryList &availablePaneCategories() const { return m_availablePaneCategories; }
    void setAvailablePaneCategories(const PaneCategoryList &categories);

    int lastReplaceAnimation() const { return m_lastReplaceAnimation; }
    void setLastReplaceAnimation(int animation) { m_lastReplaceAnimation = animation; }
    void resetLastReplaceAnimation() { m_lastReplaceAnimation = NoReplaceAnimation; }

    PathPaneContainerController *pathPaneContainerController() const;
    virtual void setPathPaneContainerController(PathPaneContainerController *controller);

    // The titles of the path changed (a pane changed its own parameters).
    virtual void updateForChangedFunctionPaneDescriptions();
    // The database's read-only state changed: functions for writable databases only follow it.
    virtual void updateForChangedDisabledFunctionPaneDescriptions();
    // Forgets the controller; safe to call twice.
    virtual void teardown();

signals:
    void functionPaneDescriptionsUpdated();
    void disabledFunctionPaneDescriptionsUpdated();

private:
    PaneCategoryList m_availablePaneCategories;
    int m_lastReplaceAnimation = NoReplaceAnimation;
    QPointer<PathPaneContainerController> m_pathPaneContainerController;
};
