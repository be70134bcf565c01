#pragma once

#include "KinweaveCore/Reports/ReportContainerElement.h"

// One cell of a table row: elements inside padding, a background, and a border line of its own
// width and colour on each side.
class ReportTableCellElement : public ReportContainerElement
{
public:
    ReportTableCellElement();

    Kind kind() const override { return Kind::TableCell; }

    // Top, right, bottom and left are QMarginsF's own fields; 0: no line on that side.
    QMarginsF borderWidths() const { return m_borderWidths; }
    void setBorderWidths(const QMarginsF &widths);
    QColor topBorderColor() const { return m_topBorderColor; }
    void setTopBorderColor(const QColor &color);
    QColor rightBorderColor() const { return m_rightBorderColor; }
    void setRightBorderColor(const QColor &color);
    QColor bottomBorderColor() const { return m_bottomBorderColor; }
    void setBottomBorderColor(const QColor &color);
    QColor leftBorderColor() const { return m_leftBorderColor; }
    void setLeftBorderColor(const QColor &color);
    // How many columns the cell takes (at least 1).
    int columnSpan() const { return m_columnSpan; }
    void setColumnSpan(int span);

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;

protected:
    ReportTableCellElement(const ReportTableCellElement &other, bool setOriginalElement);
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    QMarginsF m_borderWidths;
    QColor m_topBorderColor;
    QColor m_rightBorderColor;
    QColor m_bottomBorderColor;
    QColor m_leftBorderColor;
    int m_columnSpan = 1;
};
