/*
 * Holds a line as from points and to points and derives its route from them. segments and
 * curvePath work out the route in chart coordinates, routePaths hands it on as painter paths, and
 * the frame, the drawing and the hit test are all taken from those paths. A change of ends, style
 * or elbow must therefore end in a new frame, while colour and width only need a redraw. Editing
 * numbers the handles as from points, then to points, then the elbow.
 */
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "platform/Localization.h"

#include <QCborArray>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

KW_REGISTER_DIAGRAM_OBJECT_KIND("line", DiagramShapeLineObject)

namespace {
namespace A = DiagramObjectsContainerArchive;

constexpr char StyleField[] = "style";
constexpr char ColorField[] = "color";
constexpr char WidthField[] = "width";
constexpr char ElbowXField[] = "elbowX";
constexpr char FromField[] = "from";
constexpr char ToField[] = "to";
constexpr char PointNameField[] = "name";
constexpr char PointField[] = "p";
constexpr char DockField[] = "dock";
constexpr char ArrowField[] = "arrow";
constexpr char HintField[] = "hint";
constexpr char DockedToField[] = "dockedTo";
// A line of more points than this is damage.
constexpr qsizetype maximumPoints = 100000;

QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// Leaves out an empty name, a docking rectangle without width and height, a zero hint and the dock
// number 0, which readPoints fills in again as defaults. The position is written even at (0, 0),
// because readPoints refuses an end without one.
QCborArray pointsValue(const QList<DiagramShapeLineObjectPoint> &points)
{
    QCborArray array;
    for (const DiagramShapeLineObjectPoint &point : points) {
        QCborMap map;
        if (!point.identifier.isEmpty())
            map.insert(key(PointNameField), point.identifier);
        map.insert(key(PointField), A::valueOfPoint(point.point));
        if (!point.dockingRect.isNull())
            map.insert(key(DockField), A::valueOfRect(point.dockingRect));
        map.insert(key(ArrowField), point.hasArrow);
        if (!point.bezierPathTrajectoryHint.isNull())
            map.insert(key(HintField), A::valueOfPoint(point.bezierPathTrajectoryHint));
        if (point.dockedObjectIdentifier != 0)
            map.insert(key(DockedToField), qint64(point.dockedObjectIdentifier));
        array.append(map);
    }
    return array;
}

// A missing list counts as success and leaves the caller's list as it was. The ends are gathered
// in a list of their own and handed over after the last one has passed, so one bad element changes
// nothing for the caller.
bool readPoints(const QCborValue &value, QList<DiagramShapeLineObjectPoint> *points)
{
    if (value.isUndefined())
        return true;
    if (!value.isArray() || value.toArray().size() > maximumPoints)
        return false;
    QList<DiagramShapeLineObjectPoint> read;
    for (const QCborValue &element : value.toArray()) {
        if (!element.isMap())
            return false;
        const QCborMap map = element.toMap();
        bool ok = true;
        DiagramShapeLineObjectPoint point;
        point.identifier = A::stringOfValue(map.value(key(PointNameField)), QString(), &ok);
        if (map.value(key(PointField)).isUndefined())
            return false;
        point.point = A::pointOfValue(map.value(key(PointField)), QPointF(), &ok);
        point.dockingRect = A::rectOfValue(map.value(key(DockField)), QRectF(), &ok);
        point.hasArrow = A::boolOfValue(map.value(key(ArrowField)), false, &ok);
        point.bezierPathTrajectoryHint = A::pointOfValue(map.value(key(HintField)), QPointF(), &ok);
        const qint64 docked = A::integerOfValue(map.value(key(DockedToField)), 0, &ok);
        // Dock numbers are stored signed: 0 is a free end, and a negative number fails the whole
        // list.
        if (!ok || docked < 0)
            return false;
        point.dockedObjectIdentifier = quint64(docked);
        read.append(point);
    }
    *points = read;
    return true;
}

// A vector without length stays zero instead of being divided by 0; curvePath takes that as an end
// without a direction.
QPointF unit(const QPointF &vector)
{
    const double length = std::hypot(vector.x(), vector.y());
    return length > 0 ? vector / length : QPointF();
}

// Needs at least one point, because first() may not be called on an empty list.
QPainterPath polylinePath(const QList<QPointF> &points)
{
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

QPainterPath curvePath(const DiagramShapeLineObjectPoint &from, const DiagramShapeLineObjectPoint &to)
{
    QPainterPath path(from.point);
    const QPointF fromHint = unit(from.bezierPathTrajectoryHint);
    const QPointF toHint = unit(to.bezierPathTrajectoryHint);
    if (fromHint.isNull() && toHint.isNull()) {
        // A soft S across the width.
        const double middle = (from.point.x() + to.point.x()) / 2;
        // From (0, 0) to (100, 40) the middle is 50, so the control points are (50, 0) and (50,
        // 40), and the curve leaves and arrives level.
        path.cubicTo(QPointF(middle, from.point.y()), QPointF(middle, to.point.y()), to.point);
        return path;
    }
    // Each end leaves in its hint's direction, as far out as half the way between the ends.
    const QPointF way = to.point - from.point;
    // From (0, 0) to (60, 80) the way is 100 long and the reach 50. A from hint of (2, 0) becomes
    // (1, 0) and puts the control point at (50, 0): a hint's length does not matter, only its
    // direction. An end without a hint has its control point on itself.
    const double reach = std::hypot(way.x(), way.y()) / 2;
    path.cubicTo(from.point + fromHint * reach, to.point + toHint * reach, to.point);
    return path;
}

// The two back corners lie size away from the tip, 25 degrees to either side of the direction the
// line comes from. The triangle takes the pen and brush the caller has set.
void drawArrowHead(QPainter *context, const QPointF &tip, double angleTowardsTip, double size)
{
    // Angles of QPainterPath count anticlockwise with y up; the painter's y here grows downwards.
    QLineF back = QLineF::fromPolar(size, angleTowardsTip + 180);
    back.translate(tip);
    QLineF left = back;
    left.setAngle(back.angle() + 25);
    QLineF right = back;
    right.setAngle(back.angle() - 25);
    context->drawPolygon(QPolygonF({tip, left.p2(), right.p2()}));
}
} // namespace

DiagramShapeLineObjectPoint DiagramShapeLineObjectPoint::pointWithIdentifier(
    const QString &identifier, const QPointF &point, const QRectF &dockingRect, bool hasArrow)
{
    // The end starts with no curve hint and with dock number 0, so it is free until a caller docks
    // it.
    return DiagramShapeLineObjectPoint {identifier, point, dockingRect, hasArrow, {}, 0};
}

DiagramShapeLineObject::DiagramShapeLineObject(QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
{
}

void DiagramShapeLineObject::addFromPoint(const DiagramShapeLineObjectPoint &point)
{
    // Opened before the list is touched and alive until the function ends, so it spans the new
    // end, the notice to the container and the new frame.
    const PropertyChange change(this);
    m_fromPoints.append(point);
    // A free end does not alter which objects the line is docked to, so the container is not told
    // of it.
    if (point.dockedObjectIdentifier != 0 && objectsContainer())
        objectsContainer()->dockingDidChange();
    updateFrame();
}

void DiagramShapeLineObject::addToPoint(const DiagramShapeLineObjectPoint &point)
{
    const PropertyChange change(this);
    m_toPoints.append(point);
    if (point.dockedObjectIdentifier != 0 && objectsContainer())
        objectsContainer()->dockingDidChange();
    updateFrame();
}

void DiagramShapeLineObject::addToPoints(const QList<DiagramShapeLineObjectPoint> &points)
{
    if (points.isEmpty())
        return;
    const PropertyChange change(this);
    bool docked = false;
    for (const DiagramShapeLineObjectPoint &point : points) {
        m_toPoints.append(point);
        docked = docked || point.dockedObjectIdentifier != 0;
    }
    // One notice serves the whole batch, however many of its ends are docked.
    if (docked && objectsContainer())
        objectsContainer()->dockingDidChange();
    // Routed once for all of them: a family's line to thousands of children would otherwise be
    // routed again for each.
    updateFrame();
}

void DiagramShapeLineObject::setPositionOfPointAtIndex(int index, const QPointF &point)
{
    // One index runs over both lists: with 2 from points, index 1 is the last of them and index 3
    // is the second to point. A negative index picks the from points and is turned away by the
    // check on at.
    QList<DiagramShapeLineObjectPoint> &points = index < m_fromPoints.size() ? m_fromPoints : m_toPoints;
    const qsizetype at = index < m_fromPoints.size() ? index : index - m_fromPoints.size();
    if (at < 0 || at >= points.size() || points.at(at).point == point)
        return;
    const PropertyChange change(this);
    points[at].point = point;
    updateFrame();
}

void DiagramShapeLineObject::setStyle(int style)
{
    if (style == m_style)
        return;
    const PropertyChange change(this);
    m_style = style;
    updateFrame();
}

// A stored elbow wins. Otherwise it lies halfway between the rightmost from point and the leftmost
// to point: from points at x 0 and 20 with to points at 100 and 140 give (20 + 100) / 2 = 60. Such
// a derived elbow follows the ends by itself.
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
    // Compares with the stored value and not with elbowX(), so passing the derived place still
    // pins the elbow there.
    if (m_elbowX && *m_elbowX == x)
        return;
    const PropertyChange change(this);
    m_elbowX = x;
    updateFrame();
}

// Once this is set, segments() lays the shared bar level at y and no longer uses elbowX().
void DiagramShapeLineObject::setElbowY(double y)
{
    const PropertyChange change(this);
    m_elbowY = y;
    updateFrame();
}

void DiagramShapeLineObject::shiftElbow(double offset)
{
    // A derived elbow needs no shift, as it follows the ends. This neither opens a change nor
    // settles the frame; the moveBy functions calling it do both.
    if (m_elbowX)
        *m_elbowX += offset;
}

void DiagramShapeLineObject::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    const PropertyChange change(this);
    m_color = color;
    objectPropertiesDidChange();
}

void DiagramShapeLineObject::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    const PropertyChange change(this);
    m_lineWidth = width;
    // The frame covers the bare route and the pen's width enters through drawingMargins(), so the
    // frame need not be worked out again.
    objectPropertiesDidChange();
}

// Empty unless both sides have an end. Outside the elbow style each from point is paired with each
// to point. The elbow style shares one bar instead: 1 from point and 3 to points give at most 5
// pieces, the bar and 4 stubs.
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
    // With from points (0, 0) and (40, 0), a to point (20, -50) and y at -20, stubs run to (0,
    // -20) and (40, -20), the bar joins those two, and a last stub runs from (20, -20) to (20,
    // -50).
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
        // When all ends share one x the stubs already meet, and a bar would have no length.
        if (right > left)
            segments.append({QPointF(left, y), QPointF(right, y)});
        for (const DiagramShapeLineObjectPoint &to : m_toPoints)
            segments.append({QPointF(to.point.x(), y), to.point});
        return segments;
    }
    const double x = elbowX();
    // The same with an upright bar: a from point (0, 0), to points (100, -30) and (100, 30) and
    // the elbow at 50 give a bar from (50, -30) to (50, 30). The from points count towards its
    // extent too, so their stubs reach it.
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
    // These run from the bar outwards, so the to point is the last element of its path; drawing
    // relies on that to place the arrow heads.
    for (const DiagramShapeLineObjectPoint &to : m_toPoints)
        segments.append({QPointF(x, to.point.y()), to.point});
    return segments;
}

QList<QPainterPath> DiagramShapeLineObject::routePaths() const
{
    QList<QPainterPath> paths;
    // Curves are built from the ends directly, because segments() would give plain straight pairs
    // for them.
    if (m_style == CurvedStyle) {
        for (const DiagramShapeLineObjectPoint &from : m_fromPoints) {
            for (const DiagramShapeLineObjectPoint &to : m_toPoints)
                paths.append(curvePath(from, to));
        }
        return paths;
    }
    for (const QList<QPointF> &segment : segments())
        paths.append(polylinePath(segment));
    return paths;
}

// Every change of ends, style or elbow that may alter the route's shape has to come through here,
// or the frame no longer fits what is drawn. A line with no ends at all gets an empty frame.
void DiagramShapeLineObject::updateFrame()
{
    QRectF bounds;
    bool first = true;
    for (const QPainterPath &path : routePaths()) {
        // Curves bulge beyond their ends: the frame holds all they draw.
        const QRectF covered = m_style == CurvedStyle ? path.boundingRect() : path.controlPointRect();
        if (first) {
            bounds = covered;
            first = false;
        } else {
            // Merged edge by edge, since QRectF::united passes over a rectangle with neither width
            // nor height, such as that of a stub without length.
            bounds.setLeft(std::min(bounds.left(), covered.left()));
            bounds.setRight(std::max(bounds.right(), covered.right()));
            bounds.setTop(std::min(bounds.top(), covered.top()));
            bounds.setBottom(std::max(bounds.bottom(), covered.bottom()));
        }
    }
    if (first && !(m_fromPoints.isEmpty() && m_toPoints.isEmpty())) {
        // Ends without a partner still mark where the line is.
        const DiagramShapeLineObjectPoint &any =
            m_fromPoints.isEmpty() ? m_toPoints.first() : m_fromPoints.first();
        bounds = QRectF(any.point, QSizeF(0, 0));
    }
    if (bounds != frame())
        setFrame(bounds);
    // The route changed within the same frame, or the layer still shows the former one.
    objectPropertiesDidChange();
}

void DiagramShapeLineObject::moveBy(const QPointF &offset)
{
    // Ends, docking rectangles and stored elbows all take the same offset. That keeps the shape of
    // the route, so the base class can move the frame without a new routing; leaving one of them
    // out would part the route from the frame.
    const PropertyChange change(this);
    for (QList<DiagramShapeLineObjectPoint> *points : {&m_fromPoints, &m_toPoints}) {
        for (DiagramShapeLineObjectPoint &point : *points) {
            point.point += offset;
            if (!point.dockingRect.isNull())
                point.dockingRect.translate(offset);
        }
    }
    shiftElbow(offset.x());
    if (m_elbowY)
        *m_elbowY += offset.y();
    // The route moves as a whole: the drawing stays as it is.
    BaseDiagramObject::moveBy(offset);
}

// A width of 2 gives 1 + 8 + 3 = 12 on each side. An arrow head spreads sideways by less than half
// its size, as its corners lie only 25 degrees off the line.
QMarginsF DiagramShapeLineObject::drawingMargins() const
{
    // Half the pen on each side, and the arrow heads.
    const double margin = m_lineWidth / 2 + 4 * m_lineWidth + 3;
    return QMarginsF(margin, margin, margin, margin);
}

QPainterPath DiagramShapeLineObject::ownSpacePath() const
{
    // Chart points into the object's own space: y flipped about the frame's top edge.
    const QRectF frame = this->frame();
    // With a frame from y 10 to y 60, a chart point at y 60 lands on 0 and one at y 10 lands on
    // 50.
    const QTransform toOwnSpace(1, 0, 0, -1, -frame.x(), frame.y() + frame.height());
    QPainterPath all;
    for (const QPainterPath &path : routePaths())
        all.addPath(toOwnSpace.map(path));
    return all;
}

void DiagramShapeLineObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QRectF frame = this->frame();
    const QTransform toOwnSpace(1, 0, 0, -1, -frame.x(), frame.y() + frame.height());
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    const QList<QPainterPath> paths = routePaths();
    for (const QPainterPath &path : paths)
        context->drawPath(toOwnSpace.map(path));
    // The heads are filled shapes without an outline, so after the lines the colour goes from the
    // pen to the brush.
    context->setBrush(m_color);
    context->setPen(Qt::NoPen);
    const double size = 4 * m_lineWidth + 4;
    for (const QPainterPath &chartPath : paths) {
        const QPainterPath path = toOwnSpace.map(chartPath);
        // A piece without length has no direction for a head to point in.
        if (path.isEmpty() || path.length() <= 0)
            continue;
        // The exact ends, as the route was built from the points.
        const QPointF start = chartPath.elementAt(0);
        const QPointF end = chartPath.elementAt(chartPath.elementCount() - 1);
        // Compared in chart coordinates, before the flip, where the path still holds the
        // coordinates of the points themselves. A corner of an elbow that is no end gets no head.
        for (const DiagramShapeLineObjectPoint &to : m_toPoints) {
            if (to.hasArrow && to.point == end)
                drawArrowHead(context, path.pointAtPercent(1), path.angleAtPercent(1), size);
        }
        // At its start the path's angle leads away from the from point, so 180 degrees are added
        // to turn the head towards it.
        for (const DiagramShapeLineObjectPoint &from : m_fromPoints) {
            if (from.hasArrow && from.point == start)
                drawArrowHead(context, path.pointAtPercent(0), path.angleAtPercent(0) + 180, size);
        }
    }
    context->restore();
}

bool DiagramShapeLineObject::containsPointInObjectSpace(const QPointF &point) const
{
    QPainterPathStroker stroker;
    // A line of width 1 is caught up to 3 units from its middle; above width 2 the stroke is 4
    // wider than the line, so width 10 is caught up to 7 units away.
    stroker.setWidth(std::max(6.0, m_lineWidth + 4));
    return stroker.createStroke(ownSpacePath()).contains(point);
}

void DiagramShapeLineObject::drawEditHoverHighlight(QPainter *context, float zoomFactor)
{
    if (zoomFactor <= 0)
        return;
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    // Dividing by the zoom keeps the extra width the same on the screen: at zoom 2 it is 2 chart
    // units, which show as 4. A zoom of 0 has to be turned away first.
    QPen pen(QColor(10, 132, 255, 90), m_lineWidth + 4 / zoomFactor);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    context->drawPath(ownSpacePath());
    context->restore();
}

// MARK: archive

void DiagramShapeLineObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(key(StyleField), m_style);
    record.insert(key(ColorField), A::valueOfColor(m_color));
    record.insert(key(WidthField), m_lineWidth);
    // Only a stored elbow is written, so a derived one is still derived after reading.
    if (m_elbowX)
        record.insert(key(ElbowXField), *m_elbowX);
    if (m_elbowY)
        record.insert(QStringLiteral("elbowY"), *m_elbowY);
    record.insert(key(FromField), pointsValue(m_fromPoints));
    record.insert(key(ToField), pointsValue(m_toPoints));
}

bool DiagramShapeLineObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    // All fields are read into locals and checked before a member is assigned. The base class
    // comes last in the condition, so a bad field of the line stops the reading before the base
    // has taken anything from the record.
    bool ok = true;
    const qint64 style = A::integerOfValue(record.value(key(StyleField)), m_style, &ok);
    const QColor color = A::colorOfValue(record.value(key(ColorField)), m_color, &ok);
    const double width = A::numberOfValue(record.value(key(WidthField)), m_lineWidth, &ok);
    // A record without an elbow clears the stored one, because that is how writeArchiveFields
    // marks a derived elbow.
    std::optional<double> elbow;
    if (const QCborValue value = record.value(key(ElbowXField)); !value.isUndefined())
        elbow = A::numberOfValue(value, 0, &ok);
    std::optional<double> elbowY;
    if (const QCborValue value = record.value(QStringLiteral("elbowY")); !value.isUndefined())
        elbowY = A::numberOfValue(value, 0, &ok);
    // Copies of the present ends, since readPoints leaves its list alone when the field is
    // missing.
    QList<DiagramShapeLineObjectPoint> from = m_fromPoints;
    QList<DiagramShapeLineObjectPoint> to = m_toPoints;
    if (!ok || !readPoints(record.value(key(FromField)), &from)
        || !readPoints(record.value(key(ToField)), &to) || width < 0 || width > 1000
        || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    // A style number out of range becomes the elbow style and the record is still accepted,
    // whereas a width below 0 or above 1000 has already failed it.
    m_style = style >= ElbowStyle && style <= CurvedStyle ? int(style) : ElbowStyle;
    m_color = color;
    m_lineWidth = width;
    m_elbowX = elbow;
    m_elbowY = elbowY;
    m_fromPoints = from;
    m_toPoints = to;
    updateFrame();
    return true;
}

// MARK: editing

bool DiagramShapeLineObject::hasElbowHandle() const
{
    // Without an end on both sides no elbow is drawn, so there is nothing to take hold of.
    return m_style == ElbowStyle && !m_fromPoints.isEmpty() && !m_toPoints.isEmpty();
}

int DiagramShapeLineObject::editHandlesCount() const
{
    // 2 from points and 3 to points in the elbow style give 6 handles, and the elbow has index 5.
    return int(m_fromPoints.size() + m_toPoints.size()) + (hasElbowHandle() ? 1 : 0);
}

bool DiagramShapeLineObject::editIsHandleAtIndexEnabled(int index) const
{
    return index >= 0 && index < editHandlesCount();
}

QPointF DiagramShapeLineObject::editPositionOfHandleAtIndex(int index) const
{
    const int points = int(m_fromPoints.size() + m_toPoints.size());
    if (index >= 0 && index < points)
        return index < m_fromPoints.size() ? m_fromPoints.at(index).point
                                           : m_toPoints.at(index - m_fromPoints.size()).point;
    // The elbow's handle sits in the middle of its upright part.
    return QPointF(elbowX(), frame().center().y());
}

void DiagramShapeLineObject::editBeginDragginHandleAtIndex(int index, const QPointF &point)
{
    BaseDiagramObject::editBeginDragginHandleAtIndex(index, point);
    // Keeps the places at the start of the drag. Their order must match the handle numbers, from
    // points before to points.
    m_gesturePoints = allPoints();
    m_gestureElbowX = elbowX();
}

void DiagramShapeLineObject::editHandleDraggedWithIndex(
    int index, const QPointF &fromPoint, const QPointF &toPoint)
{
    // A drag that comes without a beginning starts its gesture here; otherwise the offsets would
    // be added to places kept from an earlier one.
    if (!isInEditGesture())
        editBeginDragginHandleAtIndex(index, fromPoint);
    // The offset counts from the start of the drag and is added to the place kept then, not to the
    // present one: an end at x 10 dragged by 5 and then by 8 stands at 18, not 23.
    const QPointF offset = toPoint - fromPoint;
    if (index >= 0 && index < m_gesturePoints.size())
        setPositionOfPointAtIndex(index, m_gesturePoints.at(index).point + offset);
    else if (index == m_gesturePoints.size() && hasElbowHandle())
        setElbowX(m_gestureElbowX + offset.x());
}

// A number that is no style gives an empty string.
QString DiagramShapeLineObject::localizedTitleOfStyle(int style)
{
    switch (style) {
    case ElbowStyle:
        return L("CoreDiagrams", "_DiagramShapeLineObject_Style_Elbow");
    case StraightStyle:
        return L("CoreDiagrams", "_DiagramShapeLineObject_Style_Straight");
    case CurvedStyle:
        return L("CoreDiagrams", "_DiagramShapeLineObject_Style_Curved");
    default:
        return QString();
    }
}
