#include "KinweaveCore/Charts/DiagramShapeLineObject.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

DiagramShapeLineObjectPoint DiagramShapeLineObjectPoint::pointWithIdentifier(
    const QString &identifier, const QPointF &point, const QRectF &dockingRect, bool hasArrow)
{
    return DiagramShapeLineObjectPoint {identifier, point, dockingRect, hasArrow};
}

DiagramShapeLineObject::DiagramShapeLineObject(QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
{
}

void DiagramShapeLineObject::addFromPoint(const DiagramShapeLineObjectPoint &point)
{
    m_fromPoints.append(point);
    updateFrame();
}

void DiagramShapeLineObject::addToPoint(const DiagramShapeLineObjectPoint &point)
{
    m_toPoints.append(point);
    updateFrame();
}

void DiagramShapeLineObject::setStyle(int style)
{
    if (style == m_style)
        return;
    m_style = style;
    updateFrame();
}

double DiagramShapeLineObject::elbowX() const
{
    if (m_elbowX)
        return *m_elbowX;
    if (m_fromPoints.isEmpty() || m_toPoints.isEmpty())
        return 0;
    double from = m_fromPoints.first().point.x();
    for (const DiagramShapeLineObjectPoint &point : m_fromPoints)
        from = std::max(from, point.point.x());
    double to = m_toPoints.first().point.x();
    for (const DiagramShapeLineObjectPoint &point : m_toPoints)
        to = std::min(to, point.point.x());
    return (from + to) / 2;
}

void DiagramShapeLineObject::setElbowX(double x)
{
    m_elbowX = x;
    updateFrame();
}

void DiagramShapeLineObject::setElbowY(double y)
{
    m_elbowY = y;
    updateFrame();
}

void DiagramShapeLineObject::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    objectPropertiesDidChange();
}

void DiagramShapeLineObject::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    objectPropertiesDidChange();
}

QList<QList<QPointF>> DiagramShapeLineObject::segments() const
{
    QList<QList<QPointF>> segments;
    if (m_fromPoints.isEmpty() || m_toPoints.isEmpty())
        return segments;
    if (m_style != ElbowStyle) {
        for (const DiagramShapeLineObjectPoint &from : m_fromPoints) {
            for (const DiagramShapeLineObjectPoint &to : m_toPoints)
                segments.append({from.point, to.point});
        }
        return segments;
    }
    if (m_elbowY) {
        const double y = *m_elbowY;
        double left = m_fromPoints.first().point.x();
        double right = left;
        for (const QList<DiagramShapeLineObjectPoint> *points : {&m_fromPoints, &m_toPoints}) {
            for (const DiagramShapeLineObjectPoint &point : *points) {
                left = std::min(left, point.point.x());
                right = std::max(right, point.point.x());
            }
        }
        for (const DiagramShapeLineObjectPoint &from : m_fromPoints)
            segments.append({from.point, QPointF(from.point.x(), y)});
        if (right > left)
            segments.append({QPointF(left, y), QPointF(right, y)});
        for (const DiagramShapeLineObjectPoint &to : m_toPoints)
            segments.append({QPointF(to.point.x(), y), to.point});
        return segments;
    }
    const double x = elbowX();
    double low = m_fromPoints.first().point.y();
    double high = low;
    for (const QList<DiagramShapeLineObjectPoint> *points : {&m_fromPoints, &m_toPoints}) {
        for (const DiagramShapeLineObjectPoint &point : *points) {
            low = std::min(low, point.point.y());
            high = std::max(high, point.point.y());
        }
    }
    for (const DiagramShapeLineObjectPoint &from : m_fromPoints)
        segments.append({from.point, QPointF(x, from.point.y())});
    if (high > low)
        segments.append({QPointF(x, low), QPointF(x, high)});
    for (const DiagramShapeLineObjectPoint &to : m_toPoints)
        segments.append({QPointF(x, to.point.y()), to.point});
    return segments;
}

void DiagramShapeLineObject::updateFrame()
{
    QRectF bounds;
    bool first = true;
    for (const QList<QPointF> &segment : segments()) {
        for (const QPointF &point : segment) {
            if (first) {
                bounds = QRectF(point, QSizeF(0, 0));
                first = false;
            } else {
                bounds.setLeft(std::min(bounds.left(), point.x()));
                bounds.setRight(std::max(bounds.right(), point.x()));
                bounds.setTop(std::min(bounds.top(), point.y()));
                bounds.setBottom(std::max(bounds.bottom(), point.y()));
            }
        }
    }
    if (bounds != frame())
        setFrame(bounds);
    // The route changed within the same frame, or the layer still shows the former one.
    objectPropertiesDidChange();
}

void DiagramShapeLineObject::moveBy(const QPointF &offset)
{
    for (QList<DiagramShapeLineObjectPoint> *points : {&m_fromPoints, &m_toPoints}) {
        for (DiagramShapeLineObjectPoint &point : *points) {
            point.point += offset;
            if (!point.dockingRect.isNull())
                point.dockingRect.translate(offset);
        }
    }
    if (m_elbowX)
        *m_elbowX += offset.x();
    if (m_elbowY)
        *m_elbowY += offset.y();
    // The route moves as a whole: the drawing stays as it is.
    BaseDiagramObject::moveBy(offset);
}

QMarginsF DiagramShapeLineObject::drawingMargins() const
{
    // Half the pen on each side, and the arrow heads.
    const double margin = m_lineWidth / 2 + 4 * m_lineWidth + 1;
    return QMarginsF(margin, margin, margin, margin);
}

namespace {
QPainterPath pathOfSegment(const QList<QPointF> &segment, int style)
{
    QPainterPath path(segment.first());
    if (style == DiagramShapeLineObject::CurvedStyle && segment.size() == 2) {
        const QPointF from = segment.first();
        const QPointF to = segment.last();
        const double middle = (from.x() + to.x()) / 2;
        path.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
        return path;
    }
    for (qsizetype i = 1; i < segment.size(); ++i)
        path.lineTo(segment.at(i));
    return path;
}

void drawArrowHead(QPainter *context, const QPointF &tip, const QPointF &from, double size)
{
    const QLineF line(tip, from);
    if (line.length() <= 0)
        return;
    QLineF side = line;
    side.setLength(size);
    QLineF left = side;
    left.setAngle(side.angle() + 25);
    QLineF right = side;
    right.setAngle(side.angle() - 25);
    QPolygonF head({tip, left.p2(), right.p2()});
    context->drawPolygon(head);
}
} // namespace

void DiagramShapeLineObject::drawObjectWithMode(int, float, QPainter *context)
{
    // Chart points into the object's own space: y flipped about the frame's top edge.
    const QRectF frame = this->frame();
    const QTransform toOwnSpace(1, 0, 0, -1, -frame.x(), frame.y() + frame.height());
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    for (const QList<QPointF> &segment : segments())
        context->drawPath(toOwnSpace.map(pathOfSegment(segment, m_style)));
    context->setBrush(m_color);
    context->setPen(Qt::NoPen);
    const QList<QList<QPointF>> all = segments();
    for (const DiagramShapeLineObjectPoint &to : m_toPoints) {
        if (!to.hasArrow)
            continue;
        for (const QList<QPointF> &segment : all) {
            if (segment.last() == to.point && segment.size() >= 2)
                drawArrowHead(context, toOwnSpace.map(to.point),
                    toOwnSpace.map(segment.at(segment.size() - 2)), 4 * m_lineWidth + 2);
        }
    }
    context->restore();
}

bool DiagramShapeLineObject::containsPointInObjectSpace(const QPointF &point) const
{
    const QRectF frame = this->frame();
    const QTransform toOwnSpace(1, 0, 0, -1, -frame.x(), frame.y() + frame.height());
    QPainterPath path;
    for (const QList<QPointF> &segment : segments())
        path.addPath(toOwnSpace.map(pathOfSegment(segment, m_style)));
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(6.0, m_lineWidth + 4));
    return stroker.createStroke(path).contains(point);
}
