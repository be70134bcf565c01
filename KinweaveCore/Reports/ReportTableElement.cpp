#include "KinweaveCore/Reports/ReportTableElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal epsilon = 0.01;

class ReportTableElementLayout : public ReportElementLayout
{
public:
    ReportTableElementLayout(
        std::shared_ptr<ReportTableElement> table, qreal width, const ReportLayoutContext &context)
        : ReportElementLayout(table, width, 0)
        , m_headerRows(std::min(table->headerRowsCount(), table->rowsCount()))
    {
        const int columns = std::max(1, table->columnCount());
        QList<qreal> weights = table->columnWidths();
        while (weights.size() < columns)
            weights << (weights.isEmpty() ? 1.0 : weights.last());
        qreal total = 0;
        for (int c = 0; c < columns; ++c)
            total += std::max<qreal>(0, weights.at(c));
        const qreal spacing = table->horizontalCellSpacing();
        const qreal available = std::max<qreal>(columns, width - spacing * (columns - 1));
        std::vector<qreal> columnX(size_t(columns) + 1, 0);
        for (int c = 0; c < columns; ++c) {
            const qreal share = total > 0 ? std::max<qreal>(0, weights.at(c)) / total : 1.0 / columns;
            columnX[size_t(c) + 1] = columnX[size_t(c)] + available * share + spacing;
        }
        qreal y = 0;
        const qreal rowSpacing = table->verticalCellSpacing();
        for (int r = 0; r < table->rowsCount(); ++r) {
            if (r > 0)
                y += rowSpacing;
            if (r == m_headerRows)
                m_bodyTop = y;
            Row row;
            row.top = y;
            int column = 0;
            for (ReportTableCellElement *cell : table->cellsOfRow(r)) {
                if (column >= columns)
                    break;
                const int span = std::min(cell->columnSpan(), columns - column);
                const qreal x = columnX[size_t(column)];
                const qreal cellWidth = columnX[size_t(column + span)] - x - spacing;
                row.cells.push_back({cell->newLayout(std::max<qreal>(1, cellWidth), context), x});
                column += span;
            }
            qreal height = 0;
            for (const Cell &cell : row.cells)
                height = std::max(height, cell.layout->height());
            for (Cell &cell : row.cells)
                cell.layout->setHeight(height);
            row.height = height;
            y += height;
            if (r >= m_headerRows)
                findInnerBreaks(row);
            m_rows.push_back(std::move(row));
        }
        if (m_headerRows >= int(m_rows.size()))
            m_bodyTop = y;
        m_height = y;
    }

    void appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const override
    {
        const qreal repeated = m_headerRows > 0 ? m_bodyTop : 0;
        for (int r = m_headerRows; r < int(m_rows.size()); ++r) {
            const Row &row = m_rows[size_t(r)];
            if (r > 0) {
                // Right after the header the header would stand alone.
                const int quality = r == m_headerRows ? ReportBreak::Poor : ReportBreak::Good;
                breaks.push_back({offset + row.top, quality, repeated});
            }
            for (const ReportBreak &inner : row.innerBreaks)
                breaks.push_back(
                    {offset + row.top + inner.y, inner.quality, repeated + inner.repeatedHeight});
        }
    }

    qreal continuationHeight(qreal from) const override
    {
        return from > epsilon && m_headerRows > 0 ? m_bodyTop : 0;
    }

    qreal placePart(
        qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const override
    {
        const size_t ownPiece = pieces.size();
        pieces.push_back({this, QRectF(origin, QSizeF(m_width, 0)), from, to});
        qreal shift = 0;
        if (from > epsilon && m_headerRows > 0) {
            for (int r = 0; r < m_headerRows; ++r) {
                const Row &row = m_rows[size_t(r)];
                for (const Cell &cell : row.cells)
                    cell.layout->placePart(0, row.height, origin + QPointF(cell.x, row.top), pieces);
            }
            shift = m_bodyTop;
        }
        for (const Row &row : m_rows) {
            const qreal bottom = row.top + row.height;
            if (bottom <= from + epsilon || row.top >= to - epsilon)
                continue;
            const qreal partFrom = std::max<qreal>(0, from - row.top);
            const qreal partTo = std::min(to, bottom) - row.top;
            const qreal y = origin.y() + shift + std::max<qreal>(0, row.top - from);
            for (const Cell &cell : row.cells)
                cell.layout->placePart(partFrom, partTo, QPointF(origin.x() + cell.x, y), pieces);
        }
        const qreal height = std::max<qreal>(0, to - from) + shift;
        pieces[ownPiece].rect.setHeight(height);
        return height;
    }

private:
    struct Cell
    {
        std::unique_ptr<ReportElementLayout> layout;
        qreal x;
    };
    struct Row
    {
        qreal top = 0;
        qreal height = 0;
        std::vector<Cell> cells;
        std::vector<ReportBreak> innerBreaks;
    };

    // A row may break at a place where every cell can: between two of its lines, or below its
    // content. Breaking inside a row is the last resort, for rows taller than what is left of a page.
    static void findInnerBreaks(Row &row)
    {
        std::vector<std::vector<ReportBreak>> cellBreaks(row.cells.size());
        for (size_t c = 0; c < row.cells.size(); ++c)
            row.cells[c].layout->appendBreaks(cellBreaks[c], 0);
        for (size_t c = 0; c < row.cells.size(); ++c) {
            for (const ReportBreak &candidate : cellBreaks[c]) {
                bool everyCell = true;
                for (size_t d = 0; d < row.cells.size() && everyCell; ++d) {
                    if (d == c || candidate.y >= row.cells[d].layout->contentBottom() - epsilon)
                        continue;
                    everyCell = std::any_of(cellBreaks[d].cbegin(), cellBreaks[d].cend(),
                        [&](const ReportBreak &other) { return std::abs(other.y - candidate.y) < epsilon; });
                }
                if (everyCell)
                    row.innerBreaks.push_back({candidate.y, ReportBreak::Poor, candidate.repeatedHeight});
            }
        }
        std::sort(row.innerBreaks.begin(), row.innerBreaks.end(),
            [](const ReportBreak &a, const ReportBreak &b) { return a.y < b.y; });
        row.innerBreaks.erase(
            std::unique(row.innerBreaks.begin(), row.innerBreaks.end(),
                [](const ReportBreak &a, const ReportBreak &b) { return std::abs(a.y - b.y) < epsilon; }),
            row.innerBreaks.end());
    }

    int m_headerRows;
    qreal m_bodyTop = 0;
    std::vector<Row> m_rows;
};
} // namespace

ReportTableElement::~ReportTableElement()
{
    for (const Row &row : std::as_const(m_rows)) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            releaseElement(cell.get());
    }
}

ReportTableElement::ReportTableElement(const ReportTableElement &other, bool setOriginalElement)
    : ReportBaseElement(other)
    , m_headerRowsCount(other.m_headerRowsCount)
    , m_columnWidths(other.m_columnWidths)
    , m_verticalCellSpacing(other.m_verticalCellSpacing)
    , m_horizontalCellSpacing(other.m_horizontalCellSpacing)
{
    m_rows.reserve(other.m_rows.size());
    for (const Row &row : other.m_rows) {
        Row copy;
        copy.reserve(row.size());
        for (const std::shared_ptr<ReportTableCellElement> &cell : row) {
            auto cellCopy = std::static_pointer_cast<ReportTableCellElement>(
                cell->deepCopyElementAndSetOriginalElement(setOriginalElement));
            adoptElement(cellCopy.get());
            copy << cellCopy;
        }
        m_rows << copy;
    }
}

QList<ReportTableCellElement *> ReportTableElement::cellsOfRow(int row) const
{
    QList<ReportTableCellElement *> cells;
    if (row < 0 || row >= m_rows.size())
        return cells;
    for (const std::shared_ptr<ReportTableCellElement> &cell : m_rows.at(row))
        cells << cell.get();
    return cells;
}

void ReportTableElement::addRow(const Row &cells)
{
    Row row;
    for (const std::shared_ptr<ReportTableCellElement> &cell : cells) {
        if (!cell || cell->containingElement())
            continue;
        adoptElement(cell.get());
        row << cell;
    }
    m_rows << row;
    setNeedsLayout();
}

void ReportTableElement::removeRowAtIndex(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    for (const std::shared_ptr<ReportTableCellElement> &cell : m_rows.at(row))
        releaseElement(cell.get());
    m_rows.removeAt(row);
    if (row < m_headerRowsCount)
        --m_headerRowsCount;
    setNeedsLayout();
}

void ReportTableElement::setHeaderRowsCount(int count)
{
    m_headerRowsCount = std::max(0, count);
    setNeedsLayout();
}

void ReportTableElement::setColumnWidths(const QList<qreal> &widths)
{
    m_columnWidths = widths;
    setNeedsLayout();
}

int ReportTableElement::columnCount() const
{
    int columns = int(m_columnWidths.size());
    for (const Row &row : m_rows) {
        int spans = 0;
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            spans += cell->columnSpan();
        columns = std::max(columns, spans);
    }
    return columns;
}

void ReportTableElement::setVerticalCellSpacing(qreal spacing)
{
    m_verticalCellSpacing = std::max<qreal>(0, spacing);
    setNeedsLayout();
}

void ReportTableElement::setHorizontalCellSpacing(qreal spacing)
{
    m_horizontalCellSpacing = std::max<qreal>(0, spacing);
    setNeedsLayout();
}

QList<ReportBaseElement *> ReportTableElement::childElements() const
{
    QList<ReportBaseElement *> children;
    for (const Row &row : m_rows) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            children << cell.get();
    }
    return children;
}

bool ReportTableElement::removeChildElement(ReportBaseElement *element)
{
    // A cell leaves with its row: a table has no holes.
    for (int r = 0; r < m_rows.size(); ++r) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : m_rows.at(r)) {
            if (cell.get() == element) {
                removeRowAtIndex(r);
                return true;
            }
        }
    }
    return false;
}

std::unique_ptr<ReportElementLayout> ReportTableElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    return std::make_unique<ReportTableElementLayout>(
        std::static_pointer_cast<ReportTableElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportTableElement::copyElement(bool setOriginalElement) const
{
    std::shared_ptr<ReportTableElement> copy(new ReportTableElement(*this, setOriginalElement));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportTableElement::writeContent(QDataStream &stream) const
{
    stream << qint32(m_headerRowsCount) << m_columnWidths << double(m_verticalCellSpacing)
           << double(m_horizontalCellSpacing) << qint32(m_rows.size());
    for (const Row &row : m_rows) {
        stream << qint32(row.size());
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            writeElement(stream, *cell);
    }
}

bool ReportTableElement::readContent(QDataStream &stream, int depth)
{
    qint32 header = 0;
    double vertical = 0;
    double horizontal = 0;
    qint32 rows = 0;
    stream >> header;
    if (!UntrustedStream::readDoubles(stream, m_columnWidths, maximumColumns))
        return false;
    stream >> vertical >> horizontal >> rows;
    if (stream.status() != QDataStream::Ok || rows < 0 || rows > 10000000
        || !UntrustedStream::isWithin(vertical, 0, maximumSpacing)
        || !UntrustedStream::isWithin(horizontal, 0, maximumSpacing))
        return false;
    for (const double width : std::as_const(m_columnWidths)) {
        if (!UntrustedStream::isWithin(width, -maximumSpacing, maximumSpacing))
            return false;
    }
    m_headerRowsCount = std::max(0, int(header));
    m_verticalCellSpacing = vertical;
    m_horizontalCellSpacing = horizontal;
    for (qint32 r = 0; r < rows; ++r) {
        qint32 cells = 0;
        stream >> cells;
        if (stream.status() != QDataStream::Ok || cells < 0 || cells > maximumColumns)
            return false;
        Row row;
        qint64 spans = 0;
        for (qint32 c = 0; c < cells; ++c) {
            std::shared_ptr<ReportBaseElement> element = readElement(stream, depth + 1);
            if (!element || element->kind() != Kind::TableCell)
                return false;
            auto cell = std::static_pointer_cast<ReportTableCellElement>(element);
            // The layout makes room for every column the spans reach.
            spans += cell->columnSpan();
            if (spans > maximumColumns)
                return false;
            adoptElement(cell.get());
            row << cell;
        }
        m_rows << row;
    }
    return true;
}
