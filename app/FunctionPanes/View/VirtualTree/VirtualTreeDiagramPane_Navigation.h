#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class VirtualTreeDiagramPane_Navigation_BaseTrackingView;
class VirtualTreeDiagramPane_Navigation_RotationTrackingView;
class VirtualTreeDiagramPane_Navigation_ZoomTrackingView;

// The controls above the 3-D tree's person list: holding the mouse in the rotation control turns the
// scene, in the zoom control zooms it, on every tick while the button is down, the faster the
// farther the pointer is from the control's centre.
class VirtualTreeDiagramPane_Navigation : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit VirtualTreeDiagramPane_Navigation(FunctionPaneContainerView *functionPaneContainerView);
    ~VirtualTreeDiagramPane_Navigation() override;

    VirtualTreeDiagramPane_Navigation_RotationTrackingView *rotationTrackingView() const
    {
        return m_rotation;
    }
    VirtualTreeDiagramPane_Navigation_ZoomTrackingView *zoomTrackingView() const { return m_zoom; }

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    int backgroundMode() const override { return 11; }

    // What a control reports on each tick: the pointer's place from the centre, dead zone taken off.
    void trackingViewChanged(
        VirtualTreeDiagramPane_Navigation_BaseTrackingView *view, const QPointF &position);

private:
    QPointer<VirtualTreeDiagramPane_Navigation_RotationTrackingView> m_rotation;
    QPointer<VirtualTreeDiagramPane_Navigation_ZoomTrackingView> m_zoom;
};

// A joystick-like control: while the mouse is down, every tickMs it reports the pointer's place
// relative to its centre in fractions of its size, less a dead zone of 0.1 on each axis (y grows
// upwards). Idle (no timer, point (0, 0)) until the mouse goes down and again after it comes up.
class VirtualTreeDiagramPane_Navigation_BaseTrackingView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tickMs = 30;
    static constexpr double deadZone = 0.1;
    using Delegate =
        std::function<void(VirtualTreeDiagramPane_Navigation_BaseTrackingView *, const QPointF &)>;

    explicit VirtualTreeDiagramPane_Navigation_BaseTrackingView(QWidget *parent = nullptr);
    ~VirtualTreeDiagramPane_Navigation_BaseTrackingView() override;

    void setTrackingViewDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    QPointF lastTrackingPoint() const { return m_lastTrackingPoint; }
    bool isTracking() const { return m_timer.isActive(); }
    QRectF contentRect() const { return QRectF(rect()).adjusted(4, 4, -4, -4); }
    // The position a pointer at that place in the view reports.
    QPointF trackingPointForLocation(const QPointF &location) const;
    void timerFired();

protected:
    // The highlights of the control's directions with their opacities for a point.
    struct Highlight
    {
        double opacity;
        int direction; // 0 up, 1 down, 2 right, 3 left
    };
    virtual QList<Highlight> highlightsForPoint(const QPointF &point) const = 0;
    virtual bool tracksHorizontally() const = 0;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Delegate m_delegate;
    QPointF m_lastTrackingPoint;
    QTimer m_timer;
};

// Turns the scene: x about the vertical axis, y about the horizontal one.
class VirtualTreeDiagramPane_Navigation_RotationTrackingView
    : public VirtualTreeDiagramPane_Navigation_BaseTrackingView
{
    Q_OBJECT
public:
    using VirtualTreeDiagramPane_Navigation_BaseTrackingView::
        VirtualTreeDiagramPane_Navigation_BaseTrackingView;

protected:
    QList<Highlight> highlightsForPoint(const QPointF &point) const override;
    bool tracksHorizontally() const override { return true; }
};

// Zooms the scene with y.
class VirtualTreeDiagramPane_Navigation_ZoomTrackingView
    : public VirtualTreeDiagramPane_Navigation_BaseTrackingView
{
    Q_OBJECT
public:
    using VirtualTreeDiagramPane_Navigation_BaseTrackingView::
        VirtualTreeDiagramPane_Navigation_BaseTrackingView;

protected:
    QList<Highlight> highlightsForPoint(const QPointF &point) const override;
    bool tracksHorizontally() const override { return false; }
};
