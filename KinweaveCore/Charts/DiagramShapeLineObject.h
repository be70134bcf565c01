#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <optional>

// One end of a line: where it lies on the chart, the box it docks to (so the line can follow the box
// when it moves) and whether the line ends there with an arrow head. A curved line leaves (or
// reaches) the point in the direction of its trajectory hint; a null hint lets the curve choose.
class DiagramShapeLineObjectPoint
{
public:
    static DiagramShapeLineObjectPoint pointWithIdentifier(
        const QString &identifier, const QPointF &point, const QRectF &dockingRect, bool hasArrow);
    void setBezierPathTrajectoryHint(const QPointF &hint) { bezierPathTrajectoryHint = hint; }

    bool operator==(const DiagramShapeLineObjectPoint &other) const = default;

    QString identifier;
    QPointF point;
    QRectF dockingRect;
    bool hasArrow = false;
    QPointF bezierPathTrajectoryHint;
    // The number of the chart object the end sits on; 0 for none (only docking lines dock).
    quint64 dockedObjectIdentifier = 0;
};

// A line that joins its from-points to its to-points. The elbow style routes it in right angles, as
// pedigrees are drawn: from each from-point across to the elbow's x, along it past every point, and
// across to each to-point, so one child's line forks to both parents. The straight style joins every
// from-point to every to-point directly, the curved style with a curve that follows the points'
// trajectory hints (a soft S without them). Points are in chart coordinates (y up).
//
// In the chart editor the line has a handle on every point (from-points first) and, in the elbow
// style, one on the elbow.
//
// Archive fields (kind "line"): "style", "color", "width", "elbowX" (absent while the elbow is in
// the middle), "from" and "to", arrays of points, each a map of "name", "p" [x, y], "dock" (its
// docking rectangle, absent when empty), "arrow", "hint" [x, y] (absent when null) and "dockedTo"
// (the docked object's number, absent for none).
class DiagramShapeLineObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(int style READ style WRITE setStyle)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
public:
    enum Style : int {
        ElbowStyle = 0,
        StraightStyle = 1,
        CurvedStyle = 2,
    };

    explicit DiagramShapeLineObject(QObject *parent = nullptr);

    void addFromPoint(const DiagramShapeLineObjectPoint &point);
    void addToPoint(const DiagramShapeLineObjectPoint &point);
    // Adds the ends in one change, the route made once.
    void addToPoints(const QList<DiagramShapeLineObjectPoint> &points);
    void addFromPoint(const QPointF &point)
    {
        addFromPoint(DiagramShapeLineObjectPoint {{}, point, {}, false, {}, 0});
    }
    void addToPoint(const QPointF &point)
    {
        addToPoint(DiagramShapeLineObjectPoint {{}, point, {}, false, {}, 0});
    }
    const QList<DiagramShapeLineObjectPoint> &fromPoints() const { return m_fromPoints; }
    const QList<DiagramShapeLineObjectPoint> &toPoints() const { return m_toPoints; }
    // Every point, the from-points first: the order of the handles.
    QList<DiagramShapeLineObjectPoint> allPoints() const { return m_fromPoints + m_toPoints; }
    // Moves the point of that handle's number.
    void setPositionOfPointAtIndex(int index, const QPointF &point);

    int style() const { return m_style; }
    // The styles in the order the style options offer them, and their titles.
    static QList<int> allStyleEnumsAsNumbers() { return {ElbowStyle, StraightStyle, CurvedStyle}; }
    static QString localizedTitleOfStyle(int style);
    void setStyle(int style);
    // The x of the elbow's upright part; unset, halfway between the points.
    double elbowX() const;
    void setElbowX(double x);
    // Set, the elbow runs across at this y instead, as trees drawn from top to bottom join a couple
    // to its children: down from each from-point, along, and down to each to-point.
    std::optional<double> elbowY() const { return m_elbowY; }
    void setElbowY(double y);
    bool hasElbowX() const { return m_elbowX.has_value(); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorShapeLineObjectView");
    }

    // The polylines the elbow and straight styles draw, in chart coordinates.
    QList<QList<QPointF>> segments() const;
    // What the line draws, in chart coordinates: one path per polyline or curve.
    QList<QPainterPath> routePaths() const;

    void moveBy(const QPointF &offset) override;
    QMarginsF drawingMargins() const override;
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    bool containsPointInObjectSpace(const QPointF &point) const override;
    void drawEditHoverHighlight(QPainter *context, float zoomFactor) override;

    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

    int editHandlesCount() const override;
    bool editIsHandleAtIndexEnabled(int index) const override;
    QPointF editPositionOfHandleAtIndex(int index) const override;
    void editBeginDragginHandleAtIndex(int index, const QPointF &point) override;
    void editHandleDraggedWithIndex(int index, const QPointF &fromPoint, const QPointF &toPoint) override;

protected:
    QList<DiagramShapeLineObjectPoint> &mutableFromPoints() { return m_fromPoints; }
    QList<DiagramShapeLineObjectPoint> &mutableToPoints() { return m_toPoints; }
    void shiftElbow(double offset);
    // Takes the frame the route covers; the drawing is made again.
    void updateFrame();

private:
    // The handle of the elbow follows the points' handles, in the elbow style only.
    bool hasElbowHandle() const;
    QPainterPath ownSpacePath() const;

    QList<DiagramShapeLineObjectPoint> m_fromPoints;
    QList<DiagramShapeLineObjectPoint> m_toPoints;
    int m_style = ElbowStyle;
    std::optional<double> m_elbowX;
    std::optional<double> m_elbowY;
    QColor m_color = QColor(90, 90, 90);
    double m_lineWidth = 1;
    // A handle drag: the points and the elbow at the press.
    QList<DiagramShapeLineObjectPoint> m_gesturePoints;
    double m_gestureElbowX = 0;
};
