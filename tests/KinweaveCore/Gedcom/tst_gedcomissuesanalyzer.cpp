/*
 * Checks how an analyser turns the issue list of an interpreted GEDCOM file into grouped tags,
 * resolve actions and a text report. A small recording class supplies the issues and the date
 * count, so no database import runs here. The tests interpret GEDCOM text, hand the issues to that
 * class, call analyze(), and then read the tags or the report. The return value of analyze() tells
 * whether there is something to show the user. Choices made on a tag reach the importer when
 * resolve() is called, and the recorder keeps them as strings.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include <QFile>

namespace {

// Stands in for the importer: the issues of an interpreted file, and a record of what the
// analyser asked it to resolve.
class RecordingImporter : public GedcomIssueProvider
{
public:
    // Public and changeable, so a test can swap the issues and call analyze() again on the same
    // analyser.
    GedcomIssueList issues;
    int dateIssues = 0;
    QStringList resolved;

    GedcomIssueList gedcomIssues() const override { return issues; }
    int numberOfEventsWithDateIssues() const override { return dateIssues; }
    QString gedcomFileName() const override { return QStringLiteral("family.ged"); }
    void resolveUnparsableTag(const GedcomUnparsableTag &tag, const QVariantMap &action) override
    {
        // Packs one call into one string, path=actionIdentifier/occurrences. A vendor tag met once
        // and kept as a note gives "INDI._XYZ=importAsNote/1", so a single list comparison checks
        // the tag, the choice and the number of calls.
        resolved.append(tag.path() + u'=' + action.value(QStringLiteral("actionIdentifier")).toString() + u'/'
            + QString::number(tag.numberOfOccurrences()));
    }
};

} // namespace

// The tests declare the importer before the analyser that is given its address. Locals are
// destroyed in reverse order, so the importer outlives the analyser; keep that order.
class TestGedcomIssuesAnalyzer : public QObject
{
    Q_OBJECT

private:
    static GedcomIssueList sampleIssues()
    {
        QFile file(testDataPath(QStringLiteral("gedcom/sample.ged")));
        // A sample that cannot be opened gives an empty list, so the failure shows up later, as
        // missing tags or missing report text.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return interpretGedcom(file.readAll()).issues;
    }

private slots:
    void groupsLinesNotTaken()
    {
        RecordingImporter importer;
        importer.issues =
            interpretGedcom(gedcomFile("0 @I1@ INDI\n1 _MILX a\n1 _MILX b\n0 @I2@ INDI\n1 _MILX c\n"
                                       "0 @F1@ FAM\n1 _MILX d\n1 CHIL @I9@\n1 CHIL @I1@\n"))
                .issues;
        GedcomImporterIssuesAnalyzer analyzer(&importer);
        QCOMPARE(analyzer.gedcomImporter(), &importer);
        QVERIFY(analyzer.analyze());
        const QList<GedcomUnparsableTag *> tags = analyzer.unparsableTags();
        // Grouped by kind and place; the repair (I1 added to F1's person side) is no tag.
        QCOMPARE(tags.size(), 3);
        QCOMPARE(tags[0]->path(), QStringLiteral("INDI._MILX"));
        QCOMPARE(tags[0]->numberOfOccurrences(), 3);
        QCOMPARE(tags[0]->lineNumbers(), QStringLiteral("6, 7, 9"));
        QCOMPARE(tags[1]->path(), QStringLiteral("FAM._MILX"));
        QCOMPARE(tags[2]->path(), QStringLiteral("FAM.CHIL"));
        QCOMPARE(tags[2]->key(), QString::fromLatin1(GedcomIssueKey::BrokenPointer));
        // What a table cell reads.
        QCOMPARE(tags[0]->valueForKey(QStringLiteral("tag")).toString(), QStringLiteral("_MILX"));
        QCOMPARE(tags[0]->valueForKey(QStringLiteral("numberOfOccurrences")).toInt(), 3);
        QVERIFY(!tags[0]->valueForKey(QStringLiteral("issueDescription")).toString().isEmpty());
    }

    void resolveActions()
    {
        RecordingImporter importer;
        importer.issues = sampleIssues();
        GedcomImporterIssuesAnalyzer analyzer(&importer);
        QVERIFY(analyzer.analyze());
        const QList<GedcomUnparsableTag *> tags = analyzer.unparsableTags();
        QCOMPARE(tags.size(), 4);
        GedcomUnparsableTag *vendor = tags[0];
        QCOMPARE(vendor->path(), QStringLiteral("INDI._XYZ"));
        // Held by reference, because the selection is compared by address and must point at the
        // tag's own dictionaries.
        const QList<QVariantMap> &actions = vendor->possibleResolveActionDictionaries();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].value(QStringLiteral("actionDisplayName")).toString(), QStringLiteral("Ignore"));
        QCOMPARE(actions[1].value(QStringLiteral("actionDisplayName")).toString(),
            QStringLiteral("Keep as a note"));
        // "Ignore" is chosen at the start; dictionaries are told apart by identity.
        QCOMPARE(vendor->selectedResolveActionDictionary(), &actions[0]);
        // Equal in content but at another address, so the setter must return false and leave the
        // earlier selection in place.
        const QVariantMap copy = actions[1];
        QVERIFY(!vendor->setSelectedResolveActionDictionary(&copy));
        QCOMPARE(vendor->selectedResolveActionDictionary(), &actions[0]);
        QVERIFY(vendor->setSelectedResolveActionDictionary(&actions[1]));
        QCOMPARE(vendor->selectedResolveActionDictionary(), &actions[1]);

        analyzer.resolve();
        // Exactly one entry is expected although there are four tags: the three left at their
        // starting choice cause no call to the importer.
        QCOMPARE(importer.resolved, QStringList({"INDI._XYZ=importAsNote/1"}));
    }

    void nothingToShow()
    {
        RecordingImporter importer;
        GedcomImporterIssuesAnalyzer analyzer(&importer);
        QVERIFY(!analyzer.analyze());
        QVERIFY(analyzer.unparsableTags().isEmpty());
        QVERIFY(analyzer.generateGedcomErrorReport().contains(QStringLiteral("The import found no issues.")));
        // With no tags to act on, resolve() must pass nothing to the importer.
        analyzer.resolve();
        QVERIFY(importer.resolved.isEmpty());

        // Repairs and remarks alone are in the report, but give no table to show.
        importer.issues =
            interpretGedcom(gedcomFile("0 @I1@ INDI\n1 FAMC @F1@\n0 @F1@ FAM", "KLINGON")).issues;
        // Makes sure the text really produced issues; otherwise the false result below could come
        // from an empty list and would prove nothing.
        QCOMPARE(importer.issues.size(), 2);
        QVERIFY(!analyzer.analyze());
        // Events whose dates did not parse are something to show.
        importer.dateIssues = 3;
        QVERIFY(analyzer.analyze());
    }

    void aFileCutOffIsShownFirst()
    {
        // Cut inside the second person: no line was refused, yet the tree lacks the rest.
        const QByteArray whole =
            gedcomFile("0 @I1@ INDI\n1 NAME A /B/\n1 _MILX a\n0 @I2@ INDI\n1 NAME C /D/\n");
        RecordingImporter importer;
        importer.issues = interpretGedcom(whole.left(whole.indexOf("C /D/") + 1)).issues;
        GedcomImporterIssuesAnalyzer analyzer(&importer);
        QVERIFY(analyzer.analyze());
        // Checked before the pointer is used, since cutOffIssue() is null when the file was not
        // cut.
        QVERIFY(analyzer.cutOffIssue());
        QCOMPARE(analyzer.cutOffIssue()->arguments, QStringList({"9", "@I2@ INDI"}));
        // The _MILX line comes before the cut and is still listed as a tag; the cut itself is not
        // counted among the tags.
        QCOMPARE(analyzer.unparsableTags().size(), 1);
        const QString report = analyzer.generateGedcomErrorReport();
        QVERIFY2(report.indexOf(QStringLiteral("The file is incomplete"))
                < report.indexOf(QStringLiteral("Not imported (1)")),
            qPrintable(report));
        QVERIFY(report.contains(
            QStringLiteral("Line 9: The file ends in the middle of line 9, in the record @I2@ INDI")));

        // Cut alone is reason enough to show the sheet; a whole file has no cut.
        importer.issues = interpretGedcom(whole.left(whole.indexOf("1 _MILX"))).issues;
        QVERIFY(analyzer.analyze());
        QCOMPARE(analyzer.cutOffIssue()->key, QString::fromLatin1(GedcomIssueKey::FileCutOff));
        importer.issues = interpretGedcom(whole).issues;
        QVERIFY(analyzer.analyze());
        // The same analyser held a cut from the previous run, so this also shows that analyze()
        // clears it.
        QVERIFY(!analyzer.cutOffIssue());
    }

    void report()
    {
        RecordingImporter importer;
        importer.issues = sampleIssues();
        importer.dateIssues = 2;
        GedcomImporterIssuesAnalyzer analyzer(&importer);
        analyzer.analyze();
        const QString report = analyzer.generateGedcomErrorReport();
        QVERIFY(report.startsWith(QStringLiteral("GEDCOM import report\nfamily.ged\n")));
        QVERIFY(report.contains(QStringLiteral("Not imported (4)")));
        QVERIFY(report.contains(QStringLiteral("Repaired (3)")));
        // Each line not taken is in the report with its line number and the lines themselves.
        QVERIFY2(report.contains(QStringLiteral(
                     "Line 85: The tag _XYZ in INDI belongs to the program that wrote the "
                     "file; the line was not imported.\n    1 _XYZ vendor data\n    2 _SUB more")),
            qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("Line 111: CHIL refers to @I99@, which is not in the file")));
        QVERIFY(report.contains(QStringLiteral("2 event date(s) could not be read.")));
        // A leftover "%1" would mean that a message was put in the report without its argument
        // filled in.
        QVERIFY(!report.contains(QStringLiteral("%1")));
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file rather
// than a header.
KW_TEST_MAIN(TestGedcomIssuesAnalyzer)
#include "tst_gedcomissuesanalyzer.moc"
