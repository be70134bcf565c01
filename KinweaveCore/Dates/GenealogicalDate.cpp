/*
 * Turns a parsed genealogical date into the forms the program works with: Julian day numbers, a
 * sort key, GEDCOM text and text in a user's format. A date holds a qualifier, one or two calendar
 * points and a phrase. Each point is brought to an effective year, checked against its calendar
 * and converted through CalendarConversion, so isCalendarValid has to hold before the day numbers
 * mean anything. The writers build the text point by point and put the qualifier and phrase around
 * it.
 */
#include "KinweaveCore/Dates/GenealogicalDate.h"

#include "KinweaveCore/Dates/CalendarConversion.h"
#include "KinweaveCore/Dates/DateFormat.h"

namespace {

// The month tables are indexed by month - 1 in the order of each calendar's own year, so moving or
// dropping an entry would shift the months after it.
const char *const kGregorianMonths[12] = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// ADS keeps place 7 whether or not the year has that month, so later months have fixed numbers:
// NSN is 8 and ELL is 13.
const char *const kHebrewMonths[13] = {
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
const char *const kFrenchMonths[13] = {
    "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM", "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

using Calendar = GenealogicalDate::Calendar;
using Qualifier = GenealogicalDate::Qualifier;
using Point = GenealogicalDate::Point;

// Gives 0 for a calendar without conversion; isConvertible takes a length of 0 to mean that the
// month does not exist.
int daysInMonth(Calendar calendar, qint64 year, int month)
{
    switch (calendar) {
    case Calendar::Gregorian:
        return CalendarConversion::gregorianDaysInMonth(year, month);
    case Calendar::Julian:
        return CalendarConversion::julianDaysInMonth(year, month);
    case Calendar::Hebrew:
        return CalendarConversion::hebrewDaysInMonth(year, month);
    case Calendar::FrenchRepublican:
        return CalendarConversion::frenchRepublicanDaysInMonth(year, month);
    case Calendar::Other:
        break;
    }
    return 0;
}

// The 0 returned for Calendar::Other is itself a possible day number and no error mark, so that
// calendar has to be ruled out first, as isConvertible does.
qint64 toJulianDay(Calendar calendar, qint64 year, int month, int day)
{
    switch (calendar) {
    case Calendar::Gregorian:
        return CalendarConversion::gregorianToJulianDay(year, month, day);
    case Calendar::Julian:
        return CalendarConversion::julianToJulianDay(year, month, day);
    case Calendar::Hebrew:
        return CalendarConversion::hebrewToJulianDay(year, month, day);
    case Calendar::FrenchRepublican:
        return CalendarConversion::frenchRepublicanToJulianDay(year, month, day);
    case Calendar::Other:
        break;
    }
    return 0;
}

// The highest month number, not a count of months: a Hebrew common year has 12 months but still
// ends with number 13.
int monthsInYear(Calendar calendar)
{
    return calendar == Calendar::Gregorian || calendar == Calendar::Julian ? 12 : 13;
}

// Gregorian is GEDCOM's default calendar, so its escape appears only when calendarWritten is set.
// The trailing space lets the next part follow directly.
QString gedcom551CalendarEscape(const Point &p)
{
    switch (p.calendar) {
    case Calendar::Gregorian:
        return p.calendarWritten ? QStringLiteral("@#DGREGORIAN@ ") : QString();
    case Calendar::Julian:
        return QStringLiteral("@#DJULIAN@ ");
    case Calendar::Hebrew:
        return QStringLiteral("@#DHEBREW@ ");
    case Calendar::FrenchRepublican:
        return QStringLiteral("@#DFRENCH R@ ");
    case Calendar::Other: {
        QString name = p.calendarName;
        // The underscore marks an extension tag of version 7 and has no place in an escape:
        // "_ROMAN" becomes "@#DROMAN@ ".
        if (name.startsWith(QLatin1Char('_')))
            name.remove(0, 1);
        return QStringLiteral("@#D") + name + QStringLiteral("@ ");
    }
    }
    return QString();
}

QString gedcom7CalendarKeyword(const Point &p)
{
    switch (p.calendar) {
    case Calendar::Gregorian:
        return p.calendarWritten ? QStringLiteral("GREGORIAN ") : QString();
    case Calendar::Julian:
        return QStringLiteral("JULIAN ");
    case Calendar::Hebrew:
        return QStringLiteral("HEBREW ");
    case Calendar::FrenchRepublican:
        return QStringLiteral("FRENCH_R ");
    case Calendar::Other:
        // Version 7 names calendars outside the standard ones as extension tags.
        return (p.calendarName.startsWith(QLatin1Char('_')) ? p.calendarName
                                                            : QLatin1Char('_') + p.calendarName)
            + QLatin1Char(' ');
    }
    return QString();
}

// A calendar without conversion has no month table, so its month goes out under the name the point
// holds.
QString monthCode(const Point &p)
{
    switch (p.calendar) {
    case Calendar::Gregorian:
    case Calendar::Julian:
        return GenealogicalDate::gregorianMonthCode(p.month);
    case Calendar::Hebrew:
        return GenealogicalDate::hebrewMonthCode(p.month);
    case Calendar::FrenchRepublican:
        return GenealogicalDate::frenchRepublicanMonthCode(p.month);
    case Calendar::Other:
        return p.monthName;
    }
    return QString();
}

// Each part before the year brings its own trailing space, so a missing day or month leaves no
// gap.
QString pointToGedcom(const Point &p, GenealogicalDate::GedcomVersion version)
{
    const bool v7 = version == GenealogicalDate::GedcomVersion::Gedcom7;
    QString out = v7 ? gedcom7CalendarKeyword(p) : gedcom551CalendarEscape(p);
    if (p.hasDay())
        out += QString::number(p.day) + QLatin1Char(' ');
    if (p.hasMonth())
        out += monthCode(p) + QLatin1Char(' ');
    if (v7) {
        // No dual years in version 7: the year the date counts in.
        out += QString::number(p.hasRegularDualYear() ? p.dualYear : p.year);
    } else {
        out += QString::number(p.year);
        // The remainder keeps the last digits of the second year and the padding restores leading
        // zeros: year 1699 with dualYear 1700 and two digits gives 1700 % 100 = 0, written
        // "1699/00".
        if (p.dualYearDigits) {
            qint64 modulus = 1;
            for (int i = 0; i < p.dualYearDigits; ++i)
                modulus *= 10;
            out += QLatin1Char('/')
                + QStringLiteral("%1").arg(p.dualYear % modulus, p.dualYearDigits, 10, QLatin1Char('0'));
        }
    }
    if (p.beforeCommonEra)
        out += v7 ? QStringLiteral(" BCE") : QStringLiteral(" B.C.");
    return out;
}

} // namespace

// For Gregorian and Julian dates this is astronomical numbering: 1 B.C. gives 1 - 1 = 0 and 45
// B.C. gives -44. A regular dual year counts as its second year, so 1699/00 is 1700.
qint64 GenealogicalDate::Point::effectiveYear() const
{
    if (calendar == Calendar::Gregorian || calendar == Calendar::Julian) {
        const qint64 y = hasRegularDualYear() ? dualYear : year;
        return beforeCommonEra ? 1 - y : y;
    }
    return beforeCommonEra ? -qint64(year) : year;
}

bool GenealogicalDate::Point::isConvertible() const
{
    if (isNull() || calendar == Calendar::Other)
        return false;
    // effectiveYear makes these years negative, and they must not reach the conversions.
    if ((calendar == Calendar::Hebrew || calendar == Calendar::FrenchRepublican) && beforeCommonEra)
        return false;
    // A year alone converts, but a day without a month names no date.
    if (month == 0)
        return day == 0;
    if (month > monthsInYear(calendar))
        return false;
    // Leap years depend on the effective year: 29 February 1699/00 is checked against 1700. The
    // test for days > 0 also rejects a missing month when no day is given.
    const int days = daysInMonth(calendar, effectiveYear(), month);
    return days > 0 && day <= days;
}

// Missing parts count as 1, so "MAR 1850" starts on 1 March. Valid only for a point that
// isConvertible accepts; nothing is checked here.
qint64 GenealogicalDate::Point::firstJulianDay() const
{
    const qint64 y = effectiveYear();
    return toJulianDay(calendar, y, month ? month : 1, day ? day : 1);
}

// The counterpart of firstJulianDay, with missing parts taken as the last ones: "1850" ends on 31
// December and "FEB 1850" on the 28th. It has the same precondition.
qint64 GenealogicalDate::Point::lastJulianDay() const
{
    const qint64 y = effectiveYear();
    // Months are numbered in the order of the year in every calendar (Tishri = 1), so the last
    // one ends the year; Elul exists in every Hebrew year.
    const int m = month ? month : monthsInYear(calendar);
    const int d = day ? day : daysInMonth(calendar, y, m);
    return toJulianDay(calendar, y, m, d);
}

bool GenealogicalDate::Point::operator==(const Point &o) const
{
    return calendar == o.calendar && calendarWritten == o.calendarWritten
        && beforeCommonEra == o.beforeCommonEra && day == o.day && month == o.month && year == o.year
        && dualYearDigits == o.dualYearDigits && dualYear == o.dualYear && calendarName == o.calendarName
        && monthName == o.monthName;
}

// One impossible point spoils the whole date, so a range with a bad second date gets neither a
// QDate nor a sort key.
bool GenealogicalDate::isCalendarValid() const
{
    if (!m_valid || !m_first.isConvertible())
        return false;
    return !hasSecond() || m_second.isConvertible();
}

// The qualifier and the second point do not move the result; sortKey is the one that takes them
// into account.
QDate GenealogicalDate::toQDate() const
{
    if (!isCalendarValid())
        return QDate();
    return QDate::fromJulianDay(m_first.firstJulianDay());
}

qint64 GenealogicalDate::firstJulianDay() const
{
    return m_first.firstJulianDay();
}

qint64 GenealogicalDate::lastJulianDay() const
{
    return hasSecond() ? m_second.lastJulianDay() : m_first.lastJulianDay();
}

// The key is day * 16 + rank. Ranks stay within 0 to 15, so they order dates within one day and
// never carry into the next.
qint64 GenealogicalDate::sortKey() const
{
    if (!isCalendarValid())
        return noSortKey;
    // Sixteen ranks per day keep the kinds of dates of one day apart in a fixed order.
    enum Rank : qint64 {
        // Ranks 0 and 15 lie outside all others, so "BEF 1850" comes just before "1850", and "AFT
        // 1850", placed on 31 December, comes after "31 DEC 1850".
        BeforeRank = 0,
        // 1 + 3 * precision + approximated: year 1-2, month 4-5, day 7-8
        FromRank = 11,
        BetweenRank = 12,
        ToRank = 13,
        AfterRank = 15,
    };
    const int precision = m_first.hasDay() ? 2 : m_first.hasMonth() ? 1 : 0;
    qint64 day = m_first.firstJulianDay();
    // "1850" gets 1, "JAN 1850" 4 and "1 JAN 1850" 7, so on a shared first day the vaguer date
    // comes first; an approximate one follows its exact twin.
    qint64 rank = 1 + 3 * precision;
    switch (m_qualifier) {
    case Qualifier::None:
    case Qualifier::Interpreted:
        break;
    case Qualifier::About:
    case Qualifier::Calculated:
    case Qualifier::Estimated:
        rank += 1;
        break;
    case Qualifier::Before:
        rank = BeforeRank;
        break;
    case Qualifier::After:
        day = m_first.lastJulianDay();
        rank = AfterRank;
        break;
    case Qualifier::From:
    case Qualifier::FromTo:
        rank = FromRank;
        break;
    case Qualifier::To:
        day = m_first.lastJulianDay();
        rank = ToRank;
        break;
    case Qualifier::Between: {
        const qint64 last = m_second.lastJulianDay();
        // A range sorts at its middle: "BET 1850 AND 1860" runs over 4017 days from 1 January
        // 1850, and half of that, 2008, leads to 2 July 1855. A range whose end lies before its
        // start stays at its first day.
        day = last >= day ? day + (last - day) / 2 : day;
        rank = BetweenRank;
        break;
    }
    }
    return day * 16 + rank;
}

// From and FromTo share one keyword; the writers add " TO " and the second point themselves.
QString GenealogicalDate::qualifierKeyword(Qualifier qualifier)
{
    switch (qualifier) {
    case Qualifier::None:
        return QString();
    case Qualifier::About:
        return QStringLiteral("ABT");
    case Qualifier::Calculated:
        return QStringLiteral("CAL");
    case Qualifier::Estimated:
        return QStringLiteral("EST");
    case Qualifier::Before:
        return QStringLiteral("BEF");
    case Qualifier::After:
        return QStringLiteral("AFT");
    case Qualifier::Between:
        return QStringLiteral("BET");
    case Qualifier::From:
    case Qualifier::FromTo:
        return QStringLiteral("FROM");
    case Qualifier::To:
        return QStringLiteral("TO");
    case Qualifier::Interpreted:
        return QStringLiteral("INT");
    }
    return QString();
}

// Month 0, which stands for a missing month, and numbers out of range give a null string instead
// of reading outside the table.
QString GenealogicalDate::gregorianMonthCode(int month)
{
    return month >= 1 && month <= 12 ? QLatin1String(kGregorianMonths[month - 1]) : QString();
}

QString GenealogicalDate::hebrewMonthCode(int month)
{
    return month >= 1 && month <= 13 ? QLatin1String(kHebrewMonths[month - 1]) : QString();
}

QString GenealogicalDate::frenchRepublicanMonthCode(int month)
{
    return month >= 1 && month <= 13 ? QLatin1String(kFrenchMonths[month - 1]) : QString();
}

// Unlike toString, this does not ask for a convertible date, so calendars without conversion are
// written too.
QString GenealogicalDate::toGedcom(GedcomVersion version) const
{
    if (!m_valid)
        return QString();
    const bool v7 = version == GedcomVersion::Gedcom7;
    // A version 7 date value has no room for a phrase, so a phrase alone gives an empty string
    // there.
    if (isPhraseOnly())
        return v7 ? QString() : QLatin1Char('(') + m_phrase + QLatin1Char(')');
    QString out;
    // Version 7 has no INT keyword: "INT 1850 (about then)" comes out as "1850", and the phrase
    // has to be stored apart from this text.
    if (m_qualifier != Qualifier::None && !(v7 && m_qualifier == Qualifier::Interpreted))
        out = qualifierKeyword(m_qualifier) + QLatin1Char(' ');
    out += pointToGedcom(m_first, version);
    if (m_qualifier == Qualifier::Between)
        out += QStringLiteral(" AND ") + pointToGedcom(m_second, version);
    else if (m_qualifier == Qualifier::FromTo)
        out += QStringLiteral(" TO ") + pointToGedcom(m_second, version);
    if (!v7 && m_qualifier == Qualifier::Interpreted && hasPhrase())
        out += QStringLiteral(" (") + m_phrase + QLatin1Char(')');
    return out;
}

// The outcome tells whether the text still holds the whole date. DateParser::reformatDateString
// relies on it and also parses an Exact text again before calling it reformatted.
QString GenealogicalDate::toString(const DateFormat &format, FormatOutcome *outcome) const
{
    auto answer = [outcome](FormatOutcome o, const QString &text) {
        if (outcome)
            *outcome = o;
        return text;
    };
    if (!m_valid || isPhraseOnly() || !format.isValid())
        return answer(FormatOutcome::NotExpressible, QString());

    // The year comes from the converted first day, so a Hebrew 5610, which began in autumn 1849,
    // is written as 1849. Qualifier, second point and phrase are dropped.
    if (format.isYearOnly()) {
        if (!isCalendarValid())
            return answer(FormatOutcome::NotExpressible, QString());
        const QDate date = toQDate();
        // QDate has no year 0 and calls 1 B.C. -1, while formatYear expects 0 for it.
        const qint64 year = date.year() < 0 ? date.year() + 1 : date.year();
        // Exact means that the year was all the date held; "ABT 1850" and "MAR 1850" both give
        // "1850" but count as losing detail.
        const bool exact = m_qualifier == Qualifier::None && !hasPhrase() && !m_first.hasMonth()
            && m_first.calendar == Calendar::Gregorian && !m_first.dualYearDigits;
        return answer(exact ? FormatOutcome::Exact : FormatOutcome::LosesDetail, format.formatYear(year));
    }

    bool lossy = false;
    // Gathers the loss of both points in one flag, so a range is lossy as soon as either end is.
    auto writePoint = [&format, &lossy](const Point &p) -> QString {
        bool lost = false;
        const QString text = format.formatPoint(p, &lost);
        // A null text means the format cannot write the point, and the whole date is then given up
        // rather than written in part.
        if (text.isNull())
            return QString();
        lossy = lossy || lost;
        // The calendar keyword keeps the date in its own calendar when the text is parsed again;
        // without it a Julian day would read as Gregorian.
        switch (p.calendar) {
        case Calendar::Julian:
            return QStringLiteral("JULIAN ") + text;
        case Calendar::Hebrew:
            return QStringLiteral("HEBREW ") + text;
        case Calendar::FrenchRepublican:
            return QStringLiteral("FRENCH_R ") + text;
        default:
            return text;
        }
    };

    QString out;
    if (m_qualifier != Qualifier::None)
        out = qualifierKeyword(m_qualifier) + QLatin1Char(' ');
    const QString first = writePoint(m_first);
    if (first.isNull())
        return answer(FormatOutcome::NotExpressible, QString());
    out += first;
    if (hasSecond()) {
        const QString second = writePoint(m_second);
        if (second.isNull())
            return answer(FormatOutcome::NotExpressible, QString());
        out +=
            (m_qualifier == Qualifier::Between ? QStringLiteral(" AND ") : QStringLiteral(" TO ")) + second;
    }
    if (hasPhrase())
        out += QStringLiteral(" (") + m_phrase + QLatin1Char(')');
    return answer(lossy ? FormatOutcome::LosesDetail : FormatOutcome::Exact, out);
}

// The second point is compared only when the date has one, so a leftover value there cannot make
// equal dates differ.
bool GenealogicalDate::operator==(const GenealogicalDate &o) const
{
    return m_valid == o.m_valid && m_qualifier == o.m_qualifier && m_first == o.m_first
        && (!hasSecond() || m_second == o.m_second) && m_phrase == o.m_phrase;
}

// Looser than operator==: it ignores how the calendar was written. Reformatting needs this,
// because toString drops an explicit Gregorian keyword and the text read back would otherwise
// never match.
bool GenealogicalDate::isSameDate(const GenealogicalDate &o) const
{
    // "ROMAN" of 5.5.1 and the extension tag "_ROMAN" of 7 name one calendar.
    auto samePoint = [](Point a, Point b) {
        // The points are taken by value, so these changes touch copies and not the dates compared.
        a.calendarWritten = b.calendarWritten = false;
        if (a.calendarName.startsWith(QLatin1Char('_')))
            a.calendarName.remove(0, 1);
        if (b.calendarName.startsWith(QLatin1Char('_')))
            b.calendarName.remove(0, 1);
        return a == b;
    };
    return m_valid == o.m_valid && m_qualifier == o.m_qualifier && samePoint(m_first, o.m_first)
        && (!hasSecond() || samePoint(m_second, o.m_second)) && m_phrase == o.m_phrase;
}
