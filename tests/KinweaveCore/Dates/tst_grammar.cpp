/*
 * Checks a parser that turns free text into a GenealogicalDate, and what that date then answers:
 * its Gregorian day, span, sort key, GEDCOM text and display text. Most tests are table driven: a
 * slot ending in _data lists texts with expected results, and its partner parses each text and
 * compares. The slots share one const parser, so they leave nothing behind for each other and
 * their order does not matter. Two tests step outside the tables and compare calendar arithmetic
 * with Qt or with its own inverse over long stretches of time. Another compares the parser's quick
 * reading of common forms with its full grammar on generated texts.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/CalendarConversion.h"
#include "KinweaveCore/Dates/DateFormat.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"
#include "KinweaveCore/Dates/GenealogicalDateParser.h"

#include <QCalendar>

using Qualifier = GenealogicalDate::Qualifier;
using Calendar = GenealogicalDate::Calendar;
using Version = GenealogicalDate::GedcomVersion;

// QTest keeps table cells as QVariants, so the enum has to be a known metatype before it can serve
// as a column type and be fetched again with QFETCH.
Q_DECLARE_METATYPE(GenealogicalDate::Qualifier)

// The date grammar, calendars, sort order and GEDCOM output, on a parser with fixed formats and a
// fixed "today" so that two-digit years and numeric orders do not depend on the machine.
class TestGrammar : public QObject
{
    Q_OBJECT

private:
    // Each separator belongs to one order here: dots are day first, slashes month first, hyphens
    // year first. Expected values throughout the tables rest on this, so 03/12/1850 is 12 March
    // while 12.03.1850 is the same day. The last argument is the current year, which sets the
    // pivot for two-digit years.
    GenealogicalDateParser m_parser {
        {DateFormat(QStringLiteral("d mmm yyyy")), DateFormat(QStringLiteral("dd.mm.yyyy")),
            DateFormat(QStringLiteral("mm/dd/yyyy")), DateFormat(QStringLiteral("yyyy-mm-dd"))},
        2025};

    // Reads with the shared formats. Tests about other format lists build their own parsers
    // instead.
    GenealogicalDate parse(const QString &text) const { return m_parser.parse(text); }

private slots:
    // Qt Test finds these slots by name: a slot ending in _data runs first and fills the table,
    // then the slot without the suffix runs once for each row.
    void grammar_data();
    void grammar();
    void parts();
    void impossibleDays_data();
    void impossibleDays();
    void commonFormsReadAsByTheGrammar();
    void calendars_data();
    void calendars();
    void spans_data();
    void spans();
    void julianAndGregorianAgreeWithQt();
    void hebrewAndFrenchRoundTrip();
    void twoDigitYears();
    void numericOrderFollowsFormats();
    void sortKeyOrder();
    void gedcomOutput_data();
    void gedcomOutput();
    void displayFormats_data();
    void displayFormats();
    void numericOrderOfFormats();
};

// Rows pair a text with the canonical GEDCOM it must turn into, so several spellings can share one
// expected text. The date column holds the first day of the first date, in the Gregorian calendar:
// MAR 1850 gives 1 March 1850, and BET 1850 AND 1860 gives 1 January 1850.
void TestGrammar::grammar_data()
{
    // gedcom: the GEDCOM 5.5.1 text of the parse, empty when the text is no date at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gedcom");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<Qualifier>("qualifier");

    // The text doubles as the row's name, so a failure shows the input itself. The strings go
    // through fromUtf8 because some hold accented letters, as in Floréal.
    auto row = [](const char *text, const char *gedcom, QDate date, Qualifier q = Qualifier::None) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(gedcom) << date << q;
    };
    // A null QDate is expected both for texts that are no date and for valid ones without a known
    // calendar day, such as a bare phrase or a Roman date. The gedcom column tells the two apart.
    const QDate none;
    // Exact and partial dates.
    row("12 MAR 1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("MAR 1850", "MAR 1850", QDate(1850, 3, 1));
    row("1850", "1850", QDate(1850, 1, 1));
    row("  12   mar 1850 ", "12 MAR 1850", QDate(1850, 3, 12));
    // A bare number is a year as written, here the year 50. The all-numeric 12.03.50 further down
    // is expanded to 1950 instead.
    row("50", "50", QDate(50, 1, 1));
    // Qualifiers, in GEDCOM and in English.
    row("ABT 1850", "ABT 1850", QDate(1850, 1, 1), Qualifier::About);
    row("abt. 1850", "ABT 1850", QDate(1850, 1, 1), Qualifier::About);
    row("about 5 May 1850", "ABT 5 MAY 1850", QDate(1850, 5, 5), Qualifier::About);
    row("circa 1850", "ABT 1850", QDate(1850, 1, 1), Qualifier::About);
    row("c. 1850", "ABT 1850", QDate(1850, 1, 1), Qualifier::About);
    row("CAL 1850", "CAL 1850", QDate(1850, 1, 1), Qualifier::Calculated);
    row("EST MAR 1850", "EST MAR 1850", QDate(1850, 3, 1), Qualifier::Estimated);
    row("estimated 1850", "EST 1850", QDate(1850, 1, 1), Qualifier::Estimated);
    row("BEF 12 MAR 1850", "BEF 12 MAR 1850", QDate(1850, 3, 12), Qualifier::Before);
    row("before 1850", "BEF 1850", QDate(1850, 1, 1), Qualifier::Before);
    row("AFT MAR 1850", "AFT MAR 1850", QDate(1850, 3, 1), Qualifier::After);
    row("BET 1850 AND 1860", "BET 1850 AND 1860", QDate(1850, 1, 1), Qualifier::Between);
    row("between 3 May 1850 and June 1851", "BET 3 MAY 1850 AND JUN 1851", QDate(1850, 5, 3),
        Qualifier::Between);
    row("FROM 1850 TO 1860", "FROM 1850 TO 1860", QDate(1850, 1, 1), Qualifier::FromTo);
    row("FROM 1850", "FROM 1850", QDate(1850, 1, 1), Qualifier::From);
    row("TO 1860", "TO 1860", QDate(1860, 1, 1), Qualifier::To);
    row("INT 12 MAR 1850 (family bible)", "INT 12 MAR 1850 (family bible)", QDate(1850, 3, 12),
        Qualifier::Interpreted);
    row("INT 1850", "INT 1850", QDate(1850, 1, 1), Qualifier::Interpreted);
    // Phrases.
    row("(unknown, see notes)", "(unknown, see notes)", none);
    // A phrase after any qualifier but INT is read, yet the 5.5.1 text has no place for it, so the
    // expected output drops it.
    row("ABT 1850 (family bible)", "ABT 1850", QDate(1850, 1, 1), Qualifier::About);
    // Dual years: a regular one counts in the later year, an irregular one in its first year.
    row("8 JAN 1699/00", "8 JAN 1699/00", QDate(1700, 1, 8));
    row("1731/32", "1731/32", QDate(1732, 1, 1));
    row("FEB 1699/1700", "FEB 1699/1700", QDate(1700, 2, 1));
    // A dual year is regular when its second part is the year after the first. For 1731/32 that
    // holds, so the date counts in 1732. For 1401/8 the next year would end in 2, not 8, so it
    // stays in 1401 and the digits are only carried along.
    row("1401/8", "1401/8", QDate(1401, 1, 1));
    row("AFT 90/85", "AFT 90/85", QDate(90, 1, 1), Qualifier::After);
    // Before the common era (QDate counts 1 B.C. as year -1).
    row("1401 B.C.", "1401 B.C.", QDate(-1401, 1, 1));
    // The era has no influence on month and day, and the year number stays as written: 44 BC
    // becomes QDate year -44, not -43.
    row("12 AUG 44 BC", "12 AUG 44 B.C.", QDate(-44, 8, 12));
    row("MAR 1 BCE", "MAR 1 B.C.", QDate(-1, 3, 1));
    row("1850 AD", "1850", QDate(1850, 1, 1));
    // Calendars.
    row("@#DJULIAN@ 1 JAN 1700", "@#DJULIAN@ 1 JAN 1700", QDate(1700, 1, 11));
    row("JULIAN 1 JAN 1700", "@#DJULIAN@ 1 JAN 1700", QDate(1700, 1, 11));
    row("@#DGREGORIAN@ 1850", "@#DGREGORIAN@ 1850", QDate(1850, 1, 1));
    row("@#dhebrew@ 1 tsh 5784", "@#DHEBREW@ 1 TSH 5784", QDate(2023, 9, 16));
    // No calendar is named here: the month name alone selects the Hebrew calendar, as Thermidor
    // and Floréal select the French republican one below.
    row("1 Tishrei 5784", "@#DHEBREW@ 1 TSH 5784", QDate(2023, 9, 16));
    row("@#DFRENCH R@ 18 BRUM 8", "@#DFRENCH R@ 18 BRUM 8", QDate(1799, 11, 9));
    row("FRENCH_R 18 BRUM 8", "@#DFRENCH R@ 18 BRUM 8", QDate(1799, 11, 9));
    row("9 Thermidor 2", "@#DFRENCH R@ 9 THER 2", QDate(1794, 7, 27));
    row("12 Floréal 8", "@#DFRENCH R@ 12 FLOR 8", QDate(1800, 5, 2));
    row("ROMAN 24 _MONTH 15", "@#DROMAN@ 24 _MONTH 15", none);
    row("_ROMAN 28", "@#DROMAN@ 28", none);
    // A calendar nobody can convert still gives a valid date that writes back unchanged. It merely
    // has no QDate.
    row("@#DUNKNOWN@ 1850", "@#DUNKNOWN@ 1850", none);
    // The calendar word binds to the first date only. The second one, 1701, is Gregorian again and
    // is written without a calendar.
    row("BET @#DJULIAN@ 1 JAN 1700 AND 1701", "BET @#DJULIAN@ 1 JAN 1700 AND 1701", QDate(1700, 1, 11),
        Qualifier::Between);
    // Numeric dates may follow JULIAN because its months are numbered like the Gregorian ones. The
    // same form after HEBREW is listed among the texts that are no dates.
    row("JULIAN 01.01.1700", "@#DJULIAN@ 1 JAN 1700", QDate(1700, 1, 11));
    // The user's kinds of text.
    row("12.03.1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("03/12/1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("1850-03-12", "12 MAR 1850", QDate(1850, 3, 12));
    row("12-Mar-1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("March 12, 1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("Mar. 12 1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("12th of March 1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("Tuesday, 12 March 1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("1850 Mar 12", "12 MAR 1850", QDate(1850, 3, 12));
    row("12MAR1850", "12 MAR 1850", QDate(1850, 3, 12));
    row("Sept. 1850", "SEP 1850", QDate(1850, 9, 1));
    row("03.1850", "MAR 1850", QDate(1850, 3, 1));
    row("1850-03", "MAR 1850", QDate(1850, 3, 1));
    // Year 50 lies past the pivot of 35 (2025 plus ten), so it falls in the previous century:
    // 1950.
    row("12.03.50", "12 MAR 1950", QDate(1950, 3, 12));
    row("08.01.1699/00", "8 JAN 1699/00", QDate(1700, 1, 8));
    row("12 March 1850.", "12 MAR 1850", QDate(1850, 3, 12));
    // No dates.
    for (const char *text :
        {"", "   ", "garbage", "12 MAR", "MAR", "1850s", "BET 1850", "AND 1850", "FROM 1850 AND 1860",
            "12 MAR 1850 foo", "0", "13/13/1850", "32 MAR 1850", "1850--03", "12 MAR 1850)", "(open", "()",
            "JULIAN 1 TSH 1850", "HEBREW 01.01.5600", "1.1.5", "@#DJULIAN 1850", "B.C.", "ABT", "1850-",
            "12 MAR 1850 (note) 1851", "100000", "1850 - 1860", "1st 1850"})
        row(text, "", none);
}

// Checks one row from three sides: the text written, the QDate and the qualifier. An empty gedcom
// cell means the parse must fail, and a failed parse must also report Qualifier::None.
void TestGrammar::grammar()
{
    QFETCH(QString, text);
    QFETCH(QString, gedcom);
    QFETCH(QDate, date);
    QFETCH(Qualifier, qualifier);

    const GenealogicalDate parsed = parse(text);
    QCOMPARE(parsed.isValid(), !gedcom.isEmpty());
    QCOMPARE(parsed.toGedcom(), gedcom);
    QCOMPARE(parsed.toQDate(), date);
    QCOMPARE(parsed.qualifier(), parsed.isValid() ? qualifier : Qualifier::None);
    if (parsed.isValid()) {
        // The GEDCOM text reads back as the same date.
        QVERIFY(parse(parsed.toGedcom()).isSameDate(parsed) || parsed.hasPhrase());
    }
}

// Looks at the stored fields directly, since toGedcom and toQDate could both come out right while
// a field used elsewhere is wrong. The range text packs in a missing day, a dual year, two
// calendars and a phrase.
void TestGrammar::parts()
{
    const GenealogicalDate range =
        parse(QStringLiteral("BET JULIAN MAR 1699/00 AND 12 APR 1701 (from the register)"));
    QVERIFY(range.isValid());
    QCOMPARE(range.qualifier(), Qualifier::Between);
    QVERIFY(range.hasSecond());
    QCOMPARE(range.first().calendar, Calendar::Julian);
    QVERIFY(range.first().calendarWritten);
    // Zero stands for a part that was not written, so code that reads day must test for it before
    // using it as a number.
    QCOMPARE(range.first().day, 0);
    QCOMPARE(range.first().month, 3);
    QCOMPARE(range.first().year, 1699);
    // The later year is stored in full, although only 00 was written. dualYearDigits remembers
    // that two digits were used, so the output can say 1699/00 again and not 1699/1700.
    QCOMPARE(range.first().dualYear, 1700);
    QCOMPARE(range.first().dualYearDigits, 2);
    QVERIFY(range.first().hasRegularDualYear());
    QCOMPARE(range.second().calendar, Calendar::Gregorian);
    QCOMPARE(range.second().day, 12);
    QCOMPARE(range.phrase(), QStringLiteral("from the register"));
    // A full date needs a day, which the first date lacks here. A qualifier does not stand in the
    // way, as the ABT date shows.
    QVERIFY(!range.isFullDate());
    QVERIFY(parse(QStringLiteral("ABT 12 MAR 1850")).isFullDate());

    const GenealogicalDate phrase = parse(QStringLiteral("(stillborn)"));
    QVERIFY(phrase.isPhraseOnly());
    // Valid and calendar-valid are separate questions. A phrase is a valid date value with no day
    // behind it, so it gets the reserved noSortKey instead of a real key.
    QVERIFY(!phrase.isCalendarValid());
    QCOMPARE(phrase.sortKey(), GenealogicalDate::noSortKey);

    const GenealogicalDate roman = parse(QStringLiteral("_ROMAN 24 _MONTH 15"));
    QCOMPARE(roman.first().calendar, Calendar::Other);
    // The name of a calendar without conversion is kept as written, underscore included, because
    // it is the only record of what Calendar::Other stands for in this date.
    QCOMPARE(roman.first().calendarName, QStringLiteral("_ROMAN"));
    QCOMPARE(roman.first().monthName, QStringLiteral("_MONTH"));
    QCOMPARE(roman.first().day, 24);
    QVERIFY(!roman.isCalendarValid());

    // Spelling does not make a different date; content does.
    QVERIFY(parse(QStringLiteral("JULIAN 1 JAN 1700"))
                .isSameDate(parse(QStringLiteral("@#DJULIAN@ 1 jan 1700"))));
    // Both texts name 1 January 1700, but in different calendars, so they are ten days apart. The
    // qualifier likewise counts as content.
    QVERIFY(!parse(QStringLiteral("JULIAN 1 JAN 1700")).isSameDate(parse(QStringLiteral("1 JAN 1700"))));
    QVERIFY(!parse(QStringLiteral("ABT 1850")).isSameDate(parse(QStringLiteral("1850"))));
}

// The texts all fit the grammar. What varies is whether the named calendar has such a day in that
// year.
void TestGrammar::impossibleDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("real");
    QTest::newRow("30 FEB") << "30 FEB 1850" << false;
    QTest::newRow("31 APR") << "31 APR 1850" << false;
    // 1900 divides by 100 but not by 400, so it is a common year in the Gregorian calendar. The
    // Julian calendar makes every fourth year a leap year, so there 29 February 1900 exists.
    QTest::newRow("29 FEB 1900 Gregorian") << "29 FEB 1900" << false;
    QTest::newRow("29 FEB 2000 Gregorian") << "29 FEB 2000" << true;
    QTest::newRow("29 FEB 1900 Julian") << "JULIAN 29 FEB 1900" << true;
    // Adar II exists only in leap years, which are years 3, 6, 8, 11, 14, 17 and 19 of a 19-year
    // cycle. 5783 leaves 7 when divided by 19 and is common; 5784 leaves 8 and is leap.
    QTest::newRow("Adar II in a common year") << "HEBREW 14 ADS 5783" << false;
    QTest::newRow("Adar II in a leap year") << "HEBREW 14 ADS 5784" << true;
    // 5784 has 383 days, the shortest leap year, and in short years Heshvan has only 29 days.
    QTest::newRow("30 Heshvan in a short year") << "HEBREW 30 CSH 5784" << false;
    QTest::newRow("sixth complementary day, leap year") << "FRENCH_R 6 COMP 3" << true;
    QTest::newRow("sixth complementary day, common year") << "FRENCH_R 6 COMP 4" << false;
    // One impossible end spoils the whole range: toQDate must be invalid too, although the first
    // day, 1 January 1850, exists.
    QTest::newRow("impossible end of a range") << "BET 1 JAN 1850 AND 30 FEB 1851" << false;
    QTest::newRow("Hebrew before the era") << "HEBREW 100 B.C." << false;
}

// Three answers have to agree on every row: isCalendarValid, a valid toQDate and a sort key other
// than noSortKey. A caller may therefore rely on any one of them.
void TestGrammar::impossibleDays()
{
    QFETCH(QString, text);
    QFETCH(bool, real);
    const GenealogicalDate date = parse(text);
    QVERIFY(date.isValid()); // the grammar fits; the day is what may not exist
    QCOMPARE(date.isCalendarValid(), real);
    QCOMPARE(date.toQDate().isValid(), real);
    QCOMPARE(date.sortKey() != GenealogicalDate::noSortKey, real);
}

namespace {

// Everything a parse holds, the second date and empty against null texts included.
QString described(const GenealogicalDate &d)
{
    // Null texts are spelled out as the word null, because an empty and a null QString would
    // otherwise print alike and hide the very difference that made two parses unequal.
    const auto point = [](const GenealogicalDate::Point &p) {
        return QStringLiteral("%1%2%3 %4/%5/%6 dual %7/%8 [%9|%10]")
            .arg(int(p.calendar))
            .arg(p.calendarWritten ? QStringLiteral(" written") : QString())
            .arg(p.beforeCommonEra ? QStringLiteral(" BCE") : QString())
            .arg(p.day)
            .arg(p.month)
            .arg(p.year)
            .arg(p.dualYear)
            .arg(p.dualYearDigits)
            .arg(p.calendarName.isNull() ? QStringLiteral("null") : p.calendarName)
            .arg(p.monthName.isNull() ? QStringLiteral("null") : p.monthName);
    };
    return QStringLiteral("valid %1 qualifier %2 first %3 second %4 phrase %5 calendar-valid %6 day %7")
        .arg(d.isValid())
        .arg(int(d.qualifier()))
        .arg(point(d.first()), point(d.second()))
        .arg(d.phrase().isNull() ? QStringLiteral("null") : d.phrase())
        .arg(d.isCalendarValid())
        .arg(d.toQDate().toString(Qt::ISODate));
}

// Stricter than == alone. QString's own comparison treats null and empty as equal, so whether the
// phrase is null has to be compared separately, and the second date is compared whatever the
// qualifier says.
bool sameParse(const GenealogicalDate &a, const GenealogicalDate &b)
{
    return a == b && a.second() == b.second() && a.phrase().isNull() == b.phrase().isNull();
}

} // namespace

// Builds about 477,000 texts from 15 qualifiers, 37 days, 43 months and 20 years, then adds
// hand-written near misses. Right and wrong words are mixed on purpose: the quick path must give
// up on exactly those texts it would read differently from the grammar.
void TestGrammar::commonFormsReadAsByTheGrammar()
{
    // parse and firstDay read the common forms without the grammar: they must give what the
    // grammar gives, for the forms they take and for every text close to them, which they must
    // leave to the grammar.
    QString mismatch;
    // Only the first mismatch is kept, and the verdict falls once at the end. A QVERIFY in here
    // would return from the lambda alone, and the loops would carry on.
    const auto check = [this, &mismatch](const QString &text) {
        const GenealogicalDate quick = m_parser.parse(text);
        const GenealogicalDate full = m_parser.parseByGrammar(text);
        if (!sameParse(quick, full) && mismatch.isNull())
            mismatch = QStringLiteral("\"%1\": %2, the grammar reads %3")
                           .arg(text, described(quick), described(full));
        // The day alone, as a file's dates are read.
        const QDate day = m_parser.firstDay(text);
        // With the second argument true, the day is given only when day, month and year are all
        // there. MAR 1850 yields 1 March 1850 from the first call and a null date from this one.
        const QDate dayOfFullDate = m_parser.firstDay(text, true);
        if ((day != full.toQDate() || dayOfFullDate != (full.isFullDate() ? full.toQDate() : QDate()))
            && mismatch.isNull())
            mismatch = QStringLiteral("\"%1\": first day %2 (of a full date %3), the grammar reads %4")
                           .arg(text, day.toString(Qt::ISODate), dayOfFullDate.toString(Qt::ISODate),
                               described(full));
    };

    // A null QString stands for a word left out, so the same loops also produce MAR 1871, 1871 and
    // the empty text. The other entries test leading zeros, and the loop below adds 0 and 32, just
    // outside the possible days.
    QStringList days {QString(), QStringLiteral("00"), QStringLiteral("07"), QStringLiteral("007")};
    for (int day = 0; day <= 32; ++day)
        days.append(QString::number(day));
    // Besides the real codes, these are words that resemble a month, the start of one, a weekday,
    // a qualifier in the wrong place and a Hebrew month.
    QStringList months {QString(), QStringLiteral("MAX"), QStringLiteral("SEPT"), QStringLiteral("MON"),
        QStringLiteral("ABT"), QStringLiteral("JA"), QStringLiteral("TSH")};
    for (int month = 1; month <= 12; ++month) {
        const QString code = GenealogicalDate::gregorianMonthCode(month);
        // Adds three spellings of each code: MAR, mar and Mar.
        months << code << code.toLower() << code.left(1) + code.mid(1).toLower();
    }
    QStringList years {QString(), QStringLiteral("0871"), QStringLiteral("99999"), QStringLiteral("100000"),
        QStringLiteral("1700/01"), QStringLiteral("000001871")};
    // The pairs 9/10, 99/100, 999/1000 and 9999/10000 sit where the number of digits changes. The
    // century years matter for 29 FEB: 1900 has none, 2000 has one.
    for (int year : {0, 1, 9, 10, 99, 100, 999, 1000, 1582, 1752, 1900, 2000, 9999, 10000})
        years.append(QString::number(year));
    const QStringList qualifiers {QString(), QStringLiteral("ABT"), QStringLiteral("abt"),
        QStringLiteral("Abt"), QStringLiteral("CAL"), QStringLiteral("EST"), QStringLiteral("BEF"),
        QStringLiteral("AFT"), QStringLiteral("aft"), QStringLiteral("ABOUT"), QStringLiteral("CA"),
        QStringLiteral("BET"), QStringLiteral("FROM"), QStringLiteral("TO"), QStringLiteral("INT")};
    for (const QString &qualifier : qualifiers) {
        for (const QString &day : days) {
            for (const QString &month : months) {
                for (const QString &year : years) {
                    QStringList words;
                    for (const QString &w : {qualifier, day, month, year}) {
                        // Tests for null, not empty: a left-out word must not add a second space
                        // when the words are joined.
                        if (!w.isNull())
                            words.append(w);
                    }
                    check(words.join(QLatin1Char(' ')));
                }
            }
        }
    }

    // Near misses: spacing, punctuation, calendars, phrases, other words and orders.
    for (const char *text :
        {"", " ", "  12 MAR 1871", "12 MAR 1871  ", "12   MAR  1871", "ABT  1871 ", "12\tMAR 1871",
            "12\u00a0MAR 1871", "12MAR1871", "12 MAR1871", "12th MAR 1871", "12 MAR. 1871", "12 MAR 1871 BC",
            "12 MAR 1871 B.C.", "1871BC", "12 MAR 1871.", "12 MAR 1871,", "12-MAR-1871", "12.MAR.1871",
            "12/MAR/1871", "12.03.1871", "3/12/1871", "MAR 12 1871", "MAR 12, 1871", "1871 MAR 12",
            "1871 MAR", "12 1871", "12 MAR", "MAR", "ABT", "ABT ", "ABT1871", "ABT.1871", "ABT. 1871",
            "ABT ABT 1871", "BEF AFT 1871", "ABT 1700/01", "MAR 1700/1701", "1871/", "@#DJULIAN@ 12 MAR 1871",
            "@#DGREGORIAN@ 1871", "JULIAN 12 MAR 1871", "GREGORIAN MAR 1871", "12 MAR 1871 (phrase)",
            "ABT 12 MAR 1871 (phrase)", "INT 1871 (read so)", "(stillborn)", "1 2 MAR 1871",
            "12 M\u00c4R 1871", "\uff11\uff12 MAR 1871", "MON 12 MAR 1871", "Monday 12 MAR 1871",
            "31 FEB 1871", "30 FEB 1871", "29 FEB 1900", "29 FEB 2000", "5 OCT 1582", "31 APR 1871",
            "BET 1850 AND 1860", "FROM 1850 TO 1860", "TO 1850", "FROM 1850", "AND 1850", "c 1850", "c. 1850",
            "1850?", "-1850", "+1850", "12 MAR 1871 12", "12 MAR 1871 MAR", "_ROMAN 1871", "12 _MONTH 1871"})
        check(QString::fromUtf8(text));
    QVERIFY2(mismatch.isNull(), qPrintable(mismatch));
}

// Expected days are Gregorian. Where only a year is given, the row expects the first day of that
// year in its own calendar.
void TestGrammar::calendars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("gregorian");
    // Julian: ten days behind until its leap day of 1700, eleven after; two days ahead in 1 B.C.
    QTest::newRow("Julian 1 JAN 1700") << "JULIAN 1 JAN 1700" << QDate(1700, 1, 11);
    QTest::newRow("Julian 18 FEB 1700") << "JULIAN 18 FEB 1700" << QDate(1700, 2, 28);
    // 18 February is already 28 February in the Gregorian calendar, which has no 29 February in
    // 1700. So 19 February is 1 March and this day is 11 March. The next Julian day, 1 March, is
    // 12 March, and the gap has grown to eleven.
    QTest::newRow("Julian 29 FEB 1700") << "JULIAN 29 FEB 1700" << QDate(1700, 3, 11);
    QTest::newRow("Julian 4 OCT 1582") << "JULIAN 4 OCT 1582" << QDate(1582, 10, 14);
    QTest::newRow("Julian 25 DEC 1 B.C.") << "JULIAN 25 DEC 1 B.C." << QDate(-1, 12, 23);
    // Hebrew: Rosh Hashanah, Hanukkah, Purim in a leap and a common year, Passover.
    QTest::newRow("1 Tishri 5784") << "HEBREW 1 TSH 5784" << QDate(2023, 9, 16);
    QTest::newRow("25 Kislev 5784") << "HEBREW 25 KSL 5784" << QDate(2023, 12, 8);
    QTest::newRow("14 Adar II 5784") << "HEBREW 14 ADS 5784" << QDate(2024, 3, 24);
    QTest::newRow("15 Nisan 5784") << "HEBREW 15 NSN 5784" << QDate(2024, 4, 23);
    QTest::newRow("14 Adar 5783") << "HEBREW 14 ADR 5783" << QDate(2023, 3, 7);
    QTest::newRow("Hebrew year") << "HEBREW 5785" << QDate(2024, 10, 3);
    // French republican: the first day, 9 Thermidor II, 18 Brumaire VIII, the last day in use.
    QTest::newRow("1 Vendémiaire I") << "FRENCH_R 1 VEND 1" << QDate(1792, 9, 22);
    QTest::newRow("9 Thermidor II") << "FRENCH_R 9 THER 2" << QDate(1794, 7, 27);
    QTest::newRow("6th complementary day III") << "FRENCH_R 6 COMP 3" << QDate(1795, 9, 22);
    // Follows directly on 6 COMP 3, which is 22 September 1795. A conversion that lost the sixth
    // complementary day would be off by one from here on.
    QTest::newRow("1 Vendémiaire IV") << "FRENCH_R 1 VEND 4" << QDate(1795, 9, 23);
    QTest::newRow("18 Brumaire VIII") << "FRENCH_R 18 BRUM 8" << QDate(1799, 11, 9);
    QTest::newRow("11 Nivôse XIV") << "FRENCH_R 11 NIVO 14" << QDate(1806, 1, 1);
}

void TestGrammar::calendars()
{
    QFETCH(QString, text);
    QFETCH(QDate, gregorian);
    QCOMPARE(parse(text).toQDate(), gregorian);
}

// Both ends are inclusive: last is the final day the text could mean, not the day after it.
void TestGrammar::spans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("year") << "1850" << QDate(1850, 1, 1) << QDate(1850, 12, 31);
    QTest::newRow("February of a common century") << "FEB 1900" << QDate(1900, 2, 1) << QDate(1900, 2, 28);
    QTest::newRow("February of a leap century") << "FEB 2000" << QDate(2000, 2, 1) << QDate(2000, 2, 29);
    // A range runs from the first day of its first date to the last day of its second, so MAR 1851
    // contributes 31 March.
    QTest::newRow("range") << "BET 1850 AND MAR 1851" << QDate(1850, 1, 1) << QDate(1851, 3, 31);
    QTest::newRow("Hebrew year") << "HEBREW 5784" << QDate(2023, 9, 16) << QDate(2024, 10, 2);
    QTest::newRow("French republican leap year") << "FRENCH_R 3" << QDate(1794, 9, 22) << QDate(1795, 9, 22);
    // The two ends shift by different amounts. The year starts ten days behind, on 11 January
    // 1700, and ends eleven behind, so 31 December becomes 11 January 1701.
    QTest::newRow("Julian year") << "JULIAN 1700" << QDate(1700, 1, 11) << QDate(1701, 1, 11);
}

// The Julian day numbers are turned back into QDates so that a failure prints readable dates.
void TestGrammar::spans()
{
    QFETCH(QString, text);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const GenealogicalDate date = parse(text);
    QCOMPARE(QDate::fromJulianDay(date.firstJulianDay()), first);
    QCOMPARE(QDate::fromJulianDay(date.lastJulianDay()), last);
}

// Uses Qt's calendars as the reference for the project's own arithmetic, sampling from 800 B.C. to
// 2200. A step of 7 shares no factor with 4, 100 or 400, so the samples do not stick to one place
// in the leap-year cycle.
void TestGrammar::julianAndGregorianAgreeWithQt()
{
    const QCalendar julian(QCalendar::System::Julian);
    const QCalendar gregorian(QCalendar::System::Gregorian);
    for (int year = -800; year <= 2200; year += 7) {
        if (year == 0)
            continue;
        // CalendarConversion counts years astronomically, with 1 B.C. as year 0, while Qt goes
        // from -1 straight to 1. So -44 for Qt is -43 here, and positive years are equal in both.
        const qint64 astronomical = year < 0 ? year + 1 : year;
        for (int month = 1; month <= 12; ++month) {
            // Gives a varying day from 1 to 28, which every month has. The extra + 28 is needed
            // because % keeps the sign of a negative year: for -800 and January, -797 % 28 is -13,
            // which becomes 15, and the day is 16.
            const int day = 1 + ((year + month * 3) % 28 + 28) % 28;
            QCOMPARE(CalendarConversion::julianToJulianDay(astronomical, month, day),
                julian.dateFromParts(year, month, day).toJulianDay());
            QCOMPARE(CalendarConversion::gregorianToJulianDay(astronomical, month, day),
                gregorian.dateFromParts(year, month, day).toJulianDay());
            // Mind the argument order: Qt takes the month before the year, CalendarConversion the
            // year before the month.
            QCOMPARE(
                CalendarConversion::julianDaysInMonth(astronomical, month), julian.daysInMonth(month, year));
            QCOMPARE(CalendarConversion::gregorianDaysInMonth(astronomical, month),
                gregorian.daysInMonth(month, year));
        }
    }
}

// Walks nearly 475,000 consecutive days. Converting there and back proves that no two days share a
// calendar date, and the bounds check proves that the date is a real one of its month.
void TestGrammar::hebrewAndFrenchRoundTrip()
{
    // Every day from 1000 to 2300 maps to one calendar date and back; Hebrew years have only
    // the six lengths the calendar allows.
    const qint64 from = QDate(1000, 1, 1).toJulianDay();
    const qint64 to = QDate(2300, 1, 1).toJulianDay();
    qint64 year = 0;
    int month = 0;
    int day = 0;
    for (qint64 jd = from; jd < to; ++jd) {
        CalendarConversion::julianDayToHebrew(jd, &year, &month, &day);
        QVERIFY(day >= 1 && day <= CalendarConversion::hebrewDaysInMonth(year, month));
        if (CalendarConversion::hebrewToJulianDay(year, month, day) != jd)
            QFAIL(qPrintable(QStringLiteral("Hebrew round trip fails at %1").arg(jd)));
        // Month 1 is Tishri, so this is true once per Hebrew year and the length is checked a
        // single time for it.
        if (month == 1 && day == 1) {
            const int length = CalendarConversion::hebrewDaysInYear(year);
            QVERIFY2(QList<int>({353, 354, 355, 383, 384, 385}).contains(length),
                qPrintable(QString::number(year)));
            // Common years have 353 to 355 days and leap years 383 to 385, so any limit between
            // the groups separates them.
            QCOMPARE(length > 380, CalendarConversion::isHebrewLeapYear(year));
        }
        // The three variables are reused, so the Hebrew checks have to be finished by now. The
        // calendar began in 1792 but the walk starts in 1000, so the conversion must also hold for
        // years before year 1.
        CalendarConversion::julianDayToFrenchRepublican(jd, &year, &month, &day);
        QVERIFY(day >= 1 && day <= CalendarConversion::frenchRepublicanDaysInMonth(year, month));
        if (CalendarConversion::frenchRepublicanToJulianDay(year, month, day) != jd)
            QFAIL(qPrintable(QStringLiteral("French republican round trip fails at %1").arg(jd)));
    }
}

void TestGrammar::twoDigitYears()
{
    // Ten years ahead of "today" (2025) still count in this century.
    QCOMPARE(m_parser.expandTwoDigitYear(35), 2035);
    // 2036 would be eleven years ahead of 2025, one more than allowed, so 36 goes back a century.
    QCOMPARE(m_parser.expandTwoDigitYear(36), 1936);
    QCOMPARE(m_parser.expandTwoDigitYear(0), 2000);
    QCOMPARE(m_parser.expandTwoDigitYear(99), 1999);
    QCOMPARE(parse(QStringLiteral("1/2/30")).toQDate(), QDate(2030, 1, 2));
    // Only all-numeric dates expand: a GEDCOM year is the year written.
    QCOMPARE(parse(QStringLiteral("12 MAR 50")).toQDate(), QDate(50, 3, 12));
    QCOMPARE(parse(QStringLiteral("MAR 50")).toQDate(), QDate(50, 3, 1));
}

// Parses the same digits under different format lists, to show that the user's formats, and not a
// built-in preference, settle which number is the day.
void TestGrammar::numericOrderFollowsFormats()
{
    const GenealogicalDateParser dayFirst({DateFormat(QStringLiteral("dd/mm/yyyy"))}, 2025);
    const GenealogicalDateParser monthFirst({DateFormat(QStringLiteral("mm/dd/yyyy"))}, 2025);
    const GenealogicalDateParser mixed(
        {DateFormat(QStringLiteral("mm/dd/yyyy")), DateFormat(QStringLiteral("dd.mm.yyyy"))}, 2025);
    QCOMPARE(dayFirst.parse(u"03/04/1850").toQDate(), QDate(1850, 4, 3));
    QCOMPARE(monthFirst.parse(u"03/04/1850").toQDate(), QDate(1850, 3, 4));
    // The format with the same separator decides; the other order is tried when the first cannot be.
    QCOMPARE(mixed.parse(u"03/04/1850").toQDate(), QDate(1850, 3, 4));
    QCOMPARE(mixed.parse(u"03.04.1850").toQDate(), QDate(1850, 4, 3));
    // The slash format puts the month first, but there is no month 13, so the numbers are read the
    // other way round as 13 April.
    QCOMPARE(mixed.parse(u"13/04/1850").toQDate(), QDate(1850, 4, 13));
    // No format here uses hyphens, so the order of the one numeric format there is, month first,
    // is applied to them as well.
    QCOMPARE(monthFirst.parse(u"03-04-1850").toQDate(), QDate(1850, 3, 4));
    // A year in front is always year-month-day.
    QCOMPARE(dayFirst.parse(u"1850/04/03").toQDate(), QDate(1850, 4, 3));
}

void TestGrammar::sortKeyOrder()
{
    // On the same starting day the vaguer date comes first: year, then month, then day. ABT and
    // EST follow the plain form they qualify, and BEF precedes it. FROM ... TO sorts by its start,
    // while TO 1850 and AFT 1850 wait until the year is over. The phrase comes last, so noSortKey
    // has to be greater than real keys.
    const QStringList ordered = {
        QStringLiteral("31 DEC 1849"),
        QStringLiteral("BEF 1850"),
        QStringLiteral("1850"),
        QStringLiteral("ABT 1850"),
        QStringLiteral("JAN 1850"),
        QStringLiteral("1 JAN 1850"),
        QStringLiteral("EST 1 JAN 1850"),
        QStringLiteral("FROM 1850 TO 1855"),
        QStringLiteral("2 JAN 1850"),
        QStringLiteral("JULIAN 1 JAN 1850"), // 13 January
        QStringLiteral("BEF 1 APR 1850"),
        QStringLiteral("APR 1850"),
        QStringLiteral("31 DEC 1850"),
        QStringLiteral("TO 1850"),
        QStringLiteral("AFT 1850"),
        QStringLiteral("1 JAN 1851"),
        QStringLiteral("BET 1850 AND 1852"), // the middle of its range
        QStringLiteral("1 JAN 1852"),
        QStringLiteral("(no date)"),
    };
    for (int i = 1; i < ordered.size(); ++i) {
        const qint64 before = parse(ordered.at(i - 1)).sortKey();
        const qint64 after = parse(ordered.at(i)).sortKey();
        // Comparing neighbours is enough: since each key is strictly smaller than the next, the
        // whole list is in order and no two keys are equal.
        QVERIFY2(before < after, qPrintable(ordered.at(i - 1) + QStringLiteral(" < ") + ordered.at(i)));
    }
    // Before the common era a larger year number is an earlier year, so the keys must run against
    // the numbers as written.
    QCOMPARE(parse(QStringLiteral("1401 B.C.")).sortKey() < parse(QStringLiteral("1 B.C.")).sortKey(), true);
    QCOMPARE(parse(QStringLiteral("1 B.C.")).sortKey() < parse(QStringLiteral("1")).sortKey(), true);
}

// Shows where the two GEDCOM versions part: calendar escapes become plain words, B.C. becomes BCE,
// and dual years and INT do not exist in version 7. The phrase column is what a version 7 writer
// has to store beside the date text.
void TestGrammar::gedcomOutput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gedcom551");
    QTest::addColumn<QString>("gedcom7");
    QTest::addColumn<QString>("phrase");
    auto row = [](const char *name, const char *text, const char *v551, const char *v7,
                   const char *phrase = "") {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(v551) << QString::fromUtf8(v7)
                            << QString::fromUtf8(phrase);
    };
    row("plain", "12 MAR 1850", "12 MAR 1850", "12 MAR 1850");
    row("calendar", "@#DJULIAN@ 1 JAN 1700", "@#DJULIAN@ 1 JAN 1700", "JULIAN 1 JAN 1700");
    row("French", "FRENCH_R 18 BRUM 8", "@#DFRENCH R@ 18 BRUM 8", "FRENCH_R 18 BRUM 8");
    row("Gregorian named", "GREGORIAN 1401", "@#DGREGORIAN@ 1401", "GREGORIAN 1401");
    row("era", "12 AUG 1401 B.C.", "12 AUG 1401 B.C.", "12 AUG 1401 BCE");
    // Version 7 keeps only the year the date counts in: 1700 for the regular pair, but 1401 for
    // the irregular one below.
    row("regular dual year", "8 JAN 1699/00", "8 JAN 1699/00", "8 JAN 1700");
    row("irregular dual year", "8 JAN 1401/8", "8 JAN 1401/8", "8 JAN 1401");
    // In version 7 the qualifier goes and a plain date remains. The words survive only through
    // phrase().
    row("interpreted", "INT 23 APR 799 (some text)", "INT 23 APR 799 (some text)", "23 APR 799", "some text");
    row("phrase alone", "(some text)", "(some text)", "", "some text");
    row("period", "from 1850 to Mar 1860", "FROM 1850 TO MAR 1860", "FROM 1850 TO MAR 1860");
    row("range", "BET JULIAN 1700 AND HEBREW 5600", "BET @#DJULIAN@ 1700 AND @#DHEBREW@ 5600",
        "BET JULIAN 1700 AND HEBREW 5600");
    row("extension calendar", "_ROMAN 24 _MONTH 15", "@#DROMAN@ 24 _MONTH 15", "_ROMAN 24 _MONTH 15");
    // The reserved 5.5.1 name and the version 7 extension name are treated as one calendar:
    // @#DROMAN@ is written as _ROMAN, and the row above goes the other way.
    row("5.5.1 reserved calendar", "@#DROMAN@ 15", "@#DROMAN@ 15", "_ROMAN 15");
    row("free text", "about March 12, 1850", "ABT 12 MAR 1850", "ABT 12 MAR 1850");
}

void TestGrammar::gedcomOutput()
{
    QFETCH(QString, text);
    QFETCH(QString, gedcom551);
    QFETCH(QString, gedcom7);
    QFETCH(QString, phrase);
    const GenealogicalDate date = parse(text);
    QCOMPARE(date.toGedcom(Version::Gedcom551), gedcom551);
    QCOMPARE(date.toGedcom(Version::Gedcom7), gedcom7);
    QCOMPARE(date.phrase(), phrase);
    // Only the 5.5.1 text is read back, because it keeps everything in these rows. The version 7
    // text may have lost a dual year or a phrase and so need not be the same date.
    QVERIFY(parse(gedcom551).isSameDate(date));
}

// Columns pair a display format with a date, the text to show and how faithful that text is:
// complete, shortened, or not possible at all, which goes with an empty text.
void TestGrammar::displayFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("outcome");
    // The outcome is stored as an int, which QTest handles without a metatype declaration for this
    // enum.
    const int exact = int(GenealogicalDate::FormatOutcome::Exact);
    const int loses = int(GenealogicalDate::FormatOutcome::LosesDetail);
    const int none = int(GenealogicalDate::FormatOutcome::NotExpressible);
    auto row = [](const char *format, const char *text, const char *display, int outcome) {
        // Format and text together make up the row name, since neither is unique alone.
        QTest::addRow("%s | %s", format, text)
            << QString::fromUtf8(format) << QString::fromUtf8(text) << QString::fromUtf8(display) << outcome;
    };
    row("dd.mm.yyyy", "12 MAR 1850", "12.03.1850", exact);
    // Missing parts take their separators with them, so no stray dot or comma is left. In the
    // weekday format below, the weekday goes as well, because without a day there is none.
    row("dd.mm.yyyy", "MAR 1850", "03.1850", exact);
    row("dd.mm.yyyy", "1850", "1850", exact);
    row("yyyy-mm-dd", "MAR 1850", "1850-03", exact);
    row("mmmm d, yyyy", "MAR 1850", "March 1850", exact);
    row("EEEE, d. MMMM yyyy", "12 MAR 1850", "Tuesday, 12. March 1850", exact);
    row("EEEE, d. MMMM yyyy", "MAR 1850", "March 1850", exact);
    row("d mmm yyyy", "ABT 5 MAY 850", "ABT 5 May 850", exact);
    row("dd.mm.yyyy", "BET 12 MAR 1850 AND 1860", "BET 12.03.1850 AND 1860", exact);
    row("dd.mm.yyyy", "INT 12 MAR 1850 (bible)", "INT 12.03.1850 (bible)", exact);
    row("dd.mm.yyyy", "JULIAN 1 JAN 1700", "JULIAN 01.01.1700", exact);
    row("dd.mm.yyyy", "8 JAN 1699/00", "08.01.1699/00", exact);
    row("dd.mm.yyyy", "12 AUG 44 B.C.", "12.08.44 B.C.", exact);
    // The month is shown by its code, which works for a calendar with its own months. The numeric
    // format further down cannot express the same date, as a bare number would pass for a
    // Gregorian month.
    row("d mmm yyyy", "HEBREW 26 TVT 5627", "HEBREW 26 TVT 5627", exact);
    row("mm/yyyy", "12 MAR 1850", "03/1850", loses);
    row("dd.mm.yy", "12 MAR 1850", "12.03.50", loses);
    // A year-only format drops the qualifier along with day and month, and so counts as losing
    // detail.
    row("yyyy", "ABT 12 MAR 1850", "1850", loses);
    row("yyyy", "1850", "1850", exact);
    // Julian 25 December 1699 is 4 January 1700 in the Gregorian calendar, so a bare year without
    // a calendar name has to be 1700.
    row("yyyy", "JULIAN 25 DEC 1699", "1700", loses); // the Gregorian year
    row("dd.mm.yyyy", "HEBREW 26 TVT 5627", "", none);
    row("dd.mm.yyyy", "(unknown)", "", none);
    row("dd.mm.yyyy", "_ROMAN 15", "", none);
    row("dd mmm", "12 MAR 1850", "", none);
}

void TestGrammar::displayFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(int, outcome);
    auto result = GenealogicalDate::FormatOutcome::NotExpressible;
    QCOMPARE(parse(text).toString(DateFormat(format), &result), display);
    QCOMPARE(int(result), outcome);
}

// numericOrder reports the order of day, month and year and their common separator, and returns
// false when a format does not define both. The parser tests above depend on this to pick an order
// by separator.
void TestGrammar::numericOrderOfFormats()
{
    // Three plain characters with no terminating zero, so the length must be passed whenever they
    // are turned into a QByteArray.
    char order[3] = {};
    QChar separator;
    QVERIFY(DateFormat(QStringLiteral("dd.MM.yyyy")).numericOrder(order, &separator));
    QCOMPARE(QByteArray(order, 3), QByteArray("DMY"));
    QCOMPARE(separator, QLatin1Char('.'));
    // Capital M and small m both mean the month, and a one-letter or two-digit field counts the
    // same as the long form.
    QVERIFY(DateFormat(QStringLiteral("M/d/yy")).numericOrder(order, &separator));
    QCOMPARE(QByteArray(order, 3), QByteArray("MDY"));
    QVERIFY(DateFormat(QStringLiteral("yyyy-mm-dd")).numericOrder(order, &separator));
    QCOMPARE(QByteArray(order, 3), QByteArray("YMD"));
    // The weekday and the text around the three numbers do not disturb the order, and the dot
    // between them is still found.
    QVERIFY(DateFormat(QStringLiteral("EEEE, d.m.yyyy (E)")).numericOrder(order, &separator));
    QCOMPARE(QByteArray(order, 3), QByteArray("DMY"));
    // These three have no numeric order for different reasons: a month name, two different
    // separators, and no day.
    QVERIFY(!DateFormat(QStringLiteral("d mmm yyyy")).numericOrder(order, &separator));
    QVERIFY(!DateFormat(QStringLiteral("dd.mm/yyyy")).numericOrder(order, &separator));
    QVERIFY(!DateFormat(QStringLiteral("mm/yyyy")).numericOrder(order, &separator));
    QVERIFY(!DateFormat(QStringLiteral("dd.mm")).isValid());
    // Quoted text is literal, so the letters in 'Year' are not read as fields and only yyyy
    // counts.
    QVERIFY(DateFormat(QStringLiteral("'Year' yyyy")).isYearOnly());
}

// The class with Q_OBJECT is defined in this .cpp file, so the code moc generates for it has to be
// included after the class. Without it the slots could not be found and linking would fail.
KW_TEST_MAIN(TestGrammar)
#include "tst_grammar.moc"
