#pragma once

#include "KinweaveCore/Charts/DiagramShapeLineObject.h"

// A line that joins boxes of a chart (a child to its parents): its docked ends sit on their boxes and
// follow them wherever the boxes move or however they are resized, so the line is never dragged by
// itself and has no handles. An end whose box leaves the chart goes with it.
//
// Archive fields (kind "dockingLine"): those of a line; the docked ends name their boxes in
// "dockedTo".
class DiagramShapeLineDockingConnectionObject : public DiagramShapeLineObject
{
    Q_OBJECT
public:
    explicit DiagramShapeLineDockingConnectionObject(QObject *parent = nullptr);

    // An end on an object that is on a chart: its place, the object's frame as docking rectangle and
    // the object's number.
    static DiagramShapeLineObjectPoint pointDockedToObject(
        const QString &identifier, const QPointF &point, const BaseDiagramObject *object, bool hasArrow);

    // The numbers of the objects the ends sit on.
    QList<quint64> dockedObjectIdentifiers() const;
    // The object's frame changed: its ends keep their place on it.
    void dockedObjectDidChangeFrame(const BaseDiagramObject *object);
    // Drops the ends on that object; answers whether the line still has a start and an end.
    bool removeEndsDockedToObject(quint64 identifier);

    void moveBy(const QPointF &offset) override;
    void editObjectDraggedFromPoint(const QPointF &fromPoint, const QPointF &toPoint) override;
    int editHandlesCount() const override { return 0; }
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;
};
