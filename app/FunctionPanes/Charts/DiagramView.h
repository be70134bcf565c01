#pragma once

#include "app/Controls/BaseCALayerNSView.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/OverlayScroller.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Support/Message.h"

#include <QPointer>
#include <QRectF>

#include <limits>
#include <memory>

class BaseDiagramObject;
class DiagramView;
class QVariantAnimation;

// What a chart view tells and asks its owner (every operation optional; the bodies are the answers
// of an owner that gives none).
class DiagramViewDelegateProtocol
{
public:
    virtual ~DiagramViewDelegateProtocol() = default;
    // A press on an object's layer; no refuses it (the press then pans the chart).
    virtual bool diagramObjectValidForMouseDown(BaseDiagramObject *) { return true; }
    virtual void diagramObjectHasBeenClicked(BaseDiagramObject *) { }
    virtual void mouseHasEnteredDiagramObject(BaseDiagramObject *) { }
    virtual void mouseHasExitedDiagramObject(BaseDiagramObject *) { }
    // After every zoom change.
    virtual void zoomFactorChanged() { }
    // The zoom limits, asked whenever a zoom is set.
    virtual float minimumZoomFactor() const { return 0; }
    virtual float maximumZoomFactor() const { return std::numeric_limits<float>::max(); }
    // After every change of the visible part.
    virtual void diagramViewDidScroll(DiagramView *) { }
};

// A chart container as a zoomable, scrollable layer tree. The objects' layers lie in one container
// layer that fills the view; scrolling moves only that layer's sublayer transform, and only the
// layers whose zoomed bounds meet the visible part keep a drawing: the others drop theirs on every
// scroll, zoom and resize.
//
// Two spaces: object space is the chart at zoom 1 (y up); zoomed space is object space times the
// zoom. The visible rectangle and the scroll area are in zoomed space. The view's pair of scrollers
// lies beside it in its parent, not inside a scroll area.
class DiagramView : public BaseCALayerNSView,
                    public DiagramObjectsContainerDelegateProtocol,
                    public BaseDiagramObjectLayerViewProtocol
{
    Q_OBJECT
public:
    // How far the scroll area reaches beyond the objects, in object units.
    static constexpr double scrollAreaMargin = 20;
    // The visible part is taken this much wider or higher where a scroller is hidden.
    static constexpr double hiddenScrollerAllowance = 11;
    // A press and release on an object is a click while the mouse went less far than this.
    static constexpr double clickDragLimit = 5;
    // Wheel: points panned per point of wheel delta; with Ctrl, wheel points per unit of zoom.
    static constexpr double wheelPanFactor = 1.5;
    static constexpr double wheelZoomDivisor = 300;
    // One step of a wheel, in points of delta (a notch is 120 eighths of a degree).
    static constexpr double wheelPointsPerStep = 15;
    // Fitting leaves this share of the view around the chart.
    static constexpr float fitMargin = 0.99f;
    static constexpr int errorBadgeDelayMilliseconds = 10;
    static constexpr double scrollerLineStep = 0.005;
    static constexpr int transformAnimationMilliseconds = 220;

    enum ZoomFittingMode : int {
        FitWholeChart = 0,
        FitWidth = 10,
        FitHeight = 11,
    };

    // Made by class (the chart panes ask for the class of their view).
    Q_INVOKABLE explicit DiagramView(QWidget *parent = nullptr);
    ~DiagramView() override;

    // The view fills its parent and follows its size, less the room it gives its scrollers.
    void setFillsSuperview(bool fills);

    DiagramObjectsContainer *objectsContainer() const { return m_objectsContainer; }
    // The same container again changes nothing, so the zoom and the scroll position stay.
    virtual void setObjectsContainer(DiagramObjectsContainer *container);
    DrawingLayer *objectsContainerLayer() const { return m_objectsContainerLayer.get(); }
    DiagramViewDelegateProtocol *delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(DiagramViewDelegateProtocol *delegate) { m_delegate = delegate; }

    float zoomFactor() const { return m_zoomFactor; }
    // Zooms about the middle of the visible part, within the delegate's limits.
    virtual void setZoomFactor(float zoomFactor, bool animated);
    void setZoomFactorToFitWithMaxZoomFactor(float maxZoomFactor, float minZoomFactor, int mode);
    // Brings the object to the middle of the view.
    void focusOnDiagramObject(BaseDiagramObject *object);
    QPointF centerOfCurrentViewRectInObjectSpace() const;
    QRectF currentViewRectInObjectSpace() const;
    QRectF currentViewRect() const { return m_currentViewRect; }
    QRectF currentScrollArea() const { return m_currentScrollArea; }
    QRectF boundsOfObjects() const { return m_boundsOfObjects; }
    // Scrolls so that the visible part begins there (zoomed space), within the scroll area.
    void scrollToOrigin(const QPointF &origin);
    bool currentViewIsLocked() const { return m_currentViewIsLocked; }
    void setCurrentViewIsLocked(bool locked) { m_currentViewIsLocked = locked; }
    double totalDraggingLengthAfterMouseDown() const { return m_totalDraggingLengthAfterMouseDown; }

    // Shows the message's text as a badge a moment later (an empty message removes the badge); of
    // several calls within the moment only the last shows.
    void presentErrorBadgeWithError(const Message &error);
    ErrorBadgeLayer *errorBadgeLayer() const { return m_errorBadgeLayer; }
    bool isErrorBadgePending() const;

    // Puts the layers of the objects (all of them when none are given) into the container layer and,
    // when asked, draws the visible ones and drops the others' drawings.
    void rebuildLayersForObjects(const QList<BaseDiagramObject *> *objects, bool andDisplayVisibleLayers);
    // Recomputes the visible part, the scrollers and the transform.
    void updateContainerTransformAnimated(bool animated);
    // What may be scrolled to, in object space.
    virtual QRectF smallestScrollAreaRect() const;
    virtual bool animationsEnabled() const { return true; }

    OverlayScroller *verticalScroller() const { return m_verticalScroller; }
    void setVerticalScroller(OverlayScroller *scroller);
    OverlayScroller *horizontalScroller() const { return m_horizontalScroller; }
    void setHorizontalScroller(OverlayScroller *scroller);
    // A scroller's knob size and position, 0 to 1 (the vertical one's 0 is the top).
    static double knobProportionOfScroller(const OverlayScroller *scroller);
    static double valueOfScroller(const OverlayScroller *scroller);

    // DiagramObjectsContainerDelegateProtocol.
    void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &objects) override;
    // BaseDiagramObjectLayerViewProtocol.
    QRectF currentlyVisibleRectForDiagramObjectLayer(BaseDiagramObjectLayer *layer) override;
    QRectF onScreenRectOfDiagramObjectLayer(BaseDiagramObjectLayer *layer) override;

    // BaseCALayerNSView.
    bool mouseDown(const QPointF &point, CALayerResponder *inLayer) override;
    bool mouseUp(
        const QPointF &point, CALayerResponder *inLayer, bool inside, bool mouseDraggedAfterDown) override;
    bool mouseEnteredInLayer(CALayerResponder *layer) override;
    bool mouseExitedInLayer(CALayerResponder *layer) override;
    bool mouseDownWithoutResponderHit(const QPointF &point) override;
    bool mouseDraggedInLayer(CALayerResponder *layer, const QPointF &toPoint, const QPointF &delta) override;
    bool mouseDraggedWithoutResponderHit(const QPointF &point, const QPointF &delta) override;
    void viewFrameDidChange() override;
    void viewDidChangeBackingProperties() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Pans by a delta of view units (y down), as a drag does.
    void mouseDraggedWithDelta(const QPointF &delta);
    void scrollerStyleDidChange();

private:
    void updateViewFrameSize();
    void fillSuperview();
    void updateScrollerVisibilityAndPositions(bool verticalVisible, bool horizontalVisible);
    void horizontalScrollerChanged(int action);
    void verticalScrollerChanged(int action);
    void createMissingScrollers();
    void setScrollerState(OverlayScroller *scroller, double proportion, double value);
    void applyContainerTransform(bool animated);
    QRectF visibleRectForDisplay() const;
    float clampedZoomFactor(float zoomFactor) const;
    void presentPendingErrorBadge();

    QPointer<DiagramObjectsContainer> m_objectsContainer;
    std::unique_ptr<DrawingLayer> m_objectsContainerLayer;
    DiagramViewDelegateProtocol *m_delegate = nullptr;
    float m_zoomFactor = 1;
    QRectF m_boundsOfObjects;
    QRectF m_currentScrollArea;
    QRectF m_currentViewRect;
    bool m_currentViewIsLocked = false;
    double m_totalDraggingLengthAfterMouseDown = 0;
    QPointer<OverlayScroller> m_verticalScroller;
    QPointer<OverlayScroller> m_horizontalScroller;
    bool m_viewFrameDidChangeSuspended = false;
    bool m_verticalScrollerDidInsetView = false;
    bool m_horizontalScrollerDidInsetView = false;
    bool m_updatingScrollers = false;
    bool m_fillsSuperview = false;
    int m_scrollerInset = 0;
    QPointer<QWidget> m_observedSuperview;
    QPointer<ErrorBadgeLayer> m_errorBadgeLayer;
    Message m_errorToDisplayAfterDelay;
    // What the screen shows of the zoom that was left, for a zoom that animates.
    double m_scaleOfPreviousZoom = 1;
    QTransform m_targetTransform;
    QPointer<QVariantAnimation> m_transformAnimation;
};
