#pragma once

#include "KinweaveCore/Dates/GenealogicalDate.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace DateKeys {
// Settings key of the user's ordered list of date formats: an array of dictionaries, each holding
// one pattern (DateFormat notation) under "formatString". The first format is the default display
// format.
inline constexpr char coreDataPackageController_DateFormatUserDefaultsKey[] =
    "coreDataPackageController_DateFormats";
// Key of the pattern inside each entry of that list.
inline constexpr char DateParserFormatStringKey[] = "formatString";
} // namespace DateKeys

// The program's genealogical date parser and formatter: class functions over one shared parser built
// from the user's date formats in the settings.
//
// Dates are stored as the text the user typed; this turns them into dates for sorting and checks
// and writes dates in the user's formats. GEDCOM date grammar is always understood besides the user's
// formats (see GenealogicalDateParser). A partial or qualified text maps to the first day of its first
// calendar date: "1850", "ABT 1850", "BEF 1850" and "BET 1850 AND 1860" are all 1 January 1850,
// "MAR 1850" is 1 March 1850 (GenealogicalDate::sortKey orders them more finely).
//
// The shared parser is set up by initDateParser at launch, or at its first use; resetDateCache and
// rebuildDateFormatters rebuild it after the formats changed (also when the setting changes through
// UserDefaults).
//
// Threads: the set-up calls and those that read or write the formats list in the settings are for
// the main thread only. Parsing and formatting (dateFromString, genealogicalDateFromString,
// stringFromDate, stringFromDateInDefaultFormat, reformatDateString…, defaultDateFormat and the
// arithmetic below) may run on several threads at once, provided the main thread called
// prepareForConcurrentUse before the other threads started and no set-up call runs while they
// work: the shared parser is built once and then only read. Parsed texts are cached for the main
// thread only; compiled formats for each thread.
class DateParser
{
public:
    // Result of reformatDateString. Only Reformatted means the answer may replace the text.
    enum class ReformatState : int {
        NotADate = 0, // empty, or not a date the parser reads; the text comes back unchanged
        Reformatted = 1, // the answer is the same date in the format
        LosesDetail = 2, // the format cannot show all the text holds (its day under "mm/yyyy", a
                         // qualifier under "yyyy", a century under "yy"), or the answer would read back
                         // as another date; the answer is that text, not to be stored over the old one
        NotExpressible = 3, // a date the format cannot write at all: a phrase alone, a calendar without
                            // conversion, Hebrew or French republican months in a numeric format, a
                            // format without a year, an impossible day; the text comes back unchanged
    };

    // Set-up and the formats list.
    static void initDateParser();
    // Sets the parser up unless it is.
    static void initDateParserIfNecessary();
    // Readies everything parsing and formatting read, so that other threads may parse and format
    // until the main thread next changes the formats. Call on the main thread before starting work
    // on other threads that reads dates (the caches at the end of bulk changes, an import's workers).
    static void prepareForConcurrentUse();
    static void resetDateCache();
    static void rebuildDateFormatters();
    // The user's formats as stored (entries with a "formatString"); the standard list when nothing
    // is stored.
    static QVariantList dateFormats();
    static QStringList standardDateFormats();
    static void setStandardDateFormats();
    static void setStandardDateFormatsIfNecessary();
    // Drops stored entries that are not dictionaries with a pattern that has a year field, and
    // duplicates; a stored value that is not a list, or a list of which nothing valid remains, is
    // replaced by the standard list. Writes only when something changed.
    static void validateStandardDateFormatsIfNecessary();
    // The system's short date format in DateFormat notation, always with a four-digit year.
    static QString standardSystemDateFormat();
    // The default display format: the first of the user's formats.
    static QString defaultDateFormat();

    // Parsing. An invalid date when the text is not a date, is only a phrase, names an impossible
    // day or a calendar without conversion. onlyParseFullDates asks for day, month and year.
    static QDate dateFromString(const QString &text);
    static QDate dateFromString(const QString &text, bool onlyParseFullDates);
    static GenealogicalDate genealogicalDateFromString(const QString &text);

    // Formatting. Empty for an invalid date.
    static QString stringFromDate(const QDate &date, const QString &format);
    static QString stringFromDateInDefaultFormat(const QDate &date);

    // The text's date written with format (qualifiers, calendar and phrase kept, see
    // GenealogicalDate::toString). The two-argument form answers the text also when details were
    // lost, and an empty string for NotADate and NotExpressible; with a state it answers the text
    // unchanged for those. A format without day and month fields gives the year alone ("ABT 1850"
    // under "yyyy" is "1850").
    static QString reformatDateString(const QString &text, const QString &format);
    static QString reformatDateString(const QString &text, const QString &format, ReformatState *state);
    // In the default format; the text unchanged when it cannot be reformatted without loss.
    static QString reformatDateStringToDefaultFormat(const QString &text);

    // An age in years as display text: whole years from one year on ("1 year", "45 years"), months
    // below ("7 months"), days below one month ("12 days"); empty for a negative or unknown age.
    static QString stringFromAge(float age);

    // Years (with fraction) by which date lies after reference: whole years at each anniversary,
    // the part of the year since the last one as a fraction; negative when date lies before
    // reference; NaN when either is invalid.
    static double yearsAfterDate(const QDate &reference, const QDate &date);
    // The date's year in astronomical numbering (1 B.C. = 0, 2 B.C. = -1), so year arithmetic
    // crosses the era without a gap; 0 for an invalid date.
    static int yearOfCommonEra(const QDate &date);
};
