#pragma once

#include "KinweaveCore/Dates/GenealogicalDate.h"

#include <QList>
#include <QString>

class QDate;

// A date pattern of the user's date-format list, compiled once.
//
// Letters: d day (dd two digits); m month (mm two digits, mmm "Mar", mmmm "March"); y year (yy its
// last two digits, y, yyy or yyyy the year in full, unpadded: genealogy has years below 1000);
// E weekday (EEE "Mon", EEEE "Monday"). Dates carry no time of day, so d, m and y are read in
// either case: "MM" and "mm" are both months, "DD" a day, "YYYY" a year. Text in single quotes is literal
// ('' is a quote); every other character is literal too.
// Fields a date does not have (the day of "MAR 1850") are dropped together with one neighbouring
// separator, so "dd.mm.yyyy" writes "03.1850" and "mmmm d, yyyy" writes "March 1850".
class DateFormat
{
public:
    DateFormat() = default;
    explicit DateFormat(const QString &pattern);

    QString pattern() const { return m_pattern; }
    // The pattern has at least a year field (formats without a year cannot write a genealogical
    // date).
    bool isValid() const { return m_hasYear; }
    bool hasDay() const { return m_hasDay; }
    bool hasMonth() const { return m_hasMonth; }
    bool hasYear() const { return m_hasYear; }
    bool isYearOnly() const { return m_hasYear && !m_hasDay && !m_hasMonth; }

    // For a format of exactly three numeric fields with one separator ("dd.mm.yyyy"): the field
    // order as letters 'D', 'M', 'Y' and the separator. The parser reads all-numeric dates in the
    // order of the first format that fits.
    bool numericOrder(char order[3], QChar *separator) const;

    // A Gregorian date; empty for an invalid date. Years before the common era get " B.C.".
    QString format(const QDate &date) const;
    // A calendar date as written (day or month may be missing). *lossy is set when a part the date
    // has is not shown (no day field, a two-digit year). Null when the point cannot be written: a
    // calendar without conversion, a numeric month field for Hebrew or French republican months,
    // no year field.
    QString formatPoint(const GenealogicalDate::Point &point, bool *lossy = nullptr) const;
    // Only the year (astronomical numbering, 0 = 1 B.C.), with the format's literals around it.
    QString formatYear(qint64 astronomicalYear) const;

    static QString englishMonthName(int month, bool abbreviated);
    static QString englishWeekdayName(int weekday, bool abbreviated); // 1 = Monday

private:
    struct Element
    {
        enum Kind : quint8 { Literal, Day, Month, Year, Weekday };
        Kind kind = Literal;
        quint8 count = 0;
        QString text;
    };

    struct Values
    {
        int day = 0;
        int month = 0;
        qint64 year = 0; // as written (positive)
        int weekday = 0;
        bool beforeCommonEra = false;
        QString dualSuffix; // "/00"
        const QString *monthCode = nullptr; // months written by code (Hebrew, French republican)
    };

    QString render(const Values &values, bool *lossy) const;

    QString m_pattern;
    QList<Element> m_elements;
    bool m_hasDay = false;
    bool m_hasMonth = false;
    bool m_hasYear = false;
};
