/*
 * Gives a table cell its background and four separate border lines, and keeps the values behind
 * them. The element clamps what its setters and readContent take, then newLayout copies the values
 * into a layout, which draws them for each page piece. Since a layout works from its own copy, the
 * setters ask for a new layout even when just a colour changes. The copying constructor,
 * writeContent and readContent each name all the fields and have to stay in step.
 */
#include "KinweaveCore/Reports/ReportTableCellElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>
#include <QPainter>

namespace {
class ReportTableCellElementLayout : public ReportStackLayout
{
public:
    ReportTableCellElementLayout(
        std::shared_ptr<ReportTableCellElement> cell, qreal width, const ReportLayoutContext &context)
        : ReportStackLayout(cell, cell->childElements(), width, cell->padding(), context)
        , m_background(cell->backgroundColor())
        , m_widths(cell->borderWidths())
        , m_colors {cell->topBorderColor(), cell->rightBorderColor(), cell->bottomBorderColor(),
              cell->leftBorderColor()}
    {
    }

    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        const QRectF rect = piece.rect;
        // Painted before the lines, which lie on top of it inside the same rectangle.
        if (m_background.isValid() && m_background.alpha() > 0)
            painter->fillRect(rect, m_background);
        // A cell broken between pages has its top line on the first part and its foot line on the
        // last one.
        const bool first = piece.from <= 0.001;
        // The height is that of the whole row once the table has stretched the cell. For a cell
        // 100 high broken at 60, the part from 0 to 60 gets the top line and the part from 60 to
        // 100 the foot line.
        const bool last = piece.to >= height() - 0.001;
        auto line = [painter](const QColor &color, qreal width, const QRectF &band) {
            if (width > 0 && color.isValid() && color.alpha() > 0)
                painter->fillRect(band, color);
        };
        if (first)
            line(m_colors[0], m_widths.top(), QRectF(rect.left(), rect.top(), rect.width(), m_widths.top()));
        // Side lines run down every part of a broken cell. All bands are measured inwards from the
        // edge of the rectangle, so a border does not make the cell larger.
        line(m_colors[1], m_widths.right(),
            QRectF(rect.right() - m_widths.right(), rect.top(), m_widths.right(), rect.height()));
        if (last)
            line(m_colors[2], m_widths.bottom(),
                QRectF(rect.left(), rect.bottom() - m_widths.bottom(), rect.width(), m_widths.bottom()));
        line(m_colors[3], m_widths.left(), QRectF(rect.left(), rect.top(), m_widths.left(), rect.height()));
    }

private:
    QColor m_background;
    QMarginsF m_widths;
    // Ordered top, right, bottom, left, unlike the left, top, right, bottom of QMarginsF;
    // drawPiece picks them by position.
    QColor m_colors[4];
};
} // namespace

ReportTableCellElement::ReportTableCellElement()
{
    // Left and right 4, top and bottom 3: a cell 100 wide leaves 92 for its text, and a text 14
    // high makes a cell 20 high.
    setPadding(QMarginsF(4, 3, 4, 3));
}

// Packed table rows get their cells by copying one pattern cell, so a field left out here would be
// lost in those rows too.
ReportTableCellElement::ReportTableCellElement(const ReportTableCellElement &other, bool setOriginalElement)
    : ReportContainerElement(other, setOriginalElement)
    , m_borderWidths(other.m_borderWidths)
    , m_topBorderColor(other.m_topBorderColor)
    , m_rightBorderColor(other.m_rightBorderColor)
    , m_bottomBorderColor(other.m_bottomBorderColor)
    , m_leftBorderColor(other.m_leftBorderColor)
    , m_columnSpan(other.m_columnSpan)
{
}

void ReportTableCellElement::setBorderWidths(const QMarginsF &widths)
{
    // A negative width counts as no line; the arguments go in the order left, top, right, bottom.
    m_borderWidths = QMarginsF(std::max<qreal>(0, widths.left()), std::max<qreal>(0, widths.top()),
        std::max<qreal>(0, widths.right()), std::max<qreal>(0, widths.bottom()));
    setNeedsLayout();
}

void ReportTableCellElement::setTopBorderColor(const QColor &color)
{
    m_topBorderColor = color;
    setNeedsLayout();
}

void ReportTableCellElement::setRightBorderColor(const QColor &color)
{
    m_rightBorderColor = color;
    setNeedsLayout();
}

void ReportTableCellElement::setBottomBorderColor(const QColor &color)
{
    m_bottomBorderColor = color;
    setNeedsLayout();
}

void ReportTableCellElement::setLeftBorderColor(const QColor &color)
{
    m_leftBorderColor = color;
    setNeedsLayout();
}

void ReportTableCellElement::setColumnSpan(int span)
{
    // A span below 1 would keep the table's walk over its columns from moving on.
    m_columnSpan = std::max(1, span);
    setNeedsLayout();
}

std::unique_ptr<ReportElementLayout> ReportTableCellElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    return std::make_unique<ReportTableCellElementLayout>(
        std::static_pointer_cast<ReportTableCellElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportTableCellElement::copyElement(bool setOriginalElement) const
{
    // The copying constructor is protected, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<ReportTableCellElement> copy(new ReportTableCellElement(*this, setOriginalElement));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportTableCellElement::writeContent(QDataStream &stream) const
{
    ReportContainerElement::writeContent(stream);
    stream << m_borderWidths << m_topBorderColor << m_rightBorderColor << m_bottomBorderColor
           << m_leftBorderColor << qint32(m_columnSpan);
}

bool ReportTableCellElement::readContent(QDataStream &stream, int depth)
{
    if (!ReportContainerElement::readContent(stream, depth))
        return false;
    qint32 span = 1;
    stream >> m_borderWidths;
    // The colours come in the order writeContent puts them: top, right, bottom, left, between the
    // widths and the span.
    for (QColor *color : {&m_topBorderColor, &m_rightBorderColor, &m_bottomBorderColor, &m_leftBorderColor}) {
        if (!UntrustedStream::readColor(stream, *color))
            return false;
    }
    stream >> span;
    for (const qreal width :
        {m_borderWidths.left(), m_borderWidths.top(), m_borderWidths.right(), m_borderWidths.bottom()}) {
        if (!UntrustedStream::isWithin(width, 0, ReportTableElement::maximumSpacing))
            return false;
    }
    // Too large a span is refused, while one below 1 is raised to 1 as in setColumnSpan.
    if (span > ReportTableElement::maximumColumns)
        return false;
    m_columnSpan = std::max(1, int(span));
    return stream.status() == QDataStream::Ok;
}
