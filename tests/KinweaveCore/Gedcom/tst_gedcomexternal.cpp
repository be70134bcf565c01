/*
 * Runs the GEDCOM reader and the interpreter over large real trees and checks the result against
 * figures known for those files. A test hands a relative path to interpretFile, which reads the
 * file into a GedcomDocument and turns that into GedcomData; the assertions then look records up
 * by their identifiers. The document comes back too where a test needs the status, encoding or
 * version of the file. The timing test takes another way, through GedcomImportSummary, which reads
 * and interprets in one call. The tests skip themselves when the shared data folder is absent.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImportSummary.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include <QDir>

// GEDCOM files written by other programs and test suites (in the shared test data beside the
// project): counts, content and robustness. Timings are printed, not asserted.
class TestGedcomExternal : public QObject
{
    Q_OBJECT

private:
    // A failed read is not noticed here. A caller that wants to know passes documentOut and checks
    // isOk on it; without it, a missing file shows up as missing records.
    static GedcomData interpretFile(const QString &relative, GedcomDocument *documentOut = nullptr)
    {
        GedcomReader reader;
        GedcomDocument document = reader.readFile(sharedTestDataPath(relative));
        GedcomData data = GedcomInterpreter().interpret(document);
        // Moved out after interpreting, because interpret still needs the document.
        if (documentOut)
            *documentOut = std::move(document);
        return data;
    }

    // The interpreter lists sources written in place beside the real source records and marks them
    // isInline. Leaving those out gives the number of source records in the file, which is 2 for
    // TGC55C.
    static int recordSources(const GedcomData &data)
    {
        return int(std::count_if(
            data.sources.begin(), data.sources.end(), [](const GedcomSource &s) { return !s.isInline; }));
    }

private slots:
    void counts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("families");
        QTest::addColumn<int>("sources");
        QTest::addColumn<GedcomEncoding>("encoding");
        QTest::newRow("TGC55C") << QStringLiteral("gedcom/TGC55C.ged") << 15 << 7 << 2
                                << GedcomEncoding::Ansel;
        QTest::newRow("royal92") << QStringLiteral("gedcom/royal92.ged") << 3010 << 1422 << 0
                                 << GedcomEncoding::Ansel;
        QTest::newRow("pres2020") << QStringLiteral("gedcom/pres2020.ged") << 2322 << 1115 << 91
                                  << GedcomEncoding::Utf8;
    }

    void counts()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom");
        QFETCH(QString, file);
        QFETCH(int, persons);
        QFETCH(int, families);
        QFETCH(int, sources);
        QFETCH(GedcomEncoding, encoding);
        GedcomDocument document;
        const GedcomData data = interpretFile(file, &document);
        QVERIFY(document.isOk());
        QCOMPARE(document.encoding, encoding);
        QCOMPARE(int(data.persons.size()), persons);
        QCOMPARE(int(data.families.size()), families);
        QCOMPARE(recordSources(data), sources);
        // Decoding with the wrong character set would bring undecodable bytes, so this check backs
        // up the encoding compared above.
        QVERIFY(!findIssue(data.issues, GedcomIssueKey::InvalidBytes));
        QVERIFY(!findIssue(data.issues, GedcomIssueKey::BrokenPointer));
        // Both sides of every family link agree.
        for (const GedcomFamily &family : data.families) {
            // The walk starts at the family: a CHIL link must lead to a person whose own list
            // names the same family. Links to the parents are not compared here.
            for (const GedcomChildLink &child : family.children) {
                const GedcomPerson *person = data.person(child.personXref);
                // QVERIFY leaves the test when it fails, so the lines below do not follow a null
                // pointer.
                QVERIFY(person);
                QVERIFY(std::any_of(person->familiesAsChild.begin(), person->familiesAsChild.end(),
                    [&](const GedcomFamilyLink &link) { return link.familyXref == family.xref; }));
            }
        }
    }

    void tortureTest()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/TGC55C.ged");
        const GedcomData data = interpretFile(QStringLiteral("gedcom/TGC55C.ged"));
        // The ANSEL notes: every accented letter composed, nothing undecodable.
        const GedcomNote *accents = data.note(QStringLiteral("N24"));
        QVERIFY(accents);
        // ANSEL writes an accent before its letter, Unicode puts it after. Where Unicode has one
        // character for the pair the text holds that (À is U+00C0); B with a grave has none, so it
        // stays as B followed by U+0300.
        QVERIFY(accents->text.contains(QStringLiteral("\u00C0B\u0300C\u0300D\u0300\u00C8"))); // ÀB̀C̀D̀È
        QVERIFY(accents->text.contains(QStringLiteral("\u1EA2B\u0309C\u0309"))); // ẢB̉C̉
        QVERIFY(accents->text.contains(QStringLiteral("\u00F1\u00F5p\u0303"))); // ñõp̃
        const GedcomNote *specials = data.note(QStringLiteral("N25"));
        // These signs stand alone and take no accent, so they test the plain character table
        // instead of the composing.
        for (const QString &special :
            {QStringLiteral("(\u0141)"), QStringLiteral("(\u00D8)"), QStringLiteral("(\u01A0)"),
                QStringLiteral("(\u02BC)"), QStringLiteral("(\u00A3)"), QStringLiteral("(\u00DF)")})
            QVERIFY2(specials->text.contains(special), qPrintable(special));
        QCOMPARE(data.header.copyright.left(1), QStringLiteral("\u00A9"));

        const GedcomPerson *locked = data.person(QStringLiteral("PERSON3"));
        QVERIFY(locked->isLocked);
        QVERIFY(data.person(QStringLiteral("PERSON4"))->isPrivate);
        const GedcomPerson *joseph = data.person(QStringLiteral("PERSON1"));
        QCOMPARE(joseph->name.nickname, QStringLiteral("Joe"));
        // The sizes are compared before the second family is taken by its index below; the order
        // of the families is the order expected from the file.
        QCOMPARE(joseph->additionalNames.size(), 2);
        QCOMPARE(joseph->familiesAsChild.size(), 2);
        QCOMPARE(joseph->familiesAsChild[1].relationType, 1); // PEDI adopted
        QVERIFY(std::any_of(joseph->events.begin(), joseph->events.end(),
            [](const GedcomEvent &e) { return e.tag == u"CREM"; })); // "Y" only, still an event
        QCOMPARE(joseph->facts.size(), 13);
        // "@@" in notes reads as one "@".
        QVERIFY(data.note(QStringLiteral("N20"))->text.contains(QStringLiteral("A single @ sign")));
        QVERIFY(data.note(QStringLiteral("N20"))->text.contains(QStringLiteral("The word TEST should")));
        QVERIFY(findIssue(data.issues, GedcomIssueKey::EmbeddedMediaNotTaken));
        const GedcomIssue *custom = findIssue(data.issues, GedcomIssueKey::VendorTagNotTaken);
        QVERIFY(custom);
        QCOMPARE(custom->tag, QStringLiteral("_HME"));
        // Links to files of every kind, web links included.
        QHash<GedcomMediaKind, int> kinds;
        // Counting into a hash lets a kind that never occurs read as 0 through value(), so its
        // comparison fails with a number.
        for (const GedcomMedia &medium : data.media)
            ++kinds[medium.kind()];
        QCOMPARE(kinds.value(GedcomMediaKind::URL), 4);
        QCOMPARE(kinds.value(GedcomMediaKind::PDF), 1);
        QVERIFY(kinds.value(GedcomMediaKind::Picture) >= 15);
        QCOMPARE(kinds.value(GedcomMediaKind::Audio), 2);
        QCOMPARE(kinds.value(GedcomMediaKind::Video), 2);
    }

    void presidents()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/pres2020.ged");
        const GedcomData data = interpretFile(QStringLiteral("gedcom/pres2020.ged"));
        const GedcomPerson *clinton = data.person(QStringLiteral("I1"));
        QVERIFY(clinton);
        QCOMPARE(clinton->name.given, QStringLiteral("William Jefferson"));
        QCOMPARE(clinton->name.surname, QStringLiteral("Clinton"));
        const GedcomEvent &birth = *std::find_if(clinton->events.begin(), clinton->events.end(),
            [](const GedcomEvent &e) { return e.tag == u"BIRT"; });
        // An event holds just an index into the places of the data; data.place turns it into the
        // place with its separate parts.
        const GedcomPlace *hope = data.place(birth.placeIndex);
        QCOMPARE(hope->place, QStringLiteral("Hope"));
        QCOMPARE(hope->county, QStringLiteral("Hempstead"));
        QCOMPARE(hope->state, QStringLiteral("Arkansas"));
        QCOMPARE(hope->country, QStringLiteral("USA"));
        // QCOMPARE allows doubles a tiny relative difference, so the parsed coordinate need not
        // match to the last bit. West is negative, hence the sign of the longitude.
        QCOMPARE(*hope->latitude, 33.6671);
        QCOMPARE(*hope->longitude, -93.5916);
        QCOMPARE(clinton->referenceNumber(), QStringLiteral("Clinton-1"));
        // The 171 media records point to Windows paths: kept as paths with '/', none a web link.
        QCOMPARE(data.media.size(), size_t(171));
        // A path written as C:\FTM\a.jpg has to come out as C:/FTM/a.jpg, with the drive letter
        // still in front.
        for (const GedcomMedia &medium : data.media)
            QVERIFY2(medium.files.first().path.startsWith(QLatin1String("C:/FTM/")),
                qPrintable(medium.files.first().path));
        const GedcomCounts counts = data.counts();
        QCOMPARE(counts.sources, 91);
        QCOMPARE(counts.citations, 2587);
        QVERIFY(std::all_of(data.places.begin(), data.places.end(),
            [](const GedcomPlace &place) { return !place.text.isEmpty(); }));
    }

    // Each 5.5.1 file of the converter's test suite interprets to the same content as its 7.0
    // partner.
    void gedcom5And7Agree_data()
    {
        QTest::addColumn<QString>("name");
        const QString folder = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code/5"));
        // Without the folder, one placeholder row still lets the test function run and report the
        // skip.
        if (folder.isEmpty()) {
            QTest::newRow("absent") << QString();
            return;
        }
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // A file without a partner of the same name in the other folder has nothing to be
            // compared with and gets no row.
            if (!sharedTestDataPath(QStringLiteral("gedcom/gedcom7code/7/") + file).isEmpty())
                QTest::newRow(qPrintable(file)) << file;
        }
    }

    void gedcom5And7Agree()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/gedcom7code");
        QFETCH(QString, name);
        GedcomDocument five;
        GedcomDocument seven;
        const GedcomData fiveData = interpretFile(QStringLiteral("gedcom/gedcom7code/5/") + name, &five);
        const GedcomData sevenData = interpretFile(QStringLiteral("gedcom/gedcom7code/7/") + name, &seven);
        QVERIFY(five.isOk());
        QVERIFY(seven.isOk());
        // Makes sure that two versions are really compared, and not the same one twice.
        QVERIFY(!five.isGedcom7());
        QVERIFY(seven.isGedcom7());
        const QStringList fiveLines = canonicalContent(fiveData);
        QStringList sevenLines = canonicalContent(sevenData);
        // Where the converter added what GEDCOM 5 only implied: a stillborn person has died.
        if (name == u"age-valid.ged") {
            // removeOne returns false if no line matches exactly, so the exception also proves
            // that the converter's extra death event is there, word for word.
            QVERIFY(sevenLines.removeOne(QStringLiteral(
                "P1 event _PersonEvent_Death type= value= descriptor= date= place= age=stillborn cause= "
                "agency= notes=[] citations=[] media=[]")));
        }
        // Runs to the longer list. Past its end value() gives an empty string, so with 10 lines
        // against 11 the eleventh is shown against nothing, which says more than two differing
        // sizes.
        for (qsizetype i = 0; i < qMax(fiveLines.size(), sevenLines.size()); ++i)
            QCOMPARE(fiveLines.value(i), sevenLines.value(i));
    }

    void figures()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom");
        for (const char *file : {"gedcom/royal92.ged", "gedcom/pres2020.ged"}) {
            // The best of a few runs: the machine may be busy with other work.
            GedcomImportSummary best;
            for (int run = 0; run < 5; ++run) {
                const GedcomImportSummary summary =
                    GedcomImportSummary::ofFile(sharedTestDataPath(QLatin1String(file)));
                QCOMPARE(summary.status, GedcomDocument::Status::Ok);
                // The first run always counts, since best is still empty then and its time means
                // nothing.
                if (run == 0 || summary.seconds() < best.seconds())
                    best = summary;
            }
            // Seconds times 1e3 are milliseconds, and megabytes are counted as 1e6 bytes: 500000
            // bytes read in 0.005 s print as 5.0 ms and 100 MB/s.
            qInfo("%s: read %.1f ms (%.0f MB/s), interpret %.1f ms", file, best.readSeconds * 1e3,
                double(best.bytes) / best.readSeconds / 1e6, best.interpretSeconds * 1e3);
            const QString text = best.toText();
            // The line breaks on both sides tie the match to a whole line, so 3010 would not be
            // found inside 30101. The seconds differ from run to run, so only the start of their
            // line is checked.
            QVERIFY(text.contains(QStringLiteral("\npersons %1\n").arg(best.counts.persons)));
            QVERIFY(text.contains(QStringLiteral("\nseconds ")));
        }
    }
};

KW_TEST_MAIN(TestGedcomExternal)
#include "tst_gedcomexternal.moc"
