#pragma once

#include "app/MainWindow/NibLoadingPaneController.h"

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include "KinweaveCore/Support/RunLoopObserver.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class AvailableFunctionsBarView;
class BaseFunctionPaneController;
class ButtonBar;
class CoreDataPackageController;
class FunctionPaneDescriptionsContainer;
class WindowDocument;
class Notification;
class PathPaneBackgroundView;
class PathPaneContainerControllerOuterPaneView;
class QVariantAnimation;

// Shows, in one window, the pane named by the last description of the window's path, and is the one
// way panes and components change that path.
//
// It follows the path: on each change the pane on screen may update itself in place; otherwise the
// controller drops the descriptions their classes reject from the end of the path, makes the new pane
// by name inside a new outer view and slides it in while the old one slides out. A pane whose class
// asks for a loading screen is loaded once the spinner is on screen, when the event loop is about to
// wait; a change of the path before then cancels that load.
//
// Presenting a description replaces the whole path when its pane is the pane of a registered function
// and appends it otherwise. Slide types: 0 none; 10, 11 vertical; 12 the incoming pane from the left,
// 13 from the right. Slides run only while "AnimateGUIElements" is on and animations are not disabled.
class PathPaneContainerController : public NibLoadingPaneController
{
    Q_OBJECT
public:
    enum AnimationType : int {
        NoAnimation = 0,
        SlideFromBelowAnimation = 10,
        SlideFromAboveAnimation = 11,
        SlideFromLeftAnimation = 12,
        SlideFromRightAnimation = 13,
    };
    static constexpr int slideDurationMs = 350;

    explicit PathPaneContainerController(QObject *parent = nullptr);
    ~PathPaneContainerController() override;

    // Changing the path, each with a history snapshot first.
    void modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
        const FunctionPaneDescription &description);
    void appendFunctionPaneWithFunctionPaneDescription(const FunctionPaneDescription &description);
    void replaceFunctionPaneWithFunctionPaneDescription(const FunctionPaneDescription &description);
    void replaceAllFunctionPanesWithFunctionPaneDescription(const FunctionPaneDescription &description);
    void removeLastFunctionPane();

    FunctionPaneDescriptionsContainer *functionPaneDescriptionContainer() const;
    // The controller owns a container that has no parent; then it rebuilds.
    void setFunctionPaneDescriptionContainer(FunctionPaneDescriptionsContainer *container);
    WindowDocument *document() const;
    void setDocument(WindowDocument *document);
    // The package of the document, whose read-only state the panes follow.
    CoreDataPackageController *coreDataPackageController() const;
    AvailableFunctionsBarView *availableFunctionsBarView() const;
    void setAvailableFunctionsBarView(AvailableFunctionsBarView *bar);

    BaseFunctionPaneController *currentPaneController() const;
    PathPaneContainerControllerOuterPaneView *currentOuterPaneView() const;
    ButtonBar *bottomButtonBarForCurrentPane() const;
    PathPaneBackgroundView *pathPaneBackgroundView() const;

    void rebuildPanes();
    void rebuildPanesOrUpdateIfPossible(bool updateIfPossible);
    // The current description's pane afresh, without animation.
    void reloadCurrentPane();
    void removeCurrentPane();
    void flushAllPanes();
    void manualUpdateForDisplayNameChange();
    bool isDelayedAddPending() const;

    // Yes while slide-in and slide-out animations are both running.
    bool areAnyPaneAnimationsInProgress() const;
    void disablePaneAnimations();
    void enablePaneAnimations();
    void orderInPaneWithOuterPaneView(PathPaneContainerControllerOuterPaneView *outerPaneView,
        PathPaneContainerControllerOuterPaneView *previous);
    // The type the last transition used.
    int lastAnimationType() const { return m_lastAnimationType; }
    // Start and end of a slide of the given type for a view at position with size, the other view of
    // the slide having otherSize: where the incoming view starts, and where the outgoing one ends.
    static QPoint incomingStartPosition(int type, const QPoint &position, const QSize &size);
    static QPoint outgoingEndPosition(int type, const QPoint &position, const QSize &size);

    QString nibName() const override;
    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void contentViewDidAddToSuperView() override;
    void teardown() override;

signals:
    void functionPaneDescriptionContainerWillChange();
    void functionPaneDescriptionContainerDidChange();

private:
    void functionPaneDescriptionsDidChange();
    void delayedAddPaneForFunctionPaneDescription(const FunctionPaneDescription &description);
    void addObserverForDisplayNameForPane(BaseFunctionPaneController *pane);
    void removeObserverForDisplayNameForPane();
    void tintColorDidChangeManually(const Notification &notification);
    void readOnlyStateDidChange();
    void startSlide(PathPaneContainerControllerOuterPaneView *view, const QPoint &from, const QPoint &to,
        bool orderOut, const QString &identifier);
    void animationDidStop(const QString &identifier);
    void removeOuterPaneView(PathPaneContainerControllerOuterPaneView *view);
    bool isRegisteredFunctionPaneName(const QString &name) const;

    QPointer<WindowDocument> m_document;
    QPointer<CoreDataPackageController> m_observedPackageController;
    QPointer<AvailableFunctionsBarView> m_availableFunctionsBarView;
    QPointer<FunctionPaneDescriptionsContainer> m_container;
    QPointer<PathPaneContainerControllerOuterPaneView> m_currentOuterPaneView;
    QPointer<PathPaneContainerControllerOuterPaneView> m_outerPaneViewToOrderOut;
    RunLoopObserver::Handle m_delayedRebuildObserverRef = 0;
    bool m_isCurrentlyModifyingFunctionPaneDescriptionsContainer = false;
    QHash<QString, QPointer<PathPaneContainerControllerOuterPaneView>>
        m_animationIdentifierToOuterPaneViewDictionaryOrderingIn;
    QHash<QString, QPointer<PathPaneContainerControllerOuterPaneView>>
        m_animationIdentifierToOuterPaneViewDictionaryOrderingOut;
    QList<QPointer<QVariantAnimation>> m_animations;
    quint8 m_disablePaneAnimationsCounter = 0;
    QList<int> m_displayNameObservations;
    int m_lastAnimationType = NoAnimation;
    bool m_didTearDown = false;
};
