#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

class QInputEvent;

// A view that shows a tree of drawing layers and turns the mouse into reports per layer. Its root
// layer fills the view; subclasses add their layers to it. The layer under the pointer that takes
// part in the mouse handling (a CALayerResponder, found front to back, hidden layers skipped) gets
// the press, the drags, the release and the pointer entering and leaving: first through the view's
// hooks below, and when a hook does not take the event, through the responder's own operations.
// Presses on no responder, and presses that neither takes, go to the hooks "without responder hit".
//
// Points given with a layer are in the space that layer lies in (its superlayer's sublayer space);
// the other points are in the view's (and root layer's) own space. Deltas are in view units, y
// growing downwards. Each hook answers whether it took the event; the answers here take none.
class BaseCALayerNSView : public QWidget
{
    Q_OBJECT
public:
    explicit BaseCALayerNSView(QWidget *parent = nullptr);
    ~BaseCALayerNSView() override;

    DrawingLayer *layer() const { return m_rootLayer.get(); }

    // The responder under a point of the view, or none.
    CALayerResponder *responderAtPoint(const QPointF &point) const;
    // The event being handled while a hook runs; none otherwise.
    const QInputEvent *currentEvent() const { return m_currentEvent; }
    // Whether the mouse moved since the last press.
    bool mouseDraggedAfterDown() const { return m_mouseDraggedAfterDown; }
    // Whether a press is going on (the button is still down).
    bool isMouseDown() const { return m_pressed; }
    CALayerResponder *hoveredResponder() const { return m_hoveredResponder; }

    // Whether a right press counts as a press (yes here); otherwise it is left to the context menu.
    virtual bool handleRightMouseDownAsMouseDown() const { return true; }
    // When set, wheel events pass on to the view's parent.
    bool ignoreScrollWheelEvents() const { return m_ignoreScrollWheelEvents; }
    void setIgnoreScrollWheelEvents(bool ignore) { m_ignoreScrollWheelEvents = ignore; }

    // Hooks.
    virtual bool mouseDown(const QPointF &point, CALayerResponder *inLayer);
    virtual bool mouseUp(
        const QPointF &point, CALayerResponder *inLayer, bool inside, bool mouseDraggedAfterDown);
    virtual bool mouseEnteredInLayer(CALayerResponder *layer);
    virtual bool mouseExitedInLayer(CALayerResponder *layer);
    virtual bool mouseDownWithoutResponderHit(const QPointF &point);
    virtual bool mouseDraggedInLayer(CALayerResponder *layer, const QPointF &toPoint, const QPointF &delta);
    virtual bool mouseDraggedWithoutResponderHit(const QPointF &point, const QPointF &delta);
    virtual bool mouseUpWithoutResponderHit(const QPointF &point);
    // The view's size changed (the root layer already follows it).
    virtual void viewFrameDidChange();
    // The view moved to a screen of another pixel density (the root layer and its tree already
    // have the new contents scale).
    virtual void viewDidChangeBackingProperties();

protected:
    // How the tree is painted (smooth by default); a view may paint its moving frames plainer.
    virtual QPainter::RenderHints renderHints() const;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Runs while event is the current event.
    template<class Function>
    auto withCurrentEvent(const QInputEvent *event, Function &&function);

private:
    // The point in the space the responder lies in.
    QPointF pointInSpaceOfLayer(const QPointF &viewPoint, const DrawingLayer *layer) const;
    void updateHover(const QPointF &viewPoint);
    void press(QMouseEvent *event, bool doubleClick);

    std::unique_ptr<DrawingLayer> m_rootLayer;
    const QInputEvent *m_currentEvent = nullptr;
    QPointer<CALayerResponder> m_pressedResponder;
    QPointer<CALayerResponder> m_hoveredResponder;
    bool m_pressTaken = false;
    bool m_pressed = false;
    bool m_pressIsDoubleClick = false;
    bool m_mouseDraggedAfterDown = false;
    bool m_ignoreScrollWheelEvents = false;
    QPointF m_lastMousePoint;
};

template<class Function>
auto BaseCALayerNSView::withCurrentEvent(const QInputEvent *event, Function &&function)
{
    const QInputEvent *previous = m_currentEvent;
    m_currentEvent = event;
    struct Restore
    {
        const QInputEvent *&current;
        const QInputEvent *previous;
        ~Restore() { current = previous; }
    } restore {m_currentEvent, previous};
    return function();
}
