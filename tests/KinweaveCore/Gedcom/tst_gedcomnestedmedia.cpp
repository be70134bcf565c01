#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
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

private slots:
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
