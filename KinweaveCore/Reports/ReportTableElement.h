#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <QList>

class ReportTableCellElement;

// Rows of cells under columns of relative widths. A table breaks between its rows (and, for a row
// taller than a page, between lines inside it); its header rows come again at the top of every
// page it goes on to, and are never left alone at the foot of one.
class ReportTableElement : public ReportBaseElement
{
public:
    using Row = QList<std::shared_ptr<ReportTableCellElement>>;
    // The most columns (and cells of a row) a stored table may have, and the widest spacing.
    static constexpr int maximumColumns = 10000;
    static constexpr double maximumSpacing = 1e6;

    ReportTableElement() = default;
    ~ReportTableElement() override;

    Kind kind() const override { return Kind::Table; }

    int rowsCount() const { return int(m_rows.size()); }
    QList<ReportTableCellElement *> cellsOfRow(int row) const;
    void addRow(const Row &cells);
    void removeRowAtIndex(int row);
    // The first rows that head the table.
    int headerRowsCount() const { return m_headerRowsCount; }
    void setHeaderRowsCount(int count);
    // One weight per column; none: the columns share the width equally (as many as the widest row).
    QList<qreal> columnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QList<qreal> &widths);
    int columnCount() const;
    qreal verticalCellSpacing() const { return m_verticalCellSpacing; }
    void setVerticalCellSpacing(qreal spacing);
    qreal horizontalCellSpacing() const { return m_horizontalCellSpacing; }
    void setHorizontalCellSpacing(qreal spacing);

    QList<ReportBaseElement *> childElements() const override;
    bool removeChildElement(ReportBaseElement *element) override;

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;

protected:
    ReportTableElement(const ReportTableElement &other, bool setOriginalElement);
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    QList<Row> m_rows;
    int m_headerRowsCount = 0;
    QList<qreal> m_columnWidths;
    qreal m_verticalCellSpacing = 0;
    qreal m_horizontalCellSpacing = 0;
};
