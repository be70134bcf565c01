#pragma once

#include "app/Controls/ButtonBar.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class BaseFunctionPaneContainerSubViewController;
class BaseFunctionPaneController;
class FunctionPaneContainerViewSplitterView;
class QMouseEvent;
class QTimer;

namespace MainWindowKeys {
// Keys of the parts' hidden states (pane class, part class) and the splitters' data (pane class,
// splitter identifier).
inline constexpr char SubViewControllerIsHiddenKeyFormat[] = "SubViewControllerIsHidden_%1_%2";
inline constexpr char SplitterUserInfoKeyFormat[] = "SplitterUserInfo_%1_%2";
} // namespace MainWindowKeys

// The content view of a pane made of named parts. The pane decides everything about the layout: which
// parts (class names), their rectangles, the splitters between them and where they lie; the container
// creates the parts, places them, slides a part in or out (a frame timer of 0.01 s) when it is shown
// or hidden, lets the user drag the splitters, and stores each part's hidden state under
// "SubViewControllerIsHidden_<pane class>_<part class>".
//
// A hidden part keeps its controller and is laid out like the others; only its view is out of the
// container once it has slid to the rectangle the pane gives it.
class FunctionPaneContainerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int splitterHitThreshold = 3;
    static constexpr int animationTimerIntervalMs = 10;

    explicit FunctionPaneContainerView(QWidget *parent = nullptr);
    ~FunctionPaneContainerView() override;

    BaseFunctionPaneController *functionPaneController() const;
    void setFunctionPaneController(BaseFunctionPaneController *controller);
    bool isFlipped() const { return true; }

    QList<BaseFunctionPaneContainerSubViewController *> subViewControllers() const;
    QList<FunctionPaneContainerViewSplitterView *> splitters() const;

    Q_INVOKABLE void performContentViewInitialization();
    void rebuildSubViewControllersAndAnimate(bool animate);
    void rebuildSplittersAndAnimate(bool animate);
    void layoutSubViewControllersAndAnimate(bool animate);
    BaseFunctionPaneContainerSubViewController *functionPaneSubViewControllerWithName(
        const QString &name) const;

    void hideSubViewControllerWithName(const QString &name);
    void showSubViewControllerWithName(const QString &name);
    void toggleSubViewControllerHiddenWithName(const QString &name);
    bool isSubViewControllerHidden(const QString &name) const;
    bool isSubViewControllerVisible(const QString &name) const;
    QString keyForSubViewControllerIsHidden(const QString &name) const;

    FunctionPaneContainerViewSplitterView *splitterForIdentifier(const QString &identifier) const;
    FunctionPaneContainerViewSplitterView *splitterViewForPoint(
        const QPointF &point, int withThreshold) const;
    // Whether a press at the event's window position lies on a splitter.
    bool checkForSplitterHitWithEvent(QMouseEvent *event) const;
    FunctionPaneContainerViewSplitterView *currentlyDraggingSplitter() const;

    // Forwarded to every part in order.
    Q_INVOKABLE void populateBottomButtonBar(ButtonBar *bar);
    Q_INVOKABLE void pathPaneContainerControllerDidFinishAddingPane();
    Q_INVOKABLE void didBeginOrderInPaneAnimation();
    Q_INVOKABLE void didEndOrderInPaneAnimation();
    Q_INVOKABLE void didBeginOrderOutPaneAnimation();
    Q_INVOKABLE void didEndOrderOutPaneAnimation();
    Q_INVOKABLE void contentViewWillBeRemovedFromSuperView();
    Q_INVOKABLE void teardown();

    bool isAnimationTimerRunning() const;
    // One tick of the frame timer with the given time step (the timer passes the time since the last).
    void subViewControllerAnimationTimerFiredWithTimeDelta(double dt);
    // One step of a number towards its target.
    static float animateSubViewControllerCurrentFrameProperty(float current, float target, float dt);

    // The mouse handling of splitter drags (the window sends a captured drag here).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layoutSplittersWithoutAttachedControllerAndAnimate(bool animate);
    void layoutSplittersWithAttachedControllerAndAnimate(bool animate);
    void checkAndStartSubViewControllerAnimationsIfNeccessary();
    void startSubViewControllersAnimationTimer();
    void stopSubViewControllersAnimationTimer();
    void subViewControllerAnimationTimerFired();
    void setHovering(FunctionPaneContainerViewSplitterView *splitter);

    QPointer<BaseFunctionPaneController> m_functionPaneController;
    std::vector<std::unique_ptr<BaseFunctionPaneContainerSubViewController>> m_subViewControllers;
    QList<QPointer<FunctionPaneContainerViewSplitterView>> m_splitters;
    QPointer<FunctionPaneContainerViewSplitterView> m_currentlyHoveringSplitter;
    QPointer<FunctionPaneContainerViewSplitterView> m_currentlyDraggingSplitter;
    QTimer *m_subViewControllersAnimationTimer = nullptr;
    QElapsedTimer m_subViewControllersAnimationTimerLastFireDate;
    bool m_didTearDown = false;
};
