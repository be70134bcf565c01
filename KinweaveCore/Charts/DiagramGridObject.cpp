/*
 * Draws a run of years as vertical lines with decade numbers, converts between chart x and years,
 * and carries the piece to and from an archive record. All of it rests on one linear scale: each
 * year is a strip m_unitsPerYear wide, counted from the start of m_firstYear, and m_lastYear is
 * included with its whole strip. The constructor starts with an empty frame, which has to be set
 * separately before the grid covers anything.
 */
#include "KinweaveCore/Charts/DiagramGridObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QPainter>

#include <cmath>

DiagramGridObject::DiagramGridObject(int firstYear, int lastYear, double unitsPerYear, QObject *parent)
    : BaseDiagramObject(QRectF(), parent)
    , m_firstYear(firstYear)
    , m_lastYear(std::max(firstYear, lastYear))
    , m_unitsPerYear(unitsPerYear)
{
    // DiagramObjectsContainer sorts by ascending z position, so -10 puts the grid ahead of objects
    // with higher positions.
    setZPosition(-10);
}

double DiagramGridObject::xOfYear(double year) const
{
    // The result is in chart coordinates, hence the frame's x, which the drawing code leaves out.
    // With a first year of 1900, 8 units per year and a frame at x 100, 1912.5 lies at 200.
    return frame().x() + (year - m_firstYear) * m_unitsPerYear;
}

std::optional<int> DiagramGridObject::yearAtChartPoint(const QPointF &point) const
{
    const QRectF frame = this->frame();
    if (point.x() < frame.left() || point.x() > frame.right() || point.y() < frame.top()
        || point.y() > frame.bottom())
        return std::nullopt;
    // Rounding down keeps a whole strip on its year: with the same grid, x 199 is 12.375 years in
    // and gives 1912.
    const int year = m_firstYear + int(std::floor((point.x() - frame.x()) / m_unitsPerYear));
    // The frame test above accepts the right edge itself, which on a frame exactly as wide as its
    // years already belongs to the year after the last.
    if (year < m_firstYear || year > m_lastYear)
        return std::nullopt;
    return year;
}

void DiagramGridObject::drawObjectWithMode(int, float zoomFactor, QPainter *context)
{
    const QSizeF size = frame().size();
    context->save();
    context->fillRect(QRectF(QPointF(), size), m_backgroundColor);
    // Yearly lines need at least 4 units between them after zooming; at 8 units per year they
    // disappear below a zoom of 0.5.
    const bool everyYear = m_unitsPerYear * zoomFactor >= 4;
    // Runs one year past the last so that the last year's strip gets its closing line, if that
    // line passes the filter below.
    for (int year = m_firstYear; year <= m_lastYear + 1; ++year) {
        const bool decade = year % 10 == 0;
        if (!decade && !everyYear)
            continue;
        const double x = (year - m_firstYear) * m_unitsPerYear;
        const bool century = year % 100 == 0;
        context->setPen(QPen(century ? QColor(150, 150, 150)
                : decade             ? QColor(195, 195, 195)
                                     : QColor(232, 232, 232),
            century ? 1.2 : 0.6));
        context->drawLine(QPointF(x, 0), QPointF(x, size.height()));
    }
    if (m_showsLabels) {
        context->setFont(BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(10));
        context->setPen(QColor(90, 90, 90));
        // Stops at the last year, unlike the lines: a piece from 1900 to 1909 may draw the line of
        // 1910 but leaves its number out.
        for (int year = m_firstYear; year <= m_lastYear; ++year) {
            if (year % 10 != 0)
                continue;
            const double x = (year - m_firstYear) * m_unitsPerYear;
            context->drawText(QRectF(x + 2, 2, 60, 16), Qt::AlignLeft | Qt::AlignTop, QString::number(year));
        }
    }
    context->restore();
}

void DiagramGridObject::setShowsLabels(bool shows)
{
    if (shows == m_showsLabels)
        return;
    const PropertyChange change(this);
    m_showsLabels = shows;
    objectPropertiesDidChange();
}

void DiagramGridObject::setBackgroundColor(const QColor &color)
{
    // An invalid colour is ignored here, while DiagramBoxObject takes it to mean no fill.
    if (!color.isValid() || color == m_backgroundColor)
        return;
    const PropertyChange change(this);
    m_backgroundColor = color;
    objectPropertiesDidChange();
}

KW_REGISTER_DIAGRAM_OBJECT_KIND("timeGrid", DiagramGridObject)

namespace A = DiagramObjectsContainerArchive;

void DiagramGridObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    record.insert(QStringLiteral("firstYear"), m_firstYear);
    record.insert(QStringLiteral("lastYear"), m_lastYear);
    record.insert(QStringLiteral("unitsPerYear"), m_unitsPerYear);
    record.insert(QStringLiteral("labels"), m_showsLabels);
    record.insert(QStringLiteral("background"), A::valueOfColor(m_backgroundColor));
}

bool DiagramGridObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const qint64 first = A::integerOfValue(record.value(QStringLiteral("firstYear")), m_firstYear, &ok);
    const qint64 last = A::integerOfValue(record.value(QStringLiteral("lastYear")), m_lastYear, &ok);
    const double units = A::numberOfValue(record.value(QStringLiteral("unitsPerYear")), m_unitsPerYear, &ok);
    const bool labels = A::boolOfValue(record.value(QStringLiteral("labels")), m_showsLabels, &ok);
    const QColor background =
        A::colorOfValue(record.value(QStringLiteral("background")), m_backgroundColor, &ok);
    // A piece of more than a few thousand years or with no width per year is no grid of ours.
    if (!ok || units <= 0 || last < first || last - first > 5000
        || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    // Reached once the checks and the base class's read have succeeded, so a rejected record
    // leaves these members unchanged.
    m_firstYear = int(first);
    m_lastYear = int(last);
    m_unitsPerYear = units;
    m_showsLabels = labels;
    m_backgroundColor = background;
    objectPropertiesDidChange();
    return true;
}
