#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"

#include <QList>
#include <QPointF>

#include <optional>

// The lines between the tiles of a bar: polylines through points given in the bar's coordinates.
// The tile covers just its points and stays hidden while it has none; it takes no clicks.
class ConnectionPersonConnectionBorderBarViewSubView : public BasePersonConnectionBorderBarViewSubView
{
    Q_OBJECT
public:
    explicit ConnectionPersonConnectionBorderBarViewSubView(PersonConnectionBorderBarView *bar);

    // Rounded to whole points.
    void addPoint(const QPointF &point);
    // The next point begins a new line.
    void addNewStartPoint();
    void flushAllPoints();
    // Fits the frame to the points (half the line width round each), or hides the tile without any.
    void adjustFrameToPoints();
    bool hasPoints() const;
    // The points with nullopt where a line ends.
    const QList<std::optional<QPointF>> &points() const { return m_points; }
    // The lines, each a list of points in the bar's coordinates.
    QList<QList<QPointF>> lines() const;

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::optional<QPointF>> m_points;
    float m_lineWidth = 2.0f;
    float m_opacity = 0.6f;
};
