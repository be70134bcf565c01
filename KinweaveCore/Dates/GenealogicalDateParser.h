#pragma once

#include "KinweaveCore/Dates/DateFormat.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"

#include <QList>
#include <QStringView>

// Reads date texts into GenealogicalDate values.
//
// Always understood, in any letter case: the GEDCOM 5.5.1 and 7 date grammar (qualifiers ABT, CAL,
// EST, BEF, AFT, BET … AND, FROM … TO, INT; calendar escapes such as @#DJULIAN@ and keywords such as
// JULIAN, extension calendars and months such as _ROMAN and _MONTH; dual years 1731/32; B.C., BC,
// BCE; a phrase in parentheses), English words for the qualifiers (about, circa, c., before, after,
// between, from, to, estimated, calculated), English month names and abbreviations, full names of
// the Hebrew and French republican months, ordinal days ("12th"), weekday names (ignored), and
// "March 12, 1850" or "1850 Mar 12" orders.
//
// All-numeric dates ("03.04.1850", "4/3/1850", "1850-04-03") are read in the day, month and year
// order of the first of the given formats that has the same separator, else of the first with any
// separator, else day-month-year and then month-day-year; a year of three or more digits in front
// means year-month-day. Two-digit years of all-numeric dates count in the current century up to ten
// years ahead of today, else in the century before ("12.03.50" is 1950). A Hebrew or French
// republican month word implies its calendar when none is named.
//
// Texts with anything else (unknown words, stray punctuation, a day without year) are not dates. A
// text that fits the grammar but names an impossible day (30 FEB 1850) parses, with
// isCalendarValid() false.
class GenealogicalDateParser
{
public:
    explicit GenealogicalDateParser(const QList<DateFormat> &formats = {}, int currentYear = 0);

    GenealogicalDate parse(QStringView text) const;
    // The same through the whole grammar, without parse's shortcut for the most common forms
    // (which must give what this gives).
    GenealogicalDate parseByGrammar(QStringView text) const;
    // parse(text).toQDate(), also invalid when onlyFullDates asks for a day, month and year the
    // text does not give (a file's dates are read for their day only, where the whole value costs
    // more than reading them).
    QDate firstDay(QStringView text, bool onlyFullDates = false) const;

    int expandTwoDigitYear(int twoDigits) const;

private:
    struct NumericOrder
    {
        char order[3];
        QChar separator;
    };
    struct Token;
    struct Element;

    bool parseAtom(
        const Token *tokens, int begin, int end, QStringView text, GenealogicalDate::Point *point) const;
    bool readNumericDate(const Element *e, GenealogicalDate::Point *point) const;

    QList<NumericOrder> m_orders;
    int m_currentYear = 0;
};
