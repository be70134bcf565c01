/*
 * Lays out a report table, splits it across pages and stores its rows, either as finished cells or
 * packed as indexes into shared lists of strings, looks, runs and cells. A packed body row is
 * measured from its texts alone; its cells are made when a page shows it, an edit asks for it or
 * the table is written. The layout's constructor fixes column places, row tops and inner breaks,
 * which the break and placement methods then read. m_rows and m_packedIndexOfRow describe the same
 * rows: an index that is negative or absent means the row's cells are in m_rows itself.
 */
#include "KinweaveCore/Reports/ReportTableElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"
#include "KinweaveCore/Reports/ReportTextLines.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
// Positions are sums of fractions, so places closer together than this count as the same one.
constexpr qreal epsilon = 0.01;

// A table laid out keeps where its rows lie and where they may break, and the cells of its header
// rows (shown again on every page); the cells of the other rows are laid out again for the page
// that shows them, and let go with it.
class ReportTableElementLayout : public ReportElementLayout
{
public:
    // Runs through all rows once, summing y. The results hold for the table as it is now: a later
    // change of rows, widths or spacing needs a new layout. The header count is cut to the rows
    // that exist, since the table itself accepts a larger one.
    ReportTableElementLayout(
        std::shared_ptr<ReportTableElement> table, qreal width, const ReportLayoutContext &context)
        : ReportElementLayout(table, width, 0)
        , m_context(context)
        , m_headerRows(std::min(table->headerRowsCount(), table->rowsCount()))
    {
        const int columns = std::max(1, table->columnCount());
        m_columns = columns;
        QList<qreal> weights = table->columnWidths();
        // Too few widths: the last one goes on for the remaining columns, and with none at all
        // every column weighs 1.
        while (weights.size() < columns)
            weights << (weights.isEmpty() ? 1.0 : weights.last());
        qreal total = 0;
        for (int c = 0; c < columns; ++c)
            total += std::max<qreal>(0, weights.at(c));
        m_spacing = table->horizontalCellSpacing();
        // Each column gets at least one unit on average, even if the spacing alone would use up
        // the width.
        const qreal available = std::max<qreal>(columns, width - m_spacing * (columns - 1));
        // Entry c is the left edge of column c, and one more entry follows the last column. Every
        // step includes the spacing, so the cell from column a over s columns is m_columnX[a + s]
        // - m_columnX[a] - spacing wide. For width 210, spacing 10 and weights 1 and 3, the
        // entries are 0, 60 and 220: the cells are 50 and 150 wide, and one spanning both is 210.
        m_columnX.assign(size_t(columns) + 1, 0);
        for (int c = 0; c < columns; ++c) {
            // Negative weights count as 0; if no weight is above 0, the columns share the width
            // equally.
            const qreal share = total > 0 ? std::max<qreal>(0, weights.at(c)) / total : 1.0 / columns;
            m_columnX[size_t(c) + 1] = m_columnX[size_t(c)] + available * share + m_spacing;
        }
        qreal y = 0;
        const qreal rowSpacing = table->verticalCellSpacing();
        m_rows.reserve(size_t(table->rowsCount()));
        MeasureCache measured(static_cast<size_t>(m_columns));
        for (int r = 0; r < table->rowsCount(); ++r) {
            if (r > 0)
                y += rowSpacing;
            // The spacing after the header is already in y, so m_bodyTop is the header's height
            // with that gap: exactly what is repeated on a following page.
            if (r == m_headerRows)
                m_bodyTop = y;
            Row row;
            row.top = y;
            // Header rows take the other way even when packed, because their cells are kept and
            // placed again on later pages.
            if (r >= m_headerRows && table->isRowPacked(r)) {
                // Measured from its texts: no cells are made for a row no page shows yet.
                const std::vector<Measure> measures = measurePackedRow(*table, r, measured);
                for (const Measure &measure : measures)
                    row.height = std::max(row.height, measure.height);
                row.innerBreaks = innerBreaks(measures);
            } else {
                std::vector<Cell> cells = layOutRow(*table, r);
                for (const Cell &cell : cells)
                    row.height = std::max(row.height, cell.layout->height());
                // Every cell is stretched to the tallest one, so that the cells of a row end at
                // the same height.
                for (Cell &cell : cells)
                    cell.layout->setHeight(row.height);
                if (r >= m_headerRows)
                    row.innerBreaks = innerBreaks(measuresOf(cells));
                else
                    m_headerCells.push_back(std::move(cells));
            }
            y += row.height;
            m_rows.push_back(std::move(row));
        }
        // With no body row the loop never reached m_headerRows, so the body starts where the table
        // ends.
        if (m_headerRows >= int(m_rows.size()))
            m_bodyTop = y;
        m_height = y;
    }

    void appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const override
    {
        // Each break carries the height the header will take again on the next page, so that the
        // page's room can be reckoned with it. With a header 20 high and spacing 2, that is 22 for
        // every break of the body.
        const qreal repeated = m_headerRows > 0 ? m_bodyTop : 0;
        for (int r = m_headerRows; r < int(m_rows.size()); ++r) {
            const Row &row = m_rows[size_t(r)];
            // Without a header, no break goes before the first row: nothing of the table would
            // stand above it.
            if (r > 0) {
                // Right after the header the header would stand alone.
                const int quality = r == m_headerRows ? ReportBreak::Poor : ReportBreak::Good;
                breaks.push_back({offset + row.top, quality, repeated});
            }
            // Inner breaks count from their row's top. What a cell's content repeats itself comes
            // on top of the table's header.
            for (const ReportBreak &inner : row.innerBreaks)
                breaks.push_back(
                    {offset + row.top + inner.y, inner.quality, repeated + inner.repeatedHeight});
        }
    }

    // Must agree with the shift placePart adds: a part from the table's top shows the header as
    // ordinary rows and repeats nothing.
    qreal continuationHeight(qreal from) const override
    {
        return from > epsilon && m_headerRows > 0 ? m_bodyTop : 0;
    }

    // Places the stretch from..to of the table, given in the table's own coordinates, with its top
    // at origin, and returns the height it takes, including a repeated header.
    qreal placePart(
        qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const override
    {
        // The table's piece goes in before those of its cells, and its height is filled in at the
        // end. It is remembered by index, as a reference would dangle once the list grows.
        const size_t ownPiece = pieces.size();
        pieces.push_back({this, QRectF(origin, QSizeF(m_width, 0)), from, to});
        qreal shift = 0;
        if (from > epsilon && m_headerRows > 0) {
            for (int r = 0; r < m_headerRows; ++r) {
                const Row &row = m_rows[size_t(r)];
                for (const Cell &cell : m_headerCells[size_t(r)])
                    cell.layout->placePart(0, row.height, origin + QPointF(cell.x, row.top), pieces);
            }
            shift = m_bodyTop;
        }
        auto &table = static_cast<ReportTableElement &>(*m_element);
        auto laidOut = std::make_shared<std::vector<std::vector<Cell>>>();
        // Rows lie in order: the first one reaching into the part is found by halves.
        const auto first = std::partition_point(m_rows.cbegin(), m_rows.cend(),
            [from](const Row &row) { return row.top + row.height <= from + epsilon; });
        for (auto it = first; it != m_rows.cend() && it->top < to - epsilon; ++it) {
            const Row &row = *it;
            const int r = int(it - m_rows.cbegin());
            const qreal bottom = row.top + row.height;
            // partFrom and partTo count from the row's own top. Say from is 300, origin.y() 30 and
            // shift 22: a row at 290 that is 40 high shows its stretch 10 to 40 at y 52, and the
            // next row, at 332, starts at y 84.
            const qreal partFrom = std::max<qreal>(0, from - row.top);
            const qreal partTo = std::min(to, bottom) - row.top;
            const qreal y = origin.y() + shift + std::max<qreal>(0, row.top - from);
            const std::vector<Cell> *cells = nullptr;
            if (r < m_headerRows) {
                cells = &m_headerCells[size_t(r)];
            } else {
                std::vector<Cell> made = layOutRow(table, r);
                // The height found at measuring is set again, since row tops and breaks were
                // reckoned with it.
                for (Cell &cell : made)
                    cell.layout->setHeight(row.height);
                laidOut->push_back(std::move(made));
                // This pointer is good only until the next push_back, so the row is placed before
                // the loop goes on. The layouts themselves stay where they are when the vectors
                // grow, as each is held by a unique_ptr.
                cells = &laidOut->back();
            }
            for (const Cell &cell : *cells)
                cell.layout->placePart(partFrom, partTo, QPointF(origin.x() + cell.x, y), pieces);
        }
        const qreal height = std::max<qreal>(0, to - from) + shift;
        pieces[ownPiece].rect.setHeight(height);
        // The cells made for this part live as long as the table's piece does; without it they
        // would be gone when this method returns, while the page still has to be drawn.
        if (!laidOut->empty())
            pieces[ownPiece].keep = std::move(laidOut);
        return height;
    }

private:
    struct Cell
    {
        // x is the cell's left edge counted from the table's, not from the page's.
        std::unique_ptr<ReportElementLayout> layout;
        qreal x;
    };
    struct Row
    {
        qreal top = 0;
        qreal height = 0;
        std::vector<ReportBreak> innerBreaks;
    };

    // Gives each cell its columns from left to right. A span reaching past the last column is cut
    // there, and cells that find no column left are not laid out. measurePackedRow goes through
    // the columns by the same rules, and the two must stay alike.
    std::vector<Cell> layOutRow(const ReportTableElement &table, int r) const
    {
        std::vector<Cell> cells;
        int column = 0;
        for (const std::shared_ptr<ReportTableCellElement> &cell : table.cellsToLayOut(r)) {
            if (column >= m_columns)
                break;
            const int span = std::min(cell->columnSpan(), m_columns - column);
            const qreal x = m_columnX[size_t(column)];
            const qreal cellWidth = m_columnX[size_t(column + span)] - x - m_spacing;
            cells.push_back({cell->newLayout(std::max<qreal>(1, cellWidth), m_context), x});
            column += span;
        }
        return cells;
    }

    // What a cell of a row takes: its height, where its content ends and where it may break.
    struct Measure
    {
        qreal height = 0;
        qreal contentBottom = 0;
        std::vector<ReportBreak> breaks;
    };

    // Asks the breaks with offset 0, so they count from the row's top like those of packed rows.
    static std::vector<Measure> measuresOf(const std::vector<Cell> &cells)
    {
        std::vector<Measure> measures(cells.size());
        for (size_t c = 0; c < cells.size(); ++c) {
            measures[c].height = cells[c].layout->height();
            measures[c].contentBottom = cells[c].layout->contentBottom();
            cells[c].layout->appendBreaks(measures[c].breaks, 0);
        }
        return measures;
    }

    // What cells of one text measure, per column. The texts of a list repeat (places, types, a date
    // of many events): each is measured once while it is kept; the cache is let go when it grows,
    // as the table's texts are many.
    using MeasureCache = std::vector<std::unordered_map<quint64, Measure>>;
    static constexpr size_t measuresKept = 4096;

    // What the cells made of a packed row would measure: the text's lines inside the packed cell's
    // padding (a cell of an empty text holds nothing).
    std::vector<Measure> measurePackedRow(
        const ReportTableElement &table, int r, MeasureCache &measured) const
    {
        std::vector<Measure> measures;
        const ReportTableCellElement *prototype = table.packedCell();
        if (!prototype)
            return measures;
        const QMarginsF padding = prototype->padding();
        const int count = table.packedCellCount(r);
        int column = 0;
        for (int c = 0; c < count && column < m_columns; ++c) {
            const int span = std::min(prototype->columnSpan(), m_columns - column);
            const qreal x = m_columnX[size_t(column)];
            const qreal cellWidth = std::max<qreal>(1, m_columnX[size_t(column + span)] - x - m_spacing);
            const qreal innerWidth = std::max<qreal>(1, cellWidth - padding.left() - padding.right());
            const std::optional<quint64> key = table.packedCellMeasureKey(r, c);
            // One map per starting column, as the same text breaks into other lines at another
            // width. The column is enough to tell the width, because all packed cells share the
            // prototype's span.
            std::unordered_map<quint64, Measure> &ofColumn = measured[size_t(column)];
            if (key) {
                if (const auto found = ofColumn.find(*key); found != ofColumn.end()) {
                    measures.push_back(found->second);
                    column += span;
                    continue;
                }
            }
            Measure measure;
            measure.contentBottom = padding.top();
            // The lines do not depend on what the runs open.
            const ReportRichText text = table.packedCellText(r, c, false);
            if (!text.isEmpty()) {
                const std::shared_ptr<const ReportTextLines> lines =
                    ReportTextLines::measure(text, innerWidth);
                // A single line offers no place to break.
                if (lines->lines().size() > 1) {
                    std::vector<qreal> tops;
                    tops.reserve(lines->lines().size());
                    for (const ReportTextLines::Line &line : lines->lines())
                        tops.push_back(line.top);
                    appendBreaksBetweenLines(measure.breaks, padding.top(), tops);
                }
                measure.contentBottom += lines->height();
            }
            measure.height = measure.contentBottom + padding.bottom();
            if (key) {
                // A full map is emptied as a whole. The results do not change, the texts are only
                // measured again when they come back.
                if (ofColumn.size() >= measuresKept)
                    ofColumn.clear();
                ofColumn.emplace(*key, measure);
            }
            measures.push_back(std::move(measure));
            column += span;
        }
        return measures;
    }

    // A row may break at a place where every cell can: between two of its lines, or below its
    // content. Breaking inside a row is the last resort, for rows taller than what is left of a page.
    static std::vector<ReportBreak> innerBreaks(const std::vector<Measure> &cells)
    {
        // Takes each cell's breaks in turn and asks the other cells. Say one cell may break at 14
        // and 28, and its neighbour's content ends at 20 without a break: 14 would cut the
        // neighbour and is dropped, 28 lies below its content and is kept.
        std::vector<ReportBreak> found;
        for (size_t c = 0; c < cells.size(); ++c) {
            for (const ReportBreak &candidate : cells[c].breaks) {
                bool everyCell = true;
                for (size_t d = 0; d < cells.size() && everyCell; ++d) {
                    if (d == c || candidate.y >= cells[d].contentBottom - epsilon)
                        continue;
                    everyCell = std::any_of(cells[d].breaks.cbegin(), cells[d].breaks.cend(),
                        [&](const ReportBreak &other) { return std::abs(other.y - candidate.y) < epsilon; });
                }
                // Whatever quality the cell gave it, the break is Poor here, so that breaks
                // between rows are preferred.
                if (everyCell)
                    found.push_back({candidate.y, ReportBreak::Poor, candidate.repeatedHeight});
            }
        }
        // Several cells may yield the same place. std::unique joins only neighbours, hence the
        // sorting first.
        std::sort(
            found.begin(), found.end(), [](const ReportBreak &a, const ReportBreak &b) { return a.y < b.y; });
        found.erase(
            std::unique(found.begin(), found.end(),
                [](const ReportBreak &a, const ReportBreak &b) { return std::abs(a.y - b.y) < epsilon; }),
            found.end());
        return found;
    }

    // Kept because placePart lays out body rows long after the constructor has ended, and must do
    // it under the same conditions.
    ReportLayoutContext m_context;
    int m_headerRows;
    int m_columns = 1;
    qreal m_spacing = 0;
    std::vector<qreal> m_columnX;
    qreal m_bodyTop = 0;
    std::vector<Row> m_rows;
    std::vector<std::vector<Cell>> m_headerCells;
};
} // namespace

ReportTableElement::~ReportTableElement()
{
    // Cells are shared and may outlive the table, so they are released from it first. Packed rows
    // have an empty entry here.
    for (const Row &row : std::as_const(m_rows)) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            releaseElement(cell.get());
    }
}

// The packed rows are shared with the original, not copied; packedForWriting parts the two when
// one of them packs more. Finished cells are copied deeply, as each cell belongs to one table.
ReportTableElement::ReportTableElement(const ReportTableElement &other, bool setOriginalElement)
    : ReportBaseElement(other)
    , m_packedIndexOfRow(other.m_packedIndexOfRow)
    , m_packed(other.m_packed)
    , m_packedCell(other.m_packedCell)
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
    // The caller may change the cells it gets, so they must be the table's own from now on. The
    // table still owns them: the pointers end with the row.
    unpackRow(row);
    for (const std::shared_ptr<ReportTableCellElement> &cell : m_rows.at(row))
        cells << cell.get();
    return cells;
}

quint32 ReportTableElement::PackedRows::indexOfString(const QString &string)
{
    if (const auto found = stringIndex.constFind(string); found != stringIndex.cend())
        return found.value();
    const auto index = quint32(strings.size());
    strings << string;
    stringIndex.insert(string, index);
    return index;
}

// Splits an identifier into a shared beginning and a number, so that thousands of objects need one
// string. "…/Entity/p123" becomes the index of "…/Entity/p" and 123. An empty identifier gives an
// object without prefix, which objectID turns back into an empty string.
ReportTableElement::PackedRows::Object ReportTableElement::PackedRows::object(const QString &objectID)
{
    Object object;
    if (objectID.isEmpty())
        return object;
    // "…/Entity/p123": the number alone is kept, the rest is shared.
    qsizetype digits = objectID.size();
    // Only ASCII digits count: isDigit also accepts those of other scripts, which QString::number
    // would not write back.
    while (digits > 0 && objectID.at(digits - 1).isDigit() && objectID.at(digits - 1).unicode() < 128)
        --digits;
    bool ok = false;
    const qsizetype length = objectID.size() - digits;
    // Up to ten digits are tried; the test against none below then refuses numbers that do not fit
    // the stored size or would read as "no number".
    const quint64 number = length > 0 && length < 11 ? QStringView(objectID).mid(digits).toULongLong(&ok) : 0;
    // A number written with leading zeros would not come back the same.
    if (ok && number < none && (length == 1 || objectID.at(digits) != QLatin1Char('0'))) {
        const QStringView prefix = QStringView(objectID).left(digits);
        if (lastPrefix == none || strings.at(lastPrefix) != prefix)
            lastPrefix = indexOfString(prefix.toString());
        object.prefix = lastPrefix;
        object.number = quint32(number);
    } else {
        // Kept whole, without a number: "p007" split up would come back as "p7".
        object.prefix = indexOfString(objectID);
    }
    return object;
}

QString ReportTableElement::PackedRows::objectID(const Object &object) const
{
    if (object.prefix == none)
        return QString();
    const QString &prefix = strings.at(object.prefix);
    return object.number != none ? prefix + QString::number(object.number) : prefix;
}

quint32 ReportTableElement::PackedRows::indexOfLook(const ReportTextRun &look)
{
    // A list has a handful of looks; the last one is the likeliest.
    for (qsizetype i = looks.size() - 1; i >= 0; --i) {
        if (looks.at(i) == look)
            return quint32(i);
    }
    looks << look;
    return quint32(looks.size() - 1);
}

// Every change of the packed rows must go through here: a store shared with a copy of the table is
// cloned first. The clone keeps all positions, so indexes given out before stay right.
ReportTableElement::PackedRows &ReportTableElement::packedForWriting()
{
    if (!m_packed)
        m_packed = std::make_shared<PackedRows>();
    else if (m_packed.use_count() > 1)
        m_packed = std::make_shared<PackedRows>(*m_packed);
    return *m_packed;
}

// One prototype serves all packed rows and is copied for every cell made. A new one therefore also
// shapes rows added earlier that are still packed, but not rows already unpacked.
void ReportTableElement::setPackedCell(std::shared_ptr<ReportTableCellElement> cell)
{
    m_packedCell = std::move(cell);
}

// Puts the text's runs one after another into the store and returns where they start and how many
// they are. No other text may be packed in between, as a PackedText describes one unbroken
// stretch.
ReportTableElement::PackedText ReportTableElement::packText(const ReportRichText &text)
{
    PackedRows &packed = packedForWriting();
    PackedText packedText {quint32(packed.runs.size()), 0};
    if (text.isEmpty())
        return packedText;
    const QString objectKey = QString::fromLatin1(ReportElementKeys::ObjectIDAttribute);
    for (const ReportTextRun &run : text.runs()) {
        // A run that opens an object keeps the object's string, not a map of its own.
        const QVariant id = run.attributes.size() == 1 && run.attributes.first().size() == 1
            ? run.attributes.first().value(objectKey)
            : QVariant();
        if (id.typeId() == QMetaType::QString && !id.toString().isEmpty()) {
            ReportTextRun look = run;
            look.attributes.clear();
            packed.packRun(run.text, look, id.toString());
        } else {
            packed.packRun(run.text, run, QString());
        }
    }
    packedText.runCount = quint32(text.runs().size());
    return packedText;
}

ReportTableElement::PackedText ReportTableElement::packText(
    const QString &text, const ReportTextRun &look, const QString &objectID)
{
    if (text.isEmpty())
        return {quint32(packedForWriting().runs.size()), 0};
    // The short way below serves only a look without attributes and with an object. Otherwise the
    // object joins the other attributes and the general way sorts it out.
    if (objectID.isEmpty() || !look.attributes.isEmpty()) {
        ReportTextRun run = look;
        if (!objectID.isEmpty())
            run.attributes << objectIDAttribute(objectID);
        return packText(ReportRichText(text, run));
    }
    return packedForWriting().packRun(text, look, objectID);
}

ReportTableElement::PackedText ReportTableElement::PackedRows::packRun(
    const QString &text, const ReportTextRun &look, const QString &objectID)
{
    Run run {indexOfString(text), 0, object(objectID)};
    // Looks are compared as whole runs, so a text left in one would make a new look for every
    // text.
    if (look.text.isEmpty()) {
        run.look = indexOfLook(look);
    } else {
        ReportTextRun withoutText = look;
        withoutText.text.clear();
        run.look = indexOfLook(withoutText);
    }
    runs.push_back(run);
    return {quint32(runs.size() - 1), 1};
}

void ReportTableElement::addPackedRow(const QList<ReportRichText> &cells, const QString &objectID)
{
    std::vector<PackedText> texts;
    texts.reserve(size_t(cells.size()));
    for (const ReportRichText &text : cells)
        texts.push_back(packText(text));
    addPackedRow(texts.data(), texts.size(), objectID);
}

void ReportTableElement::addPackedRow(std::initializer_list<PackedText> cells, const QString &objectID)
{
    addPackedRow(cells.begin(), cells.size(), objectID);
}

// The texts must come from packText of this table: they are mere indexes, and nothing checks them
// here.
void ReportTableElement::addPackedRow(const PackedText *cells, size_t count, const QString &objectID)
{
    if (!m_packedCell)
        m_packedCell = std::make_shared<ReportTableCellElement>();
    PackedRows &packed = packedForWriting();
    packed.rows.push_back({quint32(packed.cells.size()), quint32(count), packed.object(objectID)});
    for (size_t c = 0; c < count; ++c)
        packed.cells.push_back({cells[c].firstRun, cells[c].runCount});
    // Rows added by addRow do not lengthen this list, so it is filled up first. After two such
    // rows, the first packed row makes it -1, -1, 0.
    m_packedIndexOfRow.resize(size_t(m_rows.size()), -1);
    m_packedIndexOfRow.push_back(qint32(packed.rows.size() - 1));
    // An empty entry holds the row's place, so that row numbers are the same in both lists.
    m_rows << Row();
    setNeedsLayout();
}

bool ReportTableElement::isRowPacked(int row) const
{
    return row >= 0 && size_t(row) < m_packedIndexOfRow.size() && m_packedIndexOfRow[size_t(row)] >= 0;
}

// Makes new cells at every call and keeps none of them; unpackRow is what stores them. index is
// the place in the packed store, not the row's number in the table.
ReportTableElement::Row ReportTableElement::unpackedRow(qsizetype index) const
{
    Row cells;
    if (!m_packed || !m_packedCell || index < 0 || size_t(index) >= m_packed->rows.size())
        return cells;
    const PackedRows &packed = *m_packed;
    const PackedRows::Row &row = packed.rows[size_t(index)];
    const QString rowObject = packed.objectID(row.object);
    cells.reserve(row.cellCount);
    for (quint32 c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
        auto cell = std::static_pointer_cast<ReportTableCellElement>(
            m_packedCell->deepCopyElementAndSetOriginalElement(false));
        // An empty text gets no text element, just as measurePackedRow counts it as padding alone.
        if (packed.cells[c].runCount > 0)
            cell->addElement(std::make_shared<ReportTextElement>(packed.cellText(c)));
        cell->addObjectIDAttribute(rowObject);
        // The cell belongs to the table (an edit of it finds the report), though the table does not
        // keep it.
        const_cast<ReportTableElement *>(this)->adoptElement(cell.get());
        cells << cell;
    }
    return cells;
}

void ReportTableElement::unpackRow(int row) const
{
    if (!isRowPacked(row))
        return;
    // The cells are made while the index is still known; then -1 marks the row as finished. From
    // here on changes to its cells last, and layouts no longer measure it from the packed text.
    m_rows[row] = unpackedRow(m_packedIndexOfRow[size_t(row)]);
    m_packedIndexOfRow[size_t(row)] = -1;
}

int ReportTableElement::packedCellCount(int row) const
{
    return isRowPacked(row) ? int(m_packed->rows[size_t(m_packedIndexOfRow[size_t(row)])].cellCount) : 0;
}

ReportRichText ReportTableElement::packedCellText(int row, int cell, bool withObjects) const
{
    if (cell < 0 || cell >= packedCellCount(row))
        return ReportRichText();
    return m_packed->cellText(
        m_packed->rows[size_t(m_packedIndexOfRow[size_t(row)])].firstCell + quint32(cell), withObjects);
}

// Two cells with the same key have the same text and look, and so the same lines at one width.
// Empty cells and cells of several runs get no key and are measured each time. The object is left
// out on purpose: it does not change the lines.
std::optional<quint64> ReportTableElement::packedCellMeasureKey(int row, int cell) const
{
    if (cell < 0 || cell >= packedCellCount(row))
        return std::nullopt;
    const PackedRows::Cell &packedCell =
        m_packed->cells[m_packed->rows[size_t(m_packedIndexOfRow[size_t(row)])].firstCell + quint32(cell)];
    if (packedCell.runCount != 1)
        return std::nullopt;
    const PackedRows::Run &run = m_packed->runs[packedCell.firstRun];
    // The text's index fills the lower 32 bits and the look's the upper ones: text 5 in look 2
    // gives 8589934597. No two pairs can meet in one key.
    return quint64(run.text) | quint64(run.look) << 32;
}

// cell is a place in the store's list of all cells, not within a row; packedCellText adds the
// row's first cell.
ReportRichText ReportTableElement::PackedRows::cellText(quint32 cell, bool withObjects) const
{
    const Cell &packedCell = cells[cell];
    QList<ReportTextRun> made;
    made.reserve(packedCell.runCount);
    for (quint32 i = packedCell.firstRun; i < packedCell.firstRun + packedCell.runCount; ++i) {
        const Run &run = runs[i];
        ReportTextRun look = looks.at(run.look);
        look.text = strings.at(run.text);
        if (withObjects && run.object.prefix != none)
            look.attributes << ReportBaseElement::objectIDAttribute(objectID(run.object));
        made << look;
    }
    return ReportRichText::fromRuns(made);
}

// Unlike cellsOfRow this leaves a packed row packed, so laying out or writing a long table does
// not fill it with cells. For such a row the cells are new ones, and changes to them are lost.
ReportTableElement::Row ReportTableElement::cellsToLayOut(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return isRowPacked(row) ? unpackedRow(m_packedIndexOfRow[size_t(row)]) : m_rows.at(row);
}

// Null cells and cells that already belong to an element are passed over. The row is added even if
// none remains.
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
    // The list may be shorter than m_rows; where it has an entry it must lose it too, or all
    // packed rows below would show their neighbour's texts.
    if (size_t(row) < m_packedIndexOfRow.size())
        m_packedIndexOfRow.erase(m_packedIndexOfRow.begin() + row);
    if (row < m_headerRowsCount)
        --m_headerRowsCount;
    setNeedsLayout();
}

// May exceed the number of rows, so it can be set before they are added; the layout cuts it.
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

// The largest of three: the widths given, the packed rows and the finished rows. Packed rows all
// use the prototype's span, so four cells of span 2 make eight columns; their empty entries in
// m_rows add nothing.
int ReportTableElement::columnCount() const
{
    int columns = int(m_columnWidths.size());
    if (m_packed && m_packedCell) {
        for (const PackedRows::Row &row : m_packed->rows)
            columns = std::max(columns, int(row.cellCount) * m_packedCell->columnSpan());
    }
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
    // Callers get pointers they may keep and change, so every row is unpacked first, which costs a
    // long table its small size.
    for (int r = 0; r < m_rows.size(); ++r)
        unpackRow(r);
    for (const Row &row : m_rows) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            children << cell.get();
    }
    return children;
}

bool ReportTableElement::removeChildElement(ReportBaseElement *element)
{
    // A cell leaves with its row: a table has no holes. (A packed row's cells are made anew each
    // time: none of them is one of the table's until the row is unpacked.)
    for (int r = 0; r < m_rows.size(); ++r) {
        for (const std::shared_ptr<ReportTableCellElement> &cell : m_rows.at(r)) {
            if (cell.get() == element) {
                // The removal ends both loops at once, since it changes the list they run over.
                removeRowAtIndex(r);
                return true;
            }
        }
    }
    return false;
}

// Drops the index that finds strings, not the strings, which the runs still refer to by number. A
// string packed afterwards is simply stored a second time. The table must be held by a shared_ptr,
// as shared_from_this needs one.
std::unique_ptr<ReportElementLayout> ReportTableElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    // No more rows come once the table is laid out: the strings need no finding.
    if (m_packed)
        m_packed->stringIndex = QHash<QString, quint32>();
    return std::make_unique<ReportTableElementLayout>(
        std::static_pointer_cast<ReportTableElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportTableElement::copyElement(bool setOriginalElement) const
{
    std::shared_ptr<ReportTableElement> copy(new ReportTableElement(*this, setOriginalElement));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

// Packed rows are written as ordinary cells, so the stream knows nothing of packing and a table
// read back has finished rows only. The order of the fields must match readContent.
void ReportTableElement::writeContent(QDataStream &stream) const
{
    stream << qint32(m_headerRowsCount) << m_columnWidths << double(m_verticalCellSpacing)
           << double(m_horizontalCellSpacing) << qint32(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row row = cellsToLayOut(r);
        stream << qint32(row.size());
        for (const std::shared_ptr<ReportTableCellElement> &cell : row)
            writeElement(stream, *cell);
    }
}

// Returns false at the first value out of range; rows read until then stay in the table, so the
// caller must not use it after a failure.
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
        // Negative widths are let in: the layout counts them as 0.
        if (!UntrustedStream::isWithin(width, -maximumSpacing, maximumSpacing))
            return false;
    }
    m_headerRowsCount = std::max(0, int(header));
    m_verticalCellSpacing = vertical;
    m_horizontalCellSpacing = horizontal;
    // No room is reserved for the announced number of rows, so memory grows only with cells that
    // were really read.
    for (qint32 r = 0; r < rows; ++r) {
        qint32 cells = 0;
        stream >> cells;
        if (stream.status() != QDataStream::Ok || cells < 0 || cells > maximumColumns)
            return false;
        Row row;
        qint64 spans = 0;
        for (qint32 c = 0; c < cells; ++c) {
            std::shared_ptr<ReportBaseElement> element = readElement(stream, depth + 1);
            // The kind is checked before the cast below, which does not check it itself.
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
