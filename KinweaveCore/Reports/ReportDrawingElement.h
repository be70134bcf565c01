#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <memory>

class ReportDrawing;

// A drawing (a chart) as one element: scaled, its proportions kept, to the column's width and to
// the height of a page less the room kept for what stands above it on the page, and turned by
// quarter turns clockwise. It is never broken between pages.
class ReportDrawingElement : public ReportBaseElement
{
public:
    ReportDrawingElement() = default;
    explicit ReportDrawingElement(std::shared_ptr<const ReportDrawing> drawing);

    Kind kind() const override { return Kind::Drawing; }

    std::shared_ptr<const ReportDrawing> drawing() const { return m_drawing; }
    void setDrawing(std::shared_ptr<const ReportDrawing> drawing);
    // 0 upright, 1 turned right, 2 upside down, 3 turned left; other values are taken modulo 4.
    int quarterTurns() const { return m_quarterTurns; }
    void setQuarterTurns(int turns);
    // The room of a page, in points, the drawing leaves for headings above it.
    qreal reservedPageHeight() const { return m_reservedPageHeight; }
    void setReservedPageHeight(qreal height);
    // Scaling up as well as down, so that a small drawing fills its page.
    bool scalesUp() const { return m_scalesUp; }
    void setScalesUp(bool scalesUp);

    // The size the drawing takes in a column of that width and a page of that content height.
    QSizeF fittedSize(qreal width, qreal pageContentHeight) const;

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;

protected:
    ReportDrawingElement(const ReportDrawingElement &other) = default;
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    // Drawings are not changed once made: copies of the element share one.
    std::shared_ptr<const ReportDrawing> m_drawing;
    int m_quarterTurns = 0;
    qreal m_reservedPageHeight = 0;
    bool m_scalesUp = true;
};
