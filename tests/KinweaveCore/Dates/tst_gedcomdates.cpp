/*
 * Runs the date parser over the DATE lines of shared GEDCOM files and judges the result by outside
 * evidence: the text written back, Qt's own calendars, and the 7.0 dates a converter made from
 * 5.5.1 texts. readGedcom splits a file into lines, and the tests filter these by tag and pass the
 * payloads to a GenealogicalDateParser. Since a filter that matches nothing would pass unnoticed,
 * the checking tests also require a minimum number of dates. The last test measures speed and
 * prints it without setting a limit.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDateParser.h"

#include <QCalendar>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

using Calendar = GenealogicalDate::Calendar;
using Version = GenealogicalDate::GedcomVersion;

namespace {

// "2 DATE 12 MAR 1850" becomes level 2, tag DATE and payload "12 MAR 1850". A record line such as
// "0 @I1@ INDI" puts the identifier in tag, which is enough here because the tests look only for
// DATE, NOTE and PHRASE.
struct GedcomLine
{
    int level = 0;
    QString tag;
    QString payload;
    int number = 0;
};

// The lines of a GEDCOM file (these test files are UTF-8 or ASCII).
QList<GedcomLine> readGedcom(const QString &path)
{
    QList<GedcomLine> lines;
    QFile file(path);
    // A file that cannot be opened gives an empty list, not an error. The callers have to notice
    // it through their own checks on the list or on the number of dates.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // With every CR turned into LF, one split serves files with CR, LF or CR LF endings. A CR LF
    // pair leaves an empty piece, which the loop skips.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int number = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++number;
        if (raw.trimmed().isEmpty())
            continue;
        GedcomLine line;
        line.number = number;
        // Without a space indexOf gives -1; left(-1) and mid(0) then both return the whole line,
        // so it ends up in tag with an empty payload.
        const qsizetype firstSpace = raw.indexOf(QLatin1Char(' '));
        line.level = raw.left(firstSpace).toInt();
        const QString rest = raw.mid(firstSpace + 1);
        const qsizetype secondSpace = rest.indexOf(QLatin1Char(' '));
        line.tag = secondSpace < 0 ? rest : rest.left(secondSpace);
        line.payload = secondSpace < 0 ? QString() : rest.mid(secondSpace + 1);
        lines.append(line);
    }
    return lines;
}

// The Gregorian day Qt's own calendars give for a point of the Gregorian or Julian calendar.
qint64 qtJulianDay(const GenealogicalDate::Point &p)
{
    const QCalendar calendar(
        p.calendar == Calendar::Julian ? QCalendar::System::Julian : QCalendar::System::Gregorian);
    // A regular dual year counts in its later year, so 1699/00 is looked up as 1700. Years before
    // the common era are negated because Qt counts 1 B.C. as -1 and has no year 0.
    const int written = p.hasRegularDualYear() ? p.dualYear : p.year;
    const int year = p.beforeCommonEra ? -written : written;
    // A missing month or day is 0 in a Point and stands for the first one, so "MAR 1850" gives 1
    // March. Ask qtSaysRealDay first: for a day that does not exist dateFromParts returns an
    // invalid date.
    return calendar.dateFromParts(year, p.month ? p.month : 1, p.day ? p.day : 1).toJulianDay();
}

// Uses the same year rule as qtJulianDay, so both speak of the same day. A year alone has no month
// that could be wrong and passes at once.
bool qtSaysRealDay(const GenealogicalDate::Point &p)
{
    const QCalendar calendar(
        p.calendar == Calendar::Julian ? QCalendar::System::Julian : QCalendar::System::Gregorian);
    const int written = p.hasRegularDualYear() ? p.dualYear : p.year;
    return !p.month
        || calendar.isDateValid(p.beforeCommonEra ? -written : written, p.month, p.day ? p.day : 1);
}

} // namespace

// Real date texts of other programs' GEDCOM test files.
class TestGedcomDates : public QObject
{
    Q_OBJECT

private slots:
    void everyDateLineParses_data();
    void everyDateLineParses();
    void realTreesParse();
    void versionsAgree();
    void timing();
};

void TestGedcomDates::everyDateLineParses_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("5.5.1") << QStringLiteral("gedcom/gedcom7code/5/date-all.ged");
    QTest::newRow("7") << QStringLiteral("gedcom/gedcom7code/7/date-all.ged");
    QTest::newRow("5.5.1 dual years") << QStringLiteral("gedcom/gedcom7code/5/date-dual-valid.ged");
    QTest::newRow("5.5.1 irregular dual years")
        << QStringLiteral("gedcom/gedcom7code/5/date-dual-invalid.ged");
    QTest::newRow("7 irregular dual years") << QStringLiteral("gedcom/gedcom7code/7/date-dual-invalid.ged");
}

// Runs once for each file of the data table. A failed check returns from the function, so the
// first bad line ends the run for that file, and "where" names the line.
void TestGedcomDates::everyDateLineParses()
{
    KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/gedcom7code");
    QFETCH(QString, file);
    const QList<GedcomLine> lines = readGedcom(sharedTestDataPath(file));
    QVERIFY(!lines.isEmpty());
    // The directory in the path tells the version; the files themselves are not asked.
    const Version version = file.contains(QLatin1String("/7/")) ? Version::Gedcom7 : Version::Gedcom551;
    const GenealogicalDateParser parser;
    int dates = 0;
    int impossible = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const GedcomLine &line = lines.at(i);
        if (line.tag != QLatin1String("DATE"))
            continue;
        const QString where = QStringLiteral("line %1: \"%2\"").arg(line.number).arg(line.payload);
        if (line.payload.isEmpty()) {
            // Version 7 leaves the payload empty when a phrase says it all.
            QVERIFY2(
                i + 1 < lines.size() && lines.at(i + 1).tag == QLatin1String("PHRASE"), qPrintable(where));
            continue;
        }
        ++dates;
        const GenealogicalDate date = parser.parse(line.payload);
        QVERIFY2(date.isValid(), qPrintable(where));
        // Written back in the file's own version, the text is the one read (the 5.5.1 file names
        // calendars with 7.0 keywords, which 5.5.1 writes as escapes).
        QString expected = line.payload;
        if (version == Version::Gedcom551) {
            static const QRegularExpression keyword(
                QStringLiteral("\\b(GREGORIAN|JULIAN|HEBREW|ROMAN|UNKNOWN)\\b"));
            // "JULIAN 1 JAN 1700" is expected back as "@#DJULIAN@ 1 JAN 1700". FRENCH_R needs its
            // own replacement below because the escape has a space where the keyword has an
            // underscore.
            expected.replace(keyword, QStringLiteral("@#D\\1@"));
            expected.replace(QStringLiteral("FRENCH_R"), QStringLiteral("@#DFRENCH R@"));
        }
        // Dates with a phrase are exempt, since toGedcom does not put every phrase into the text.
        QVERIFY2(date.toGedcom(version) == expected || date.hasPhrase(),
            qPrintable(where + QStringLiteral(" written as ") + date.toGedcom(version)));
        QVERIFY2(parser.parse(date.toGedcom()).isSameDate(date), qPrintable(where));

        // Conversions of the Gregorian and Julian calendars agree with Qt's, and a date is refused
        // exactly where Qt's calendar has no such day (these files hold days such as 30 FEB).
        bool checked = true;
        // "real" gathers Qt's verdict over both ends, and one impossible end makes the whole date
        // impossible. "checked" drops to false as soon as one end is in a calendar Qt is not asked
        // about here, since then Qt cannot judge the whole date.
        bool real = true;
        for (const GenealogicalDate::Point *p :
            {&date.first(), date.hasSecond() ? &date.second() : nullptr}) {
            if (!p || p->isNull())
                continue;
            if (p->calendar != Calendar::Gregorian && p->calendar != Calendar::Julian) {
                checked = false;
                continue;
            }
            real = real && qtSaysRealDay(*p);
            // Days are compared only where Qt has the day; for 30 FEB there is nothing to compare
            // with.
            if (qtSaysRealDay(*p))
                QVERIFY2(p->firstJulianDay() == qtJulianDay(*p), qPrintable(where));
        }
        if (checked && !date.isPhraseOnly())
            QVERIFY2(date.isCalendarValid() == real, qPrintable(where));
        // Counts impossible days as well as dates in calendars without a conversion, for the
        // summary line below.
        if (!date.isCalendarValid() && !date.isPhraseOnly())
            ++impossible;
    }
    QVERIFY(dates >= 10);
    qInfo("%s: %d dates, %d without a day of a calendar we convert", qPrintable(file), dates, impossible);
}

void TestGedcomDates::realTreesParse()
{
    // Trees exported by genealogy programs: every date with a year reads (royal92 has two dates
    // without one, which are not dates).
    KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
    const GenealogicalDateParser parser;
    // Three digits in a row serve as the sign of a year: "12 MAR 1850" has them and must parse,
    // "12 MAR" has not and may fail.
    static const QRegularExpression year(QStringLiteral("\\d{3}"));
    for (const char *file : {"gedcom/royal92.ged", "gedcom/pres2020.ged", "gedcom/TGC55C.ged"}) {
        int dates = 0;
        for (const GedcomLine &line : readGedcom(sharedTestDataPath(QLatin1String(file)))) {
            if (line.tag != QLatin1String("DATE") || line.payload.isEmpty())
                continue;
            ++dates;
            const GenealogicalDate date = parser.parse(line.payload.trimmed());
            QVERIFY2(date.isValid() || !line.payload.contains(year),
                qPrintable(QStringLiteral("%1 line %2: %3")
                               .arg(QLatin1String(file))
                               .arg(line.number)
                               .arg(line.payload)));
            // isCalendarValid is also false for a phrase without a date, so phrases are let
            // through separately; other dates that parse must name days that exist.
            QVERIFY2(
                !date.isValid() || date.isCalendarValid() || date.isPhraseOnly(), qPrintable(line.payload));
        }
        // Also fails when a tree could not be opened, because readGedcom then gives no lines. The
        // skip above asks only for the first of the three files.
        QVERIFY(dates > 100);
    }
}

void TestGedcomDates::versionsAgree()
{
    // The 7.0 file holds the 5.5.1 text of each date in a NOTE before the converted DATE; where the
    // converter did not fall back to a phrase holding the old text, our reading of the 5.5.1 text,
    // written as 7.0, is what the converter wrote.
    KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/gedcom7code/7/date-all.ged");
    const QList<GedcomLine> lines =
        readGedcom(sharedTestDataPath(QStringLiteral("gedcom/gedcom7code/7/date-all.ged")));
    const GenealogicalDateParser parser;
    int compared = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // The pair must be adjacent and on the same level, otherwise the NOTE may belong to
        // something else than this DATE.
        if (lines.at(i).tag != QLatin1String("NOTE") || lines.at(i + 1).tag != QLatin1String("DATE")
            || lines.at(i).level != lines.at(i + 1).level)
            continue;
        const QString old = lines.at(i).payload;
        const QString converted = lines.at(i + 1).payload;
        const bool hasPhrase = i + 2 < lines.size() && lines.at(i + 2).tag == QLatin1String("PHRASE");
        const QString phrase = hasPhrase ? lines.at(i + 2).payload : QString();
        if (hasPhrase && phrase == old)
            continue;
        const GenealogicalDate date = parser.parse(old);
        const QString where = QStringLiteral("line %1: \"%2\"").arg(lines.at(i).number).arg(old);
        QVERIFY2(date.isValid(), qPrintable(where));
        QCOMPARE(date.toGedcom(Version::Gedcom7), converted);
        // Without a PHRASE line the expected phrase is empty, so a phrase the parser finds on its
        // own fails here too.
        QCOMPARE(date.phrase(), phrase);
        ++compared;
    }
    // Pairs are skipped for several reasons above; this keeps the test from passing on a handful
    // of them.
    QVERIFY(compared > 1000);
}

void TestGedcomDates::timing()
{
    KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/gedcom7code");
    QStringList texts;
    for (const char *file : {"gedcom/gedcom7code/5/date-all.ged", "gedcom/gedcom7code/7/date-all.ged"}) {
        for (const GedcomLine &line : readGedcom(sharedTestDataPath(QLatin1String(file)))) {
            if (line.tag == QLatin1String("DATE") && !line.payload.isEmpty())
                texts.append(line.payload);
        }
    }
    const GenealogicalDateParser parser;
    // Collects something from each result so that the compiler cannot drop the parsing as unused
    // work. The final check on sum reads it.
    qint64 sum = 0;
    QElapsedTimer timer;
    timer.start();
    const int rounds = 20;
    for (int r = 0; r < rounds; ++r) {
        for (const QString &text : texts)
            sum += parser.parse(text).sortKey() & 1;
    }
    const double parseNs = double(timer.nsecsElapsed()) / (rounds * texts.size());
    // Empties the cache so that the first of the 20 rounds pays for the parsing and the other 19
    // measure lookups.
    DateParser::resetDateCache();
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const QString &text : texts)
            sum += DateParser::dateFromString(text).isValid();
    }
    const double sharedNs = double(timer.nsecsElapsed()) / (rounds * texts.size());
    qInfo("%lld dates of the test files: %.0f ns per parse, %.0f ns per dateFromString (cached after "
          "the first round)",
        qint64(texts.size()), parseNs, sharedNs);

    // Everyday dates, all different, as a large tree's events hold them.
    QStringList everyday;
    const char *const qualifiers[] = {"", "", "", "ABT ", "BEF ", "AFT "};
    // The remainders mix the forms: i = 5 gives "AFT 6 JUN 1605", i = 2 gives "1602" and i = 3
    // gives "BET 1603 AND 1604". Days stop at 28, so they exist in every month.
    for (int i = 0; i < 60000; ++i) {
        const QString year = QString::number(1600 + i % 400);
        switch (i % 4) {
        case 0:
        case 1:
            everyday.append(QLatin1String(qualifiers[i % 6]) + QString::number(1 + i % 28) + QLatin1Char(' ')
                + GenealogicalDate::gregorianMonthCode(1 + i % 12) + QLatin1Char(' ') + year);
            break;
        case 2:
            everyday.append(QLatin1String(qualifiers[i % 6]) + year);
            break;
        default:
            everyday.append(QStringLiteral("BET %1 AND %2").arg(year).arg(1601 + i % 400));
            break;
        }
    }
    // Restarted after the list is built, so that composing the texts is not measured.
    timer.restart();
    for (const QString &text : everyday)
        sum += parser.parse(text).toQDate().isValid();
    qInfo("%lld everyday dates: %.0f ns per parse", qint64(everyday.size()),
        double(timer.nsecsElapsed()) / everyday.size());
    QVERIFY(sum > 0);
}

// The class with Q_OBJECT is declared in a .cpp file, so the .moc include below is needed to bring
// in its meta-object code.
KW_TEST_MAIN(TestGedcomDates)
#include "tst_gedcomdates.moc"
