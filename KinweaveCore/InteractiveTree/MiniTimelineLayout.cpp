/*
 * Turns a root person and the persons beside it into rectangles, points and tick positions. The
 * constructor reads the model once, reduces lives and events to whole years, sorts them and fixes
 * the year range. layOutForWidth then places those years through xForYear and can run again for
 * another width without reading the model. objectAtPoint searches the placed marks and rows, so it
 * finds nothing until a layout has run. Year 0 stands for an unknown date throughout.
 */
#include "KinweaveCore/InteractiveTree/MiniTimelineLayout.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/Localization.h"

#include <QDate>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace {

// A life with only one known end is drawn this long, open at the other end.
constexpr int assumedLifeYears = 60;
constexpr qreal minimumTickSpacing = 48;

int yearOf(const QDateTime &date)
{
    // QDate has no year 0, so 0 is free to mean that there is no date.
    return date.isValid() ? date.date().year() : 0;
}

} // namespace

MiniTimelineLayout::Life MiniTimelineLayout::lifeOf(Person *person, Role role)
{
    Life life;
    life.person = person;
    life.role = role;
    life.start = yearOf(person->birthDateAsDate());
    life.end = yearOf(QDateTime(person->projectedDeathDateAsDate(true), QTime(0, 0)));
    life.living = !life.end && person->isLiving();
    const int thisYear = QDate::currentDate().year();
    if (life.start && !life.end) {
        if (life.living) {
            life.end = thisYear;
        } else {
            // A birth in 1900 without a known end gives 1960; for a birth less than 60 years ago
            // the bar stops at this year instead of reaching into the future.
            life.end = std::min(thisYear, life.start + assumedLifeYears);
            life.openEnd = true;
        }
    } else if (!life.start && life.end) {
        life.start = life.end - assumedLifeYears;
        life.openStart = true;
    }
    // Contradictory dates, such as a death before the birth, are swapped so that the range and the
    // bars can rely on start <= end.
    if (life.start && life.end < life.start)
        std::swap(life.start, life.end);
    return life;
}

MiniTimelineLayout::MiniTimelineLayout(Person *rootPerson, const QList<Person *> &additionalPersons)
{
    if (!rootPerson || !rootPerson->isAlive())
        return;
    m_lives.append(lifeOf(rootPerson, RootRole));
    const QList<Person *> parents = rootPerson->allParents(), partners = rootPerson->allPartners(),
                          children = rootPerson->allChildren(), siblings = rootPerson->allSiblings();
    QList<Life> others;
    QList<Person *> seen {rootPerson};
    for (Person *person : additionalPersons) {
        if (!person || !person->isAlive() || seen.contains(person))
            continue;
        seen.append(person);
        // The first match decides, so someone who is both partner and sibling is listed once, as a
        // partner.
        const Role role = parents.contains(person) ? ParentRole
            : partners.contains(person)            ? PartnerRole
            : siblings.contains(person)            ? SiblingRole
            : children.contains(person)            ? ChildRole
                                                   : OtherRole;
        others.append(lifeOf(person, role));
    }
    // By role, then by birth (persons without dates last), then as given.
    std::stable_sort(others.begin(), others.end(), [](const Life &a, const Life &b) {
        if (a.role != b.role)
            return a.role < b.role;
        // A start assumed from the death counts like a known one: a death in 1950 alone sorts as
        // 1890.
        const int ya = a.start ? a.start : INT_MAX, yb = b.start ? b.start : INT_MAX;
        return ya < yb;
    });
    m_lives.append(others);

    for (PersonEvent *event : rootPerson->events())
        if (const int year = yearOf(event->dateAsDate()))
            m_events.append({event, year, event->objectDescription()});
    for (Family *family : rootPerson->familiesWithPersonAsParent())
        for (FamilyEvent *event : family->events())
            if (const int year = yearOf(event->dateAsDate()))
                m_events.append({event, year, event->objectDescription()});
    std::stable_sort(m_events.begin(), m_events.end(),
        [](const DatedEvent &a, const DatedEvent &b) { return a.year < b.year; });

    int first = INT_MAX, last = INT_MIN;
    for (const Life &life : std::as_const(m_lives)) {
        if (life.start) {
            first = std::min(first, life.start);
            last = std::max(last, life.end);
        }
    }
    for (const DatedEvent &event : std::as_const(m_events)) {
        first = std::min(first, event.year);
        last = std::max(last, event.year);
    }
    if (first == INT_MAX) {
        last = QDate::currentDate().year();
        first = last - 100;
    }
    // Whole decades, at least two of them.
    first = int(std::floor(first / 10.0)) * 10;
    // 1903 to 1987 becomes 1900 to 1990, while 1981 to 1984 becomes 1980 to 2000. The span of at
    // least 20 years also keeps the divisions by it away from zero.
    last = std::max(int(std::ceil(last / 10.0)) * 10, first + 20);
    if (last == first)
        last += 10;
    m_firstYear = first;
    m_lastYear = last;
}

// The sum must follow the same steps by which layOutForWidth advances y, or the last rows would
// leave the area. Two parents and one child need 70 for margins, axis and root row, then 18 + 2 *
// 22 and 18 + 22, so 172.
qreal MiniTimelineLayout::requiredHeightForWidth(qreal) const
{
    if (m_lives.isEmpty())
        return 2 * margin + axisHeight;
    qreal height = 2 * margin + axisHeight + rootRowHeight;
    Role role = RootRole;
    for (const Life &life : m_lives.mid(1)) {
        if (life.role != role) {
            role = life.role;
            height += sectionTitleHeight;
        }
        height += rowHeight;
    }
    return height;
}

// Depends on the m_timeRect of the current layout. On a 1900 to 2000 scale 400 wide, 1950 lands
// 200 from the left edge; years outside the range are not clamped.
qreal MiniTimelineLayout::xForYear(double year) const
{
    if (m_lastYear <= m_firstYear)
        return m_timeRect.left();
    return m_timeRect.left() + (year - m_firstYear) / double(m_lastYear - m_firstYear) * m_timeRect.width();
}

QString MiniTimelineLayout::titleOfRole(Role role)
{
    static const char *const keys[] = {"_MiniTimeline_Person", "_MiniTimeline_Parents",
        "_MiniTimeline_Partners", "_MiniTimeline_Siblings", "_MiniTimeline_Children", "_MiniTimeline_Others"};
    return L("CoreMiniTimeline", keys[std::clamp(int(role), 0, int(OtherRole))]);
}

void MiniTimelineLayout::layOutForWidth(qreal width)
{
    m_rows.clear();
    m_markers.clear();
    m_sectionTitles.clear();
    m_ticks.clear();
    const qreal labelWidth = std::clamp(width * 0.32, 90.0, 180.0);
    const qreal timeLeft = margin + labelWidth + 8;
    // At a width of 400 the labels get 128, and the time area starts at 144 and is 243 wide. The
    // minimum of 10 keeps the scale positive in a very narrow view.
    m_timeRect = QRectF(timeLeft, margin, std::max(10.0, width - timeLeft - margin - markerRadius),
        requiredHeightForWidth(width) - 2 * margin);
    if (m_lives.isEmpty())
        return;

    // Ticks at the first step of 1, 2, 5, 10 … years that leaves room for the year numbers.
    static const int steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    const double pixelsPerYear = m_timeRect.width() / double(m_lastYear - m_firstYear);
    // The largest step serves when no candidate is wide enough. With 243 for 100 years, 10 years
    // take 24.3 and 20 years 48.6, so 20 is the first to reach 48.
    int step = steps[std::size(steps) - 1];
    for (int candidate : steps) {
        if (candidate * pixelsPerYear >= minimumTickSpacing) {
            step = candidate;
            break;
        }
    }
    // Starts at the first multiple of the step inside the range: from 1910 with a step of 25, that
    // is 1925.
    for (int year = int(std::ceil(m_firstYear / double(step))) * step; year <= m_lastYear; year += step)
        m_ticks.append({year, xForYear(year)});

    qreal y = margin + axisHeight;
    const auto rowFor = [&](const Life &life, qreal height) {
        Row row;
        row.person = life.person;
        row.role = life.role;
        row.rect = QRectF(margin, y, width - 2 * margin, height);
        row.labelRect = QRectF(margin, y, labelWidth, height);
        row.openStart = life.openStart;
        row.openEnd = life.openEnd;
        row.living = life.living;
        if (life.start) {
            const qreal barHeight = life.role == RootRole ? 12 : 10;
            const qreal x0 = xForYear(life.start), x1 = std::max(xForYear(life.end), x0 + 3);
            row.barRect = QRectF(x0, y + (height - barHeight) / 2, x1 - x0, barHeight);
        }
        m_rows.append(row);
        y += height;
    };
    // The root row has to come first, because the marks take their height from m_rows.first().
    rowFor(m_lives.first(), rootRowHeight);
    const qreal markerY = m_rows.first().rect.center().y();
    // Only the year is kept, so a mark sits in the middle of it.
    for (const DatedEvent &event : std::as_const(m_events))
        m_markers.append(
            {event.event, QPointF(xForYear(event.year + 0.5), markerY), event.label, event.year});
    Role role = RootRole;
    for (const Life &life : m_lives.mid(1)) {
        if (life.role != role) {
            role = life.role;
            m_sectionTitles.append(
                {role, QRectF(margin, y, width - 2 * margin, sectionTitleHeight), titleOfRole(role)});
            y += sectionTitleHeight;
        }
        rowFor(life, rowHeight);
    }
}

ManagedObject *MiniTimelineLayout::objectAtPoint(const QPointF &point) const
{
    // The nearest mark within its reach wins over the row under it.
    ManagedObject *nearest = nullptr;
    // Starts at a reach of 7 and shrinks to the closest mark so far. With <= the later of two
    // equally near marks wins, as for two events of one year, which share a center.
    qreal best = markerRadius + 2;
    for (const Marker &marker : m_markers) {
        const qreal distance = std::hypot(point.x() - marker.center.x(), point.y() - marker.center.y());
        if (distance <= best) {
            best = distance;
            nearest = marker.event;
        }
    }
    if (nearest)
        return nearest;
    for (const Row &row : m_rows)
        if (row.rect.contains(point))
            return row.person;
    return nullptr;
}
