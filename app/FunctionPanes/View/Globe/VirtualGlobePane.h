#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/TouchBar.h"

#include <QPointer>

class FunctionPaneContainerView;
class OSMOpenGLView;
class Person;
class VirtualGlobePane_MainView;

namespace VirtualGlobePaneKeys {
inline constexpr char TextTable[] = "VirtualGlobePane";
inline constexpr char MainViewName[] = "VirtualGlobePane_MainView";
inline constexpr char PersonSelectionName[] = "VirtualGlobePane_PersonSelection";
inline constexpr char PersonSelectionSplitter[] = "personSelectionSplitter";
inline constexpr char TouchBarZoomIn[] = "zoomIn";
inline constexpr char TouchBarZoomOut[] = "zoomOut";
inline constexpr char TouchBarTimeline[] = "timeline";
} // namespace VirtualGlobePaneKeys

// The globe function: the rotatable globe on the left, the list of persons whose events it shows
// on the right. The bottom bar and the Touch Bar zoom the globe; the options popover sets what the
// globe draws (read by it every frame) and the time frame of the list (which rebuilds the list).
class VirtualGlobePane : public BaseOptionsFunctionPaneController
{
    Q_OBJECT
public:
    static constexpr int touchBarDelayMs = 100;

    explicit VirtualGlobePane(const FunctionPaneDescription &description);
    ~VirtualGlobePane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }

    VirtualGlobePane_MainView *mainView() const;
    OSMOpenGLView *openGLView() const;
    ButtonBarButton *zoomInButton() const { return m_zoomInButton; }
    ButtonBarButton *zoomOutButton() const { return m_zoomOutButton; }

    void zoomIn();
    void zoomOut();
    // The person list lists again (the time frame changed).
    void rebuild();
    void personSelectionDoubleClickedPerson(Person *person);

    // Pane hooks.
    QString optionsNibName() const override { return QStringLiteral("VirtualGlobeOptionsPresenter"); }
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override;
    bool manuallyCreateContentView() override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void teardown() override;

    // The Touch Bar: zoom buttons and, once the globe is there, the timeline of its events.
    QObject *touchBar() const override;
    // Renews the Touch Bar 0.1 s after the last of a row of requests.
    void updateTouchBar();
    void delayedUpdateTouchBar();
    void redrawTouchBarAndUpdatePointerPosition(bool updatePointerPosition);
    void teardownTouchBar();
    QWidget *timeline() const { return m_timeline; }

signals:
    // The person list is asked to list again.
    void personSelectionRebuildRequested();

private:
    FunctionPaneContainerView *containerView() const;
    QWidget *makeTimelineView() const;

    ListBesideContentLayout m_layout;
    QPointer<ButtonBarButton> m_zoomInButton;
    QPointer<ButtonBarButton> m_zoomOutButton;
    mutable QPointer<QWidget> m_timeline;
    mutable QPointer<TouchBar> m_touchBar;
};
