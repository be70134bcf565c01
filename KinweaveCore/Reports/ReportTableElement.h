#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include "KinweaveCore/Reports/ReportRichText.h"

#include <QHash>
#include <QList>

#include <optional>
#include <vector>

class ReportTableCellElement;

// Rows of cells under columns of relative widths. A table breaks between its rows (and, for a row
// taller than a page, between lines inside it); its header rows come again at the top of every
// page it goes on to, and are never left alone at the foot of one.
//
// A row may be kept packed: only the texts of its cells, each cell made (a copy of the table's
// packed cell holding the text) while the row is measured or drawn, since the list of a whole
// database has millions of cells. Asking for a packed row's cells (cellsOfRow, childElements, an
// editor) turns it into cells kept like any other; the archive holds the cells either way.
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
    // The cell every packed cell is a copy of, before its text goes in; packed rows need one.
    void setPackedCell(std::shared_ptr<ReportTableCellElement> cell);
    bool hasPackedCell() const { return bool(m_packedCell); }
    // A row of cells, each a copy of the packed cell holding its text (none when the text is
    // empty), each opening the object of objectID when given.
    void addPackedRow(const QList<ReportRichText> &cells, const QString &objectID = QString());
    // A text kept in the packed rows, for the cells of rows added after it: a text that many rows
    // show (a person's name beside each of its events) is kept once, its cells sharing it.
    struct PackedText
    {
        quint32 firstRun = 0;
        quint32 runCount = 0;
    };
    PackedText packText(const ReportRichText &text);
    // The same as packing ReportRichText(text, look) with the attribute that opens the object of
    // objectID (none when it is empty), without making that rich text.
    PackedText packText(const QString &text, const ReportTextRun &look, const QString &objectID = QString());
    // A packed row of texts packed into this table before.
    void addPackedRow(std::initializer_list<PackedText> cells, const QString &objectID = QString());
    bool isRowPacked(int row) const;
    // The row's cells as laid out: a packed row's made anew (they live as long as they are held).
    Row cellsToLayOut(int row) const;
    // A packed row's cells without making them, for measuring: the cell they copy, how many there
    // are and the text of each.
    const ReportTableCellElement *packedCell() const { return m_packedCell.get(); }
    int packedCellCount(int row) const;
    // withObjects false: without the objects its runs open, all that measuring it needs.
    ReportRichText packedCellText(int row, int cell, bool withObjects = true) const;
    // Two packed cells (of any rows) of one text in one look (their objects aside) measure the same:
    // a key telling them apart from all others, or none when the cell is not a single run.
    std::optional<quint64> packedCellMeasureKey(int row, int cell) const;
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
    // The texts of the packed rows: every string once, runs, cells and rows as indexes.
    struct PackedRows
    {
        static constexpr quint32 none = 0xffffffffu;
        // An object's objectIDString: the part before its number (the store and the entity, shared
        // by thousands) and the number, or the whole string when it ends in no number.
        struct Object
        {
            quint32 prefix = none;
            // none: the prefix is the whole string.
            quint32 number = none;
        };
        struct Run
        {
            quint32 text;
            quint32 look;
            Object object;
        };
        // Cells may share their runs (see packText).
        struct Cell
        {
            quint32 firstRun;
            quint32 runCount;
        };
        struct Row
        {
            quint32 firstCell;
            quint32 cellCount;
            Object object;
        };
        // Every string once (texts repeat: names, places, dates).
        QList<QString> strings;
        // The runs' looks without text; attributes other than a single object stay in the look.
        QList<ReportTextRun> looks;
        std::vector<Run> runs;
        std::vector<Cell> cells;
        std::vector<Row> rows;
        // While rows are added: where each string is. Dropped once the table is laid out.
        QHash<QString, quint32> stringIndex;
        // The prefix of the object last kept: rows mostly open objects of one entity.
        quint32 lastPrefix = none;

        quint32 indexOfString(const QString &string);
        quint32 indexOfLook(const ReportTextRun &look);
        Object object(const QString &objectID);
        QString objectID(const Object &object) const;
        ReportRichText cellText(quint32 cell, bool withObjects = true) const;
        PackedText packRun(const QString &text, const ReportTextRun &look, const QString &objectID);
    };

    void addPackedRow(const PackedText *cells, size_t count, const QString &objectID);
    Row unpackedRow(qsizetype packed) const;
    void unpackRow(int row) const;
    PackedRows &packedForWriting();

    // Packed rows hold no cells here; their index in the packed rows is in m_packedIndexOfRow.
    mutable QList<Row> m_rows;
    mutable std::vector<qint32> m_packedIndexOfRow;
    // Shared by copies, which never add to it.
    std::shared_ptr<PackedRows> m_packed;
    std::shared_ptr<ReportTableCellElement> m_packedCell;
    int m_headerRowsCount = 0;
    QList<qreal> m_columnWidths;
    qreal m_verticalCellSpacing = 0;
    qreal m_horizontalCellSpacing = 0;
};
