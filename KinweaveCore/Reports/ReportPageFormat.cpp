/*
 * Turns a page setup into margins in points and derives from them the rectangles that drawing code
 * places things in. Margins and unprintable borders are stored separately, and contentRect
 * reconciles them each time it is asked.
 */
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QDataStream>
#include <QPageLayout>

#include <algorithm>

ReportPageFormat::ReportPageFormat(const QSizeF &pageSize)
    : m_pageSize(pageSize)
{
}

QList<ReportPageFormat> ReportPageFormat::defaultPageFormatsWithPrintInfo(const QPageLayout &layout)
{
    ReportPageFormat format(layout.fullRectPoints().size());
    const QMarginsF minimum = layout.minimumMargins();
    // The minimum margins are in the layout's own units.
    const qreal toPoints = layout.fullRectPoints().width() / std::max<qreal>(1e-9, layout.fullRect().width());
    const QMarginsF borders(std::max<qreal>(0, minimum.left() * toPoints),
        std::max<qreal>(0, minimum.top() * toPoints), std::max<qreal>(0, minimum.right() * toPoints),
        std::max<qreal>(0, minimum.bottom() * toPoints));
    const QMarginsF chosen = layout.margins(QPageLayout::Point);
    format.setBorderWidths(borders);
    // The largest of three values wins on each side: a chosen left margin of 36 with a border of
    // 14 becomes 50.
    format.setMargins(QMarginsF(std::max({chosen.left(), borders.left(), minimumSideMargin}),
        std::max({chosen.top(), borders.top(), minimumTopMargin}),
        std::max({chosen.right(), borders.right(), minimumSideMargin}),
        std::max({chosen.bottom(), borders.bottom(), minimumBottomMargin})));
    return {format};
}

QRectF ReportPageFormat::contentRect() const
{
    // The setters don't compare margins with borders, so the larger one is picked here.
    const QMarginsF margins(std::max(m_margins.left(), m_borderWidths.left()),
        std::max(m_margins.top(), m_borderWidths.top()), std::max(m_margins.right(), m_borderWidths.right()),
        std::max(m_margins.bottom(), m_borderWidths.bottom()));
    const QRectF content = QRectF(QPointF(0, 0), m_pageSize).marginsRemoved(margins);
    // Margins wider than the paper would give a negative size; at least 1 by 1 remains, so callers
    // can divide by it.
    return QRectF(content.topLeft(), content.size().expandedTo(QSizeF(1, 1)));
}

QRectF ReportPageFormat::printableRect() const
{
    return QRectF(QPointF(0, 0), m_pageSize).marginsRemoved(m_borderWidths);
}

QDataStream &operator<<(QDataStream &stream, const ReportPageFormat &format)
{
    return stream << format.m_pageSize << format.m_borderWidths << format.m_margins;
}

QDataStream &operator>>(QDataStream &stream, ReportPageFormat &format)
{
    return stream >> format.m_pageSize >> format.m_borderWidths >> format.m_margins;
}
