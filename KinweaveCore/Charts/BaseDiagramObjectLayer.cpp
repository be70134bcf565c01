/*
 * Places and draws the screen image of one chart object. Placing turns the object's zoomed bounds,
 * with y up, into a layer frame with y down, and stores the zoom that drawing and hit testing then
 * use. Both find the object through the same origin, so a point is tested against the place where
 * the object was drawn.
 */
#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QPainter>

#include <cmath>

BaseDiagramObjectLayer::BaseDiagramObjectLayer(BaseDiagramObject *object)
    : m_object(object)
{
}

// A rect at y = 32 of height 112 has its top at 144, so its layer y is -144.
QRectF BaseDiagramObjectLayer::layerRectForZoomedRect(const QRectF &zoomed)
{
    return QRectF(zoomed.x(), -(zoomed.y() + zoomed.height()), zoomed.width(), zoomed.height());
}

QRectF BaseDiagramObjectLayer::zoomedRectForLayerRect(const QRectF &layerRect)
{
    return QRectF(
        layerRect.x(), -(layerRect.y() + layerRect.height()), layerRect.width(), layerRect.height());
}

void BaseDiagramObjectLayer::placeForZoomFactor(double zoomFactor)
{
    const QRectF exact = layerRectForZoomedRect(m_object->boundsForZoomFactor(zoomFactor));
    // Whole units keep the cached image on the pixel grid, so it is copied, never resampled.
    const double left = std::floor(exact.left());
    // Edges round outwards so nothing is cut off: 10.3 to 20.2 becomes 10 to 21. Empty bounds
    // still get one unit.
    const double top = std::floor(exact.top());
    const QRectF whole(left, top, std::max(1.0, std::ceil(exact.right()) - left),
        std::max(1.0, std::ceil(exact.bottom()) - top));
    // Compared before the stored zoom is overwritten; a mere move keeps the image.
    const bool newZoom = zoomFactor != m_zoomFactor;
    m_zoomFactor = zoomFactor;
    setFrame(whole);
    setZPosition(m_object->zPosition());
    if (newZoom || !hasContents())
        setNeedsDisplay();
}

QPointF BaseDiagramObjectLayer::objectOrigin() const
{
    const QRectF frame = m_object->frame();
    return QPointF(frame.x() * m_zoomFactor - this->frame().x(),
        -(frame.y() + frame.height()) * m_zoomFactor - this->frame().y());
}

void BaseDiagramObjectLayer::drawInContext(QPainter *context)
{
    context->translate(objectOrigin());
    context->scale(m_zoomFactor, m_zoomFactor);
    m_object->drawObjectWithMode(BaseDiagramObject::ScreenDrawingMode, float(m_zoomFactor), context);
    // Marks of editing are for the screen only, so they are drawn here and never on a page.
    if (m_object->isEditHovered())
        m_object->drawEditHoverHighlight(context, float(m_zoomFactor));
}

bool BaseDiagramObjectLayer::containsPoint(const QPointF &point) const
{
    if (!bounds().contains(point) || m_zoomFactor <= 0)
        return false;
    // Undoes the translation and scaling of drawInContext in reverse order.
    return m_object->containsPointInObjectSpace((point - objectOrigin()) / m_zoomFactor);
}
