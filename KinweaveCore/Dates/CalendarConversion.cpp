/*
 * Converts dates of four calendars to Julian day numbers and back with integer arithmetic, so that
 * a date changes calendar by way of its day number. The Gregorian and Julian conversions are
 * closed formulas; the Hebrew and French republican ones find the day on which a year begins and
 * count months from there. On the way back those two estimate the year from a mean length and step
 * it until the day falls inside it. Leap rules, month lengths and year starts of one calendar must
 * agree, or a round trip changes the date.
 */
#include "KinweaveCore/Dates/CalendarConversion.h"

namespace {

// Division and remainder rounding towards minus infinity, so that years before the epochs work.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates towards zero, so the quotient drops by one when a remainder is left
    // and the signs differ: -1 / 4 gives 0 and becomes -1.
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr qint64 floorMod(qint64 a, qint64 b)
{
    return a - b * floorDiv(a, b);
}

constexpr int kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 1 Tishri of year 1 of the world (7 October 3761 B.C. in the Julian calendar).
constexpr qint64 kHebrewEpoch = 347998;
// 1 Vendémiaire of year 1 of the republic (22 September 1792).
constexpr qint64 kFrenchRepublicanEpoch = 2375840;

// Counts the days from the epoch to the mean new moon that opens the year; a lunar month is 29
// days and 13753 parts of 1/25920 day. Day 0 is a Monday, so in the last line days 6, 2 and 4
// (Sunday, Wednesday, Friday) give 0, 2 and 1, all below 3.
qint64 hebrewElapsedDays(qint64 year)
{
    const qint64 monthsElapsed = floorDiv(235 * year - 234, 19);
    const qint64 partsElapsed = 12084 + 13753 * monthsElapsed;
    const qint64 days = 29 * monthsElapsed + floorDiv(partsElapsed, 25920);
    // The new year is postponed when its molad would fall on Sunday, Wednesday or Friday.
    return floorMod(3 * (days + 1), 7) < 3 ? days + 1 : days;
}

// Keeps years to the allowed 353 to 355 or 383 to 385 days. A year that would last 356 days starts
// two days later; one that follows a year of 382 days starts a day later, which lengthens that
// earlier year to 383.
int hebrewYearLengthCorrection(qint64 year)
{
    const qint64 ny0 = hebrewElapsedDays(year - 1);
    const qint64 ny1 = hebrewElapsedDays(year);
    const qint64 ny2 = hebrewElapsedDays(year + 1);
    if (ny2 - ny1 == 356)
        return 2;
    if (ny1 - ny0 == 382)
        return 1;
    return 0;
}

// Days from 1 Vendémiaire of year 1 to 1 Vendémiaire of the given year.
qint64 frenchRepublicanDaysBeforeYear(qint64 year)
{
    if (year <= 15) {
        // Years 3, 7 and 11 were leap years; earlier "years" count as common ones.
        qint64 days = (year - 1) * 365;
        for (qint64 y = 3; y < year; y += 4)
            days += 1;
        return days;
    }
    // From year 15 on: the years 3, 7, 11 before, then the arithmetic rule for the years 16 up to
    // the one before the given year.
    const qint64 last = year - 1;
    // Counts the leap years of the arithmetic rule from 1 to y; taking off the 3 up to year 15
    // leaves those from 16 on. For year 17 that is 4 - 3 = 1, so 16 * 365 + 3 + 1 = 5844 days.
    auto leapsUpTo = [](qint64 y) {
        return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - floorDiv(y, 4000);
    };
    return (year - 1) * 365 + 3 + (leapsUpTo(last) - leapsUpTo(15));
}

} // namespace

bool CalendarConversion::isGregorianLeapYear(qint64 year)
{
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

int CalendarConversion::gregorianDaysInMonth(qint64 year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isGregorianLeapYear(year) ? 29 : kMonthDays[month];
}

// Counts the year from March, so that the leap day comes last and (153 * m + 2) / 5 is the number
// of days before month m. 2000-01-01 has y = 6799 and m = 10: 1 + 306 + 2481635 + 1699 - 67 + 16 -
// 32045 = 2451545.
qint64 CalendarConversion::gregorianToJulianDay(qint64 year, int month, int day)
{
    const qint64 a = month <= 2 ? 1 : 0;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return day + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400)
        - 32045;
}

// Peels off centuries (b), years (d) and months from March (m) in turn. Day 2451545 gives b = 67,
// d = 99, m = 10, hence month 10 + 3 - 12 = 1 and year 6700 + 99 - 4800 + 1 = 2000.
void CalendarConversion::julianDayToGregorian(qint64 julianDay, qint64 *year, int *month, int *day)
{
    const qint64 a = julianDay + 32044;
    const qint64 b = floorDiv(4 * a + 3, 146097);
    const qint64 c = a - floorDiv(146097 * b, 4);
    const qint64 d = floorDiv(4 * c + 3, 1461);
    const qint64 e = c - floorDiv(1461 * d, 4);
    const qint64 m = floorDiv(5 * e + 2, 153);
    *day = int(e - floorDiv(153 * m + 2, 5) + 1);
    *month = int(m + 3 - 12 * floorDiv(m, 10));
    *year = 100 * b + d - 4800 + floorDiv(m, 10);
}

bool CalendarConversion::isJulianLeapYear(qint64 year)
{
    return floorMod(year, 4) == 0;
}

int CalendarConversion::julianDaysInMonth(qint64 year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isJulianLeapYear(year) ? 29 : kMonthDays[month];
}

qint64 CalendarConversion::julianToJulianDay(qint64 year, int month, int day)
{
    const qint64 a = month <= 2 ? 1 : 0;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return day + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4) - 32083;
}

void CalendarConversion::julianDayToJulian(qint64 julianDay, qint64 *year, int *month, int *day)
{
    const qint64 c = julianDay + 32082;
    const qint64 d = floorDiv(4 * c + 3, 1461);
    const qint64 e = c - floorDiv(1461 * d, 4);
    const qint64 m = floorDiv(5 * e + 2, 153);
    *day = int(e - floorDiv(153 * m + 2, 5) + 1);
    *month = int(m + 3 - 12 * floorDiv(m, 10));
    *year = d - 4800 + floorDiv(m, 10);
}

// True for years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle: year 3 gives 22 mod 19 = 3, year
// 4 gives 29 mod 19 = 10.
bool CalendarConversion::isHebrewLeapYear(qint64 year)
{
    return floorMod(7 * year + 1, 19) < 7;
}

qint64 CalendarConversion::hebrewNewYear(qint64 year)
{
    return kHebrewEpoch + hebrewElapsedDays(year) + hebrewYearLengthCorrection(year);
}

int CalendarConversion::hebrewDaysInYear(qint64 year)
{
    return int(hebrewNewYear(year + 1) - hebrewNewYear(year));
}

int CalendarConversion::hebrewDaysInMonth(qint64 year, int month)
{
    switch (month) {
    case 1: // Tishri
    case 5: // Shevat
    case 8: // Nisan
    case 10: // Sivan
    case 12: // Av
        return 30;
    case 4: // Tevet
    case 9: // Iyar
    case 11: // Tammuz
    case 13: // Elul
        return 29;
    case 2: { // Heshvan is long in complete years
        const int length = hebrewDaysInYear(year);
        return length == 355 || length == 385 ? 30 : 29;
    }
    case 3: { // Kislev is short in deficient years
        const int length = hebrewDaysInYear(year);
        return length == 353 || length == 383 ? 29 : 30;
    }
    case 6: // Adar, or Adar I in a leap year
        return isHebrewLeapYear(year) ? 30 : 29;
    case 7: // Adar II
        return isHebrewLeapYear(year) ? 29 : 0;
    default:
        return 0;
    }
}

qint64 CalendarConversion::hebrewToJulianDay(qint64 year, int month, int day)
{
    // Only Heshvan and Kislev depend on the length of the year; work it out once.
    const qint64 newYear = hebrewNewYear(year);
    const int length = int(hebrewNewYear(year + 1) - newYear);
    const bool leap = isHebrewLeapYear(year);
    static constexpr int kFixed[14] = {0, 30, 0, 0, 29, 30, 0, 0, 30, 29, 30, 29, 30, 29};
    qint64 jd = newYear;
    for (int m = 1; m < month && m <= 13; ++m) {
        if (m == 2)
            jd += length == 355 || length == 385 ? 30 : 29;
        else if (m == 3)
            jd += length == 353 || length == 383 ? 29 : 30;
        else if (m == 6)
            jd += leap ? 30 : 29;
        else if (m == 7)
            jd += leap ? 29 : 0;
        else
            jd += kFixed[m];
    }
    return jd + day - 1;
}

void CalendarConversion::julianDayToHebrew(qint64 julianDay, qint64 *year, int *month, int *day)
{
    qint64 y = floorDiv((julianDay - kHebrewEpoch) * 98496, 35975351) + 1; // mean year length
    // The estimate may be off either way, so one loop moves it up and the other down. Afterwards
    // the day lies within year y and rest cannot be negative.
    while (hebrewNewYear(y + 1) <= julianDay)
        ++y;
    while (hebrewNewYear(y) > julianDay)
        --y;
    qint64 rest = julianDay - hebrewNewYear(y);
    int m = 1;
    // Adar II has 0 days in a common year, so the walk passes straight over month 7 there.
    while (m < 13 && rest >= hebrewDaysInMonth(y, m)) {
        rest -= hebrewDaysInMonth(y, m);
        ++m;
    }
    *year = y;
    *month = m;
    *day = int(rest) + 1;
}

bool CalendarConversion::isFrenchRepublicanLeapYear(qint64 year)
{
    // Has to match frenchRepublicanDaysBeforeYear: in both, 15 is a common year and 16 the first
    // leap year of the arithmetic rule.
    if (year <= 15)
        return year == 3 || year == 7 || year == 11;
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0)
        && floorMod(year, 4000) != 0;
}

int CalendarConversion::frenchRepublicanDaysInMonth(qint64 year, int month)
{
    if (month >= 1 && month <= 12)
        return 30;
    if (month == 13)
        return isFrenchRepublicanLeapYear(year) ? 6 : 5;
    return 0;
}

qint64 CalendarConversion::frenchRepublicanToJulianDay(qint64 year, int month, int day)
{
    return kFrenchRepublicanEpoch + frenchRepublicanDaysBeforeYear(year) + (month - 1) * 30 + day - 1;
}

void CalendarConversion::julianDayToFrenchRepublican(qint64 julianDay, qint64 *year, int *month, int *day)
{
    qint64 y = floorDiv((julianDay - kFrenchRepublicanEpoch) * 400, 146097) + 1;
    while (kFrenchRepublicanEpoch + frenchRepublicanDaysBeforeYear(y + 1) <= julianDay)
        ++y;
    while (kFrenchRepublicanEpoch + frenchRepublicanDaysBeforeYear(y) > julianDay)
        --y;
    // Lies in 0 to 365, so 360 and above fall into month 13: 364 gives month 13, day 5.
    const qint64 rest = julianDay - kFrenchRepublicanEpoch - frenchRepublicanDaysBeforeYear(y);
    *year = y;
    *month = int(rest / 30) + 1;
    *day = int(rest % 30) + 1;
}
