/*
 * Runs GedcomValidator over whole shared files and over small files built in memory, for GEDCOM 7
 * and for 5.5.1. Qt Test calls each test slot once per row of the slot with the same name plus
 * _data, so a new case is mostly a new row. The fault tests look for one problem with the expected
 * line and wording and let other problems pass. The test of allowed input works the other way
 * round and demands that no error is left. Expected line numbers depend on the header lines the
 * helpers put in front, so a changed helper shifts them.
 */
#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include "KinweaveCore/Gedcom/GedcomValidator.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Feeds the failure messages: one "line: text" entry per problem, with warnings not marked as
// such. An empty list gives an empty string.
QString describe(const QList<GedcomValidator::Problem> &problems)
{
    QStringList lines;
    for (const GedcomValidator::Problem &problem : problems)
        lines.append(QString::number(problem.line) + QStringLiteral(": ") + problem.text);
    return lines.join(u'\n');
}

QByteArray gedcom7(const QByteArray &body, const QByteArray &header = QByteArray())
{
    return "0 HEAD\n1 GEDC\n2 VERS 7.0\n" + header + body + (body.endsWith('\n') ? "" : "\n") + "0 TRLR\n";
}

} // namespace

class TestGedcomValidator : public QObject
{
    Q_OBJECT

private slots:
    // The GEDCOM 7 files of the shared test data are valid; their 5.5.1 partners keep the 5.5.1
    // line rules but for two that break them on purpose (single "@" in texts; a pointer whose case
    // differs from its record's, and one with a space).
    void sharedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("seven");
        QTest::addColumn<bool>("valid");
        // Written as folder/name, the same form as the row names below, because the lookup
        // compares whole strings.
        const QStringList invalid = {QStringLiteral("5/atsign.ged"), QStringLiteral("5/xref-case.ged")};
        const QString root = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code"));
        if (root.isEmpty())
            return;
        for (const QString &folder : {QStringLiteral("5"), QStringLiteral("7")}) {
            // The folder decides the rule set and the list above the verdict, so a file added to
            // either folder becomes a case by itself and is expected to be valid.
            for (const QString &name : QDir(root + u'/' + folder).entryList({QStringLiteral("*.ged")}))
                QTest::newRow(qPrintable(folder + u'/' + name)) << root + u'/' + folder + u'/'
                        + name << (folder == u'7') << !invalid.contains(folder + u'/' + name);
        }
    }

    void sharedFiles()
    {
        // Has to come before the first QFETCH: without the shared files the data slot returns
        // before adding a row, and there would be nothing to fetch.
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/gedcom7code");
        QFETCH(QString, path);
        QFETCH(bool, seven);
        QFETCH(bool, valid);
        GedcomValidator validator;
        // Checked first, so that a validator without its tables is not mistaken for a wrong
        // verdict on the file.
        QVERIFY(validator.tablesLoaded());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QList<GedcomValidator::Problem> problems = GedcomValidator::errorsOnly(
            seven ? validator.validateGedcom7(bytes) : validator.validateGedcom551(bytes));
        // Works in both directions: a valid file must give no error, and a file listed as invalid
        // must give at least one.
        QVERIFY2(problems.isEmpty() == valid, qPrintable(describe(problems)));
        // validate is told no version, so equal counts show that it settled on the same rules as
        // the row. The full lists are counted here, warnings included, and only their sizes are
        // compared.
        QCOMPARE(validator.validate(bytes).size(),
            seven ? validator.validateGedcom7(bytes).size() : validator.validateGedcom551(bytes).size());
    }

    // Each fault of a small GEDCOM 7 file is found, with the line it is on.
    void gedcom7Faults_data()
    {
        // Each row must fill the columns in this order and with these types. The last one is a
        // fragment that the problem's text has to contain, not the whole text.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray person = "0 @I1@ INDI\n";
        QTest::newRow("level jump") << gedcom7(person + "2 DATE 1900") << 5 << QStringLiteral("level 2");
        QTest::newRow("CONC") << gedcom7(person + "1 NOTE a\n2 CONC b") << 6
                              << QStringLiteral("CONC is not allowed");
        QTest::newRow("placement") << gedcom7("0 @F1@ FAM\n1 NAME Berg") << 5
                                   << QStringLiteral("NAME is not allowed");
        QTest::newRow("enumeration") << gedcom7(person + "1 SEX Q") << 5
                                     << QStringLiteral("\"Q\" is not a value");
        QTest::newRow("dual year") << gedcom7(person + "1 BIRT\n2 DATE 1701/99") << 6
                                   << QStringLiteral("type-Date");
        // VEND is a month of the French Republican calendar, so it is a known month but not one of
        // the Julian calendar.
        QTest::newRow("month of another calendar")
            << gedcom7(person + "1 BIRT\n2 DATE JULIAN 3 VEND 1700") << 6 << QStringLiteral("type-Date");
        QTest::newRow("age in words")
            << gedcom7(person + "1 DEAT\n2 AGE 8 years") << 6 << QStringLiteral("type-Age");
        QTest::newRow("age without unit")
            << gedcom7(person + "1 DEAT\n2 AGE <8") << 6 << QStringLiteral("type-Age");
        QTest::newRow("time") << gedcom7("", "1 DATE 1 JAN 2020\n2 TIME 25:00\n") << 5
                              << QStringLiteral("type-Time");
        QTest::newRow("exact date") << gedcom7("", "1 DATE ABT 2020\n") << 4
                                    << QStringLiteral("type-Date#exact");
        QTest::newRow("pointer to nothing") << gedcom7(person + "1 FAMS @F9@") << 5 << QStringLiteral("@F9@");
        // @I1@ does exist, so this row reaches the check of the record type and not the one for
        // missing targets.
        QTest::newRow("pointer to the wrong record")
            << gedcom7(person + "1 FAMC @I1@") << 5 << QStringLiteral("where record-FAM is wanted");
        QTest::newRow("text where a pointer belongs")
            << gedcom7(person + "1 FAMC F1") << 5 << QStringLiteral("needs a pointer");
        QTest::newRow("too many") << gedcom7(person + "1 SEX M\n1 SEX F") << 4
                                  << QStringLiteral("SEX 2 times");
        // Written out in full because the helper would supply the GEDC that has to be absent. A
        // missing child has no line of its own, so its parent's line is expected.
        QTest::newRow("required missing")
            << QByteArray("0 HEAD\n0 TRLR\n") << 1 << QStringLiteral("HEAD lacks GEDC");
        QTest::newRow("record without identifier")
            << gedcom7("0 INDI") << 4 << QStringLiteral("without a cross-reference");
        QTest::newRow("single leading @")
            << gedcom7(person + "1 NOTE @home") << 5 << QStringLiteral("single \"@\"");
        // The helper would add the trailer, so it is not used here. The fault is expected on the
        // last line that exists.
        QTest::newRow("no trailer") << QByteArray("0 HEAD\n1 GEDC\n2 VERS 7.0\n") << 3
                                    << QStringLiteral("0 TRLR");
        QTest::newRow("defined twice") << gedcom7(person + person) << 5 << QStringLiteral("defined twice");
        QTest::newRow("tag definition")
            << gedcom7("", "1 SCHMA\n2 TAG _X\n") << 5 << QStringLiteral("type-TagDef");
        QTest::newRow("latitude") << gedcom7(person + "1 BIRT\n2 PLAC Here\n3 MAP\n4 LATI 91.5\n4 LONG E1")
                                  << 8 << QStringLiteral("type-Latitude");
    }

    void gedcom7Faults()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        const QList<GedcomValidator::Problem> problems = GedcomValidator().validateGedcom7(file);
        // One problem must meet all three conditions at once. A warning does not count, so a fault
        // that was downgraded to a warning fails its row.
        const bool found =
            std::any_of(problems.cbegin(), problems.cend(), [&](const GedcomValidator::Problem &p) {
                return p.line == line && p.text.contains(says) && !p.warning;
            });
        QVERIFY2(found, qPrintable(describe(problems)));
    }

    // What the standard allows passes: escapes, extensions named in SCHMA, all date forms, void
    // pointers, enumeration phrases. An extension it does not name is only a warning.
    void gedcom7Allowed()
    {
        // The second argument goes into the header, so the SCHMA lines that name _LABL and _COLR
        // are read before the records that use them. _OTHER and _EXT are left out of it on
        // purpose.
        const QByteArray file =
            gedcom7("0 @I1@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 NOTE @@home\n2 CONT second\n"
                    "1 BIRT\n2 DATE BET 3 MAR 1700 AND JULIAN 1701\n2 AGE > 3y 2m 1d\n"
                    "1 DEAT Y\n2 DATE FRENCH_R 1 VEND 10\n1 EVEN\n2 TYPE Feast\n"
                    "2 DATE ABT 44 BCE\n1 FAMC @VOID@\n2 PEDI OTHER\n3 PHRASE raised\n"
                    "1 _LABL Researched\n2 _COLR #46A758\n3 ANYTHING goes\n1 _OTHER x\n"
                    "0 @N1@ SNOTE shared\n0 _EXT\n",
                "1 SCHMA\n2 TAG _LABL https://example.org/labl\n2 TAG _COLR https://example.org/colr\n"
                "1 DATE 1 JAN 2020\n2 TIME 23:59:00.5Z\n");
        const QList<GedcomValidator::Problem> problems = GedcomValidator().validateGedcom7(file);
        QVERIFY2(GedcomValidator::errorsOnly(problems).isEmpty(), qPrintable(describe(problems)));
        QStringList warned;
        // Takes the third word of each text, since section counts from 0. The comparison below
        // thus relies on the warning's wording having the tag in that place.
        for (const GedcomValidator::Problem &problem : problems)
            warned.append(problem.text.section(u' ', 2, 2));
        // Compares order and number too: a second warning for the same tag, or one for _LABL,
        // _COLR or the ANYTHING line below it, would fail here.
        QCOMPARE(warned, QStringList({QStringLiteral("_OTHER"), QStringLiteral("_EXT")}));
    }

    // The 5.5.1 line rules.
    void gedcom551Faults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("long line") << gedcomFile("0 @I1@ INDI\n1 NOTE " + QByteArray(250, 'x')) << 6
                                   << QStringLiteral("255");
        QTest::newRow("single @") << gedcomFile("0 @I1@ INDI\n1 NOTE a@b.org") << 6
                                  << QStringLiteral("single \"@\"");
        QTest::newRow("pointer to nothing")
            << gedcomFile("0 @I1@ INDI\n1 FAMS @F1@") << 6 << QStringLiteral("@F1@");
        QTest::newRow("level jump") << gedcomFile("0 @I1@ INDI\n3 DATE 1900") << 6
                                    << QStringLiteral("level 3");
        QTest::newRow("no level") << gedcomFile("0 @I1@ INDI\nNAME x") << 6 << QStringLiteral("no level");
    }

    void gedcom551Faults()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        const QList<GedcomValidator::Problem> problems = GedcomValidator().validateGedcom551(file);
        // Unlike the GEDCOM 7 test, this accepts a matching problem whether or not it is a
        // warning.
        const bool found = std::any_of(problems.cbegin(), problems.cend(),
            [&](const GedcomValidator::Problem &p) { return p.line == line && p.text.contains(says); });
        QVERIFY2(found, qPrintable(describe(problems)));
        // Calendar escapes and doubled "@" are no faults.
        const QByteArray fine =
            gedcomFile("0 @I1@ INDI\n1 NOTE a@@b.org\n1 BIRT\n2 DATE @#DJULIAN@ 1700", "UTF-8");
        // Asks for an entirely empty list, so a warning would fail it as well. It does not depend
        // on the row and is repeated for each one.
        QVERIFY2(GedcomValidator().validateGedcom551(fine).isEmpty(),
            qPrintable(describe(GedcomValidator().validateGedcom551(fine))));
    }
};

KW_TEST_MAIN(TestGedcomValidator)
#include "tst_gedcomvalidator.moc"
