/*
 * Checks how GEDCOM bytes become text: which encoding is settled on, what the decoded characters
 * are, and which issues are reported. Most tests build a small file in memory with gedcomFile, run
 * it through GedcomReader and look at the document's encoding, records and issues; the ANSEL
 * table, the UTF-8 comparison and the charset names call GedcomTextDecoder directly. The encoding
 * depends on the CHAR line, the GEDCOM version and the bytes together, so the cases vary these
 * against each other. Where they leave it open, a callback set on the reader before readData is
 * asked, and the tests use it to answer, cancel or prove that it stays silent.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include <QFile>
#include <QStringDecoder>

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data, calling it once per row. QFETCH finds a column by name, so its name and type must
// match the addColumn call. The class has no data members, so no reader or document carries over
// from one test to the next.
class TestGedcomEncoding : public QObject
{
    Q_OBJECT

private:
    // Takes the first record tagged NOTE in file order, or gives an empty string when there is
    // none. The shared notes of GEDCOM 7 are tagged SNOTE and are not found here, so tests with
    // 7.0 files look their record up by identifier instead.
    static QString firstNoteOf(const GedcomDocument &document)
    {
        for (const GedcomNode &record : document.records) {
            if (record.tag == u"NOTE")
                return record.value.toString();
        }
        return QString();
    }

private slots:
    void anselFixture()
    {
        QFile file(testDataPath(QStringLiteral("gedcom/ansel.ged")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const GedcomDocument document = readGedcom(file.readAll());
        QVERIFY(document.isOk());
        QCOMPARE(document.encoding, GedcomEncoding::Ansel);
        const GedcomData data = GedcomInterpreter().interpret(document);
        // A failed QCOMPARE leaves the test function, so the indexing of persons 0 and 1 below
        // depends on this check coming first.
        QCOMPARE(data.persons.size(), size_t(2));

        // Diacritics come before their letter in ANSEL and are composed behind it.
        const GedcomPerson &jose = data.persons[0];
        QCOMPARE(jose.name.given, QStringLiteral("Jos\u00E9"));
        QCOMPARE(jose.name.surname, QStringLiteral("M\u00FCller"));
        QCOMPARE(jose.name.given.size(), 4); // one character, not e and a combining acute
        // The event holds only an index, which data.place resolves. The name mixes both kinds of
        // ANSEL letter: the barred L is a single byte of its own, while the accented o and z are
        // each composed from a mark and a letter.
        QCOMPARE(data.place(jose.events.first().placeIndex)->place, QStringLiteral("\u0141\u00F3d\u017A"));
        QCOMPARE(data.persons[1].name.given + u' ' + data.persons[1].name.surname,
            QStringLiteral("Anton\u00EDn Dvo\u0159\u00E1k"));

        const QString note = data.persons[1].notes.first().text;
        // Two marks on one letter (dot below and circumflex) compose to one character.
        QVERIFY2(note.contains(QStringLiteral("Vi\u1EC7t Nam")), qPrintable(note));
        // Ligature halves stay combining marks after their letters.
        QVERIFY(note.contains(QStringLiteral("t\uFE20s\uFE21")));
        QVERIFY(note.contains(QStringLiteral("\u00D8rsted \u00DF \u00A9 \u00A3 \u00C6")));
        // A diacritic at the end of a CONC part belongs to the first letter of the next part.
        QVERIFY2(note.endsWith(QStringLiteral("Fran\u00E7ois")), qPrintable(note));
        // Every byte of the fixture must have a meaning in ANSEL; a byte that could not be decoded
        // would be reported under this key.
        QVERIFY(!findIssue(data.issues, GedcomIssueKey::InvalidBytes));
    }

    void anselTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The literals are split because a hex escape takes in all hex digits that follow it:
        // "\xE1a" would be read as one escape too large for a byte, not as the mark E1 and the
        // letter a.
        QTest::newRow("grave") << QByteArray("\xE1"
                                             "a")
                               << QStringLiteral("\u00E0");
        QTest::newRow("caron") << QByteArray("\xE9"
                                             "c")
                               << QStringLiteral("\u010D");
        QTest::newRow("ring above") << QByteArray("\xEA"
                                                  "A")
                                    << QStringLiteral("\u00C5");
        QTest::newRow("double acute") << QByteArray("\xEE"
                                                    "o")
                                      << QStringLiteral("\u0151");
        QTest::newRow("ogonek") << QByteArray("\xF1"
                                              "e")
                                << QStringLiteral("\u0119");
        // Unicode has no single character for x with an acute, so the pair stays two characters,
        // but in swapped order: the bytes E2 78 become x followed by U+0301.
        QTest::newRow("no composed form") << QByteArray("\xE2"
                                                        "x")
                                          << QStringLiteral("x\u0301");
        // No letter follows the mark, so it is kept as it is and not composed with the letter
        // before it. The comparison is by code unit, so the single character U+00E4 would fail
        // here although it looks the same.
        QTest::newRow("mark at the end") << QByteArray("a\xE8") << QStringLiteral("a\u0308");
        QTest::newRow("specials")
            << QByteArray("\xA1\xB1\xA3\xB3\xA4\xB4\xBA\xB8\xC0\xC5\xC6")
            << QStringLiteral("\u0141\u0142\u0110\u0111\u00DE\u00FE\u00F0\u0131\u00B0\u00BF\u00A1");
        QTest::newRow("hooked letters")
            << QByteArray("\xAC\xAD\xBC\xBD") << QStringLiteral("\u01A0\u01AF\u01A1\u01B0");
        // A byte without a meaning in ANSEL becomes one U+FFFD and leaves its neighbours alone:
        // three bytes in, three characters out.
        QTest::newRow("undefined byte") << QByteArray("a\xD5"
                                                      "b")
                                        << QStringLiteral("a\uFFFDb");
    }

    void anselTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(GedcomTextDecoder::decode(bytes, GedcomEncoding::Ansel), text);
    }

    void singleByteCharsets_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<GedcomEncoding>("encoding");
        // The rows use bytes that tell similar character sets apart. 0x80 is the euro sign here
        // but the control character U+0080 in the ISO-8859-1 row, and 0xE9 alone would not show
        // the difference.
        QTest::newRow("ANSI") << QByteArray("ANSI") << QByteArray("\x80 caf\xE9")
                              << QStringLiteral("\u20AC caf\u00E9") << GedcomEncoding::Windows1252;
        QTest::newRow("IBM WINDOWS") << QByteArray("IBM WINDOWS") << QByteArray("\x93quoted\x94")
                                     << QStringLiteral("\u201Cquoted\u201D") << GedcomEncoding::Windows1252;
        QTest::newRow("IBMPC") << QByteArray("IBMPC") << QByteArray("M\x81ller caf\x82")
                               << QStringLiteral("M\u00FCller caf\u00E9") << GedcomEncoding::Cp437;
        QTest::newRow("IBM DOS") << QByteArray("IBM DOS") << QByteArray("\xE1 \x9C")
                                 << QStringLiteral("\u00DF \u00A3") << GedcomEncoding::Cp437;
        // Both bytes differ between the two DOS code pages: in code page 437, 0x9B is a cent sign
        // and 0xD0 a box-drawing character, so falling back to that page would fail this row.
        QTest::newRow("CP850") << QByteArray("CP850") << QByteArray("S\x9Bren \xD0")
                               << QStringLiteral("S\u00F8ren \u00F0") << GedcomEncoding::Cp850;
        QTest::newRow("MACINTOSH") << QByteArray("MACINTOSH") << QByteArray("caf\x8E \xA5")
                                   << QStringLiteral("caf\u00E9 \u2022") << GedcomEncoding::MacRoman;
        QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QByteArray("caf\xE9 \x80")
                                    << QStringLiteral("caf\u00E9 \u0080") << GedcomEncoding::Latin1;
        QTest::newRow("LATIN1") << QByteArray("LATIN1") << QByteArray("\xC5ngstr\xF6m")
                                << QStringLiteral("\u00C5ngstr\u00F6m") << GedcomEncoding::Latin1;
    }

    void singleByteCharsets()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(GedcomEncoding, encoding);
        bool asked = false;
        GedcomReader reader;
        // No row expects UTF-8, so if the question were asked after all, its answer would spoil
        // the encoding as well as set the flag.
        reader.setAskForCustomEncoding([&](GedcomEncoding, GedcomEncoding) {
            asked = true;
            return GedcomEncoding::Utf8;
        });
        // The version has to be below 7, since a GEDCOM 7 file is read as UTF-8 whatever its CHAR
        // line says.
        const GedcomDocument document = reader.readData(gedcomFile("0 @N1@ NOTE " + bytes, charset, "5.5"));
        QVERIFY(document.isOk());
        QVERIFY(!asked);
        QCOMPARE(document.encoding, encoding);
        QCOMPARE(firstNoteOf(document), text);
    }

    void unicodeForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<GedcomEncoding>("encoding");
        // The three characters cover different lengths: two, three and four bytes in UTF-8, and
        // the last one is a surrogate pair in UTF-16.
        const QString text = QStringLiteral("\u00B6 \u263A \U00012345");
        const QByteArray utf8File = gedcomFile("0 @N1@ NOTE " + text.toUtf8(), "UNICODE");
        const QString fileText = QString::fromUtf8(utf8File);
        auto utf16 = [&](QStringConverter::Encoding e, bool bom) {
            QStringEncoder encoder(
                e, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            // encode returns a lazy object that refers to the encoder, so it is turned into bytes
            // here, while the encoder still exists.
            return QByteArray(encoder.encode(fileText));
        };
        QTest::newRow("UTF-16LE with BOM")
            << utf16(QStringConverter::Utf16LE, true) << GedcomEncoding::Utf16LittleEndian;
        // Without a mark only the bytes themselves show the order: the file's first character, 0,
        // is 30 00 in little endian and 00 30 in big endian.
        QTest::newRow("UTF-16LE without BOM")
            << utf16(QStringConverter::Utf16LE, false) << GedcomEncoding::Utf16LittleEndian;
        QTest::newRow("UTF-16BE with BOM")
            << utf16(QStringConverter::Utf16BE, true) << GedcomEncoding::Utf16BigEndian;
        QTest::newRow("UTF-16BE without BOM")
            << utf16(QStringConverter::Utf16BE, false) << GedcomEncoding::Utf16BigEndian;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + utf8File) << GedcomEncoding::Utf8;
        // "UNICODE" in the header, but 8-bit text: UTF-8.
        QTest::newRow("UTF-8 named UNICODE") << utf8File << GedcomEncoding::Utf8;
    }

    void unicodeForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(GedcomEncoding, encoding);
        const GedcomDocument document = readGedcom(bytes);
        QVERIFY(document.isOk());
        QCOMPARE(document.encoding, encoding);
        QCOMPARE(firstNoteOf(document), QStringLiteral("\u00B6 \u263A \U00012345"));
        // A byte-order mark left in the text would stand before the level number of the first
        // line, so this checks that the header is still read as a record.
        QCOMPARE(document.records.front().tag, QStringLiteral("HEAD"));
        QVERIFY(issueKeys(document.issues).isEmpty());
    }

    // No usable character set named: the question gets the encoding the bytes suggest and the
    // one used before, and its answer decides.
    void charsetQuestion_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<GedcomEncoding>("proposed");
        // An empty charset makes gedcomFile leave out the CHAR line. In this payload E2 and E8
        // stand directly before e and u, the order in which ANSEL writes a mark and its letter.
        QTest::newRow("none, ANSEL-like") << QByteArray()
                                          << QByteArray("Jos\xE2"
                                                        "e M\xE8uller")
                                          << GedcomEncoding::Ansel;
        // This is not UTF-8, because 0xE9 would have to be followed by two continuation bytes and
        // a space comes next.
        QTest::newRow("none, 8-bit") << QByteArray() << QByteArray("Jos\xE9 M\xFCller")
                                     << GedcomEncoding::Windows1252;
        QTest::newRow("none, UTF-8") << QByteArray() << QByteArray("Jos\xC3\xA9") << GedcomEncoding::Utf8;
        QTest::newRow("unknown name")
            << QByteArray("KLINGON") << QByteArray("Jos\xE9") << GedcomEncoding::Windows1252;
        QTest::newRow("UTF-8 that is not")
            << QByteArray("UTF-8") << QByteArray("Jos\xE9") << GedcomEncoding::Windows1252;
        // 0x93 and 0x94 are the curly quotes of Windows-1252, as in the IBM WINDOWS row above, so
        // the named ANSEL is set aside and the question is asked.
        QTest::newRow("ANSEL that is not")
            << QByteArray("ANSEL") << QByteArray("\x93Jos\xE9\x94") << GedcomEncoding::Windows1252;
    }

    void charsetQuestion()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, payload);
        QFETCH(GedcomEncoding, proposed);
        QList<GedcomEncoding> askedWith;
        GedcomReader reader;
        // The earlier encoding, the answer and the proposals are all different, so a swapped
        // argument or an ignored answer shows up in the comparisons below.
        reader.setPreviouslyUsedEncoding(GedcomEncoding::MacRoman);
        reader.setAskForCustomEncoding([&](GedcomEncoding proposal, GedcomEncoding previous) {
            askedWith = {proposal, previous};
            return GedcomEncoding::Latin1;
        });
        const GedcomDocument document = reader.readData(gedcomFile("0 @N1@ NOTE " + payload, charset, "5.5"));
        QCOMPARE(askedWith, QList<GedcomEncoding>({proposed, GedcomEncoding::MacRoman}));
        QVERIFY(document.isOk());
        QCOMPARE(document.encoding, GedcomEncoding::Latin1);
        QCOMPARE(reader.customEncodingChosen(), GedcomEncoding::Latin1);
        // Latin-1 maps each byte to the character of the same number, so the expected text follows
        // from the payload in every row. For the UTF-8 row that means C3 A9 comes out as two
        // characters: the answer wins even over bytes that are valid UTF-8.
        QCOMPARE(firstNoteOf(document), QString::fromLatin1(payload));
        QVERIFY(findIssue(document.issues, GedcomIssueKey::CharsetChosenByUser));

        // Without a question the proposal is taken, and said so.
        const GedcomDocument unasked = readGedcom(gedcomFile("0 @N1@ NOTE " + payload, charset, "5.5"));
        // readGedcom creates its own reader, so neither the callback nor the earlier encoding set
        // above plays a part here.
        QVERIFY(unasked.isOk());
        QCOMPARE(unasked.encoding, proposed);
    }

    void charsetQuestionCancelled()
    {
        GedcomReader reader;
        // Answering None means cancel: the document has its own status and error key and no
        // records, and interpreting it is still allowed and gives empty data. The 0xE9 in the name
        // is needed, as a pure ASCII file would raise no question.
        reader.setAskForCustomEncoding([](GedcomEncoding, GedcomEncoding) { return GedcomEncoding::None; });
        const GedcomDocument document =
            reader.readData(gedcomFile("0 @I1@ INDI\n1 NAME Jos\xE9", QByteArray(), "5.5"));
        QCOMPARE(document.status, GedcomDocument::Status::Cancelled);
        QVERIFY(document.records.empty());
        QCOMPARE(document.errorKey, QString::fromLatin1(GedcomIssueKey::ErrorCancelled));
        QVERIFY(GedcomInterpreter().interpret(document).isEmpty());

        // The same reader is used again with a new callback. A value that is no known encoding is
        // a failure, not a cancellation, and has its own error key.
        reader.setAskForCustomEncoding([](GedcomEncoding, GedcomEncoding) { return GedcomEncoding(12345); });
        const GedcomDocument unsupported =
            reader.readData(gedcomFile("0 @I1@ INDI\n1 NAME Jos\xE9", "", "5.5"));
        QCOMPARE(unsupported.status, GedcomDocument::Status::Failed);
        QCOMPARE(unsupported.errorKey, QString::fromLatin1(GedcomIssueKey::ErrorUnsupportedEncoding));
    }

    // Nothing to choose between: pure ASCII, GEDCOM 7 (always UTF-8), and UTF-8 under another name.
    void noQuestionNeeded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<GedcomEncoding>("encoding");
        QTest::addColumn<QString>("note");
        // An empty issue stands for a file that must be read without any issue.
        QTest::addColumn<QString>("issue");
        QTest::newRow("ASCII, no CHAR") << gedcomFile("0 @N1@ NOTE plain", QByteArray(), "5.5")
                                        << GedcomEncoding::Ascii << QStringLiteral("plain") << QString();
        // The unknown name is still reported, though it makes no difference to the text and so
        // needs no question.
        QTest::newRow("ASCII, unknown CHAR")
            << gedcomFile("0 @N1@ NOTE plain", "KLINGON", "5.5") << GedcomEncoding::Ascii
            << QStringLiteral("plain") << QString::fromLatin1(GedcomIssueKey::UnknownCharset);
        // A known name is kept even if the bytes would fit plain ASCII; Ascii is the result only
        // where no usable name is given.
        QTest::newRow("ANSEL, ASCII only") << gedcomFile("0 @N1@ NOTE plain", "ANSEL", "5.5")
                                           << GedcomEncoding::Ansel << QStringLiteral("plain") << QString();
        QTest::newRow("GEDCOM 7 names ANSEL")
            << gedcomFile("0 @N1@ SNOTE caf\xC3\xA9", "ANSEL", "7.0") << GedcomEncoding::Utf8
            << QStringLiteral("caf\u00E9") << QString();
        // Read as Windows-1252, C3 A9 would be two characters. Because the bytes are valid UTF-8
        // they override the header, and the mismatch is reported instead of asked about.
        QTest::newRow("ANSI but UTF-8")
            << gedcomFile("0 @N1@ NOTE caf\xC3\xA9", "ANSI", "5.5") << GedcomEncoding::Utf8
            << QStringLiteral("caf\u00E9") << QString::fromLatin1(GedcomIssueKey::CharsetMismatch);
        QTest::newRow("ASCII but 8-bit")
            << gedcomFile("0 @N1@ NOTE caf\xE9", "ASCII", "5.5") << GedcomEncoding::Windows1252
            << QStringLiteral("caf\u00E9") << QString::fromLatin1(GedcomIssueKey::CharsetMismatch);
    }

    void noQuestionNeeded()
    {
        QFETCH(QByteArray, file);
        QFETCH(GedcomEncoding, encoding);
        QFETCH(QString, note);
        QFETCH(QString, issue);
        GedcomReader reader;
        // qFatal ends the whole test program, so an unexpected question cannot go unnoticed. The
        // return type is written out because the body has no return statement to deduce it from.
        reader.setAskForCustomEncoding(
            [](GedcomEncoding, GedcomEncoding) -> GedcomEncoding { qFatal("no question expected"); });
        const GedcomDocument document = reader.readData(file);
        QVERIFY(document.isOk());
        QCOMPARE(document.encoding, encoding);
        QString text;
        for (const GedcomNode &record : document.records) {
            // Looked up by identifier, stored without its @ signs, because the rows use both NOTE
            // and SNOTE.
            if (record.xref == u"N1")
                text = record.value.toString();
        }
        QCOMPARE(text, note);
        // The whole list is compared, so an additional issue fails the test just as a missing one
        // does.
        QCOMPARE(issueKeys(document.issues), issue.isEmpty() ? QStringList() : QStringList {issue});
    }

    void invalidUtf8IsReplacedAndReported()
    {
        // GEDCOM 7 is UTF-8 whatever the bytes: broken sequences become U+FFFD and are counted.
        const GedcomDocument document = readGedcom(gedcomFile("0 @N1@ SNOTE a\xFF"
                                                              "b\xC3",
            QByteArray(), "7.0"));
        QVERIFY(document.isOk());
        const GedcomIssue *issue = findIssue(document.issues, GedcomIssueKey::InvalidBytes);
        QVERIFY(issue);
        // One for 0xFF, which can never occur in UTF-8, and one for 0xC3, whose second byte is
        // missing because the line ends. The count is passed as text, ready for a message.
        QCOMPARE(issue->arguments.value(0), QStringLiteral("2"));
        QCOMPARE(findRecord(document, QStringLiteral("N1"))->value, QStringLiteral("a\uFFFDb\uFFFD"));
    }

    // UTF-8 is decoded in place where it is valid: the text is the one Qt's decoder gives, and only
    // what is no valid UTF-8 counts as invalid, wherever in a run of ASCII it falls.
    void utf8AsQtDecodesIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const QByteArray ascii = "0 NAME Anna /Smith/ 1 DATE 1 JAN 1900"; // longer than a block
        QTest::newRow("ASCII") << ascii << true;
        QTest::newRow("empty") << QByteArray() << true;
        // The last sequence, EF BF BD, is a real U+FFFD in the input. It must not be counted as
        // invalid although it looks like a replacement in the result.
        QTest::newRow("two, three and four bytes")
            << ascii + "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD" + ascii << true;
        // DF BF is U+07FF, the last two-byte character, and F4 8F BF BD is U+10FFFD, just below
        // the end of Unicode.
        QTest::newRow("highest characters") << QByteArray("\xDF\xBF\xEF\xBF\xBD\xF4\x8F\xBF\xBD") << true;
        QTest::newRow("a byte-order mark inside") << ascii + "\xEF\xBB\xBF" + ascii << true;
        QTest::newRow("a byte-order mark first") << "\xEF\xBB\xBF" + ascii << true;
        // U+FFFE, U+FDD0 and U+1FFFF are reserved as noncharacters, but their encoding is well
        // formed, so they count as valid.
        QTest::newRow("noncharacters") << ascii + "\xEF\xBF\xBE \xEF\xB7\x90 \xF0\x9F\xBF\xBF" << true;
        QTest::newRow("lone continuation") << ascii + "\x80" + ascii << false;
        // All three sequences spell the slash, U+002F, in two, three and four bytes where one is
        // enough; UTF-8 allows only the shortest form.
        QTest::newRow("overlong") << ascii + "\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF" << false;
        // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 may not encode. In the
        // next row F4 90 80 80 would be U+110000, one past the last character.
        QTest::newRow("surrogate") << QByteArray("x\xED\xA0\x80y") << false;
        QTest::newRow("beyond the last character") << QByteArray("x\xF4\x90\x80\x80y") << false;
        QTest::newRow("cut off at the end") << ascii + "\xE2\x82" << false;
        QTest::newRow("cut off by ASCII") << "\xF0\x9F\x98" + ascii << false;
        QTest::newRow("no UTF-8 lead byte") << "\xFF\xFE\xF8" + ascii << false;
    }

    void utf8AsQtDecodesIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        qsizetype invalid = 0;
        const QString text = GedcomTextDecoder::decode(bytes, GedcomEncoding::Utf8, &invalid);
        // Stateless makes Qt treat a sequence cut off at the end as an error at once, instead of
        // holding it back for a further call, which the cut-off rows rely on.
        QStringDecoder qt(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QCOMPARE(text, QString(qt.decode(bytes)));
        // Only whether something was counted is compared, not how many, so the rows need no exact
        // number.
        QCOMPARE(invalid > 0, !valid);
    }

    void charsetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<GedcomEncoding>("encoding");
        QTest::newRow("utf-8") << QStringLiteral("utf-8") << GedcomEncoding::Utf8;
        QTest::newRow("UTF8") << QStringLiteral("UTF8") << GedcomEncoding::Utf8;
        // The name alone does not tell the byte order, so the result is the general Utf16;
        // unicodeForms shows the reader settling on one order, or on UTF-8, from the bytes.
        QTest::newRow("UNICODE") << QStringLiteral("UNICODE") << GedcomEncoding::Utf16;
        QTest::newRow("ansel") << QStringLiteral("ansel") << GedcomEncoding::Ansel;
        QTest::newRow("IBM-PC") << QStringLiteral("IBM-PC") << GedcomEncoding::Cp437;
        QTest::newRow("Windows-1252") << QStringLiteral("Windows-1252") << GedcomEncoding::Windows1252;
        QTest::newRow("ISO8859-1") << QStringLiteral("ISO8859-1") << GedcomEncoding::Latin1;
        QTest::newRow("Mac Roman") << QStringLiteral("Mac Roman") << GedcomEncoding::MacRoman;
        // None is the answer for a name that is not recognised, which the caller must handle
        // before decoding.
        QTest::newRow("unknown") << QStringLiteral("EBCDIC") << GedcomEncoding::None;
    }

    void charsetNames()
    {
        QFETCH(QString, name);
        QFETCH(GedcomEncoding, encoding);
        QCOMPARE(GedcomTextDecoder::encodingForCharsetName(name), encoding);
    }
};

// The class is defined in this source file, so the moc output included below has to be compiled
// with it; without it the meta-object that Q_OBJECT declares would be undefined at link time.
KW_TEST_MAIN(TestGedcomEncoding)
#include "tst_gedcomencoding.moc"
