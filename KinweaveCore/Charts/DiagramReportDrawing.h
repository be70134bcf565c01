#pragma once

#include "KinweaveCore/Reports/ReportDrawing.h"

#include <memory>

class DiagramObjectsContainer;

// A built chart as a drawing of a report: its objects drawn as for paper, through the same drawing
// the chart's PDF files and prints use, scaled into the place the report gives it. The drawing owns
// the chart and keeps it as it was built.
class DiagramReportDrawing : public ReportDrawing
{
public:
    static constexpr char kindName[] = "DiagramObjectsContainer";

    explicit DiagramReportDrawing(std::unique_ptr<DiagramObjectsContainer> container);
    ~DiagramReportDrawing() override;

    DiagramObjectsContainer *container() const { return m_container.get(); }

    QString drawingKindName() const override;
    QSizeF naturalSize() const override;
    void drawInRect(QPainter *painter, const QRectF &target) const override;
    QByteArray drawingData() const override;

private:
    std::unique_ptr<DiagramObjectsContainer> m_container;
    // What the chart's drawings cover (y up), taken once: the chart does not change.
    QRectF m_bounds;
};
