#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include "KinweaveCore/Support/Parallel.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <functional>

namespace {

// Everything the tree build carries from line to line, over and over: continuation lines (also at
// level 0 and under nothing), lines without a level, binary junk, level jumps, orphan lines,
// records without an identifier, notes broken by raw line breaks, blank lines and the old
// end-of-file mark, escapes, pointers, lower-case tags and leading blanks, with line ends of every
// kind mixed. nonAscii is a name in the file's character set; junk, bytes that are invalid in it.
QByteArray awkwardGedcom(int records, const QByteArray &version, const QByteArray &charset,
    const QByteArray &nonAscii, const QByteArray &junk = "\x01\x02")
{
    // The seed is the number of records, so the same count gives the same sequence of record kinds
    // and line ends on every run. The version, character set and name draw no random numbers: the
    // rows with 800 records differ in their bytes, not in their layout.
    QRandomGenerator random(records);
    QList<QByteArray> lines = {"0 HEAD", "1 GEDC", "2 VERS " + version, "1 CHAR " + charset};
    for (int i = 1; i <= records; ++i) {
        const QByteArray n = QByteArray::number(i);
        // bounded(10) gives 0 to 9, so the nine cases and the default are equally likely. With
        // 9000 records about 900 of each kind are expected; with very few records some kinds may
        // be absent, and a test that demands certain issue keys needs enough records to meet them.
        switch (random.bounded(10)) {
        case 0:
            // A well-formed person among the broken records. The second blank after CONC belongs
            // to the value, and the CONT without a value adds an empty line to the note.
            lines += {"0 @I" + n + "@ INDI", "1 NAME Anna /" + nonAscii + "/", "1 BIRT", "2 DATE 1 JAN 1900",
                "2 PLAC Town " + n, "1 NOTE first part", "2 CONC  continued", "2 CONT", "2 CONT next line",
                "1 FAMS @F" + n + "@"};
            break;
        case 1:
            lines +=
                {"0 NOTE a record without an identifier " + nonAscii, "1 CONT second line", "1 CONC more"};
            break;
        case 2:
            // The two lines without a level follow a text, so they are taken as further lines of
            // the note. The SOUR line after them must still find its place under the note record,
            // not under the joined text.
            lines += {"0 @N" + n + "@ NOTE a note", "broken off by a raw line break " + nonAscii, "and again",
                "1 SOUR @S" + n + "@", "2 PAGE 12"};
            break;
        case 3:
            // The levels go 1, 3, 5, which is two jumps in a row. The lines without a level come
            // after a PLAC, not after a text, so they cannot be joined to anything. The valid SEX
            // line near the end separates one run of bad lines from the next, which matters
            // because neighbouring bad lines are gathered into one issue.
            lines += {"0 @I" + n + "@ INDI", "1 BIRT", "3 DATE 1900", "5 PLAC deeper still",
                "this line has no level " + nonAscii, "", "bad after a blank line", "\x1A",
                junk + " binary junk", "1", QByteArray(120, 'x') + " a long bad line", "1 SEX F",
                "bad again"};
            break;
        case 4:
            // A continuation at level 0 has nothing to continue, and the lines at levels 1 and 2
            // after it have no record to hang under. Where the tree is built in parts, a part that
            // starts here has to reach the same verdict as one pass over the whole text.
            lines += {"0 CONT orphan continuation", "1 NAME orphan under nothing", "2 DATE orphan",
                "0 conc " + nonAscii};
            break;
        case 5:
            // Valid lines in unusual dress: leading blanks and a tab, lower-case tags, a pointer
            // to nothing, doubled at signs, a known and an unknown calendar escape, and a value
            // that keeps one of its two leading blanks.
            lines += {"   0 @F" + n + "@ fam", "\t1 husb @I" + n + "@", "1 WIFE @VOID@",
                "1 NOTE @@mail@@example.org @#DJULIAN@ 1 JAN 1700 @#DUNKNOWN@ x", "1 _CUSTOM  two  blanks"};
            break;
        case 6:
            lines += {"", "   ", "\x1A", "0 @S" + n + "@ SOUR", "1 TITL A title", "1 TEXT some text",
                "raw line in the text", "", "2 CONC after a blank line"};
            break;
        case 7:
            // The bad line comes directly after a record line, before the record has a child, and
            // the next line jumps from level 0 to 2. The continuation at level 0 then leaves the
            // two lines after it without a parent.
            lines += {"0 @I" + n + "@ INDI", "bad right after the record line", "2 NAME jumped",
                "0 CONC continuation at level 0", "1 DATE orphan after it", "1 PLAC and another"};
            break;
        case 8:
            lines += {"0 @X" + n + "@ _CUSTOM value " + nonAscii, "1 _SUB", "2 _SUB2", "3 _SUB3 deep",
                "1 OBJE", "2 FILE a.jpg"};
            break;
        default:
            lines += {"0 @R" + n + "@ REPO", "1 NAME Archive", "1 NOTE " + QByteArray(300, 'y'),
                "2 CONT " + nonAscii};
            break;
        }
    }
    // A person and some garbage behind the trailer, so that each text made here ends with data
    // after its trailer. largeFile cuts the text before this trailer when it repeats the records.
    lines += {"0 TRLR", "0 @I0@ INDI", "1 NAME after the trailer", "", "garbage after the trailer"};
    // Line ends are drawn per line, so they also meet each other: an empty line ended by LF after
    // a line ended by CR reads as one CRLF, while LF CR adds an empty line. The number of lines in
    // the text is therefore not the number of entries in the list.
    static const char *const lineEnds[] = {"\n", "\r\n", "\r", "\n\r"};
    QByteArray text;
    for (const QByteArray &line : std::as_const(lines))
        text += line + lineEnds[random.bounded(4)];
    return text;
}

// Expects valid UTF-8. The mark FF FE announces little-endian units, and the units are copied in
// the byte order of the machine, so the two agree on a little-endian one.
QByteArray utf16WithByteOrderMark(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // QString::size counts UTF-16 units, not characters, so two bytes per unit is right for
    // surrogate pairs as well. The explicit length is needed because every ASCII character brings
    // a zero byte, at which a length-less QByteArray constructor would stop.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Where two trees differ first: a path of tags and line numbers, or an empty string.
QString firstDifference(const GedcomNode &a, const GedcomNode &b, const QString &path)
{
    // The path grows by one step per level, so a difference in the date of a birth reads like
    // /INDI@5/BIRT@6/DATE@7. Tag and line number are those of the first tree.
    const QString here = path + u'/' + a.tag.toString() + u'@' + QString::number(a.line);
    // The number of children is compared here, before the loop below indexes both lists with the
    // same i. A node's own fields come before its children, so the path names the outermost line
    // that differs. A field added to GedcomNode has to be added here, or the build modes could
    // disagree on it unnoticed.
    if (a.level != b.level || a.line != b.line || a.xref != b.xref || a.tag != b.tag || a.tagKey != b.tagKey
        || a.value != b.value || a.pointer != b.pointer || a.isVoidPointer != b.isVoidPointer
        || a.continuationLines != b.continuationLines || a.children.size() != b.children.size())
        return here;
    for (size_t i = 0; i < a.children.size(); ++i) {
        const QString difference = firstDifference(a.children[i], b.children[i], here);
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

// Goes from the coarse to the fine: status, character set and version, counts, records, issues.
// The first mismatch ends the comparison, and an empty string means that the two documents agree.
// The counts of records and issues are checked before their loops, which index both lists with one
// counter.
QString firstDifference(const GedcomDocument &a, const GedcomDocument &b)
{
    if (a.status != b.status || a.errorKey != b.errorKey || a.errorArguments != b.errorArguments)
        return QStringLiteral("status");
    if (a.encoding != b.encoding || a.hadByteOrderMark != b.hadByteOrderMark
        || a.declaredCharset != b.declaredCharset || a.gedcomVersion != b.gedcomVersion
        || a.majorVersion != b.majorVersion)
        return QStringLiteral("character set or version");
    if (a.lineCount != b.lineCount || a.byteCount != b.byteCount)
        return QStringLiteral("line or byte count");
    if (a.records.size() != b.records.size())
        return QStringLiteral("record count");
    for (size_t i = 0; i < a.records.size(); ++i) {
        const QString difference = firstDifference(a.records[i], b.records[i], QString());
        if (!difference.isEmpty())
            return difference;
    }
    if (a.issues.size() != b.issues.size())
        return QStringLiteral("issue count");
    // Issues are compared by position, so their order counts too: parts built on several threads
    // must hand them over in the order one pass finds them.
    for (qsizetype i = 0; i < a.issues.size(); ++i) {
        if (!(a.issues[i] == b.issues[i]))
            return QStringLiteral("issue %1 (%2, line %3)").arg(i).arg(a.issues[i].key).arg(a.issues[i].line);
    }
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending runs once per row, fetching the columns by name
// with QFETCH.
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
        // The header, the two persons and the trailer: HEAD and TRLR count as records like any
        // other line at level 0.
        QCOMPARE(document.records.size(), size_t(4));
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        QCOMPARE(person->children.size(), size_t(2));
        // CONT joins with a single LF whatever ends the lines in the file, so a value does not
        // depend on the row.
        QCOMPARE(person->children[1].value, QStringLiteral("first\nsecond"));
        // Line numbers count every line end once (and the empty lines between LF CR pairs).
        const int step = lineEnd == "\n\r" ? 2 : 1;
        QCOMPARE(person->line, 1 + 4 * step);
        QCOMPARE(person->children[1].line, 1 + 6 * step);
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    void mixedLineEndsAndBlankLines()
    {
        // Traced by line: HEAD is 1, CHAR 2 (ended by the first CR), the CRLF after it makes an
        // empty 3, the next LF an empty 4, the blanks are 5, INDI 6, NAME 7, GIVN 8 and TRLR 9.
        // Blank lines give no issue but are counted, so that the line numbers match what an editor
        // shows.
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
        // One blank after the tag separates it from the value, and further blanks belong to the
        // value. CONC adds its value directly, so "lo" and "ng word" become "long word"; CONT adds
        // a line break first, and the empty CONT leaves an empty line.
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
        // Continuation lines are folded into the value and leave no child nodes; continuationLines
        // keeps their number, so that the subtree still counts all the lines it came from: the
        // note itself and five continuations make 6.
        QVERIFY(note->children.empty());
        QCOMPARE(note->continuationLines, 5);
        QCOMPARE(note->lineCountOfSubtree(), 6);
    }

    void escapes_data()
    {
        // In 5.5.1 a doubled at sign is halved wherever it stands, a calendar escape becomes the
        // bare calendar name (a blank in it turned into an underscore), and another escape goes
        // together with one of the blanks around it. In 7.0 only a doubled at sign at the start of
        // the value is halved.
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
        // GEDCOM 7 calls a shared note record SNOTE, where 5.5.1 uses NOTE.
        const QByteArray tag = version.startsWith('7') ? "SNOTE" : "NOTE";
        // The payload is written twice, as the record's value and as a CONT line, because the
        // escapes have to be resolved at the start of a continuation as well. The expected value
        // is therefore the same text on two lines.
        const GedcomDocument document =
            readGedcom(gedcomFile("0 @N1@ " + tag + " " + payload + "\n1 CONT " + payload, "UTF-8", version));
        const GedcomNode *note = findRecord(document, QStringLiteral("N1"));
        QVERIFY(note);
        QCOMPARE(note->value, value + u'\n' + value);
        QVERIFY(!note->isPointer());
    }

    // A line's value is trimmed without the library's call where its ends show no white space:
    // any white space the library trims must still go, wherever it is.
    void valuesTrimmedAsTheLibraryTrims_data()
    {
        // The rows cover both ends of the string, white space inside it that must stay, and
        // characters beyond ASCII. U+007F is a control character but not white space, so it has to
        // be kept, while the no-break and the ideographic space have to go.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter") << QStringLiteral("x");
        QTest::newRow("plain") << QStringLiteral("Farmer");
        QTest::newRow("blank inside") << QStringLiteral("9 AUG 1758");
        QTest::newRow("only blanks") << QStringLiteral("  \t ");
        QTest::newRow("leading tab") << QStringLiteral("\tFarmer");
        QTest::newRow("trailing blank") << QStringLiteral("Farmer ");
        QTest::newRow("no-break space") << QStringLiteral("Farmer\u00a0");
        QTest::newRow("ideographic space") << QStringLiteral("\u3000Farmer");
        QTest::newRow("letters beyond ASCII") << QStringLiteral("\u00e9t\u00e9");
        QTest::newRow("control character") << QStringLiteral("Farmer\u007f");
    }

    void valuesTrimmedAsTheLibraryTrims()
    {
        QFETCH(QString, text);
        QCOMPARE(gedcomTrimmed(text), QStringView(text).trimmed());
    }

    void lexicalTolerance()
    {
        // Lower-case tags, tabs and runs of blanks between the fields, leading blanks, a long line.
        const QByteArray longText(20000, 'x');
        // The header of this text is plain, so a failure here points to one of the lenient fields:
        // a tab as separator, several blanks before a tag, a lower-case tag, blanks around a
        // pointer, or an identifier with a blank in it.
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
        // One blank after the tag is the separator and the other stays in the value, as do the two
        // blanks between the words.
        QCOMPARE(person->children.at(1).value, QStringLiteral(" two  blanks"));
        QCOMPARE(person->children.at(2).value.size(), 20000);
        QCOMPARE(person->children.at(3).pointer, QStringLiteral("F1"));
        QVERIFY(findRecord(document, QStringLiteral("N X")));
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    void linesAfterATagMetBefore()
    {
        // Lines that start like a line before them are read as their own: a longer or shorter tag,
        // another blank behind the tag, more blanks, lower case, no value.
        const QByteArray body = "0 @I1@ INDI\n"
                                "1 NAME A /B/\n"
                                "1 NAMES longer\n"
                                "1 NAM shorter\n"
                                "1 NAME\ttab\n"
                                "1 NAME  two blanks\n"
                                "1 name lower\n"
                                "1 NAME\n"
                                "1 NAME A /B/\n";
        const GedcomDocument document = readGedcom(gedcomFile(body));
        QVERIFY(document.isOk());
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        // The expected tags are upper case for the lower-case line too, and the value after two
        // blanks keeps one of them. The last line repeats the first, so a tag met several lines
        // earlier must be recognised again after the near misses between them.
        const QList<std::pair<QString, QString>> expected = {{"NAME", "A /B/"}, {"NAMES", "longer"},
            {"NAM", "shorter"}, {"NAME", "tab"}, {"NAME", " two blanks"}, {"NAME", "lower"}, {"NAME", ""},
            {"NAME", "A /B/"}};
        QCOMPARE(person->children.size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const GedcomNode &line = person->children.at(size_t(i));
            QCOMPARE(line.tag, expected[i].first);
            QCOMPARE(line.tagKey, gedcomTagKey(expected[i].first));
            QCOMPARE(line.value.toString(), expected[i].second);
            QCOMPARE(line.line, int(i) + 6);
        }
    }

    void pointers()
    {
        // A pointer needs an at sign at both ends of the value and neither a doubled one nor an
        // escape. "@ not a pointer @x" does not end with one, "@@I1@@" is the escaped text "@I1@",
        // and "@#DJULIAN@" is a calendar escape although at signs enclose it.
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
        // A pointer to nothing sets isVoidPointer while isPointer stays false, so code that
        // follows pointers does not search for a record named VOID.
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
        // The node carries the level it was given in the tree, 2 under BIRT, not the 3 written in
        // the file. The written number survives in the arguments of the issue.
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
        // The level that was written, 3, and the level of the line before it, 1.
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
        // Ten characters from the start of the line are "2 DATE 1 J", so the cut falls inside the
        // month. The part of the value that is left is kept.
        const GedcomDocument truncated = readGedcom(full.left(full.indexOf("2 DATE") + 10));
        QVERIFY(truncated.isOk());
        QCOMPARE(findRecord(truncated, QStringLiteral("I1"))->children.at(1).children.at(0).value,
            QStringLiteral("1 J"));
        // The cut is the first issue: where the file ends and in which record.
        QCOMPARE(issueKeys(truncated.issues), QStringList({GedcomIssueKey::FileCutOffInsideLine}));
        const GedcomIssue &cut = truncated.issues.first();
        QCOMPARE(cut.kind, GedcomIssue::Kind::CutOff);
        QCOMPARE(cut.line, 8);
        QCOMPARE(cut.arguments, QStringList({"8", "@I1@ INDI"}));
        // Cut at the end of a line: told apart.
        const GedcomDocument atLineEnd = readGedcom(full.left(full.indexOf("1 BIRT")) + "1 _XYZ x\n");
        QCOMPARE(atLineEnd.issues.first().key, QString::fromLatin1(GedcomIssueKey::FileCutOff));
        QCOMPARE(atLineEnd.issues.first().line, 7);
    }

    void refusedInput_data()
    {
        // The rows with zero bytes pass their length, 20 and 10, because a QByteArray made from a
        // plain literal ends at the first zero, and the reader would get a different, shorter
        // input.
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
        // The callback notes that it was called and still returns an encoding, so a reader that
        // does ask would run on to the checks below instead of hanging on the answer.
        reader.setAskForCustomEncoding([&](GedcomEncoding, GedcomEncoding) {
            asked = true;
            return GedcomEncoding::Utf8;
        });
        const GedcomDocument document = reader.readData(bytes);
        QCOMPARE(document.status, GedcomDocument::Status::Failed);
        QCOMPARE(document.errorKey, error);
        // The key must also lead to a readable message, so a new error key needs its text as well.
        QVERIFY(!document.errorMessage().text().isEmpty());
        QVERIFY(document.records.empty());
        QVERIFY(!asked); // nobody is asked for the character set of a picture
    }

    void missingFile()
    {
        GedcomReader reader;
        const GedcomDocument document = reader.readFile(QStringLiteral("/nonexistent/file.ged"));
        QCOMPARE(document.status, GedcomDocument::Status::Failed);
        QCOMPARE(document.errorKey, QString::fromLatin1(GedcomIssueKey::ErrorCannotOpen));
        QVERIFY(document.errorMessage().text().contains(QStringLiteral("/nonexistent/file.ged")));
    }

    void onlyHeaderAndTrailer()
    {
        const GedcomDocument document = readGedcom("0 HEAD\n0 TRLR\n");
        QVERIFY(document.isOk());
        QCOMPARE(document.records.size(), size_t(2));
        QVERIFY(document.issues.isEmpty());
        // The header and trailer are records but carry nothing for the interpreter, so its result
        // counts as empty.
        QVERIFY(GedcomInterpreter().interpret(document).isEmpty());
    }

    // The lines' texts point into what the reader decoded: the records built from a stream (of a
    // file, whose bytes are read again for each build) and a document's records stay whole once the
    // stream, the bytes and the file are gone, joined, unescaped and ANSEL-decoded values as well.
    void linesOutliveTheirSource_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::newRow("UTF-8") << QByteArray("UTF-8");
        QTest::newRow("ANSEL") << QByteArray("ANSEL");
    }

    void linesOutliveTheirSource()
    {
        QFETCH(QByteArray, charset);
        // "\xE2" is ANSEL's acute accent over the letter after it.
        const QByteArray e = charset == "ANSEL" ? QByteArray("\xE2"
                                                             "e")
                                                : QByteArray("\xC3\xA9");
        // The note's value passes through all the steps that can make a new string instead of
        // pointing into the source: joining with CONC and CONT, halving the doubled at sign, and
        // decoding the accented letters. The name is decoded without being joined.
        const QByteArray body = "0 @I1@ INDI\n1 NAME Ren" + e + " /Smith/\n1 NOTE mail@@example.org\n"
            + "2 CONC  and mor" + "\n2 CONT " + e + "t" + e + "\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@";
        const QString note = QStringLiteral("mail@example.org and mor\n\u00E9t\u00E9");
        // A failing QCOMPARE in here leaves the lambda, not the test slot. The failure is recorded
        // all the same and the test counts as failed.
        const auto check = [&](const GedcomNode &person) {
            QCOMPARE(person.xref, QStringLiteral("I1"));
            QCOMPARE(person.tagString(), QStringLiteral("INDI"));
            QCOMPARE(person.children.size(), size_t(3));
            QCOMPARE(person.children[0].value, QStringLiteral("Ren\u00E9 /Smith/"));
            QCOMPARE(person.children[1].value, note);
            QCOMPARE(person.children[2].pointer, QStringLiteral("F1"));
        };
        // Memory the reader gave back is taken and overwritten before the lines are read.
        const auto scribble = [] {
            // The blocks range from 64 to 8192 bytes (64 shifted by 0 to 7) and live together
            // until the vector goes, so each takes memory of its own. Freed memory of the reader
            // in these sizes is likely to be handed out and filled with Z, which would show up in
            // a text that still points there.
            std::vector<QByteArray> blocks;
            for (int i = 0; i < 2000; ++i)
                blocks.emplace_back(64 << (i % 8), 'Z');
        };
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.ged"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(gedcomFile(body, charset));
        }
        // Declared outside the inner scope on purpose: the stream and the reader are destroyed at
        // its closing brace, while the lines live on and are checked afterwards.
        GedcomLines lines;
        {
            GedcomReader reader;
            const std::unique_ptr<GedcomRecordStream> stream = reader.openFile(path);
            QVERIFY(stream->document().isOk());
            QCOMPARE(stream->records().size(), size_t(4));
            // Builds the records from index 1 up to but not including 2, which is the person;
            // index 0 is the header. One record is therefore expected in the result.
            stream->build(1, 2, lines);
        }
        QVERIFY(QFile::remove(path));
        scribble();
        QCOMPARE(lines.records.size(), size_t(1));
        check(lines.records.front());

        GedcomDocument document;
        {
            GedcomDocument read = readGedcom(gedcomFile(body, charset));
            // At the end of this scope the document that was read is destroyed, and the copy alone
            // keeps the decoded text alive.
            document = read; // a copy shares what the lines point into
        }
        scribble();
        const GedcomNode *person = findRecord(document, QStringLiteral("I1"));
        QVERIFY(person);
        check(*person);
    }
    // Building the tree in parts on several threads gives the document one pass gives, in every
    // field of every line and issue. Parallel cuts even small texts into many parts, so the cuts
    // fall next to every awkward kind of line.
    void treeBuildModesAgree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("issueKeys"); // the text must give at least these

        // The kinds of trouble awkwardGedcom produces. The test demands them of the sequential
        // result, so that two documents cannot agree merely because the text had nothing awkward
        // in it.
        const QStringList awkwardKeys = {GedcomIssueKey::InvalidLine, GedcomIssueKey::LineJoinedToPrevious,
            GedcomIssueKey::LevelJump, GedcomIssueKey::ContinuationWithoutParent,
            GedcomIssueKey::DataAfterTrailer};
        // Above the size from which the automatic mode uses threads, too.
        QTest::newRow("UTF-8, large")
            << awkwardGedcom(9000, "5.5.1", "UTF-8", "M\xC3\xBCller") << awkwardKeys;
        // The name ends in C3, the first byte of a two-byte character whose second byte does not
        // follow, and the junk starts with FF, which never occurs in UTF-8. Version 7.0 makes the
        // CONC lines issues as well.
        QTest::newRow("GEDCOM 7 with invalid UTF-8")
            << awkwardGedcom(800, "7.0", "UTF-8", "M\xC3\xBCller \xC3", "\xFF\xC3")
            << (awkwardKeys + QStringList {GedcomIssueKey::ConcInGedcom7, GedcomIssueKey::InvalidBytes});
        // In ANSEL an accent comes before its letter. The name ends with a lone accent, so where a
        // line ends with the name, nothing in that line can complete it, and the decoding has to
        // cope with an accent at the end of what it is given.
        QTest::newRow("ANSEL, values decoded after joining")
            << awkwardGedcom(800, "5.5.1", "ANSEL", "M\xE8uller \xE2") << awkwardKeys;
        QTest::newRow("Windows-1252") << awkwardGedcom(800, "5.5.1", "ANSI", "M\xFCller") << awkwardKeys;
        QTest::newRow("UTF-8 with byte-order mark, decoded as a whole")
            << "\xEF\xBB\xBF" + awkwardGedcom(800, "5.5.1", "UTF-8", "M\xC3\xBCller") << awkwardKeys;
        QTest::newRow("UTF-16, decoded as a whole")
            << utf16WithByteOrderMark(awkwardGedcom(800, "5.5.1", "UNICODE", "M\xC3\xBCller")) << awkwardKeys;

        // A trailer early on: every line behind it is data after the trailer.
        QByteArray early = awkwardGedcom(400, "5.5.1", "UTF-8", "x");
        // Searches from byte 2000 for a record start that follows an LF; adding 1 puts the trailer
        // after that LF and before the record, on a line of its own. Cutting anywhere else could
        // break a line in two.
        early.insert(early.indexOf("\n0 @", 2000) + 1, "0 TRLR\n");
        QTest::newRow("trailer early on") << early << QStringList {GedcomIssueKey::DataAfterTrailer};
        // No GEDCOM: the first line is none, however many records follow.
        QTest::newRow("no GEDCOM") << utf16WithByteOrderMark(
            QByteArray("no GEDCOM line\n").repeated(300) + awkwardGedcom(100, "5.5.1", "UNICODE", "x"))
                                   << QStringList();

        // The fixtures and, where it is there, the external corpus.
        QStringList folders = {testDataPath(QStringLiteral("gedcom"))};
        const QString shared = sharedTestDataPath(QStringLiteral("gedcom"));
        if (!shared.isEmpty())
            folders += {
                shared, shared + QStringLiteral("/gedcom7code/5"), shared + QStringLiteral("/gedcom7code/7")};
        for (const QString &folder : std::as_const(folders)) {
            for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.ged")}, QDir::Files)) {
                QFile file(info.filePath());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(info.filePath()));
                const QString name = info.dir().dirName() + u'/' + info.fileName();
                // The folder is part of the row's name, which tells files of the same name in
                // folders 5 and 7 apart. The empty key list asks for no particular issue: for
                // these files agreement between the modes is enough.
                QTest::newRow(qPrintable(name)) << file.readAll() << QStringList();
            }
        }
    }

    void treeBuildModesAgree()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, issueKeys);
        // The sequential build is the reference. The text is read again from the same bytes for
        // each other mode, with a new reader, so no state carries over from one mode to the next.
        GedcomReader sequential;
        sequential.setTreeBuildMode(GedcomReader::TreeBuildMode::Sequential);
        const GedcomDocument expected = sequential.readData(bytes);
        for (const QString &key : std::as_const(issueKeys))
            QVERIFY2(findIssue(expected.issues, qPrintable(key)), qPrintable(key));
        for (const auto mode :
            {GedcomReader::TreeBuildMode::Parallel, GedcomReader::TreeBuildMode::Automatic}) {
            GedcomReader reader;
            reader.setTreeBuildMode(mode);
            const QString difference = firstDifference(expected, reader.readData(bytes));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        // The parts built on the calling thread alone, as when no thread can be started.
        Parallel::setWorkerLimit(1);
        GedcomReader alone;
        alone.setTreeBuildMode(GedcomReader::TreeBuildMode::Parallel);
        const QString difference = firstDifference(expected, alone.readData(bytes));
        // The limit applies beyond this reader, and a failing QVERIFY2 leaves the function. It is
        // therefore set to 0 before the check, or a failure would leave the tests after this one
        // on a single thread.
        Parallel::setWorkerLimit(0);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The lines below a record lie in blocks, each record's side by side: records of every size,
    // from none to thousands of lines (one outgrows block after block), nested up to five deep and
    // falling across the ends of blocks, give back their lines in file order, each under its own
    // parent, read in one pass or in many small parts.
    void recordTreesAcrossBlocks()
    {
        QRandomGenerator random(7);
        QByteArray body;
        QList<QByteArray> expected; // the records' lines, as the tree gives them back
        for (int r = 1; r <= 400; ++r) {
            // Record 200 gets 5000 lines, every seventh record up to 299 and the others up to 11.
            // A draw of 0 leaves a record without lines below it.
            const int lines = r == 200 ? 5000 : int(random.bounded(r % 7 == 0 ? 300 : 12));
            QByteArray record = "0 @X" + QByteArray::number(r) + "@ _REC\n";
            int level = 0;
            for (int i = 0; i < lines; ++i) {
                // The upper bound of bounded is exclusive, so the level is between 1 and one more
                // than the last, with 5 as the limit: after level 3 it can be 1 to 4, after level
                // 5 it can be 1 to 5, and the first line is at level 1. No line jumps a level, so
                // the reader has nothing to repair and the text can come back byte for byte.
                level = int(random.bounded(1, std::min(level + 1, 5) + 1));
                // Every fifth line, starting with the first, holds a pointer such as @P5@, the
                // others a text with record and line number such as v200.17. Within a record no
                // payload occurs twice, so a line that ends up in the wrong place changes the
                // text.
                const QByteArray payload = i % 5 == 0
                    ? "@P" + QByteArray::number(i) + '@'
                    : 'v' + QByteArray::number(r) + '.' + QByteArray::number(i);
                record +=
                    QByteArray::number(level) + " _L" + QByteArray::number(level) + ' ' + payload + '\n';
            }
            body += record;
            expected.append(record);
        }
        // Writes a node and then its children, depth first, which is the order of the lines in the
        // file. The lambda calls itself through the std::function it captures by reference, so the
        // variable has to outlive the calls.
        const std::function<void(QByteArray &, const GedcomNode &)> write = [&](QByteArray &text,
                                                                                const GedcomNode &node) {
            text += QByteArray::number(node.level);
            if (!node.xref.isEmpty())
                text += " @" + node.xref.toUtf8() + '@';
            text += ' ' + node.tag.toUtf8();
            if (node.isPointer())
                text += " @" + node.pointer.toUtf8() + '@';
            if (!node.value.isEmpty())
                text += ' ' + node.value.toUtf8();
            text += '\n';
            for (const GedcomNode &child : node.children)
                write(text, child);
        };
        for (const auto mode :
            {GedcomReader::TreeBuildMode::Sequential, GedcomReader::TreeBuildMode::Parallel}) {
            GedcomReader reader;
            reader.setTreeBuildMode(mode);
            const GedcomDocument document = reader.readData(gedcomFile(body));
            QVERIFY(document.isOk());
            // This check also protects the loop below, which reads one index past each expected
            // record because the header comes first.
            QCOMPARE(document.records.size(), size_t(expected.size() + 2)); // with HEAD and TRLR
            for (qsizetype r = 0; r < expected.size(); ++r) {
                const GedcomNode &record = document.records[size_t(r + 1)];
                QByteArray text;
                write(text, record);
                QCOMPARE(text, expected[r]);
                // The count of line breaks in the record's text is the number of its lines, the
                // record line included.
                QCOMPARE(record.lineCountOfSubtree(), int(expected[r].count('\n')));
            }
        }
    }

    // A large file is read in slices at once; what it reads is what the bytes read directly give.
    void largeFile()
    {
        const QByteArray text = awkwardGedcom(9000, "5.5.1", "UTF-8", "M\xC3\xBCller");
        const qsizetype trailer = text.lastIndexOf("0 TRLR");
        // The trailer is cut off before the repetition and added once at the end, together with
        // what follows it. If it stayed in the copies, all lines after the first copy would be
        // data after the trailer and hardly any tree would be built.
        const QByteArray bytes = text.left(trailer).repeated(7) + text.mid(trailer);
        // The shift binds tighter than the comparison, so this asks for more than 8 MiB. It guards
        // the test itself: a smaller text would no longer be the large file the test is about.
        QVERIFY(bytes.size() > 8 << 20);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("large.ged")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing writes out what QFile still buffers; read before that, the file could lack its
        // last bytes and differ from the bytes in memory.
        file.close();
        const GedcomDocument document = GedcomReader().readFile(file.fileName());
        QVERIFY(document.isOk());
        const QString difference = firstDifference(GedcomReader().readData(bytes), document);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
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
        // A fixed seed makes the same damage on every run, so a failing round can be repeated. The
        // files share one generator, so adding or leaving out a file changes the damage done to
        // those after it.
        QRandomGenerator random(20240601);
        for (const QString &path : paths) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray original = file.readAll();
            for (int round = 0; round < 60; ++round) {
                QByteArray bytes = original;
                // Sixty rounds over four kinds of damage give fifteen of each per file, and each
                // round starts from the undamaged bytes.
                switch (round % 4) {
                case 0:
                    // The new length is at least one byte short of the old one and can be 0, which
                    // makes an empty file one of the possible inputs.
                    bytes.truncate(qsizetype(random.bounded(quint32(bytes.size()))));
                    break;
                case 1:
                    for (int i = 0; i < 20; ++i)
                        bytes[qsizetype(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
                    break;
                case 2:
                    for (int i = 0; i < 20; ++i) {
                        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
                        // Flips one of the eight bits. Going through uchar keeps a byte above 7F
                        // from being sign-extended before the exclusive or.
                        bytes[at] = char(uchar(bytes.at(at)) ^ (1u << random.bounded(8)));
                    }
                    break;
                case 3: {
                    // Lines are split at LF, so a CR before it moves along with its line. Swapped
                    // lines are valid one by one but stand at levels and under parents where they
                    // do not belong. Both indexes may be the same, which leaves the text as it is.
                    QList<QByteArray> lines = bytes.split('\n');
                    for (int i = 0; i < 10 && lines.size() > 2; ++i)
                        lines.swapItemsAt(qsizetype(random.bounded(quint32(lines.size()))),
                            qsizetype(random.bounded(quint32(lines.size()))));
                    bytes = lines.join('\n');
                    break;
                }
                }
                GedcomReader reader;
                // Damage to the header can make the reader ask for the character set; accepting
                // its proposal lets the round go on without anybody to answer.
                reader.setAskForCustomEncoding(
                    [](GedcomEncoding proposed, GedcomEncoding) { return proposed; });
                const GedcomDocument document = reader.readData(bytes);
                // The interpreter runs before the status is looked at, so it has to cope with a
                // refused document too. The links are checked for documents that were read.
                const GedcomData data = GedcomInterpreter().interpret(document);
                if (!document.isOk())
                    continue;
                // Every link in the result points to something that is there.
                for (const GedcomFamily &family : data.families) {
                    for (const GedcomChildLink &child : family.children)
                        QVERIFY(data.person(child.personXref));
                    // A family may lack a husband, so an empty identifier is allowed; one that is
                    // set must lead to a person.
                    if (!family.husbandXref.isEmpty())
                        QVERIFY(data.person(family.husbandXref));
                }
                for (const GedcomPerson &person : data.persons) {
                    for (const GedcomFamilyLink &link : person.familiesAsChild)
                        QVERIFY(data.family(link.familyXref));
                    for (const GedcomCitation &citation : person.citations)
                        QVERIFY(data.source(citation.sourceXref));
                    // The index must stay below the number of places: with three places 2 is the
                    // highest that passes.
                    for (const GedcomEvent &event : person.events)
                        QVERIFY(event.placeIndex < int(data.places.size()));
                }
            }
        }
    }
};

// The test class is declared in a source file, not in a header, so the code moc generates for its
// Q_OBJECT has to be included at the end, where the class is complete.
KW_TEST_MAIN(TestGedcomReader)
#include "tst_gedcomreader.moc"
