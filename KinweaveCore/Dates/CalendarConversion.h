#pragma once

#include <QtGlobal>

// Day arithmetic of the calendars genealogical dates are written in, over Julian day numbers (the
// count of days that QDate::toJulianDay / fromJulianDay use, 2000-01-01 = 2451545).
//
// Years are astronomical for the Gregorian and Julian calendars (1 B.C. = 0, 2 B.C. = -1), years of
// the world for the Hebrew calendar and years of the republic for the French republican calendar.
// Months count from 1; the functions do not check their arguments: callers validate with
// daysInMonth first.
class CalendarConversion
{
public:
    // Proleptic Gregorian calendar.
    static bool isGregorianLeapYear(qint64 year);
    static int gregorianDaysInMonth(qint64 year, int month);
    static qint64 gregorianToJulianDay(qint64 year, int month, int day);
    static void julianDayToGregorian(qint64 julianDay, qint64 *year, int *month, int *day);

    // Julian calendar (proleptic before 45 B.C.).
    static bool isJulianLeapYear(qint64 year);
    static int julianDaysInMonth(qint64 year, int month);
    static qint64 julianToJulianDay(qint64 year, int month, int day);
    static void julianDayToJulian(qint64 julianDay, qint64 *year, int *month, int *day);

    // Hebrew calendar. Months are numbered from Tishri as in the order of the year: 1 Tishri,
    // 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar (Adar I in a leap year), 7 Adar II (leap years
    // only), 8 Nisan, 9 Iyar, 10 Sivan, 11 Tammuz, 12 Av, 13 Elul.
    static bool isHebrewLeapYear(qint64 year);
    static int hebrewDaysInMonth(qint64 year, int month); // 0 for Adar II of a common year
    static int hebrewDaysInYear(qint64 year);
    static qint64 hebrewNewYear(qint64 year); // Julian day of 1 Tishri
    static qint64 hebrewToJulianDay(qint64 year, int month, int day);
    static void julianDayToHebrew(qint64 julianDay, qint64 *year, int *month, int *day);

    // French republican calendar: twelve months of 30 days and the complementary days as month 13
    // (5 days, 6 in a leap year). Year 1 began on 22 September 1792. The leap years of the years
    // the calendar was in use are 3, 7 and 11; later years follow the rule proposed with the
    // calendar (Gregorian-style, every fourth year except centuries not divisible by 400 and
    // multiples of 4000).
    static bool isFrenchRepublicanLeapYear(qint64 year);
    static int frenchRepublicanDaysInMonth(qint64 year, int month);
    static qint64 frenchRepublicanToJulianDay(qint64 year, int month, int day);
    static void julianDayToFrenchRepublican(qint64 julianDay, qint64 *year, int *month, int *day);
};
