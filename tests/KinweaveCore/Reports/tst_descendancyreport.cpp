/*
 * Checks the descendancy report at two levels: the numbered entries from descendantGenerations(),
 * and the text of the elements generated from them. The sample GEDCOM file supplies a realistic
 * family, while small trees built by hand supply what it should not contain, such as cousins with
 * a common child and people who are their own ancestors. Each test builds or imports its tree,
 * processes the context's pending changes and only then lets a generator read it. The last test
 * writes the report to PDF.
 */
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/DescendancyReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include <QPageLayout>
#include <QPageSize>

namespace {
using Entry = DescendancyReportGenerator::Entry;

// Goes through all persons and returns the first whose full name matches exactly, title included,
// as in "Dr. William Cornelius Abernethy"; nullptr if there is none. The cast relies on the fetch
// for Person returning nothing else.
Person *personNamed(ManagedObjectContext &context, const QString &name)
{
    for (ManagedObject *object : context.executeFetchRequest(FetchRequest(QStringLiteral("Person")))) {
        auto *person = static_cast<Person *>(object);
        if (person->fullName() == name)
            return person;
    }
    return nullptr;
}

struct SmallTree
{
    // The persons and families made below belong to this context, so their pointers are good only
    // as long as the tree lives. The tests pass gender 0 for men and 1 for women.
    ManagedObjectContext context;
    Person *add(const char *name, int gender = 0)
    {
        Person *person = context.createNewPerson();
        person->setFirstName(QString::fromLatin1(name));
        person->setLastName(QStringLiteral("Lind"));
        person->setGender(gender);
        return person;
    }
    // Either parent may be nullptr. These children have no dates, and the order in which they are
    // given shows in the report: {son, daughter} become 1.1 and 1.2.
    Family *family(Person *man, Person *woman, const QList<Person *> &children)
    {
        Family *f = context.createNewFamily();
        f->setMan(man);
        f->setWoman(woman);
        for (Person *child : children)
            f->addChildToFamily(child);
        return f;
    }
};
} // namespace

class TestDescendancyReport : public QObject
{
    Q_OBJECT

private slots:
    void listsTheSampleTreeGenerationByGeneration()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY(importer.importFileAtPath(
            testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error));
        context.processPendingChanges();
        Person *john = personNamed(context, QStringLiteral("John Abernethy"));
        QVERIFY(john);
        // Starting one generation above John puts him at index 1 and his children at index 2.
        Person *root = john->familiesWithPersonAsChild().first()->allParentsInFamily().first();

        DescendancyReportGenerator generator(&context);
        generator.setPerson(root);
        generator.setGenerations(4);
        const QList<QList<Entry>> generations = generator.descendantGenerations();
        // Root, John and John's children make at least three generations; the limit set above
        // allows no more than four.
        QVERIFY(generations.size() >= 3);
        QVERIFY(generations.size() <= 4);
        QCOMPARE(generations.first().size(), 1);
        QCOMPARE(generations.first().first().number, QStringLiteral("1"));
        // Each number is its parent's and the child's place among the parent's children; the parents
        // list exactly the numbers of the next generation.
        for (qsizetype g = 1; g < generations.size(); ++g) {
            // Both lists are gathered in report order and compared as a whole, so a missing, extra
            // or misplaced number fails. The number of dots equals the index of the generation: 1
            // has none, 1.2 has one and 1.2.1 has two.
            QStringList listed;
            for (const Entry &parent : generations.at(g - 1))
                listed += parent.childNumbers;
            QStringList numbers;
            for (const Entry &entry : generations.at(g)) {
                numbers << entry.number;
                QCOMPARE(entry.number.count(QLatin1Char('.')), g);
            }
            QCOMPARE(numbers, listed);
        }
        // John is a child of the root, and his five children follow him under his number.
        const auto johnEntry = std::find_if(generations.at(1).cbegin(), generations.at(1).cend(),
            [john](const Entry &entry) { return entry.person == john; });
        // Stops the test before the iterator is read if John was not found.
        QVERIFY(johnEntry != generations.at(1).cend());
        QCOMPARE(johnEntry->childNumbers.size(), 5);
        QVERIFY(johnEntry->childNumbers.first().startsWith(johnEntry->number + QLatin1Char('.')));
        Person *william = personNamed(context, QStringLiteral("Dr. William Cornelius Abernethy"));
        QVERIFY(william);
        const auto williamEntry = std::find_if(generations.at(2).cbegin(), generations.at(2).cend(),
            [william](const Entry &entry) { return entry.person == william; });
        QVERIFY(williamEntry != generations.at(2).cend());
        QCOMPARE(williamEntry->number, johnEntry->childNumbers.first());

        const QString shown = reportElementsText(generator.generateReportElementsWithError(&error));
        QVERIFY2(shown.contains(QStringLiteral("Generation 3")), qPrintable(shown));
        // Cells are joined by tabs, and the lines inside a cell by line breaks: the number, a tab,
        // the name, and the birth on the next line.
        QVERIFY(shown.contains(johnEntry->number + QLatin1Char('\t')
            + QStringLiteral("John Abernethy\nb. 16 MAR 1825, Kirkcudbright")));
        QVERIFY(shown.contains(QStringLiteral("⚭ Johanna van der Veen (b. 25 FEB 1840, Zierikzee")));
        QVERIFY(shown.contains(QStringLiteral("m. 14 SEP 1861, Holland, Ottawa County")));
        QVERIFY(shown.contains(
            QStringLiteral("Children: ") + johnEntry->childNumbers.join(QStringLiteral(", "))));

        // Without places and partners the lines keep the dates alone.
        generator.setShowPlaces(false);
        generator.setShowPartners(false);
        const QString plain = reportElementsText(generator.generateReportElementsWithError(&error));
        QVERIFY(plain.contains(QStringLiteral("John Abernethy\nb. 16 MAR 1825 · d. 30 DEC 1903")));
        // The bracket ties the check to the form of the partner line, where the name is followed
        // by the dates in brackets.
        QVERIFY(!plain.contains(QStringLiteral("Johanna van der Veen (")));
        QVERIFY(!plain.contains(QStringLiteral("Kirkcudbright")));

        // The last generation listed gets no child numbers, even where children exist. With a
        // limit of one that is the root himself.
        generator.setGenerations(1);
        QCOMPARE(generator.descendantGenerations().size(), 1);
        QCOMPARE(generator.descendantGenerations().first().first().childNumbers, QStringList());
    }

    // Lines that meet again (cousins who married) list the common child once and then refer to
    // it; a damaged tree in which a person is their own descendant still ends.
    void listsAPersonReachedTwiceOnce()
    {
        SmallTree tree;
        Person *root = tree.add("Root", 0);
        Person *son = tree.add("Son", 0);
        Person *daughter = tree.add("Daughter", 1);
        Person *grandson = tree.add("Grandson", 0);
        Person *granddaughter = tree.add("Granddaughter", 1);
        Person *greatChild = tree.add("Great");
        tree.family(root, nullptr, {son, daughter});
        tree.family(son, nullptr, {grandson});
        tree.family(nullptr, daughter, {granddaughter});
        tree.family(grandson, granddaughter, {greatChild});
        // The loop: the great-grandchild is also the root's parent.
        tree.family(greatChild, nullptr, {root});
        tree.context.processPendingChanges();

        DescendancyReportGenerator generator(&tree.context);
        generator.setPerson(root);
        // Takes the generator's own upper limit, so that the list has to end because no new person
        // is left and not because a small limit cut it off.
        generator.setGenerations(DescendancyReportGenerator::maximumGenerations);
        const QList<QList<Entry>> generations = generator.descendantGenerations();
        QCOMPARE(generations.size(), 4);
        QCOMPARE(generations.at(3).size(), 2);
        QCOMPARE(generations.at(3).at(0).person, greatChild);
        QCOMPARE(generations.at(3).at(0).number, QStringLiteral("1.1.1.1"));
        QVERIFY(generations.at(3).at(0).firstNumber.isEmpty());
        QCOMPARE(generations.at(3).at(1).number, QStringLiteral("1.2.1.1"));
        QCOMPARE(generations.at(3).at(1).firstNumber, QStringLiteral("1.1.1.1"));
        // The loop back to the root is not listed: he is not his own descendant.
        QCOMPARE(generations.at(3).at(0).childNumbers, QStringList());
        Message error;
        const QString shown = reportElementsText(generator.generateReportElementsWithError(&error));
        QVERIFY(shown.contains(QStringLiteral("Great Lind → see 1.1.1.1")));
        // Son, Daughter, Grandson, Granddaughter and Great make five: the second row for Great is
        // not counted again, and neither is Root.
        QVERIFY(shown.contains(QStringLiteral("5 descendants in 4 generations")));
        QCOMPARE(shown.count(QStringLiteral("Root Lind")), 2); // the title and his row

        // A person who is his own father has no descendants to list.
        SmallTree own;
        Person *self = own.add("Self", 0);
        // The shortest loop possible: the only child of the family is its father. It must leave
        // one generation and no number below 1.
        own.family(self, nullptr, {self});
        own.context.processPendingChanges();
        DescendancyReportGenerator alone(&own.context);
        alone.setPerson(self);
        alone.setGenerations(5);
        QCOMPARE(alone.descendantGenerations().size(), 1);
        const QString selfShown = reportElementsText(alone.generateReportElementsWithError(&error));
        QVERIFY(selfShown.contains(QStringLiteral("0 descendants in 1 generation")));
        QVERIFY(selfShown.contains(QStringLiteral("No descendants")));
        QVERIFY(!selfShown.contains(QStringLiteral("1.1")));

        // A person without children says so.
        generator.setPerson(greatChild);
        // In this tree Great is also Root's father, so the limit of one generation is what leaves
        // no descendants to list.
        generator.setGenerations(1);
        QVERIFY(reportElementsText(generator.generateReportElementsWithError(&error))
                    .contains(QStringLiteral("No descendants")));
    }

    void writesAsPdfPages()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY(importer.importFileAtPath(
            testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error));
        context.processPendingChanges();
        Person *john = personNamed(context, QStringLiteral("John Abernethy"));
        DescendancyReportGenerator generator(&context);
        generator.setPerson(john->familiesWithPersonAsChild().first()->allParentsInFamily().first());
        generator.setGenerations(6);
        bool written = false;
        // The two results are judged apart. written tells whether the PDF was made and must be
        // true everywhere, while a null page means that it could not be turned into an image here,
        // which skips the rest.
        const QImage page =
            firstPageOfReportAsPDF(&generator, QStringLiteral("DescendancyReportPDF"), &written);
        QVERIFY(written);
        if (page.isNull())
            QSKIP("The poppler tools are not installed.");
        QVERIFY(page.width() > 300);
    }
};

KW_TEST_MAIN(TestDescendancyReport)
#include "tst_descendancyreport.moc"
