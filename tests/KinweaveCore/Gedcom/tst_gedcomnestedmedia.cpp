#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomIssue.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

// Media written in place inside media written in place, as a broken or hostile file nests them:
// thousands of levels deep, which a reader that recursed per level could not survive.
class TestGedcomNestedMedia : public QObject
{
    Q_OBJECT

    // Anna with one medium written in place; each medium holds the next one, `depth` in all, with a
    // note beside the inner medium and a title after it.
    static QByteArray nestedMedia(int depth)
    {
        QByteArray body = "0 @I1@ INDI\n1 NAME Anna /Lind/\n";
        body.reserve(depth * 48);
        for (int level = 1; level <= depth; ++level) {
            const QByteArray n = QByteArray::number(level);
            body += n + " OBJE\n" + QByteArray::number(level + 1) + " FILE m" + n + ".jpg\n";
            if (level % 1000 == 0)
                body += QByteArray::number(level + 1) + " NOTE about " + n + "\n";
        }
        // Closing lines at a shallow level, after everything nested: they belong to the first medium.
        body += "2 TITL The first\n";
        return gedcomFile(body);
    }

    // `depth` lines below `start`, each one level deeper than the one before, their tags taken from
    // `cycle` in turn; the first at level `first`.
    static QByteArray nestedCycle(
        const QByteArray &start, int first, const QList<QByteArray> &cycle, int depth)
    {
        QByteArray body = start;
        body.reserve(start.size() + depth * 16);
        for (int i = 0; i < depth; ++i) {
            const QByteArray &tag = cycle.at(i % cycle.size());
            body += QByteArray::number(first + i) + ' ' + tag + (tag == "SOUR" ? " s\n" : "\n");
        }
        return gedcomFile(body);
    }

private slots:
    // Every way the grammar lets sources and media written in place hold each other, a million
    // levels deep: read without running out of stack, the levels past the limit not taken and said.
    void everyNestingOfAMillionLevelsIsRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("cut");
        const int depth = 1000000;
        const QList<QByteArray> sourceFirst {"SOUR", "OBJE"};
        const QList<QByteArray> mediumFirst {"OBJE", "SOUR"};
        QTest::newRow("sources and media in a person")
            << nestedCycle("0 @I1@ INDI\n1 NAME Anna /Lind/\n", 1, sourceFirst, depth) << true;
        QTest::newRow("media and sources in a person")
            << nestedCycle("0 @I1@ INDI\n1 NAME Anna /Lind/\n", 1, mediumFirst, depth) << true;
        QTest::newRow("in an event") << nestedCycle("0 @I1@ INDI\n1 BIRT\n", 2, sourceFirst, depth) << true;
        QTest::newRow("in an event's place")
            << nestedCycle("0 @I1@ INDI\n1 BIRT\n2 PLAC Visby\n", 3, sourceFirst, depth) << true;
        QTest::newRow("in a family") << nestedCycle("0 @F1@ FAM\n", 1, mediumFirst, depth) << true;
        QTest::newRow("in a media record")
            << nestedCycle("0 @M1@ OBJE\n1 FILE a.jpg\n", 1, sourceFirst, depth) << true;
        QTest::newRow("in a source record")
            << nestedCycle("0 @S1@ SOUR\n1 TITL Church book\n", 1, mediumFirst, depth) << true;
        QTest::newRow("media in media") << nestedMedia(depth) << false;
    }
    void everyNestingOfAMillionLevelsIsRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, cut);
        const GedcomData data = interpretGedcom(file);
        const int said = int(issueKeys(data.issues).count(QLatin1String(GedcomIssueKey::NestedTooDeeply)));
        QCOMPARE(said, cut ? 1 : 0);
        if (!cut)
            return;
        // What is taken goes into a database the same way.
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importData(file, QStringLiteral("nested.ged"), &error), qPrintable(error.text()));
        QVERIFY(context.countForEntity(QStringLiteral("BaseMedia")) <= 100);
    }

    void deeplyNestedMediaAreReadInFileOrder()
    {
        const int depth = 20000;
        const GedcomData data = interpretGedcom(nestedMedia(depth));
        QCOMPARE(int(data.persons.size()), 1);
        QCOMPARE(data.persons.front().media.size(), 1);
        QCOMPARE(int(data.media.size()), depth);
        // The innermost is finished first; each medium links the one inside it, and keeps its own
        // lines whether they come before or after that one.
        QCOMPARE(data.media.front().files.first().path, QStringLiteral("m%1.jpg").arg(depth));
        const GedcomMedia &outer = data.media.back();
        QCOMPARE(outer.files.first().path, QStringLiteral("m1.jpg"));
        QCOMPARE(outer.title, QStringLiteral("The first"));
        QCOMPARE(outer.media.size(), 1);
        QCOMPARE(data.persons.front().media.first().mediaXref, outer.xref);
        const GedcomMedia &second = data.media.at(data.media.size() - 2);
        QCOMPARE(outer.media.first().mediaXref, second.xref);
        const GedcomMedia &thousandth = data.media.at(data.media.size() - 1000);
        QCOMPARE(thousandth.files.first().path, QStringLiteral("m1000.jpg"));
        QCOMPARE(thousandth.notes.size(), 1);
        QCOMPARE(thousandth.notes.first().text, QStringLiteral("about 1000"));
    }

    void deeplyNestedMediaImport()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importData(nestedMedia(20000), QStringLiteral("nested.ged"), &error),
            qPrintable(error.text()));
        QCOMPARE(context.personCountInContext(), 1);
        QCOMPARE(context.anyPersonInContext()->allMedia().size(), 1);
        QCOMPARE(context.countForEntity(QStringLiteral("BaseMedia")), 20000);
    }
};

KW_TEST_MAIN(TestGedcomNestedMedia)
#include "tst_gedcomnestedmedia.moc"
