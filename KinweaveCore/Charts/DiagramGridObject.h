#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>

#include <optional>

// A piece of the time grid behind a timeline: the years from firstYear to lastYear across the frame,
// a line every year, a stronger one every decade and the decade's number at the top. A timeline is
// covered by pieces of a few decades and rows each, so no piece needs a large drawing.
class DiagramGridObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(bool showsLabels READ showsLabels WRITE setShowsLabels)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit DiagramGridObject(
        int firstYear = 1900, int lastYear = 2000, double unitsPerYear = 8, QObject *parent = nullptr);

    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_lastYear; }
    double unitsPerYear() const { return m_unitsPerYear; }
    // Whether the decade numbers are written at the piece's top.
    bool showsLabels() const { return m_showsLabels; }
    void setShowsLabels(bool shows);
    // What the piece is filled with behind its lines.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorGridObjectView");
    }

    // The year under a point of the chart (chart coordinates); none outside the piece.
    std::optional<int> yearAtChartPoint(const QPointF &point) const;
    // The chart x where a year begins.
    double xOfYear(double year) const;

    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    int m_firstYear;
    int m_lastYear;
    double m_unitsPerYear;
    bool m_showsLabels = true;
    QColor m_backgroundColor = QColor(252, 252, 250);
};
