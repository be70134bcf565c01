#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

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
    if (m_container)
        m_container->objectGeometryDidChange();
}

void BaseDiagramObject::setZPosition(double zPosition)
{
    if (zPosition == m_zPosition)
        return;
    m_zPosition = zPosition;
    if (m_container)
        m_container->objectOrderDidChange();
}

QTransform BaseDiagramObject::affineTransformForViewDrawing() const
{
    // The object's top-left corner is the frame's highest edge.
    return QTransform(1, 0, 0, -1, m_frame.x(), m_frame.y() + m_frame.height());
}
