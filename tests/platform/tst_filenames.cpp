/*
 * Pins down how FileNames::fromTitle turns a title and an extension into a file name. A data table
 * covers quotes, separators, control characters and extensions already present, and a separate
 * test covers the 255-byte limit and the fallback name.
 */
#include "tests/support/TestSupport.h"

#include "platform/FileNames.h"

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void fromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Family tree") << QStringLiteral("Family tree.png");
        QTest::newRow("quotes") << QStringLiteral("The \"Own\" family")
                                << QStringLiteral("The Own family.png");
        QTest::newRow("slash in a name")
            << QStringLiteral("Anna/Anne Berg") << QStringLiteral("Anna Anne Berg.png");
        // The newline and the tab each turn into a space, while the trailing control characters
        // leave neither a space nor a gap before .png.
        QTest::newRow("control characters")
            << QStringLiteral("Line\none\ttab\x01") + QChar(0) << QStringLiteral("Line one tab.png");
        QTest::newRow("extension kept once, as written")
            << QStringLiteral("Chart.PNG") << QStringLiteral("Chart.PNG");
        QTest::newRow("hidden") << QStringLiteral("..chart") << QStringLiteral("chart.png");
        QTest::newRow("kept as typed")
            << QStringLiteral("Ørsted: 1777–1851 (*)") << QStringLiteral("Ørsted: 1777–1851 (*).png");
        QTest::newRow("empty") << QStringLiteral(" / ") << QString();
    }

    void fromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(FileNames::fromTitle(title, QStringLiteral("png")), expected);
    }

    void longTitlesAreCutAtAWholeCharacter()
    {
        // 300 characters of four bytes each (two code units): cut to whole characters within 255 bytes.
        QString title;
        for (int i = 0; i < 300; ++i)
            title += QString::fromUcs4(U"\U0001F333", 1);
        const QString name = FileNames::fromTitle(title, QStringLiteral("pdf"));
        QVERIFY(name.endsWith(QStringLiteral(".pdf")));
        QVERIFY(name.toUtf8().size() <= 255);
        // Of 255 bytes .pdf takes 4, leaving 251: 62 characters of 4 bytes make 248, so the name
        // has 252 bytes.
        QVERIFY(name.toUtf8().size() > 250);
        // A cut between two surrogates would turn into a replacement character in UTF-8 and fail
        // this round trip.
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
        QCOMPARE(FileNames::fromTitle(QString(), QStringLiteral("pdf"), QStringLiteral("Unnamed")),
            QStringLiteral("Unnamed.pdf"));
    }
};

KW_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
