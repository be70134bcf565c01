/*
 * Exercises the static DateParser calls through one shared piece of state, the list of format
 * patterns stored under a single settings key. Before each test the key is removed and the parser
 * initialised again, so a test starts with no stored list and writes its own when it needs one.
 * Table-driven tests take their rows from a paired data slot and compare both the text or date
 * and, where there is one, the reported state. The last large test first collects answers on one
 * thread, then has eight threads and the main thread repeat the work, and compares them all.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

#include <cmath>
#include <thread>
#include <vector>

using State = DateParser::ReformatState;
// Lets a QVariant carry the state, which the State column of the reformat table needs. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(DateParser::ReformatState)

namespace {

QString key()
{
    return QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey);
}

// Builds the stored shape of the setting: each pattern becomes a map with the one key
// "formatString", so {"yyyy"} turns into a list holding {formatString: "yyyy"}. The order is kept,
// and it matters because the first entry is the default format.
QVariantList entries(const QStringList &patterns)
{
    QVariantList list;
    for (const QString &p : patterns)
        list.append(QVariantMap {{QStringLiteral("formatString"), p}});
    return list;
}

// Reverses entries(). An entry that is no map, or has no "formatString", gives an empty string
// instead of being skipped, so a broken entry makes a comparison fail rather than vanish.
QStringList patternsOf(const QVariantList &list)
{
    QStringList patterns;
    for (const QVariant &entry : list)
        patterns.append(entry.toMap().value(QStringLiteral("formatString")).toString());
    return patterns;
}

// Writes the setting only and does not tell the parser. Tests that read a date straight afterwards
// therefore depend on the parser noticing the change by itself.
void useFormats(const QStringList &patterns)
{
    UserDefaults::standardUserDefaults()->setObjectForKey(entries(patterns), key());
}

} // namespace

// The shared parser over the settings: formats list, user formats, reformatting, ages and helpers.
class TestDateParser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. A slot whose name ends in
    // _data is not a test itself but fills the table for the slot it is named after.
    void init();
    void standardFormatsAreWrittenOnce();
    void formatsSurviveRestart();
    void validation_data();
    void validation();
    void userFormatsDecideNumericDates();
    void settingChangeRebuildsParser();
    void dateFromString_data();
    void dateFromString();
    void textsThatComeOnceReadRight();
    void stringFromDate_data();
    void stringFromDate();
    void defaultFormat();
    void reformat_data();
    void reformat();
    void reformatRefusesTextThatReadsBackOtherwise();
    void reformatShortForms();
    void standardSystemDateFormat();
    void stringFromAge_data();
    void stringFromAge();
    void yearsAfterDate_data();
    void yearsAfterDate();
    void yearOfCommonEra();
    void severalThreadsAnswerAsOne();
};

// The key goes first, so that the parser is initialised from settings without a list and not from
// what the previous test stored.
void TestDateParser::init()
{
    UserDefaults::standardUserDefaults()->removeObjectForKey(key());
    DateParser::initDateParser();
}

void TestDateParser::standardFormatsAreWrittenOnce()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    QVERIFY(!defaults->hasKey(key()));
    // Nothing stored: the parser still works with the standard list.
    QCOMPARE(patternsOf(DateParser::dateFormats()), DateParser::standardDateFormats());
    // The first entry has a meaning of its own: it is the default format, which defaultFormat()
    // relies on when it expects "5 Mar 1850" with nothing stored.
    QCOMPARE(DateParser::standardDateFormats().first(), QStringLiteral("d mmm yyyy"));

    DateParser::setStandardDateFormatsIfNecessary();
    QCOMPARE(patternsOf(defaults->arrayForKey(key())), DateParser::standardDateFormats());
    for (const QVariant &entry : defaults->arrayForKey(key()))
        QCOMPARE(entry.toMap().keys(), QStringList {QStringLiteral("formatString")});

    // A list the user made stays, also an empty one.
    useFormats({QStringLiteral("dd.mm.yyyy")});
    DateParser::setStandardDateFormatsIfNecessary();
    QCOMPARE(patternsOf(DateParser::dateFormats()), QStringList {QStringLiteral("dd.mm.yyyy")});
    // An empty list counts as the user's choice, unlike a missing key. Neither the fill-in call
    // nor the validation may put the standard formats back.
    useFormats({});
    DateParser::setStandardDateFormatsIfNecessary();
    DateParser::validateStandardDateFormatsIfNecessary();
    QVERIFY(DateParser::dateFormats().isEmpty());
    // A numeric date is still read with no formats in the list, here as day, month, year.
    QCOMPARE(DateParser::dateFromString(QStringLiteral("12.03.1850")), QDate(1850, 3, 12));

    // This call overwrites whatever is stored, in contrast to the IfNecessary form above.
    DateParser::setStandardDateFormats();
    QCOMPARE(patternsOf(DateParser::dateFormats()), DateParser::standardDateFormats());
}

void TestDateParser::formatsSurviveRestart()
{
    useFormats({QStringLiteral("dd/mm/yyyy"), QStringLiteral("d mmmm yyyy")});
    // The list has to be saved before the store is opened again from the same folder, as the
    // reload is meant to find it there.
    UserDefaults::standardUserDefaults()->synchronize();
    // Read the settings file afresh, as the next launch does.
    UserDefaults::setStorageFolder(QFileInfo(UserDefaults::storageFilePath()).absolutePath());
    DateParser::initDateParser();
    QCOMPARE(patternsOf(DateParser::dateFormats()), QStringList({"dd/mm/yyyy", "d mmmm yyyy"}));
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 4, 3));
}

// The stored column is a plain QVariant because some rows hold something other than a list. Each
// value is wrapped in QVariant explicitly, since Qt Test requires the streamed type to match the
// column type.
void TestDateParser::validation_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expected");
    const QStringList standard = DateParser::standardDateFormats();
    QTest::newRow("valid list kept") << QVariant(entries({"dd.mm.yyyy", "yyyy"}))
                                     << QStringList {"dd.mm.yyyy", "yyyy"};
    // One of six entries survives. The number 12 is no pattern, the next map lacks the key,
    // "dd.mm" has no year, 42 is no map, and the last entry repeats the first.
    QTest::newRow("broken entries dropped")
        << QVariant(QVariantList {QVariantMap {{"formatString", "dd.mm.yyyy"}},
               QVariantMap {{"formatString", 12}}, QVariantMap {{"other", "x"}},
               QVariantMap {{"formatString", "dd.mm"}}, 42, QVariantMap {{"formatString", "dd.mm.yyyy"}}})
        << QStringList {"dd.mm.yyyy"};
    QTest::newRow("bare patterns become entries")
        << QVariant(QStringList {"mm/dd/yyyy", "yyyy"}) << QStringList {"mm/dd/yyyy", "yyyy"};
    QTest::newRow("not a list") << QVariant(QStringLiteral("dd.mm.yyyy")) << standard;
    // When validation drops every entry, the standard list takes over. A list that was stored
    // empty is a different case and stays empty, see standardFormatsAreWrittenOnce().
    QTest::newRow("nothing valid left")
        << QVariant(QVariantList {QVariantMap {{"formatString", "hello"}}}) << standard;
}

void TestDateParser::validation()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expected);
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Stored directly and not through useFormats(), which would wrap the value into well-formed
    // entries.
    defaults->setObjectForKey(stored, key());
    DateParser::validateStandardDateFormatsIfNecessary();
    QCOMPARE(patternsOf(defaults->arrayForKey(key())), expected);
    for (const QVariant &entry : defaults->arrayForKey(key()))
        QCOMPARE(entry.typeId(), int(QMetaType::QVariantMap));
}

// The text "03/04/1850" is ambiguous, so the list decides: 3 April with dd/mm/yyyy, 4 March with
// mm/dd/yyyy. Here the cache is dropped and the formatters are rebuilt by hand;
// settingChangeRebuildsParser() covers the change without those calls.
void TestDateParser::userFormatsDecideNumericDates()
{
    useFormats({QStringLiteral("dd/mm/yyyy")});
    DateParser::resetDateCache();
    DateParser::rebuildDateFormatters();
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 4, 3));
    QCOMPARE(DateParser::defaultDateFormat(), QStringLiteral("dd/mm/yyyy"));

    // The two formats differ in separator as well as in order, so one list can read slash dates
    // month first and dotted dates day first.
    useFormats({QStringLiteral("mm/dd/yyyy"), QStringLiteral("dd.mm.yyyy")});
    DateParser::resetDateCache();
    DateParser::rebuildDateFormatters();
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 3, 4));
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03.04.1850")), QDate(1850, 4, 3));
    // GEDCOM text reads the same whatever the formats.
    QCOMPARE(DateParser::dateFromString(QStringLiteral("ABT 3 APR 1850")), QDate(1850, 4, 3));
}

void TestDateParser::settingChangeRebuildsParser()
{
    // The preferences write the list; a parser that kept its old formats would read the old order.
    useFormats({QStringLiteral("dd/mm/yyyy")});
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 4, 3));
    useFormats({QStringLiteral("mm/dd/yyyy")});
    // The same text was read just before under the other list, so an answer cached then must not
    // be given now.
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 3, 4));
    QCOMPARE(DateParser::stringFromDateInDefaultFormat(QDate(1850, 3, 4)), QStringLiteral("03/04/1850"));
}

// The date column is the lenient reading, where missing parts become the first month or day: "MAR
// 1850" is 1 March. The fullDate column is the strict reading, valid only if the text names a day.
void TestDateParser::dateFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("fullDate");
    QTest::newRow("full") << "5 MAR 1850" << QDate(1850, 3, 5) << QDate(1850, 3, 5);
    QTest::newRow("qualified full") << "ABT 5 MAR 1850" << QDate(1850, 3, 5) << QDate(1850, 3, 5);
    QTest::newRow("month") << "MAR 1850" << QDate(1850, 3, 1) << QDate();
    QTest::newRow("year") << "1850" << QDate(1850, 1, 1) << QDate();
    // The qualifier does not shift the date: "BEF 1850" gives 1 January 1850, not a day in 1849.
    QTest::newRow("before") << "BEF 1850" << QDate(1850, 1, 1) << QDate();
    // A range answers with its start. The strict reading stays invalid because the start has only
    // a year, although the end has a day.
    QTest::newRow("range") << "BET 1850 AND 12 MAR 1860" << QDate(1850, 1, 1) << QDate();
    QTest::newRow("phrase") << "(christened as an adult)" << QDate() << QDate();
    // An impossible day is refused and not rolled over to 1 May.
    QTest::newRow("impossible day") << "31 APR 1850" << QDate() << QDate();
    QTest::newRow("empty") << "" << QDate() << QDate();
    QTest::newRow("garbage") << "soon" << QDate() << QDate();
}

void TestDateParser::dateFromString()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QDate, fullDate);
    QCOMPARE(DateParser::dateFromString(text), date);
    QCOMPARE(DateParser::dateFromString(text, false), date);
    // The strict and lenient answers to one text can differ, as for "1850", so this call must not
    // disturb the lenient answer asked for again below.
    QCOMPARE(DateParser::dateFromString(text, true), fullDate);
    // The same answer from the cache.
    QCOMPARE(DateParser::dateFromString(text), date);
}

void TestDateParser::textsThatComeOnceReadRight()
{
    // Enough texts that come once each for the parser to stop caching them for a while, then
    // repeated texts and a change of the formats, which must read as ever.
    const QDate first(1700, 1, 1);
    // Successive days make 40000 different texts, from 1 January 1700 into 1809. Each is written
    // and read back, so the expected date needs no table.
    for (int i = 0; i < 40000; ++i) {
        const QDate day = first.addDays(i);
        const QString text = DateParser::stringFromDate(day, QStringLiteral("d mmm yyyy"));
        QCOMPARE(DateParser::dateFromString(text), day);
    }
    // Now a single text repeats, the opposite pattern to the loop above, and its answer must stay
    // the same throughout.
    for (int i = 0; i < 3000; ++i)
        QCOMPARE(DateParser::dateFromString(QStringLiteral("ABT 1850")), QDate(1850, 1, 1));
    useFormats({QStringLiteral("dd/mm/yyyy")});
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 4, 3));
    useFormats({QStringLiteral("mm/dd/yyyy")});
    QCOMPARE(DateParser::dateFromString(QStringLiteral("03/04/1850")), QDate(1850, 3, 4));
}

void TestDateParser::stringFromDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const QDate d(1850, 3, 5);
    QTest::newRow("dd.mm.yyyy") << d << "dd.mm.yyyy"
                                << "05.03.1850";
    QTest::newRow("d.m.yyyy") << d << "d.m.yyyy"
                              << "5.3.1850";
    // Capital MM means the month just as mm does; these patterns have no field for minutes.
    QTest::newRow("MM/dd/yyyy") << d << "MM/dd/yyyy"
                                << "03/05/1850";
    QTest::newRow("d mmm yyyy") << d << "d mmm yyyy"
                                << "5 Mar 1850";
    QTest::newRow("mmmm d, yyyy") << d << "mmmm d, yyyy"
                                  << "March 5, 1850";
    QTest::newRow("weekday") << d << "EEE d MMMM yyyy"
                             << "Tue 5 March 1850";
    QTest::newRow("two-digit year") << d << "dd.mm.yy"
                                    << "05.03.50";
    QTest::newRow("year alone") << d << "yyyy"
                                << "1850";
    // Text in single quotes is copied as it stands, so the letters of "the" and "of" are not taken
    // as fields. In the next row a doubled quote writes one quote mark.
    QTest::newRow("quoted text") << d << "'the' d 'of' mmmm yyyy"
                                 << "the 5 of March 1850";
    QTest::newRow("quote") << d << "d mmm ''yy"
                           << "5 Mar '50";
    // The year is not padded: 850 comes out as "850" even with yyyy, while month and day get their
    // leading zeros.
    QTest::newRow("early year") << QDate(850, 3, 5) << "yyyy-mm-dd"
                                << "850-03-05";
    // QDate has no year zero, so year -44 is 44 B.C. The era is added although the pattern has no
    // field for it.
    QTest::newRow("before the era") << QDate(-44, 3, 15) << "d mmm yyyy"
                                    << "15 Mar 44 B.C.";
    QTest::newRow("invalid date") << QDate() << "dd.mm.yyyy"
                                  << "";
    // A pattern without a year writes nothing at all, in line with validation, which drops "dd.mm"
    // from the list.
    QTest::newRow("no year field") << d << "dd.mm"
                                   << "";
}

void TestDateParser::stringFromDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(DateParser::stringFromDate(date, format), text);
}

void TestDateParser::defaultFormat()
{
    QCOMPARE(DateParser::stringFromDateInDefaultFormat(QDate(1850, 3, 5)), QStringLiteral("5 Mar 1850"));
    QCOMPARE(DateParser::stringFromDateInDefaultFormat(QDate()), QString());
    // Both formats could write the date; the first one in the list wins.
    useFormats({QStringLiteral("dd.mm.yyyy"), QStringLiteral("d mmm yyyy")});
    QCOMPARE(DateParser::stringFromDateInDefaultFormat(QDate(1850, 3, 5)), QStringLiteral("05.03.1850"));
    // The whole text is normalised, not just the date part: "about" becomes ABT and "March 5,
    // 1850" is written with the first format.
    QCOMPARE(DateParser::reformatDateStringToDefaultFormat(QStringLiteral("about March 5, 1850")),
        QStringLiteral("ABT 05.03.1850"));
    // What cannot be reformatted without loss comes back as typed.
    QCOMPARE(DateParser::reformatDateStringToDefaultFormat(QStringLiteral("HEBREW 26 TVT 5627")),
        QStringLiteral("HEBREW 26 TVT 5627"));
    QCOMPARE(DateParser::reformatDateStringToDefaultFormat(QStringLiteral("sometime")),
        QStringLiteral("sometime"));
}

void TestDateParser::reformat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("result");
    QTest::addColumn<State>("state");
    // The row label is built from text and format, so a failure names its case. Keep that pair
    // different for each row.
    auto row = [](const char *text, const char *format, const char *result, State state) {
        QTest::addRow("%s | %s", text, format)
            << QString::fromUtf8(text) << QString::fromUtf8(format) << QString::fromUtf8(result) << state;
    };
    row("12 MAR 1850", "dd.mm.yyyy", "12.03.1850", State::Reformatted);
    // Fields the date lacks are left out together with their separator: without a day, dd.mm.yyyy
    // gives "03.1850", and with a year alone just "1850".
    row("MAR 1850", "dd.mm.yyyy", "03.1850", State::Reformatted);
    row("abt 1850", "dd.mm.yyyy", "ABT 1850", State::Reformatted);
    // Each end of a range is written by itself with the parts it has, so one side may be a full
    // date and the other only a year.
    row("BET 12 MAR 1850 AND 1860", "dd.mm.yyyy", "BET 12.03.1850 AND 1860", State::Reformatted);
    row("INT 12 MAR 1850 (bible)", "dd.mm.yyyy", "INT 12.03.1850 (bible)", State::Reformatted);
    row("@#DJULIAN@ 1 JAN 1700", "dd.mm.yyyy", "JULIAN 01.01.1700", State::Reformatted);
    // The double year 1699/00 is kept; only the month's spelling changes.
    row("8 JAN 1699/00", "d mmm yyyy", "8 Jan 1699/00", State::Reformatted);
    row("12.03.1850", "d mmmm yyyy", "12 March 1850", State::Reformatted);
    row("1850", "yyyy", "1850", State::Reformatted);
    row("12 MAR 1850", "mm/yyyy", "03/1850", State::LosesDetail);
    // Here the qualifier goes along with day and month, which counts as lost detail. With
    // dd.mm.yyyy the row "abt 1850" above keeps its ABT.
    row("ABT 12 MAR 1850", "yyyy", "1850", State::LosesDetail);
    // Two year digits no longer tell the century, so the text is written but reported as losing
    // detail.
    row("12 MAR 1850", "dd.mm.yy", "12.03.50", State::LosesDetail);
    row("garbage", "dd.mm.yyyy", "garbage", State::NotADate);
    row("", "dd.mm.yyyy", "", State::NotADate);
    // NotExpressible is for text that is understood but cannot be written in the format, NotADate
    // for text that is not understood. Both return the input unchanged.
    row("(unknown)", "dd.mm.yyyy", "(unknown)", State::NotExpressible);
    row("HEBREW 26 TVT 5627", "dd.mm.yyyy", "HEBREW 26 TVT 5627", State::NotExpressible);
    // The month name makes the difference: a Hebrew date fits d mmm yyyy but not the numeric
    // pattern in the row above.
    row("HEBREW 26 TVT 5627", "d mmm yyyy", "HEBREW 26 TVT 5627", State::Reformatted);
    // An impossible day still counts as a recognised date form, so the state is NotExpressible and
    // not NotADate.
    row("30 FEB 1850", "dd.mm.yyyy", "30 FEB 1850", State::NotExpressible);
    row("ROMAN 24 _MONTH 15", "dd.mm.yyyy", "ROMAN 24 _MONTH 15", State::NotExpressible);
    row("12 MAR 1850", "dd mm", "12 MAR 1850", State::NotExpressible);
}

void TestDateParser::reformat()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, result);
    QFETCH(State, state);
    State reported = State::Reformatted;
    QCOMPARE(DateParser::reformatDateString(text, format, &reported), result);
    QCOMPARE(reported, state);
    // The short form gives nothing where the date could not be written at all.
    const bool written = state == State::Reformatted || state == State::LosesDetail;
    // For "garbage" the call with a state pointer returns "garbage", and the call without one
    // returns an empty string.
    QCOMPARE(DateParser::reformatDateString(text, format), written ? result : QString());
}

void TestDateParser::reformatRefusesTextThatReadsBackOtherwise()
{
    // With slash dates read month first, "03/04/1850" written day first would become 4 March.
    useFormats({QStringLiteral("mm/dd/yyyy")});
    State state = State::Reformatted;
    QCOMPARE(
        DateParser::reformatDateString(QStringLiteral("3 APR 1850"), QStringLiteral("dd/mm/yyyy"), &state),
        QStringLiteral("03/04/1850"));
    // The text is still returned as written; only the state tells that reading it again would give
    // another day.
    QCOMPARE(state, State::LosesDetail);
    // Unambiguous days pass.
    QCOMPARE(
        DateParser::reformatDateString(QStringLiteral("13 APR 1850"), QStringLiteral("dd/mm/yyyy"), &state),
        QStringLiteral("13/04/1850"));
    // 13 cannot be a month, so "13/04/1850" reads back as 13 April even with the month-first list.
    QCOMPARE(state, State::Reformatted);
    // A year the format writes too short to read back.
    QCOMPARE(DateParser::reformatDateString(QStringLiteral("5 MAR 50"), QStringLiteral("yyyy-mm-dd"), &state),
        QStringLiteral("50-03-05"));
    QCOMPARE(state, State::LosesDetail);
}

// Without a state pointer lost detail is accepted silently: the qualifier is dropped and a range
// gives its first year. Phrases and non-dates give an empty string.
void TestDateParser::reformatShortForms()
{
    // Year of a birth date for a record search: a qualified date still gives its year.
    QCOMPARE(DateParser::reformatDateString(QStringLiteral("ABT 1850"), QStringLiteral("yyyy")),
        QStringLiteral("1850"));
    QCOMPARE(DateParser::reformatDateString(QStringLiteral("BET 1850 AND 1860"), QStringLiteral("yyyy")),
        QStringLiteral("1850"));
    QCOMPARE(DateParser::reformatDateString(QStringLiteral("(no year)"), QStringLiteral("yyyy")), QString());
    QCOMPARE(DateParser::reformatDateString(QStringLiteral("no year"), QStringLiteral("yyyy")), QString());
}

void TestDateParser::standardSystemDateFormat()
{
    const QString format = DateParser::standardSystemDateFormat();
    QVERIFY2(format.contains(QStringLiteral("yyyy")), qPrintable(format));
    QVERIFY(!format.contains(QLatin1Char('M'))); // written with our month letters
    // A date written in it reads back.
    const QDate date(1850, 3, 25);
    // Day 25 cannot be taken for a month, so the round trip holds whichever order the system
    // format uses.
    QCOMPARE(DateParser::dateFromString(DateParser::stringFromDate(date, format)), date);
    QVERIFY(DateParser::standardDateFormats().contains(format));
}

// The largest unit that reaches one is used and then cut down: 0.6 years is 7.2 months, so "7
// months", and 0.02 years is 7.3 days, so "7 days". The column type is float, hence the f suffixes
// and casts.
void TestDateParser::stringFromAge_data()
{
    QTest::addColumn<float>("age");
    QTest::addColumn<QString>("text");
    QTest::newRow("years") << 45.7f << "45 years";
    QTest::newRow("one year") << 1.0f << "1 year";
    // Cutting down alone would give 45. A value this close to the next whole year counts as having
    // reached it.
    QTest::newRow("just below a birthday") << 45.99999f << "46 years";
    QTest::newRow("months") << 0.6f << "7 months";
    QTest::newRow("one month") << float(1.0 / 12.0) << "1 month";
    QTest::newRow("days") << 0.02f << "7 days";
    QTest::newRow("one day") << float(1.5 / 365.2425) << "1 day";
    QTest::newRow("zero") << 0.0f << "0 days";
    // A negative or unknown age gives empty text, while zero is a real age and gives "0 days".
    QTest::newRow("negative") << -1.0f << "";
    QTest::newRow("unknown") << std::nanf("") << "";
}

void TestDateParser::stringFromAge()
{
    QFETCH(float, age);
    QFETCH(QString, text);
    QCOMPARE(DateParser::stringFromAge(age), text);
}

void TestDateParser::yearsAfterDate_data()
{
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("years");
    QTest::newRow("anniversary") << QDate(1850, 3, 12) << QDate(1900, 3, 12) << 50.0;
    // From 1 January to 2 July 1850 is 182 days in a year of 365, so the fraction is taken from
    // the actual length of the year.
    QTest::newRow("half a year") << QDate(1850, 1, 1) << QDate(1850, 7, 2) << 182.0 / 365.0;
    QTest::newRow("earlier date") << QDate(1900, 3, 12) << QDate(1850, 3, 12) << -50.0;
    // Year 1 follows year -1 directly, so the distance is one year and not two.
    QTest::newRow("across the era") << QDate(-1, 6, 1) << QDate(1, 6, 1) << 1.0;
    // Someone born on 29 February completes a year on 28 February when the year has no leap day.
    QTest::newRow("leap-day birth") << QDate(1852, 2, 29) << QDate(1853, 2, 28) << 1.0;
}

void TestDateParser::yearsAfterDate()
{
    QFETCH(QDate, reference);
    QFETCH(QDate, date);
    QFETCH(double, years);
    QVERIFY2(std::abs(DateParser::yearsAfterDate(reference, date) - years) < 1e-9,
        qPrintable(QString::number(DateParser::yearsAfterDate(reference, date), 'g', 12)));
    // One day short of the anniversary must stay below 50, so no rounding up here, unlike in
    // stringFromAge(). An invalid reference date gives NaN.
    QVERIFY(DateParser::yearsAfterDate(QDate(1850, 3, 12), QDate(1900, 3, 11)) < 50.0);
    QVERIFY(std::isnan(DateParser::yearsAfterDate(QDate(), date)));
}

namespace {

// Date texts of many forms and years: GEDCOM, words, user formats, calendars, and non-dates.
QStringList manyDateTexts()
{
    QStringList texts;
    const char *const months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Makes 177 years with 17 texts each, 3009 in all. Day and month follow from the year: 1500
    // gives day 13 and January both as a number and as a name. Some dates come out impossible,
    // such as 31 APR 1611, so refusals are compared too.
    for (int year = 1500; year < 2030; year += 3) {
        const QString y = QString::number(year);
        const QString d = QString::number(1 + year % 31);
        const QString m = QString::number(1 + year % 12);
        const QString mon = QLatin1String(months[year % 12]);
        texts << d + QLatin1Char(' ') + mon + QLatin1Char(' ') + y << y
              << QStringLiteral("ABT ") + mon + QLatin1Char(' ') + y
              << QStringLiteral("BET %1 AND %2").arg(y, QString::number(year + 5))
              << QStringLiteral("FROM %1 %2 TO %3").arg(mon, y, QString::number(year + 1))
              << d + QLatin1Char('/') + m + QLatin1Char('/') + y
              << d + QLatin1Char('.') + m + QLatin1Char('.') + y
              << y + QLatin1Char('-') + m + QLatin1Char('-') + d
              << QStringLiteral("@#DJULIAN@ ") + d + QLatin1Char(' ') + mon + QLatin1Char(' ') + y
              << QStringLiteral("INT %1 %2 (as written)").arg(mon, y)
              << QStringLiteral("%1/%2").arg(y, QString::number((year + 1) % 100))
              << QStringLiteral("March %1, %2").arg(d, y) << QStringLiteral("30 FEB ") + y
              << QStringLiteral("soon ") + y
              << QStringLiteral("@#DHEBREW@ %1 TSH %2").arg(d, QString::number(year + 3760))
              << QStringLiteral("(in the year of the flood)")
              << d + QLatin1Char('.') + m + QLatin1Char('.') + y.right(2);
    }
    return texts;
}

// Everything the read-only calls answer for a text, in one string.
QString answersFor(const QString &text)
{
    DateParser::ReformatState state = DateParser::ReformatState::NotADate;
    const QString reformatted = DateParser::reformatDateString(text, QStringLiteral("dd.mm.yyyy"), &state);
    const QDate date = DateParser::dateFromString(text);
    // The ISO date stands first so that a caller can pick it out with left(10). An invalid date
    // leaves its field empty, and the separators keep the other fields apart.
    return QStringList {date.toString(Qt::ISODate),
        DateParser::dateFromString(text, true).toString(Qt::ISODate),
        DateParser::genealogicalDateFromString(text).toGedcom(), reformatted, QString::number(int(state)),
        DateParser::reformatDateStringToDefaultFormat(text),
        DateParser::stringFromDate(date, QStringLiteral("EEEE d mmmm yyyy")),
        DateParser::stringFromDateInDefaultFormat(date)}
        .join(QLatin1Char('|'));
}

} // namespace

void TestDateParser::severalThreadsAnswerAsOne()
{
    // The user's formats decide the numeric dates, so the threads must read the same parser.
    useFormats({QStringLiteral("dd/mm/yyyy"), QStringLiteral("d mmm yyyy")});
    // The parser is set up for this list before any thread starts, and the expected answers come
    // from this one thread.
    DateParser::initDateParserIfNecessary();
    const QStringList texts = manyDateTexts();
    QStringList expected;
    for (const QString &text : texts)
        expected.append(answersFor(text));
    // Pins one answer to a known date. Comparing the threads with each other alone would also pass
    // if the formats were ignored everywhere.
    QCOMPARE(answersFor(QStringLiteral("03/04/1850")).left(10), QStringLiteral("1850-04-03"));

    // Each thread goes through all texts from a different start, twice, none of them cached yet.
    DateParser::resetDateCache();
    constexpr int kThreads = 8;
    // Sized before the first thread starts and never resized, so each thread can hold a reference
    // to its own element and no lock is needed.
    std::vector<QStringList> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop changes it while the threads run. The
        // threads only store answers; the comparisons wait for the main thread, as QCOMPARE on
        // failure returns only from the function it stands in.
        threads.emplace_back([&texts, &answers, t] {
            QStringList &mine = answers[size_t(t)];
            // Fills the list with empty strings first, since the answers below are stored by index
            // and do not begin at 0.
            for (qsizetype i = 0; i < texts.size(); ++i)
                mine.append(QString());
            for (int round = 0; round < 2; ++round) {
                for (qsizetype k = 0; k < texts.size(); ++k) {
                    // Spreads the starting points evenly: with 3009 texts thread 1 begins at 376
                    // and thread 7 at 2632. The remainder wraps the index round to the beginning.
                    const qsizetype i = (k + t * texts.size() / kThreads) % texts.size();
                    mine[i] = answersFor(texts[i]);
                }
            }
        });
    }
    // The main thread parses meanwhile too, through its cache.
    QStringList mainAnswers;
    for (const QString &text : texts)
        mainAnswers.append(answersFor(text));
    // All threads are joined before the first comparison. A failing QCOMPARE leaves the function,
    // and destroying a std::thread that is still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mainAnswers, expected);
    for (int t = 0; t < kThreads; ++t) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(answers[size_t(t)][i], expected[i]);
    }
}

// Converts from QDate's numbering, which skips zero, to one that counts through it: -1 becomes 0
// and -44 becomes -43, while years after the era stay the same.
void TestDateParser::yearOfCommonEra()
{
    QCOMPARE(DateParser::yearOfCommonEra(QDate(1850, 3, 12)), 1850);
    QCOMPARE(DateParser::yearOfCommonEra(QDate(-1, 3, 12)), 0);
    QCOMPARE(DateParser::yearOfCommonEra(QDate(-44, 3, 15)), -43);
    // An invalid date also gives 0, the same as 1 B.C., so a caller that must tell them apart has
    // to check the date first.
    QCOMPARE(DateParser::yearOfCommonEra(QDate()), 0);
    QCOMPARE(DateParser::yearOfCommonEra(DateParser::dateFromString(QStringLiteral("5 B.C."))), -4);
}

// The class is declared in this source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
KW_TEST_MAIN(TestDateParser)
#include "tst_dateparser.moc"
