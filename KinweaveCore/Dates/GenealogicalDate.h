#pragma once

#include <QDate>
#include <QString>

#include <limits>

class DateFormat;

// A genealogical date as the user or a GEDCOM file wrote it: a qualifier, one or two calendar dates
// whose day or month may be unknown, each in its own calendar, and an optional date phrase.
//
//   12 MAR 1850                exact              ABT / CAL / EST 1850        approximated
//   BEF 1850, AFT MAR 1850     open-ended range   BET 1850 AND 1855           range
//   FROM 1850 TO 1855          period             FROM 1850, TO 1855          open periods
//   INT 12 MAR 1850 (text)     interpreted        (text)                      phrase only
//
// Calendar dates are converted to the proleptic Gregorian calendar of QDate for sorting and
// arithmetic. A partial date stands for its first day ("MAR 1850" is 1 March 1850, "1850" is
// 1 January 1850); a qualified date stands for the first day of its first calendar date ("ABT 1850",
// "BEF 1850" and "BET 1850 AND 1860" are all 1 January 1850). sortKey() orders qualified and partial
// dates more finely than that day alone.
class GenealogicalDate
{
public:
    enum class Qualifier : quint8 {
        None,
        About, // ABT
        Calculated, // CAL
        Estimated, // EST
        Before, // BEF
        After, // AFT
        Between, // BET … AND …
        From, // FROM … (period with an open end)
        To, // TO … (period with an open start)
        FromTo, // FROM … TO …
        Interpreted, // INT … (phrase)
    };

    enum class Calendar : quint8 {
        Gregorian,
        Julian,
        Hebrew,
        FrenchRepublican,
        Other, // a calendar without conversion (ROMAN, UNKNOWN, extension calendars); see calendarName
    };

    enum class GedcomVersion { Gedcom551, Gedcom7 };

    // How well a format could write this date (see toString).
    enum class FormatOutcome { Exact, LosesDetail, NotExpressible };

    // One calendar date as written. Day and month are 0 when not given; the year is always given.
    struct Point
    {
        Calendar calendar = Calendar::Gregorian;
        bool calendarWritten = false; // the text named the calendar (kept for exact GEDCOM output)
        bool beforeCommonEra = false; // B.C. / BCE
        quint8 day = 0;
        quint8 month = 0; // 1-12; 1-13 for the Hebrew (Tishri = 1) and French republican calendars
        quint8 dualYearDigits = 0; // digits written after the slash of a dual year, 0 when none
        qint32 year = 0; // as written: positive, also before the common era
        qint32 dualYear = 0; // the year after the slash, completed (1699/00 gives 1700)
        QString calendarName; // Other calendars: the name as written ("ROMAN", "_ROMAN")
        QString monthName; // Other calendars: the month as written ("_MONTH")

        bool isNull() const { return year == 0; }
        bool hasDay() const { return day != 0; }
        bool hasMonth() const { return month != 0 || !monthName.isEmpty(); }
        // A dual year whose second year is the year after the first (1731/32): the date is then
        // counted in the later (new-style) year. Other dual years count as their first year.
        bool hasRegularDualYear() const
        {
            return dualYearDigits != 0 && dualYear == year + 1 && !beforeCommonEra;
        }
        // The year used for conversion: astronomical numbering (1 B.C. = 0) in the Gregorian and
        // Julian calendars, the written year otherwise.
        qint64 effectiveYear() const;
        // True when the point names a day that exists in a calendar we can convert: month and day
        // within the calendar's year (no 30 February, no Adar II in a common Hebrew year).
        bool isConvertible() const;
        // First and last day of the point (the whole month or year when day or month is missing),
        // as Julian day numbers; only meaningful when isConvertible().
        qint64 firstJulianDay() const;
        qint64 lastJulianDay() const;

        bool operator==(const Point &other) const;
        bool operator!=(const Point &other) const { return !(*this == other); }
    };

    static constexpr qint64 noSortKey = std::numeric_limits<qint64>::max();

    GenealogicalDate() = default;

    // Building (the parser and tests). A qualifier with two dates (Between, FromTo) needs second.
    void setQualifier(Qualifier qualifier) { m_qualifier = qualifier; }
    void setFirst(const Point &point) { m_first = point; }
    void setSecond(const Point &point) { m_second = point; }
    void setPhrase(const QString &phrase) { m_phrase = phrase; }
    void setValid(bool valid) { m_valid = valid; }

    // True when the text was understood: a date, or a date phrase alone.
    bool isValid() const { return m_valid; }
    bool isPhraseOnly() const { return m_valid && m_first.isNull(); }
    bool hasPhrase() const { return !m_phrase.isEmpty(); }
    bool hasSecond() const { return m_qualifier == Qualifier::Between || m_qualifier == Qualifier::FromTo; }

    Qualifier qualifier() const { return m_qualifier; }
    const Point &first() const { return m_first; }
    const Point &second() const { return m_second; }
    QString phrase() const { return m_phrase; }

    // Every calendar date of it names a real day of a calendar we convert (so it has a QDate).
    bool isCalendarValid() const;
    // The first calendar date has day, month and year.
    bool isFullDate() const { return m_first.hasDay() && m_first.hasMonth(); }

    // The first day of the first calendar date in the proleptic Gregorian calendar; invalid when
    // the value is not calendar-valid (phrase, impossible day, unconvertible calendar).
    QDate toQDate() const;
    // First day of the first and last day of the last calendar date, as Julian day numbers (the
    // written span; BEF and AFT do not widen it). Only meaningful when isCalendarValid().
    qint64 firstJulianDay() const;
    qint64 lastJulianDay() const;

    // Orders dates on a time line: by day, and within a day BEF before partial dates (year, then
    // month precision) before exact dates before approximated ones; AFT and TO sort after the end of
    // their date, BET at the middle of its range, FROM at its start. noSortKey (sorting last) for
    // values that are not calendar-valid.
    qint64 sortKey() const;

    // GEDCOM text. 5.5.1: calendar escapes (@#DJULIAN@), dual years, "B.C.", INT with its phrase,
    // a phrase alone in parentheses; a phrase beside another qualifier is left out (the writer may
    // add it as a note). 7: calendar keywords (JULIAN), "BCE", no dual years (the counted year is
    // written), INT and phrases left out: write phrase() as the PHRASE substructure.
    QString toGedcom(GedcomVersion version = GedcomVersion::Gedcom551) const;

    // The date in the user's notation: each calendar date written with the format, qualifier
    // keywords, calendar names and a phrase kept in GEDCOM spelling so the text reads back the same.
    // A format without day and month fields asks for the year alone: it gives the Gregorian year of
    // toQDate(), without qualifier. outcome tells whether anything was dropped; NotExpressible
    // answers a null string (phrase alone, calendars we cannot convert, numeric months of the
    // Hebrew and French republican calendars, a format without a year).
    QString toString(const DateFormat &format, FormatOutcome *outcome = nullptr) const;

    bool operator==(const GenealogicalDate &other) const;
    bool operator!=(const GenealogicalDate &other) const { return !(*this == other); }
    // The same date, however spelt: like ==, but a calendar named or left implicit is the same.
    bool isSameDate(const GenealogicalDate &other) const;

    // Names used in GEDCOM text and the display forms.
    static QString qualifierKeyword(Qualifier qualifier); // "ABT", "BET", … (empty for None)
    static QString gregorianMonthCode(int month); // "JAN" … "DEC"
    static QString hebrewMonthCode(int month); // "TSH" … "ELL"
    static QString frenchRepublicanMonthCode(int month); // "VEND" … "COMP"

private:
    Qualifier m_qualifier = Qualifier::None;
    bool m_valid = false;
    Point m_first;
    Point m_second;
    QString m_phrase;
};
