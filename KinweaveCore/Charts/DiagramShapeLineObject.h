#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// One end of a line: where it lies on the chart, the box it docks to (so the line can follow the box
// when it moves) and whether the line ends there with an arrow head.
class DiagramShapeLineObjectPoint
{
public:
    static DiagramShapeLineObjectPoint pointWithIdentifier(
        const QString &identifier, const QPointF &point, const QRectF &dockingRect, bool hasArrow);

    QString identifier;
    QPointF point;
    QRectF dockingRect;
    bool hasArrow = false;
};

// A line that joins its from-points to its to-points. The elbow style routes it in right angles, as
// pedigrees are drawn: from each from-point across to the elbow's x, along it past every point, and
// across to each to-point, so one child's line forks to both parents. The straight style joins every
// from-point to every to-point directly, the curved style with a soft S. Points are in chart
// coordinates (y up).
class DiagramShapeLineObject : public BaseDiagramObject
{
    Q_OBJECT
public:
    enum Style : int {
        ElbowStyle = 0,
        StraightStyle = 1,
        CurvedStyle = 2,
    };

    explicit DiagramShapeLineObject(QObject *parent = nullptr);

    void addFromPoint(const DiagramShapeLineObjectPoint &point);
    void addToPoint(const DiagramShapeLineObjectPoint &point);
    void addFromPoint(const QPointF &point)
    {
        addFromPoint(DiagramShapeLineObjectPoint {{}, point, {}, false});
    }
    void addToPoint(const QPointF &point) { addToPoint(DiagramShapeLineObjectPoint {{}, point, {}, false}); }
    const QList<DiagramShapeLineObjectPoint> &fromPoints() const { return m_fromPoints; }
    const QList<DiagramShapeLineObjectPoint> &toPoints() const { return m_toPoints; }

    int style() const { return m_style; }
    void setStyle(int style);
    // The x of the elbow's upright part; unset, halfway between the points.
    double elbowX() const;
    void setElbowX(double x);
    // Set, the elbow runs across at this y instead, as trees drawn from top to bottom join a couple
    // to its children: down from each from-point, along, and down to each to-point.
    std::optional<double> elbowY() const { return m_elbowY; }
    void setElbowY(double y);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    // The polylines the line is drawn as, in chart coordinates.
    QList<QList<QPointF>> segments() const;

    void moveBy(const QPointF &offset) override;
    QMarginsF drawingMargins() const override;
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    bool containsPointInObjectSpace(const QPointF &point) const override;

private:
    void updateFrame();

    QList<DiagramShapeLineObjectPoint> m_fromPoints;
    QList<DiagramShapeLineObjectPoint> m_toPoints;
    int m_style = ElbowStyle;
    std::optional<double> m_elbowX;
    std::optional<double> m_elbowY;
    QColor m_color = QColor(90, 90, 90);
    double m_lineWidth = 1;
};
