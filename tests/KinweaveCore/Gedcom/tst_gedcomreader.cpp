#include "TestSupport.h"

#include "GedcomTestHelpers.h"

#include <QFile>
#include <QRandomGenerator>

class TestGedcomReader : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
        QTest::newRow("LFCR") << QByteArray("\n\r"); // an empty line between every two
    }

    void lineEnds()
    {
        QFETCH(QByteArray, lineEnd);
        const QByteArray body = "0 @I1@ INDI\n1 NAME John /Smith/\n1 NOTE first\n2 CONT second\n0 @I2@ INDI";
        const GedcomDocument document = readGedcom(gedcomFile(body, "UTF-8", "5.5.1", lineEnd));
        QVERIFY(document.isOk());
        QCOMPARE(document.records.size(), size_t(4));
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->children.size(), size_t(2));
        QCOMPARE(person->children[1].value, QStringLiteral("first\nsecond"));
        // Line numbers count every line end once (and the empty lines between LF CR pairs).
        const int step = lineEnd == "\n\r" ? 2 : 1;
        QCOMPARE(person->line, 1 + 4 * step);
        QCOMPARE(person->children[1].line, 1 + 6 * step);
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    void mixedLineEndsAndBlankLines()
    {
        const QByteArray file =
            "0 HEAD\r\n1 CHAR UTF-8\r\r\n\n   \n0 @I1@ INDI\r1 NAME A /B/\n\t2 GIVN A\r\n0 TRLR";
        const GedcomDocument document = readGedcom(file);
        QVERIFY(document.isOk());
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->line, 6);
        QCOMPARE(person->children.at(0).children.at(0).value, QStringLiteral("A"));
        QCOMPARE(person->children.at(0).children.at(0).line, 8);
        QCOMPARE(document.lineCount, 9);
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    void continuationLines()
    {
        const QByteArray body = "0 @N1@ NOTE This is a lo\n"
                                "1 CONC ng word and\n"
                                "1 CONT \n"
                                "1 CONT   indented after an empty line.\n"
                                "1 CONC  Trailing space kept: \n"
                                "1 CONC end";
        const GedcomDocument document = readGedcom(gedcomFile(body));
        const GedcomNode *note = findRecord(document, QStringLiteral("N1"));
        QVERIFY(note);
        QCOMPARE(note->value,
            QStringLiteral(
                "This is a long word and\n\n  indented after an empty line. Trailing space kept: end"));
        QVERIFY(note->children.empty());
        QCOMPARE(note->continuationLines, 5);
        QCOMPARE(note->lineCountOfSubtree(), 6);
    }

    void escapes_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("value");
        QTest::newRow("5: doubled") << QByteArray("5.5.1") << QByteArray("mail@@example.org")
                                    << QStringLiteral("mail@example.org");
        QTest::newRow("5: leading") << QByteArray("5.5.1") << QByteArray("@@home") << QStringLiteral("@home");
        QTest::newRow("5: single kept")
            << QByteArray("5.5.1") << QByteArray("a @ b") << QStringLiteral("a @ b");
        QTest::newRow("5: calendar") << QByteArray("5.5.1") << QByteArray("@#DJULIAN@ 1 JAN 1700")
                                     << QStringLiteral("JULIAN 1 JAN 1700");
        QTest::newRow("5: calendar with blank")
            << QByteArray("5.5.1") << QByteArray("ABT @#DFRENCH R@ 5 VEND 0010")
            << QStringLiteral("ABT FRENCH_R 5 VEND 0010");
        QTest::newRow("5: other escape")
            << QByteArray("5.5.1") << QByteArray("x @#OLD@ y") << QStringLiteral("x y");
        QTest::newRow("7: doubled inside kept")
            << QByteArray("7.0") << QByteArray("mail@@example.org") << QStringLiteral("mail@@example.org");
        QTest::newRow("7: leading") << QByteArray("7.0") << QByteArray("@@home @@")
                                    << QStringLiteral("@home @@");
    }

    void escapes()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, payload);
        QFETCH(QString, value);
        const QByteArray tag = version.startsWith('7') ? "SNOTE" : "NOTE";
        const GedcomDocument document =
            readGedcom(gedcomFile("0 @N1@ " + tag + " " + payload + "\n1 CONT " + payload, "UTF-8", version));
        const GedcomNode *note = findRecord(document, QStringLiteral("N1"));
        QVERIFY(note);
        QCOMPARE(note->value, value + u'\n' + value);
        QVERIFY(!note->isPointer());
    }

    void lexicalTolerance()
    {
        // Lower-case tags, tabs and runs of blanks between the fields, leading blanks, a long line.
        const QByteArray longText(20000, 'x');
        const QByteArray body = "0\t@I1@   indi\n"
                                "   1 name\tJohn /Smith/\n"
                                "1 _custom  two  blanks\n"
                                "1 NOTE "
            + longText
            + "\n"
              "1 FAMS  @F1@ \n"
              "0 @F1@ FAM\n"
              "1 HUSB @I1@\n"
              "0 @N X@ NOTE id with a blank";
        const GedcomDocument document = readGedcom(gedcomFile(body));
        QVERIFY(document.isOk());
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->tag, QStringLiteral("INDI"));
        QCOMPARE(person->tagKey, u"INDI"_tag);
        QCOMPARE(person->children.at(0).tag, QStringLiteral("NAME"));
        QCOMPARE(person->children.at(0).value, QStringLiteral("John /Smith/"));
        QCOMPARE(person->children.at(1).tag, QStringLiteral("_CUSTOM"));
        QCOMPARE(person->children.at(1).value, QStringLiteral(" two  blanks"));
        QCOMPARE(person->children.at(2).value.size(), 20000);
        QCOMPARE(person->children.at(3).pointer, QStringLiteral("F1"));
        QVERIFY(findRecord(document, QStringLiteral("N X")));
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    void pointers()
    {
        const QByteArray body = "0 @I1@ INDI\n1 FAMC @F1@\n1 NOTE @N1@\n1 NOTE @ not a pointer @x\n"
                                "1 NOTE @@I1@@\n1 NOTE @#DJULIAN@\n0 @F1@ FAM\n1 HUSB @VOID@";
        const GedcomDocument five = readGedcom(gedcomFile(body));
        const GedcomNode *person = findRecord(five, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->children.at(0).pointer, QStringLiteral("F1"));
        QCOMPARE(person->children.at(1).pointer, QStringLiteral("N1"));
        QVERIFY(!person->children.at(2).isPointer());
        QCOMPARE(person->children.at(3).value, QStringLiteral("@I1@"));
        QVERIFY(!person->children.at(3).isPointer());
        QVERIFY(!person->children.at(4).isPointer());
        // "@VOID@" is a pointer to nothing only in GEDCOM 7.
        QCOMPARE(findRecord(five, QStringLiteral("F1"))->children.at(0).pointer, QStringLiteral("VOID"));
        const GedcomDocument seven = readGedcom(gedcomFile("0 @F1@ FAM\n1 HUSB @VOID@", "", "7.0"));
        const GedcomNode &husband = findRecord(seven, QStringLiteral("F1"))->children.at(0);
        QVERIFY(husband.isVoidPointer);
        QVERIFY(!husband.isPointer());
    }

    void structuralRepairs()
    {
        const QByteArray body = "0 @I1@ INDI\n"
                                "1 BIRT\n"
                                "3 DATE 1900\n" // level jump: becomes a child of BIRT
                                "1 NOTE A long note\n"
                                "broken off by a raw line break\n" // kept as a line of the note
                                "1 SEX M\n"
                                "this line has no level\n" // not after a text: not taken
                                "\x01\x02 binary junk\n"
                                "0 CONT orphan continuation\n"
                                "1 NAME orphan under nothing\n"
                                "0 @I2@ INDI\n"
                                "1 NOTE x\n"
                                "2 CONC y";
        const GedcomDocument document = readGedcom(gedcomFile(body, "UTF-8", "7.0"));
        QVERIFY(document.isOk());
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->children.at(0).children.at(0).tag, QStringLiteral("DATE"));
        QCOMPARE(person->children.at(0).children.at(0).level, 2);
        QCOMPARE(person->children.at(1).value, QStringLiteral("A long note\nbroken off by a raw line break"));
        QCOMPARE(findRecord(document, QStringLiteral("I2"))->children.at(0).value, QStringLiteral("xy"));

        const QStringList keys = issueKeys(document.issues);
        QCOMPARE(keys,
            QStringList({GedcomIssueKey::LevelJump, GedcomIssueKey::LineJoinedToPrevious,
                GedcomIssueKey::InvalidLine, GedcomIssueKey::ContinuationWithoutParent,
                GedcomIssueKey::ContinuationWithoutParent, GedcomIssueKey::ConcInGedcom7}));
        const GedcomIssue &jump = document.issues.at(0);
        QCOMPARE(jump.line, 7);
        QCOMPARE(jump.arguments, QStringList({"3", "1"}));
        const GedcomIssue &invalid = document.issues.at(2);
        QCOMPARE(invalid.line, 11);
        QCOMPARE(invalid.lineCount, 2); // the two broken lines make one issue
        QCOMPARE(document.issues.at(4).line, 14);
    }

    void headerAndTrailer()
    {
        // No header, data after the trailer: read, with issues.
        const GedcomDocument document = readGedcom("0 @I1@ INDI\n1 NAME A\n0 TRLR\n0 @I2@ INDI\n1 NAME B\n");
        QVERIFY(document.isOk());
        QCOMPARE(document.records.size(), size_t(2));
        QCOMPARE(issueKeys(document.issues),
            QStringList({GedcomIssueKey::MissingHeader, GedcomIssueKey::DataAfterTrailer}));
        QCOMPARE(document.issues.at(1).line, 4);
        QCOMPARE(document.issues.at(1).lineCount, 2);

        // A file cut off in the middle: everything before the cut, and the missing trailer.
        const QByteArray full = gedcomFile("0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1 JAN 1900");
        const GedcomDocument truncated = readGedcom(full.left(full.indexOf("2 DATE") + 10));
        QVERIFY(truncated.isOk());
        QCOMPARE(findRecord(truncated, QStringLiteral("I1"))->children.at(1).children.at(0).value,
            QStringLiteral("1 J"));
        QCOMPARE(issueKeys(truncated.issues), QStringList({GedcomIssueKey::MissingTrailer}));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << QString::fromLatin1(GedcomIssueKey::ErrorEmptyFile);
        QTest::newRow("blanks") << QByteArray(" \r\n\t\n")
                                << QString::fromLatin1(GedcomIssueKey::ErrorEmptyFile);
        QTest::newRow("PNG renamed") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20)
                                     << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
        QTest::newRow("word processor")
            << QByteArray("{\\rtf1\\ansi Hello}") << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
        QTest::newRow("starts at level 1")
            << QByteArray("1 NAME x\n0 TRLR") << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
        QTest::newRow("UTF-16 text") << QByteArray("H\0e\0l\0l\0o\0", 10)
                                     << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
    }

    void refusedInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        bool asked = false;
        GedcomReader reader;
        reader.setAskForCustomEncoding([&](GedcomEncoding, GedcomEncoding) {
            asked = true;
            return GedcomEncoding::Utf8;
        });
        const GedcomDocument document = reader.readData(bytes);
        QCOMPARE(document.status, GedcomDocument::Status::Failed);
        QCOMPARE(document.errorKey, error);
        QVERIFY(!document.errorDescription().isEmpty());
        QVERIFY(document.records.empty());
        QVERIFY(!asked); // nobody is asked for the character set of a picture
    }

    void missingFile()
    {
        GedcomReader reader;
        const GedcomDocument document = reader.readFile(QStringLiteral("/nonexistent/file.ged"));
        QCOMPARE(document.status, GedcomDocument::Status::Failed);
        QCOMPARE(document.errorKey, QString::fromLatin1(GedcomIssueKey::ErrorCannotOpen));
        QVERIFY(document.errorDescription().contains(QStringLiteral("/nonexistent/file.ged")));
    }

    void onlyHeaderAndTrailer()
    {
        const GedcomDocument document = readGedcom("0 HEAD\n0 TRLR\n");
        QVERIFY(document.isOk());
        QCOMPARE(document.records.size(), size_t(2));
        QVERIFY(document.issues.isEmpty());
        QVERIFY(GedcomInterpreter().interpret(document).isEmpty());
    }

    // Damaged copies of the fixtures (cut short, bytes flipped, lines swapped) are read without a
    // crash, and whatever is read is a consistent tree.
    void mutatedFixtures()
    {
        QStringList paths = {testDataPath(QStringLiteral("gedcom/ansel.ged")),
            testDataPath(QStringLiteral("gedcom/sample.ged"))};
        const QString torture = sharedTestDataPath(QStringLiteral("gedcom/TGC55C.ged"));
        if (!torture.isEmpty())
            paths.append(torture);
        QRandomGenerator random(20240601);
        for (const QString &path : paths) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray original = file.readAll();
            for (int round = 0; round < 60; ++round) {
                QByteArray bytes = original;
                switch (round % 4) {
                case 0:
                    bytes.truncate(qsizetype(random.bounded(quint32(bytes.size()))));
                    break;
                case 1:
                    for (int i = 0; i < 20; ++i)
                        bytes[qsizetype(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
                    break;
                case 2:
                    for (int i = 0; i < 20; ++i) {
                        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
                        bytes[at] = char(uchar(bytes.at(at)) ^ (1u << random.bounded(8)));
                    }
                    break;
                case 3: {
                    QList<QByteArray> lines = bytes.split('\n');
                    for (int i = 0; i < 10 && lines.size() > 2; ++i)
                        lines.swapItemsAt(qsizetype(random.bounded(quint32(lines.size()))),
                            qsizetype(random.bounded(quint32(lines.size()))));
                    bytes = lines.join('\n');
                    break;
                }
                }
                GedcomReader reader;
                reader.setAskForCustomEncoding(
                    [](GedcomEncoding proposed, GedcomEncoding) { return proposed; });
                const GedcomDocument document = reader.readData(bytes);
                const GedcomData data = GedcomInterpreter().interpret(document);
                if (!document.isOk())
                    continue;
                // Every link in the result points to something that is there.
                for (const GedcomFamily &family : data.families) {
                    for (const GedcomChildLink &child : family.children)
                        QVERIFY(data.person(child.personXref));
                    if (!family.husbandXref.isEmpty())
                        QVERIFY(data.person(family.husbandXref));
                }
                for (const GedcomPerson &person : data.persons) {
                    for (const GedcomFamilyLink &link : person.familiesAsChild)
                        QVERIFY(data.family(link.familyXref));
                    for (const GedcomCitation &citation : person.citations)
                        QVERIFY(data.source(citation.sourceXref));
                    for (const GedcomEvent &event : person.events)
                        QVERIFY(event.placeIndex < int(data.places.size()));
                }
            }
        }
    }
};

KW_TEST_MAIN(TestGedcomReader)
#include "tst_gedcomreader.moc"
