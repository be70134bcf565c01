/*
 * Paints a rectangle with optional rounded corners, fill and border, and carries its look to and
 * from an archive record. The setters share one pattern: return early on an equal value, open a
 * PropertyChange on the object, assign, then announce through objectPropertiesDidChange. Reading
 * goes round the setters: it gathers the fields into locals, checks them together and assigns them
 * at the end, so a rejected record leaves the colours, border width and radius as they were.
 */
#include "KinweaveCore/Charts/DiagramBoxObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

KW_REGISTER_DIAGRAM_OBJECT_KIND("box", DiagramBoxObject)

namespace {
namespace A = DiagramObjectsContainerArchive;
constexpr char BackgroundField[] = "background";
constexpr char BorderField[] = "border";
constexpr char BorderWidthField[] = "borderWidth";
constexpr char CornerRadiusField[] = "cornerRadius";
// Shared by setBorderWidth, which clamps to it, and readArchiveFields, which rejects a record
// beyond it.
constexpr double largestBorderWidth = 1000;
} // namespace

DiagramBoxObject::DiagramBoxObject(const QRectF &frame, QObject *parent)
    : BaseDiagramObject(frame, parent)
{
}

void DiagramBoxObject::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    // Built while the object still has its old colour and alive until the setter returns, so it
    // spans both the assignment and the notification.
    const PropertyChange change(this);
    m_backgroundColor = color;
    objectPropertiesDidChange();
}

void DiagramBoxObject::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    const PropertyChange change(this);
    m_borderColor = color;
    objectPropertiesDidChange();
}

void DiagramBoxObject::setBorderWidth(double width)
{
    // Clamped before the comparison, so asking for 5000 on a box already at 1000 counts as no
    // change.
    width = std::clamp(width, 0.0, largestBorderWidth);
    if (width == m_borderWidth)
        return;
    const PropertyChange change(this);
    m_borderWidth = width;
    objectPropertiesDidChange();
}

void DiagramBoxObject::setCornerRadius(double radius)
{
    // No upper limit is needed here, as drawing caps the radius to the shape it has at that
    // moment.
    radius = std::max(0.0, radius);
    if (radius == m_cornerRadius)
        return;
    const PropertyChange change(this);
    m_cornerRadius = radius;
    objectPropertiesDidChange();
}

QMarginsF DiagramBoxObject::drawingMargins() const
{
    // The border lies inside the frame; one unit more keeps its smoothed edge.
    return QMarginsF(1, 1, 1, 1);
}

void DiagramBoxObject::drawObjectWithMode(int, float, QPainter *context)
{
    // Painting is relative to the frame's corner, so the frame's size matters here but not its
    // position.
    const QRectF box(QPointF(), frame().size());
    // A pen straddles its path, so moving the path in by half the border width puts the stroke's
    // outer edge on the frame. A border of 4 on a box of 100 by 50 gives a path of 96 by 46 at (2,
    // 2). With an invalid or fully transparent border colour the inset is 0 and the fill reaches
    // the frame.
    const double inset = m_borderColor.isValid() && m_borderColor.alpha() > 0 ? m_borderWidth / 2 : 0;
    const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
    // Half the shorter side is the most a corner can take: the 96 by 46 path with a radius of 40
    // is drawn with 23.
    const double radius = std::min({m_cornerRadius, shape.width() / 2, shape.height() / 2});
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setBrush(m_backgroundColor.isValid() ? QBrush(m_backgroundColor) : QBrush(Qt::NoBrush));
    if (inset > 0)
        context->setPen(QPen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        context->setPen(Qt::NoPen);
    if (radius > 0)
        context->drawRoundedRect(shape, radius, radius);
    else
        context->drawRect(shape);
    context->restore();
}

void DiagramBoxObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QLatin1String(BackgroundField), A::valueOfColor(m_backgroundColor));
    record.insert(QLatin1String(BorderField), A::valueOfColor(m_borderColor));
    record.insert(QLatin1String(BorderWidthField), m_borderWidth);
    record.insert(QLatin1String(CornerRadiusField), m_cornerRadius);
}

bool DiagramBoxObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const QColor background =
        A::colorOfValue(record.value(QLatin1String(BackgroundField)), m_backgroundColor, &ok);
    const QColor border = A::colorOfValue(record.value(QLatin1String(BorderField)), m_borderColor, &ok);
    const double width = A::numberOfValue(record.value(QLatin1String(BorderWidthField)), m_borderWidth, &ok);
    const double radius =
        A::numberOfValue(record.value(QLatin1String(CornerRadiusField)), m_cornerRadius, &ok);
    // The base class reads last in this chain, once the box's own values have passed, and its
    // failure also returns before they are assigned.
    if (!ok || width < 0 || width > largestBorderWidth || radius < 0
        || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_backgroundColor = background;
    m_borderColor = border;
    m_borderWidth = width;
    m_cornerRadius = radius;
    objectPropertiesDidChange();
    return true;
}
