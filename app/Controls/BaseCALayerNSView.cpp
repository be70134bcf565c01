/*
 * Translates Qt's mouse events into calls on the responder layers of a tree painted by the view. A
 * press picks the responder through responderAtPoint and keeps it if it or the view's hook takes
 * the press; drags and the release then go to that kept one, wherever the pointer is. Hover is
 * tracked separately by updateHover and stands still while a press goes on. Painting renders the
 * root layer, which follows the view's size and pixel ratio.
 */
#include "app/Controls/BaseCALayerNSView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

BaseCALayerNSView::BaseCALayerNSView(QWidget *parent)
    : QWidget(parent)
    , m_rootLayer(std::make_unique<DrawingLayer>())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_rootLayer->setFrame(QRectF(QPointF(), size()));
    m_rootLayer->setContentsScale(devicePixelRatioF());
    connect(m_rootLayer.get(), &DrawingLayer::needsRepaint, this, qOverload<>(&QWidget::update));
}

BaseCALayerNSView::~BaseCALayerNSView() = default;

CALayerResponder *BaseCALayerNSView::responderAtPoint(const QPointF &point) const
{
    // The layer hit may be a plain one drawn inside a responder, so the climb takes the nearest
    // responder among it and its superlayers.
    for (DrawingLayer *layer = m_rootLayer->hitTest(point); layer; layer = layer->superlayer()) {
        if (auto *responder = qobject_cast<CALayerResponder *>(layer))
            return responder;
    }
    return nullptr;
}

QPointF BaseCALayerNSView::pointInSpaceOfLayer(const QPointF &viewPoint, const DrawingLayer *layer) const
{
    const DrawingLayer *superlayer = layer ? layer->superlayer() : nullptr;
    if (!superlayer)
        return viewPoint;
    // Undoes the superlayer's mapping to the view and then its sublayer transform. The root layer,
    // or none, has no superlayer and leaves the point as it is.
    const QPointF own = superlayer->transformToLayer(nullptr).inverted().map(viewPoint);
    return superlayer->sublayerTransform().inverted().map(own);
}

bool BaseCALayerNSView::mouseDown(const QPointF &, CALayerResponder *)
{
    return false;
}

bool BaseCALayerNSView::mouseUp(const QPointF &, CALayerResponder *, bool, bool)
{
    return false;
}

bool BaseCALayerNSView::mouseEnteredInLayer(CALayerResponder *)
{
    return false;
}

bool BaseCALayerNSView::mouseExitedInLayer(CALayerResponder *)
{
    return false;
}

bool BaseCALayerNSView::mouseDownWithoutResponderHit(const QPointF &)
{
    return false;
}

bool BaseCALayerNSView::mouseDraggedInLayer(CALayerResponder *, const QPointF &, const QPointF &)
{
    return false;
}

bool BaseCALayerNSView::mouseDraggedWithoutResponderHit(const QPointF &, const QPointF &)
{
    return false;
}

bool BaseCALayerNSView::mouseUpWithoutResponderHit(const QPointF &)
{
    return false;
}

void BaseCALayerNSView::viewFrameDidChange() { }

QPainter::RenderHints BaseCALayerNSView::renderHints() const
{
    return QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
}

void BaseCALayerNSView::viewDidChangeBackingProperties() { }

void BaseCALayerNSView::paintEvent(QPaintEvent *event)
{
    // A move to a screen of another density shows first as a paint at the new ratio.
    if (const qreal ratio = devicePixelRatioF(); ratio != m_rootLayer->contentsScale()) {
        // The scale goes down the tree before the hook runs and before rendering, so this very
        // paint is already drawn at the new density.
        m_rootLayer->setAndPropagateContentsScaleToSublayers(ratio);
        viewDidChangeBackingProperties();
    }
    QPainter painter(this);
    painter.setRenderHints(renderHints());
    m_rootLayer->render(&painter, QRectF(event->rect()));
}

void BaseCALayerNSView::press(QMouseEvent *event, bool doubleClick)
{
    if (event->button() == Qt::RightButton && !handleRightMouseDownAsMouseDown()) {
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    m_pressed = true;
    m_pressIsDoubleClick = doubleClick;
    m_mouseDraggedAfterDown = false;
    m_lastMousePoint = point;
    m_pressedResponder = nullptr;
    withCurrentEvent(event, [&] {
        CALayerResponder *responder = responderAtPoint(point);
        bool taken = false;
        if (responder) {
            // The hook gets the point in the space the layer lies in, the responder in its own, so
            // the two calls map it differently.
            taken = mouseDown(pointInSpaceOfLayer(point, responder), responder);
            if (!taken)
                taken = responder->mouseDown(responder->transformToLayer(nullptr).inverted().map(point));
        }
        if (taken)
            m_pressedResponder = responder;
        else
            mouseDownWithoutResponderHit(point);
        return taken;
    });
    event->accept();
}

void BaseCALayerNSView::mousePressEvent(QMouseEvent *event)
{
    press(event, false);
}

void BaseCALayerNSView::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, true);
}

void BaseCALayerNSView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (!m_pressed) {
        updateHover(point);
        return;
    }
    const QPointF delta = point - m_lastMousePoint;
    m_lastMousePoint = point;
    // A move event without a change of place does not make the press a drag. From a press at (10,
    // 10), moves to (13, 10) and (15, 12) report (3, 0) and (2, 2).
    if (delta.isNull())
        return;
    m_mouseDraggedAfterDown = true;
    withCurrentEvent(event, [&] {
        if (m_pressedResponder)
            return mouseDraggedInLayer(
                m_pressedResponder, pointInSpaceOfLayer(point, m_pressedResponder), delta);
        return mouseDraggedWithoutResponderHit(point, delta);
    });
    event->accept();
}

void BaseCALayerNSView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    m_pressed = false;
    withCurrentEvent(event, [&] {
        // Null when no responder took the press or the layer was destroyed since; the release then
        // goes to the hook without responder.
        CALayerResponder *responder = m_pressedResponder;
        if (!responder)
            return mouseUpWithoutResponderHit(point);
        const QPointF own = responder->transformToLayer(nullptr).inverted().map(point);
        // A layer hidden during the press counts as left, so its release is reported as outside.
        const bool inside = !responder->isHidden() && responder->containsPoint(own);
        // After a double click the responder is asked first; if it declines, the release runs
        // through the hook and mouseUp like a single one.
        bool taken =
            m_pressIsDoubleClick && responder->mouseDoubleClick(own, inside, m_mouseDraggedAfterDown);
        if (!taken)
            taken =
                mouseUp(pointInSpaceOfLayer(point, responder), responder, inside, m_mouseDraggedAfterDown);
        if (!taken)
            taken = responder->mouseUp(own, inside, m_mouseDraggedAfterDown);
        return taken;
    });
    m_pressedResponder = nullptr;
    updateHover(point);
    event->accept();
}

void BaseCALayerNSView::updateHover(const QPointF &point)
{
    CALayerResponder *responder = rect().contains(point.toPoint()) ? responderAtPoint(point) : nullptr;
    if (responder == m_hoveredResponder)
        return;
    if (CALayerResponder *old = m_hoveredResponder) {
        // Cleared before the exit reports, so hoveredResponder() names no layer while they run;
        // the old layer hears of the exit before the new one hears of the entry.
        m_hoveredResponder = nullptr;
        if (!mouseExitedInLayer(old))
            old->mouseExited();
    }
    m_hoveredResponder = responder;
    if (responder && !mouseEnteredInLayer(responder))
        responder->mouseEntered();
}

void BaseCALayerNSView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // During a press the hover stays put; the release brings it up to date.
    if (!m_pressed)
        updateHover(QPointF(-1, -1));
}

void BaseCALayerNSView::wheelEvent(QWheelEvent *event)
{
    // The view takes no wheel events of its own; subclasses that scroll handle them.
    event->ignore();
}

void BaseCALayerNSView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_rootLayer->setFrame(QRectF(QPointF(), size()));
    viewFrameDidChange();
}
