#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include <QPainter>

BaseDiagramObject::BaseDiagramObject(const QRectF &frame, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
{
}

BaseDiagramObject::~BaseDiagramObject() = default;

void BaseDiagramObject::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    if (m_layer)
        placeLayer();
    if (m_container)
        m_container->objectDidChange(this, true);
}

void BaseDiagramObject::moveBy(const QPointF &offset)
{
    setFrame(m_frame.translated(offset));
}

void BaseDiagramObject::setZPosition(double zPosition)
{
    if (zPosition == m_zPosition)
        return;
    m_zPosition = zPosition;
    if (m_layer)
        m_layer->setZPosition(zPosition);
    if (m_container)
        m_container->objectOrderDidChange();
}

QTransform BaseDiagramObject::affineTransformForViewDrawing() const
{
    // The object's top-left corner is the frame's highest edge.
    return QTransform(1, 0, 0, -1, m_frame.x(), m_frame.y() + m_frame.height());
}

void BaseDiagramObject::drawInChartSpace(int mode, float zoomFactor, QPainter *context)
{
    // Each object in its own state, so what one sets cannot reach the next.
    context->save();
    context->setWorldTransform(affineTransformForViewDrawing(), true);
    drawObjectWithMode(mode, zoomFactor, context);
    context->restore();
}

bool BaseDiagramObject::containsPointInObjectSpace(const QPointF &point) const
{
    return QRectF(QPointF(), m_frame.size()).contains(point);
}

QRectF BaseDiagramObject::boundsForZoomFactor(double zoomFactor) const
{
    // The margins are given top-down, as the object draws; on the chart the top is the high edge.
    const QMarginsF margins = drawingMargins();
    const QRectF covered(m_frame.x() - margins.left(), m_frame.y() - margins.bottom(),
        m_frame.width() + margins.left() + margins.right(),
        m_frame.height() + margins.top() + margins.bottom());
    return QRectF(covered.x() * zoomFactor, covered.y() * zoomFactor, covered.width() * zoomFactor,
        covered.height() * zoomFactor);
}

BaseDiagramObjectLayer *BaseDiagramObject::layerForZoomFactor(double zoomFactor)
{
    if (zoomFactor > 0)
        m_layerZoomFactor = zoomFactor;
    if (!m_layer) {
        m_layer = std::make_unique<BaseDiagramObjectLayer>(this);
        placeLayer();
    } else if (m_layer->zoomFactor() != m_layerZoomFactor) {
        placeLayer();
    }
    return m_layer.get();
}

void BaseDiagramObject::placeLayer()
{
    m_layer->placeForZoomFactor(m_layerZoomFactor);
}

void BaseDiagramObject::displayLayer()
{
    if (m_layer)
        m_layer->display();
}

void BaseDiagramObject::discardLayerContents()
{
    if (m_layer)
        m_layer->discardContents();
}

void BaseDiagramObject::objectPropertiesDidChange()
{
    if (m_layer) {
        placeLayer();
        m_layer->setNeedsDisplay();
    }
    if (m_container)
        m_container->objectDidChange(this, true);
}
