/*
 * Feeds contacts files as raw bytes to VCardReader and compares what it reads with a short text.
 * The table holds both good and refused files, and the form of the expected text decides which
 * checks run. For good files the contacts are flattened by describe; for refused ones the message
 * key is compared and the caller's list must be unchanged. A last test covers paths that cannot be
 * read.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/VCardReader.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<VCardContact>)

namespace {
// A full birthday is preferred, then a bare year, then nothing. A contact with only the last name
// Nilsson and the year 1931 becomes "|Nilsson|1931".
QString describe(const QList<VCardContact> &contacts)
{
    QStringList lines;
    for (const VCardContact &contact : contacts) {
        lines << contact.firstName + QLatin1Char('|') + contact.lastName + QLatin1Char('|')
                + (contact.birthday.isValid()
                        ? contact.birthday.toString(Qt::ISODate)
                        : (contact.birthYear ? QString::number(contact.birthYear) : QString()));
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// Contacts files as address books, mail programs and phones write them.
class TestVCardReader : public QObject
{
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QByteArray>("file");
        // One line per contact: first name|last name|birthday; or the message key for a refused file.
        QTest::addColumn<QString>("expected");
        // N puts the last name first. FC and F6 are ü and ö in Latin-1, and the "=" at the line's
        // end joins the next line, whose leading blank separates Jörg from Andreas.
        QTest::newRow("2.1 quoted-printable in Latin-1, soft line break") << QByteArray(
            "BEGIN:VCARD\r\nVERSION:2.1\r\n"
            "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=F6rg=\r\n"
            " Andreas\r\nBDAY:19700312\r\nEND:VCARD\r\n") << QStringLiteral("Jörg Andreas|Müller|1970-03-12");
        QTest::newRow("2.1 bare parameters, UTF-8 quoted-printable") << QByteArray(
            "BEGIN:VCARD\nVERSION:2.1\nN;QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=85str=C3=B6m;Sven\n"
            "END:VCARD\n") << QStringLiteral("Sven|Åström|");
        // Escaped separators belong to the name: "Mary\;Ann" is one field, and the following field
        // Kate is added after a blank. FN is folded over two lines and gives way to N.
        QTest::newRow("3.0 folded, escaped comma and semicolon, group")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nitem1.N:O'Brien\\, Jr.;Mary\\;Ann;Kate;;\r\nFN:Mary\r\n"
                   " Ann Kate O'Brien\r\nBDAY:1985-04-12\r\nEND:VCARD\r\n")
            << QStringLiteral("Mary;Ann Kate|O'Brien, Jr.|1985-04-12");
        // Without N the last word of FN becomes the last name. A birthday without a year leaves
        // both date and year empty, and a date with a time keeps only its date.
        QTest::newRow("4.0 with FN only and a birthday without year") << QByteArray(
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Karl Johan Berg\r\nBDAY:--0412\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lind;Eva;;;\r\nBDAY;VALUE=date:19900101T000000Z\r\n"
            "END:VCARD\r\n") << QStringLiteral("Karl Johan|Berg|\nEva|Lind|1990-01-01");
        // A year alone is no valid date, so it arrives in birthYear and birthday stays invalid.
        QTest::newRow("a last name only, a year only")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Nilsson;;;;\nBDAY:1931\nEND:VCARD\n")
            << QStringLiteral("|Nilsson|1931");
        QTest::newRow("a contact without a name is still read")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nEMAIL:x@example.org\nEND:VCARD\n")
            << QStringLiteral("||");
        // The reader must match the inner END with the inner BEGIN; otherwise the outer card would
        // end too early or Sec would replace Ek.
        QTest::newRow("an agent card inside a card is no contact") << QByteArray(
            "BEGIN:VCARD\nVERSION:2.1\nN:Ek;Bo\nAGENT:\nBEGIN:VCARD\nN:Sec;Ret\nEND:VCARD\n"
            "END:VCARD\n") << QStringLiteral("Bo|Ek|");
        {
            const QString utf16 =
                QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Öberg;Åsa\r\nEND:VCARD\r\n");
            // FF FE marks little-endian text. The lengths are given explicitly because Latin
            // letters in UTF-16 contain zero bytes, which would end a C string.
            QByteArray bytes("\xFF\xFE", 2);
            bytes.append(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
            QTest::newRow("UTF-16 with its byte order mark") << bytes << QStringLiteral("Åsa|Öberg|");
        }
        // The inner card opens before the first is closed and neither ends, so even Kim Berg,
        // whose name was complete, is not delivered.
        QTest::newRow("cut off inside a card")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Berg;Kim\nBEGIN:VCARD\nN:Ek;Bo\n")
            << QStringLiteral("_VCard_Error_Damaged");
        QTest::newRow("a line without a value")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Berg;Kim\ngarbage\nEND:VCARD\n")
            << QStringLiteral("_VCard_Error_Damaged");
        // The second END has no card to close, which makes the whole file damaged although its one
        // card is sound.
        QTest::newRow("text after the last card")
            << QByteArray("BEGIN:VCARD\nN:Berg;Kim\nEND:VCARD\nEND:VCARD\n")
            << QStringLiteral("_VCard_Error_Damaged");
        QTest::newRow("another kind of file") << QByteArray("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n")
                                              << QStringLiteral("_VCard_Error_NotAContactsFile");
        // The length of 11 keeps the three trailing zero bytes in the data.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)
                                << QStringLiteral("_VCard_Error_NotAContactsFile");
        // Blank lines alone count as a file without contacts, not as another kind of file.
        QTest::newRow("empty") << QByteArray(" \n\n") << QStringLiteral("_VCard_Error_NoContacts");
    }
    void files()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        // The list starts with a marker contact: a refused file must leave it there, and a file
        // that is read must replace it, since describe would otherwise print it too.
        QList<VCardContact> contacts {VCardContact {QStringLiteral("untouched"), {}, {}}};
        Message error;
        const bool read = VCardReader::read(file, QStringLiteral("contacts.vcf"), &contacts, &error);
        if (expected.startsWith(QLatin1String("_VCard_Error"))) {
            QVERIFY(!read);
            QCOMPARE(error.key(), expected);
            // The message must name the file as passed to read, so the user knows which one was
            // refused.
            QVERIFY(error.text().contains(QLatin1String("contacts.vcf")));
            // A refused file gives nothing, not part of itself.
            QCOMPARE(contacts.size(), qsizetype(1));
            QCOMPARE(contacts.first().firstName, QStringLiteral("untouched"));
            return;
        }
        QVERIFY2(read, qPrintable(error.text()));
        QCOMPARE(describe(contacts), expected);
    }

    void aFileThatCannotBeOpenedSaysSo()
    {
        QList<VCardContact> contacts;
        Message error;
        QVERIFY(!VCardReader::readFile(QStringLiteral("/nonexistent/folder/cards.vcf"), &contacts, &error));
        QCOMPARE(error.key(), QStringLiteral("_VCard_Error_CannotOpen"));
        // A folder exists but cannot be read as a file; this must fail too, whatever the message.
        QVERIFY(!VCardReader::readFile(QDir::tempPath(), &contacts, &error));
    }
};

KW_TEST_MAIN(TestVCardReader)
#include "tst_vcardreader.moc"
