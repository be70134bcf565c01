/*
 * Keeps the ends of a line attached to boxes by storing, for each docked end, the box's number and
 * the frame the end was last placed against. When a box changes its frame, the end is carried from
 * the stored rectangle to the new one, and the line is routed again. Whenever docked ends are
 * dropped or read from an archive, the container is told through dockingDidChange.
 */
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "platform/SoftCheck.h"

#include <algorithm>

KW_REGISTER_DIAGRAM_OBJECT_KIND("dockingLine", DiagramShapeLineDockingConnectionObject)

namespace {
// Where a point that lay in from lies in to, keeping its share of the width and height.
QPointF pointMovedWithRect(const QPointF &point, const QRectF &from, const QRectF &to)
{
    // With from at x 0 and 200 wide, and to at x 100 and 400 wide, x 50 becomes 100 + 50 * 400 /
    // 200 = 200. A side without length has no share to keep, so the point just shifts with the
    // rectangle's origin.
    const double x = from.width() > 0 ? to.x() + (point.x() - from.x()) * to.width() / from.width()
                                      : point.x() + to.x() - from.x();
    const double y = from.height() > 0 ? to.y() + (point.y() - from.y()) * to.height() / from.height()
                                       : point.y() + to.y() - from.y();
    return QPointF(x, y);
}
} // namespace

DiagramShapeLineDockingConnectionObject::DiagramShapeLineDockingConnectionObject(QObject *parent)
    : DiagramShapeLineObject(parent)
{
}

DiagramShapeLineObjectPoint DiagramShapeLineDockingConnectionObject::pointDockedToObject(
    const QString &identifier, const QPointF &point, const BaseDiagramObject *object, bool hasArrow)
{
    DiagramShapeLineObjectPoint docked =
        DiagramShapeLineObjectPoint::pointWithIdentifier(identifier, point, QRectF(), hasArrow);
    // The number 0 marks a free end, so without an object that has a number the end comes back
    // undocked, with no docking rectangle.
    KW_CHECK(object && object->objectIdentifier() != 0, return docked);
    docked.dockingRect = object->frame();
    docked.dockedObjectIdentifier = object->objectIdentifier();
    return docked;
}

QList<quint64> DiagramShapeLineDockingConnectionObject::dockedObjectIdentifiers() const
{
    QList<quint64> identifiers;
    for (const DiagramShapeLineObjectPoint &point : allPoints()) {
        // Several ends may sit on one box; its number is listed once, at its first place.
        if (point.dockedObjectIdentifier != 0 && !identifiers.contains(point.dockedObjectIdentifier))
            identifiers << point.dockedObjectIdentifier;
    }
    return identifiers;
}

void DiagramShapeLineDockingConnectionObject::dockedObjectDidChangeFrame(const BaseDiagramObject *object)
{
    // The chart calls this with its undo registration off: the ends follow from the box's change.
    if (!object)
        return;
    const QRectF frame = object->frame();
    bool moved = false;
    for (QList<DiagramShapeLineObjectPoint> *points : {&mutableFromPoints(), &mutableToPoints()}) {
        for (DiagramShapeLineObjectPoint &point : *points) {
            // An end already placed against this frame is skipped, so a repeated call neither
            // moves it nor reroutes the line.
            if (point.dockedObjectIdentifier != object->objectIdentifier() || point.dockingRect == frame)
                continue;
            moved = true;
            point.point = pointMovedWithRect(point.point, point.dockingRect, frame);
            point.dockingRect = frame;
        }
    }
    if (moved)
        updateFrame();
}

bool DiagramShapeLineDockingConnectionObject::removeEndsDockedToObject(quint64 identifier)
{
    auto docked = [identifier](const DiagramShapeLineObjectPoint &point) {
        return point.dockedObjectIdentifier == identifier;
    };
    const bool hasEnds = std::any_of(fromPoints().cbegin(), fromPoints().cend(), docked)
        || std::any_of(toPoints().cbegin(), toPoints().cend(), docked);
    // A line with no end on that object opens no change and is not routed again.
    if (hasEnds) {
        const PropertyChange change(this);
        mutableFromPoints().removeIf(docked);
        mutableToPoints().removeIf(docked);
        if (DiagramObjectsContainer *container = objectsContainer())
            container->dockingDidChange();
        updateFrame();
    }
    // Also true when nothing was dropped, as long as both sides still have an end.
    return !fromPoints().isEmpty() && !toPoints().isEmpty();
}

void DiagramShapeLineDockingConnectionObject::moveBy(const QPointF &offset)
{
    // Docked ends go where their boxes go; only free ends and the elbow move with the line.
    const PropertyChange change(this);
    for (QList<DiagramShapeLineObjectPoint> *points : {&mutableFromPoints(), &mutableToPoints()}) {
        for (DiagramShapeLineObjectPoint &point : *points) {
            if (point.dockedObjectIdentifier == 0)
                point.point += offset;
        }
    }
    shiftElbow(offset.x());
    updateFrame();
}

// Dragging the line does nothing; its docked ends stay on their boxes.
void DiagramShapeLineDockingConnectionObject::editObjectDraggedFromPoint(const QPointF &, const QPointF &) { }

bool DiagramShapeLineDockingConnectionObject::readArchiveFields(
    const QCborMap &record, ManagedObjectContext *context)
{
    if (!DiagramShapeLineObject::readArchiveFields(record, context))
        return false;
    // Told only after the ends are in place, since the ends just read may be docked to other
    // objects than before.
    if (DiagramObjectsContainer *container = objectsContainer())
        container->dockingDidChange();
    return true;
}
