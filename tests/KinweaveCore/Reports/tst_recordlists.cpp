/*
 * Builds a small family database and checks the text of four list reports made from it: persons,
 * marriages, to-dos and sources. A test fills a Tree, points a generator at its context, sets
 * order and filters, and asks for the report elements; bodyLines() and firstCells() then cut these
 * down to table rows or first columns for exact comparison. The generators read the context at the
 * time of each run, so a test can change a setting or a record and generate again. The expected
 * lists are tied to the records in Tree, so a record added there changes orders and totals in
 * several tests.
 */
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Reports/MarriageListReportGenerator.h"
#include "KinweaveCore/Reports/PersonListReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/SourcesReportGenerator.h"
#include "KinweaveCore/Reports/ToDoReportGenerator.h"

#include "tests/support/PersonMaking.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

namespace {

// Class names as the generator lookup expects them. A name the lookup does not know stops the
// empty-database test with that name in the message.
const QStringList recordListGenerators {QStringLiteral("PersonListReportGenerator"),
    QStringLiteral("MarriageListReportGenerator"), QStringLiteral("ToDoReportGenerator"),
    QStringLiteral("SourcesReportGenerator")};

// The Berg family: Nils and Karin (her surname written small, as some are), married 1870 in Bergen and
// divorced 1890; Nils again with Ebba; their son Olof; Sigrid, marked private, married to Olof. Two sources,
// one cited three times, and three to-dos.
struct Tree
{
    // Every record below is created through this context and nothing here deletes them by hand, so
    // the pointers are plain references, to be used only while the Tree lives.
    ManagedObjectContext context;
    Person *nils = nullptr;
    Person *karin = nullptr;
    Person *ebba = nullptr;
    Person *olof = nullptr;
    Person *sigrid = nullptr;
    Family *first = nullptr;
    Family *second = nullptr;
    Family *young = nullptr;
    Source *church = nullptr;
    Source *census = nullptr;

    // The order matters: the conclusion types come before the families, whose events look them up,
    // and the persons come before the families, citations and to-dos that point to them.
    Tree()
    {
        // Without the standard types, type() would have no marriage or divorce type to find for
        // the events made in family().
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        // Born in May 1845 and dead in February 1910, he had not reached his birthday in the last
        // year: 1910 - 1845 = 65, less one, gives the 64 years the person list must show.
        nils = person("Nils", "Berg", Gender::Male, "4 MAY 1845", "Bergen", "1 FEB 1910");
        // The small d tests the sorting. Compared by character code it would come after Holm,
        // while the report has to place it between Berg and Holm.
        karin = person("Karin", "dahl", Gender::Female, "12 MAR 1850", "Voss", "");
        // With no birth date at all, she is the person who must come last when sorting by birth.
        ebba = person("Ebba", "Ask", Gender::Female, "", "", "");
        olof = person("Olof", "Berg", Gender::Male, "ABT 1872", "", "");
        sigrid = person("Sigrid", "Holm", Gender::Female, "1 JAN 1874", "Oslo", "");
        sigrid->setIsPrivate(true);
        first = family(nils, karin, "10 JUN 1870", "Bergen", "1890");
        first->addChildToFamily(olof);
        // The empty place and the null divorce are not interchangeable here: family() reads the
        // first character of the place, but tests the divorce pointer itself.
        second = family(nils, ebba, "1892", "", nullptr);
        young = family(olof, sigrid, "1895", "Oslo", nullptr);

        church = context.createNewSource();
        church->setTitle(QStringLiteral("Parish book of Bergen"));
        church->setAuthor(QStringLiteral("Bergen parish"));
        census = context.createNewSource();
        census->setTitle(QStringLiteral("Census 1900"));
        census->setDate(QStringLiteral("1900"));
        // Sigrid is among the three so that hiding private records lowers the count of this source
        // from 3 to 2. The census gets no citation and stands for the uncited sources.
        for (SourceContainer *record : std::initializer_list<SourceContainer *> {nils, karin, sigrid}) {
            SourceRelation *citation = context.createNewSourceRelation();
            citation->setSource(church);
            citation->setSourceContainer(record);
        }

        // The numbers are status, then priority. The tests below read status 0 as Open and 1 as In
        // progress, and priority 2 as High and 1 as Normal; status 2 is what the hide-completed
        // setting leaves out.
        toDo("Find Olof's baptism", 0, 2, "1 MAR 2027", {olof});
        toDo("Ask about Sigrid", 1, 1, "", {sigrid, olof});
        toDo("Order the census", 2, 0, "1 JAN 2027", {});
        context.processPendingChanges();
    }
    ConclusionType *type(const char *identifier) { return conclusionTypeNamed(context, identifier); }
    Person *person(const char *first, const char *last, Gender gender, const char *born, const char *bornIn,
        const char *died)
    {
        return makePerson(context, first, last, gender, born, bornIn, died);
    }
    // The man, the woman and the marriage date are always set. The place must not be null, and an
    // empty one means no place; a null divorce means no divorce event is made.
    Family *family(Person *man, Person *woman, const char *married, const char *place, const char *divorced)
    {
        Family *made = context.createNewFamily();
        made->setMan(man);
        made->setWoman(woman);
        FamilyEvent *marriage = made->createNewFamilyEvent();
        marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
        marriage->setDate(QString::fromLatin1(married));
        // Looks at the first character, so an empty string skips the place and the event is left
        // without one.
        if (*place) {
            Place *where = context.createNewPlace();
            where->setPlace(QString::fromLatin1(place));
            marriage->setAssignedPlace(where);
        }
        if (divorced) {
            FamilyEvent *divorce = made->createNewFamilyEvent();
            divorce->setConclusionType(type(ModelKeys::FamilyEventDivorceIdentifier));
            divorce->setDate(QString::fromLatin1(divorced));
        }
        return made;
    }
    // An empty due date makes an undated to-do, which sorts last by due date. An empty object list
    // is allowed and leaves the to-do tied to no record.
    void toDo(
        const char *title, int status, int priority, const char *due, const QList<BaseObject *> &objects)
    {
        ToDo *made = context.createNewToDo();
        made->setTitle(QString::fromUtf8(title));
        made->setStatus(status);
        made->setPriority(priority);
        made->setDueDate(QString::fromLatin1(due));
        made->addObjectsToToDo(objects);
    }
    // A saved scope of the entity's objects whose name holds the text.
    Scope *nameScope(const QString &entity, const QString &text)
    {
        // The text serves twice: as the scope's name, which the report prints after "Scope:", and
        // as the text its filter searches for.
        auto *scope = context.insertNew<Scope>();
        scope->setScopeEntity(entity);
        scope->setScopeName(text);
        // The filter is filled and appended before the scope is saved, and the pending changes are
        // processed before the caller takes the scope's unique ID.
        ScopeFilterPointer filter =
            scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Text), QStringLiteral("name"));
        filter->selectionDictionary().insert(QStringLiteral("match"), QStringLiteral("contains"));
        filter->selectionDictionary().insert(QStringLiteral("text"), text);
        scope->scopeFilters().append(filter);
        scope->saveChanges();
        context.processPendingChanges();
        return scope;
    }
};

// The body rows of the report's tables (cells joined by tabs), without the header rows.
QStringList bodyLines(const ReportElementList &elements, const QString &header)
{
    QStringList lines;
    for (const QString &line : reportElementsText(elements).split(QLatin1Char('\n'))) {
        // Only table rows hold tabs, so titles and summary lines fall out here. The header text
        // must include its tab, so that a row merely beginning with the same word is kept. The
        // report text puts a tab after the last cell too, which is why one character is cut: a
        // couple's row of five cells comes back with four tabs.
        if (line.contains(QLatin1Char('\t')) && !line.startsWith(header))
            lines << line.chopped(1);
    }
    return lines;
}

// Works on the output of bodyLines(), where the first cell ends at the first tab. An empty first
// cell gives an empty string, so the result stays as long as the input.
QStringList firstCells(const QStringList &lines)
{
    QStringList cells;
    for (const QString &line : lines)
        cells << line.section(QLatin1Char('\t'), 0, 0);
    return cells;
}
} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows its namesake reads
// with QFETCH. Slots that need records build their own Tree, so the divorce deleted in one test is
// still there in the next.
class TestRecordLists : public QObject
{
    Q_OBJECT

private slots:
    // Made by name, with no subject, over an empty database: a finished report that says so.
    void eachListOnAnEmptyDatabaseSaysThereIsNothingToList()
    {
        for (const QString &name : recordListGenerators) {
            const std::unique_ptr<ReportGeneratorClass> generatorClass =
                ReportGeneratorClass::generatorClassNamed(name);
            // Checked before use, since the next lines call through the pointer.
            QVERIFY2(generatorClass, qPrintable(name));
            // A new context per report, declared before the generator so that it is destroyed
            // after it.
            ManagedObjectContext context;
            std::unique_ptr<BaseReportGenerator> generator(generatorClass->createGenerator(&context));
            // These reports list the whole database, so a missing family must not stop
            // canGenerate().
            generator->setFamily(nullptr);
            Message error;
            QVERIFY2(generator->canGenerate(&error), qPrintable(name));
            const QString text = reportElementsText(generator->generateReportElementsWithError(&error));
            QVERIFY2(error.isEmpty(), qPrintable(name));
            // The report's name has to be the very first text, even when no table follows.
            QVERIFY2(text.startsWith(generator->reportName()), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("There is nothing to list")), qPrintable(text));
        }
    }

    void personListOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // Nils and Olof share a surname, so the first name decides between them.
        QTest::newRow("surname") << int(PersonListReportGenerator::SortByLastName)
                                 << QStringList {
                                        "Ebba Ask", "Nils Berg", "Olof Berg", "Karin dahl", "Sigrid Holm"};
        QTest::newRow("first name") << int(PersonListReportGenerator::SortByFirstName)
                                    << QStringList {
                                           "Ebba Ask", "Karin dahl", "Nils Berg", "Olof Berg", "Sigrid Holm"};
        // Undated last.
        QTest::newRow("birth") << int(PersonListReportGenerator::SortByBirthDate)
                               << QStringList {
                                      "Nils Berg", "Karin dahl", "Olof Berg", "Sigrid Holm", "Ebba Ask"};
    }
    void personListOrders()
    {
        QFETCH(int, order);
        QFETCH(QStringList, names);
        Tree tree;
        PersonListReportGenerator generator(&tree.context);
        generator.setSortOrder(order);
        const ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        // Compares the whole list, so a missing, extra or doubled person fails as well as a wrong
        // order.
        QCOMPARE(firstCells(bodyLines(elements, QStringLiteral("Name\t"))), names);
        // The life data of one row: birth date and place, death, age at death.
        QVERIFY(reportElementsText(elements).contains(
            QStringLiteral("Nils Berg\t4 MAY 1845, Bergen\t1 FEB 1910\t64 years")));
        QVERIFY(reportElementsText(elements).contains(QStringLiteral("5 persons")));
    }

    // Private persons are left out when asked, and stand in the list otherwise; a scope narrows it.
    void personListOfPrivatePersonsAndScopes()
    {
        // The same generator is used for the whole test and its settings add up: hiding stays on
        // while the scope and then the chosen persons are tried.
        Tree tree;
        PersonListReportGenerator generator(&tree.context);
        generator.setShowParents(true);
        QVERIFY(firstCells(
            bodyLines(generator.generateReportElementsWithError(nullptr), QStringLiteral("Name\t")))
                    .contains(QStringLiteral("Sigrid Holm")));
        generator.setHidePrivateInfo(true);
        ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        QCOMPARE(firstCells(bodyLines(elements, QStringLiteral("Name\t"))),
            QStringList({"Ebba Ask", "Nils Berg", "Olof Berg", "Karin dahl"}));
        // The empty cells are the death and the age at death, which Olof lacks; the parents come
        // last because setShowParents() added their column.
        QVERIFY(reportElementsText(elements).contains(
            QStringLiteral("Olof Berg\tABT 1872\t\t\tNils Berg, Karin dahl")));

        // "Berg" is found in the names of Nils and Olof, and the table must shrink to these two.
        generator.setSelectedScopeUniqueID(
            tree.nameScope(QStringLiteral("Person"), QStringLiteral("Berg"))->uniqueID());
        elements = generator.generateReportElementsWithError(nullptr);
        QCOMPARE(firstCells(bodyLines(elements, QStringLiteral("Name\t"))),
            QStringList({"Nils Berg", "Olof Berg"}));
        QVERIFY(reportElementsText(elements).contains(QStringLiteral("Scope: Berg")));

        // A book hands over the persons chosen for it: those are listed, in the report's order,
        // whatever the scope.
        generator.setBaseObjects({tree.olof, tree.ebba});
        // Ebba Ask does not match the scope, which is still set, so her row shows that the chosen
        // persons replace it. They were handed over as Olof, Ebba and come back by surname.
        elements = generator.generateReportElementsWithError(nullptr);
        QCOMPARE(firstCells(bodyLines(elements, QStringLiteral("Name\t"))),
            QStringList({"Ebba Ask", "Olof Berg"}));
    }

    // Each couple with the marriage; the divorce column only because one couple has one; a private
    // partner shown as such when private data is hidden.
    void marriagesWithTheirDivorces()
    {
        Tree tree;
        MarriageListReportGenerator generator(&tree.context);
        generator.setSortOrder(MarriageListReportGenerator::SortByMarriageDate);
        generator.setHidePrivateInfo(true);
        const ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        const QString text = reportElementsText(elements);
        QVERIFY2(
            text.contains(QStringLiteral("Partner\tPartner\tMarried\tDivorced\tChildren")), qPrintable(text));
        // Sorted by marriage year: 1870, 1892, 1895. A couple without children gets an empty last
        // cell and not a 0, and a missing divorce leaves its cell empty while the column stands.
        QCOMPARE(bodyLines(elements, QStringLiteral("Partner\t")),
            QStringList({"Nils Berg\tKarin dahl\t10 JUN 1870, Bergen\t1890\t1",
                "Nils Berg\tEbba Ask\t1892\t\t", "Olof Berg\t(private)\t1895, Oslo\t\t"}));
        QVERIFY(text.contains(QStringLiteral("3 couples")));

        // Without any divorce there is no such column.
        for (FamilyEvent *event : tree.first->events())
            if (event->typeIdentifier() == QLatin1String(ModelKeys::FamilyEventDivorceIdentifier))
                tree.context.deleteObject(event);
        // The deletion has to be processed before the report is made again. The generator is the
        // same one, so the columns must be decided anew on each run.
        tree.context.processPendingChanges();
        QVERIFY(!reportElementsText(generator.generateReportElementsWithError(nullptr))
                     .contains(QStringLiteral("Divorced")));
    }

    void toDoOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("hideCompleted");
        QTest::addColumn<QStringList>("titles");
        // The nearest due first, undated last.
        QTest::newRow("due") << int(ToDoReportGenerator::SortByDueDate) << false
                             << QStringList {"Order the census", "Find Olof's baptism", "Ask about Sigrid"};
        // Falls from high to low, by the stored priorities 2, 1, 0.
        QTest::newRow("priority") << int(ToDoReportGenerator::SortByPriority) << false
                                  << QStringList {
                                         "Find Olof's baptism", "Ask about Sigrid", "Order the census"};
        // The census has status 2 and drops out; the other two follow by title.
        QTest::newRow("title, open only") << int(ToDoReportGenerator::SortByTitle) << true
                                          << QStringList {"Ask about Sigrid", "Find Olof's baptism"};
    }
    void toDoOrders()
    {
        QFETCH(int, order);
        QFETCH(bool, hideCompleted);
        QFETCH(QStringList, titles);
        Tree tree;
        ToDoReportGenerator generator(&tree.context);
        generator.setSortOrder(order);
        generator.setHideCompleted(hideCompleted);
        // On for every row of data, because the second text check below expects Sigrid's name to
        // be masked.
        generator.setHidePrivateInfo(true);
        const ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        QCOMPARE(firstCells(bodyLines(elements, QStringLiteral("To-do\t"))), titles);
        const QString text = reportElementsText(elements);
        // Both to-dos checked here are still open, so they appear in all three data rows,
        // including the one that hides completed ones.
        QVERIFY2(text.contains(QStringLiteral("Find Olof's baptism\tOpen\tHigh\t1 MAR 2027\tOlof Berg")),
            qPrintable(text));
        // The private person keeps her place in the list of records as "(private)" instead of
        // vanishing. The empty cell before it is the missing due date.
        QVERIFY(
            text.contains(QStringLiteral("Ask about Sigrid\tIn progress\tNormal\t\t(private), Olof Berg")));
    }

    // The citations counted per source, of the records the report does not hide; columns no source
    // fills (here the reference) stay out.
    void sourcesWithTheirCitationCounts()
    {
        Tree tree;
        SourcesReportGenerator generator(&tree.context);
        // The most cited source comes first, 3 before 0.
        generator.setSortOrder(SourcesReportGenerator::SortByCitations);
        ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        // The cells are title, author, date and count. Unlike the children of a couple, a count of
        // zero is printed as 0.
        QCOMPARE(bodyLines(elements, QStringLiteral("Source\t")),
            QStringList({"Parish book of Bergen\tBergen parish\t\t3", "Census 1900\t\t1900\t0"}));
        // The second number is the sum over the listed sources, 3 + 0.
        QVERIFY(reportElementsText(elements).contains(QStringLiteral("2 sources · 3 citations")));
        generator.setHidePrivateInfo(true);
        generator.setHideUncited(true);
        elements = generator.generateReportElementsWithError(nullptr);
        // The census is gone as uncited, and the date column with it, since the parish book has no
        // date: three cells are left where there were four. The count is 2 without Sigrid's
        // citation.
        QCOMPARE(bodyLines(elements, QStringLiteral("Source\t")),
            QStringList({"Parish book of Bergen\tBergen parish\t2"}));
    }
};

// The test class is declared in a .cpp file, so its moc output must be included after it; without
// that include the meta-object code Q_OBJECT asks for would be missing.
KW_TEST_MAIN(TestRecordLists)
#include "tst_recordlists.moc"
