/*
 * Draws labelled values as horizontal bars or as a pie with a legend, and archives them. Both
 * styles work from the same entries and the same row height, and drawing first gathers the largest
 * value, which scales the bars, and the total, which divides the pie. The preferred size is only
 * computed, not applied: drawing fits its widths to the frame it finds, while rows and pie keep
 * fixed sizes.
 */
#include "KinweaveCore/Charts/DiagramBarChartObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"

#include <QCborArray>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

DiagramBarChartObject::DiagramBarChartObject(QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
{
    setZPosition(10);
}

void DiagramBarChartObject::setTitle(const QString &title)
{
    m_title = title;
    objectPropertiesDidChange();
}

void DiagramBarChartObject::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    objectPropertiesDidChange();
}

void DiagramBarChartObject::setChartStyle(int style)
{
    // Any value other than the pie's falls back to bars.
    m_style = style == PieChartStyle ? PieChartStyle : BarChartStyle;
    objectPropertiesDidChange();
}

// An empty chart still gets the room of one row. Five entries need 30 + 100 + 10 = 140 as bars and
// 30 + 240 + 10 = 280 as a pie; from 13 entries on, the legend is taller than the pie and sets the
// height.
QSizeF DiagramBarChartObject::preferredSize() const
{
    const double rows = double(std::max<qsizetype>(1, m_entries.size()));
    if (m_style == PieChartStyle)
        return QSizeF(standardWidth, titleHeight + std::max(pieSize, rows * rowHeight) + 10);
    return QSizeF(standardWidth, titleHeight + rows * rowHeight + 10);
}

void DiagramBarChartObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QSizeF size = frame().size();
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(QColor(20, 20, 20));
    context->setFont(BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(13));
    context->drawText(QRectF(0, 0, size.width(), titleHeight - 6), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    const QFontMetricsF metrics(font);
    context->setFont(font);
    double maximum = 0;
    double total = 0;
    for (const Entry &entry : m_entries) {
        maximum = std::max(maximum, entry.value);
        // Negative values count as nothing, here and in the widths and shares below, so they
        // cannot shrink the total or turn a slice backwards.
        total += std::max(0.0, entry.value);
    }
    const QLocale locale;
    auto number = [&](double value) {
        return locale.toString(value, 'f', m_decimals);
    };
    auto colorOf = [](qsizetype index) {
        return CommonColorsHelper::colorForHierarchicalLevel(int(index));
    };
    if (m_style == PieChartStyle) {
        const QRectF pie(0, titleHeight, pieSize - 20, pieSize - 20);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
        // at 90 × 16 with negative spans runs the slices clockwise from the top.
        double angle = 90 * 16;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const double share = total > 0 ? std::max(0.0, m_entries[i].value) / total : 0;
            // A share of 0.25 gives −1440, a quarter turn. The next slice starts from this whole
            // number, so rounding opens no gaps between slices.
            const int span = int(-share * 360 * 16);
            context->setBrush(colorOf(i));
            context->setPen(QPen(Qt::white, 1));
            // An entry too small for a slice keeps its row in the legend.
            if (span != 0)
                context->drawPie(pie, int(angle), span);
            angle += span;
            const QRectF swatch(pieSize, titleHeight + double(i) * rowHeight + 4, 12, 12);
            context->setPen(Qt::NoPen);
            // Filled with the brush set for the slice, which ties the legend to the pie.
            context->drawRect(swatch);
            context->setPen(QColor(30, 30, 30));
            const QString text = m_entries[i].label + QStringLiteral(": ") + number(m_entries[i].value)
                + QStringLiteral(" (") + locale.toString(share * 100, 'f', 0) + QStringLiteral(" %)");
            context->drawText(
                QRectF(swatch.right() + 6, swatch.top() - 3, size.width() - swatch.right() - 6, rowHeight),
                Qt::AlignLeft | Qt::AlignTop,
                metrics.elidedText(text, Qt::ElideRight, size.width() - swatch.right() - 6));
        }
    } else {
        const double labelWidth = size.width() * 0.34;
        const double numberWidth = 60;
        // At the standard width of 460 the labels take 156.4 and the numbers 60, leaving 231.6 for
        // the longest bar; a value of 10 beside a maximum of 40 gets 57.9.
        const double barSpace = size.width() - labelWidth - numberWidth - 12;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const double y = titleHeight + double(i) * rowHeight;
            context->setPen(QColor(30, 30, 30));
            context->drawText(QRectF(0, y, labelWidth - 6, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                metrics.elidedText(m_entries[i].label, Qt::ElideRight, labelWidth - 6));
            const double width = maximum > 0 ? barSpace * std::max(0.0, m_entries[i].value) / maximum : 0;
            context->setPen(Qt::NoPen);
            // Runs through levels 1 to 8 and starts again, so the ninth bar has the colour of the
            // first.
            context->setBrush(colorOf(i % 8 + 1));
            // At least 1 wide, so that a value of zero still shows a mark.
            context->drawRoundedRect(QRectF(labelWidth, y + 3, std::max(1.0, width), rowHeight - 6), 2, 2);
            context->setPen(QColor(60, 60, 60));
            context->drawText(QRectF(labelWidth + width + 6, y, numberWidth, rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, number(m_entries[i].value));
        }
    }
    context->restore();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("barChart", DiagramBarChartObject)

namespace A = DiagramObjectsContainerArchive;

void DiagramBarChartObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("title"), m_title);
    QCborArray entries;
    for (const Entry &entry : m_entries)
        entries.append(QCborArray({entry.label, entry.value}));
    record.insert(QStringLiteral("entries"), entries);
    record.insert(QStringLiteral("style"), m_style);
    record.insert(QStringLiteral("decimals"), m_decimals);
}

// As members are assigned only at the end, a refused record leaves title, entries, style and
// decimals unchanged.
bool DiagramBarChartObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const QString title = A::stringOfValue(record.value(QStringLiteral("title")), m_title, &ok);
    // Kept if the record has no entries field; an empty array, by contrast, clears the list.
    QList<Entry> entries = m_entries;
    if (const QCborValue value = record.value(QStringLiteral("entries")); !value.isUndefined()) {
        if (!value.isArray())
            return false;
        entries.clear();
        for (const QCborValue &element : value.toArray()) {
            const QCborArray pair = element.toArray();
            // One malformed pair refuses the whole record. Whole numbers may arrive as integers,
            // so both number types are accepted.
            if (!element.isArray() || pair.size() != 2 || !pair.at(0).isString()
                || !(pair.at(1).isDouble() || pair.at(1).isInteger()))
                return false;
            entries.append({pair.at(0).toString(), pair.at(1).toDouble()});
        }
    }
    const qint64 style = A::integerOfValue(record.value(QStringLiteral("style")), m_style, &ok);
    const qint64 decimals = A::integerOfValue(record.value(QStringLiteral("decimals")), m_decimals, &ok);
    if (!ok || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_title = title;
    m_entries = entries;
    // Numbers out of range are brought into it rather than refused: an unknown style becomes bars,
    // and 9 decimals become 4.
    m_style = style == PieChartStyle ? PieChartStyle : BarChartStyle;
    m_decimals = int(std::clamp<qint64>(decimals, 0, 4));
    objectPropertiesDidChange();
    return true;
}
