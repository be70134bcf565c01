/*
 * Paints a finished chart into a rectangle of a report and turns it to bytes and back. The
 * container is measured in the constructor, and drawInRect scales those bounds onto the target.
 * The reader registered under kindName rebuilds a drawing from the bytes that drawingData gives
 * out, so the two must keep to one format.
 */
#include "KinweaveCore/Charts/DiagramReportDrawing.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include <QPainter>

#include <cmath>

namespace {
const bool registered = ReportDrawing::registerReader(QString::fromLatin1(DiagramReportDrawing::kindName),
    [](const QByteArray &data) -> std::shared_ptr<const ReportDrawing> {
        // The unique_ptr takes over the raw pointer; data that yields no container yields no
        // drawing.
        std::unique_ptr<DiagramObjectsContainer> container(DiagramObjectsContainer::containerFromData(data));
        if (!container)
            return nullptr;
        return std::make_shared<DiagramReportDrawing>(std::move(container));
    });
} // namespace

DiagramReportDrawing::DiagramReportDrawing(std::unique_ptr<DiagramObjectsContainer> container)
    : m_container(std::move(container))
{
    // Names the constant so that compilers don't report it as unused; its initialiser does the
    // registering.
    Q_UNUSED(registered);
    if (m_container)
        m_bounds = m_container->boundsOfAllDrawings();
}

// Defined here because unique_ptr needs the complete container type to delete it.
DiagramReportDrawing::~DiagramReportDrawing() = default;

QString DiagramReportDrawing::drawingKindName() const
{
    return QString::fromLatin1(kindName);
}

QSizeF DiagramReportDrawing::naturalSize() const
{
    return m_bounds.isValid() ? m_bounds.size() : QSizeF();
}

void DiagramReportDrawing::drawInRect(QPainter *painter, const QRectF &target) const
{
    if (!m_container || !m_bounds.isValid() || m_bounds.isEmpty() || target.isEmpty())
        return;
    // Each axis has its own scale, so a target of other proportions stretches the chart. Bounds
    // 400 wide going into 200 give 0.5.
    const qreal scaleX = target.width() / m_bounds.width();
    const qreal scaleY = target.height() / m_bounds.height();
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Chart space has y growing upwards: the chart's top edge goes to the target's top.
    painter->translate(target.topLeft());
    painter->scale(scaleX, -scaleY);
    painter->translate(-m_bounds.left(), -m_bounds.bottom());
    // The detail objects draw for: how many device units one chart unit takes here.
    const QTransform &transform = painter->worldTransform();
    // Read after the scaling above, so it includes any scale the painter already had.
    const float zoom = float(std::hypot(transform.m11(), transform.m12()));
    for (BaseDiagramObject *object : m_container->zOrderedObjects())
        object->drawInChartSpace(BaseDiagramObject::PrintingDrawingMode, zoom, painter);
    painter->restore();
}

QByteArray DiagramReportDrawing::drawingData() const
{
    return m_container ? m_container->data() : QByteArray();
}
