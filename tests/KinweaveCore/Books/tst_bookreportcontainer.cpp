/*
 * Checks what a container makes of one book item: the headings of its chapter and section, then
 * the reports of the item or the text saved in their place. Each test builds a BookFixture, whose
 * controller creates the section, and asks a container for the elements of that section or of one
 * of its entries. The elements are mostly compared as lines of text, with the expected lines taken
 * from the entries' own generators, so the tests pin down the composition and leave the wording of
 * a report free.
 */
#include "tests/support/PedigreeTestData.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/ReportDrawingElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

namespace {
// A book of the four-generation pedigree with one content chapter.
struct BookFixture
{
    BookFixture()
    {
        book = context.insertNew<Book>(QStringLiteral("Book"));
        book->setTitle(QStringLiteral("The Hartleys"));
        controller = std::make_unique<BookController>(book, &context);
        chapter = controller->addContentChapterAtIndex(0);
        chapter->setName(QStringLiteral("Our Family"));
    }
    // A person report section about the first count persons of the pedigree.
    BookBaseReportGeneratorSection *personReportsOf(int count)
    {
        // A count of 0 gives a section that covers nobody, which the error test relies on. The
        // loop indexes the pedigree unchecked, so count must not exceed its size.
        BookBaseReportGeneratorSection *section = controller->addPersonBasedReportGeneratorSectionInChapter(
            chapter, QStringLiteral("PersonReportGenerator"), 0);
        section->setName(QStringLiteral("Portraits"));
        QList<BaseObject *> covered;
        for (int i = 0; i < count; ++i)
            covered << persons[i];
        controller->updateObjectBasedReportGeneratorSection(section, covered);
        return section;
    }

    // The order of these members matters: persons is filled from the context while the members are
    // initialised, before the constructor's body runs. The context is also destroyed last, after
    // the controller that was given its address.
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    Book *book = nullptr;
    std::unique_ptr<BookController> controller;
    BookChapter *chapter = nullptr;
};

// Blank lines are dropped, so an index into the result counts lines with text and not elements; an
// element of several lines takes several places.
QStringList textsOf(const ReportElementList &elements)
{
    return reportElementsText(elements).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestBookReportContainer : public QObject
{
    Q_OBJECT
private slots:
    void init() { Localization::reset(); }
    void aPersonSectionHasItsHeadingsAndOneReportPerPerson();
    void entriesStartPagesWhenTheSectionAsks();
    void anEditedItemShowsItsEdits();
    void aChartSectionIsOneChartUnderItsHeadings();
    void whatCannotBeMadeIsAReadableError();
};

void TestBookReportContainer::aPersonSectionHasItsHeadingsAndOneReportPerPerson()
{
    BookFixture fixture;
    BookBaseReportGeneratorSection *section = fixture.personReportsOf(3);
    std::unique_ptr<BookReportContainer> container = BookReportContainer::bookReportContainerForBookItem(
        section, fixture.book, BookReportContainer::previewAndEditingMode);
    QVERIFY(container);
    // For a section, the item and its containing section are the same object; for an entry,
    // checked further down, the containing section is the parent.
    QCOMPARE(container->bookItem(), section);
    QCOMPARE(container->containingSection(), section);
    QVERIFY(container->style());
    QVERIFY(container->pageBackgroundRenderer());

    Message error;
    const ReportElementList elements = container->reportElements(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
    const QStringList texts = textsOf(elements);
    // Two headings and at least one line of a report; the check also keeps the at() calls below
    // within range.
    QVERIFY(texts.size() > 2);
    QCOMPARE(texts.at(0), QStringLiteral("Our Family"));
    QCOMPARE(texts.at(1), QStringLiteral("Portraits"));
    // The headings stay with what follows them.
    QVERIFY(elements.at(0)->keepWithNext() && elements.at(1)->keepWithNext());
    // Then each person's own report, in the section's order.
    QStringList expected = texts.mid(0, 2);
    // The controller made one child entry for each of the three persons it was given.
    const QList<BookBaseItem *> entries = section->orderedChildren();
    QCOMPARE(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The expected text comes from each entry's own generator, called without the container.
        // The check for the first name matters because two empty reports would otherwise compare
        // as equal.
        const QStringList report =
            textsOf(entries[i]->configuredReportGenerator()->generateReportElementsWithError(nullptr));
        QVERIFY(report.join(QLatin1Char(' ')).contains(fixture.persons[i]->firstName()));
        expected << report;
    }
    // Comparing the whole list also catches a report that is repeated, out of order or followed by
    // extra lines.
    QCOMPARE(texts, expected);

    // An entry shows its own report under the same headings; without headings the section alone.
    BookBaseItem *second = section->orderedChildren().at(1);
    container = BookReportContainer::bookReportContainerForBookItem(
        second, fixture.book, BookReportContainer::previewAndEditingMode);
    QCOMPARE(container->containingSection(), section);
    const QStringList own =
        textsOf(second->configuredReportGenerator()->generateReportElementsWithError(nullptr));
    QCOMPARE(textsOf(container->reportElements(nullptr)),
        QStringList({QStringLiteral("Our Family"), QStringLiteral("Portraits")}) + own);
    // The second argument turns the headings off, which leaves exactly what the entry's generator
    // makes.
    QCOMPARE(textsOf(container->reportElements(nullptr, false)), own);
}

void TestBookReportContainer::entriesStartPagesWhenTheSectionAsks()
{
    BookFixture fixture;
    BookBaseReportGeneratorSection *section = fixture.personReportsOf(3);
    for (bool newPages : {false, true}) {
        section->setAlwaysWantsNewPageForItems(newPages);
        // The container is a temporary that is gone after this statement, so the elements have to
        // stay usable without it.
        const ReportElementList elements =
            BookReportContainer::bookReportContainerForBookItem(section, fixture.book, 2)
                ->reportElements(nullptr);
        int starts = 0;
        for (const auto &element : elements)
            starts += element->startsNewPage();
        // Three entries have two gaps between them, hence two page starts. A third would part the
        // first report from the headings above it.
        QCOMPARE(starts, newPages ? 2 : 0);
    }
}

void TestBookReportContainer::anEditedItemShowsItsEdits()
{
    BookFixture fixture;
    BookBaseReportGeneratorSection *section = fixture.personReportsOf(2);
    ReportTextRun run;
    auto edit = std::make_shared<ReportTextElement>(ReportRichText(QStringLiteral("Written by hand"), run));
    // The edit is saved on the section as a whole and stands in for the reports of both persons.
    fixture.controller->saveEditedSection(section, {edit});
    QVERIFY(section->isEdited());

    // The entry is expected to show the section's edit too, not its own report. The cast gives
    // both items one type, without which the braced list would not compile.
    for (BookBaseItem *shown : {static_cast<BookBaseItem *>(section), section->orderedChildren().first()}) {
        std::unique_ptr<BookReportContainer> container =
            BookReportContainer::bookReportContainerForBookItem(shown, fixture.book, 2);
        const QStringList texts = textsOf(container->reportElements(nullptr));
        QCOMPARE(texts,
            QStringList({QStringLiteral("Our Family"), QStringLiteral("Portraits"),
                QStringLiteral("Written by hand")}));
        // The saved text holds no headings of its own: they are put around it at output and vanish
        // when turned off.
        QCOMPARE(textsOf(container->reportElements(nullptr, false)),
            QStringList {QStringLiteral("Written by hand")});
    }

    // Reset: the report is made anew.
    fixture.controller->resetItem(section);
    const QStringList texts =
        textsOf(BookReportContainer::bookReportContainerForBookItem(section, fixture.book, 2)
                    ->reportElements(nullptr));
    QVERIFY(!texts.contains(QStringLiteral("Written by hand")));
    QVERIFY(texts.join(QLatin1Char(' ')).contains(fixture.persons[0]->firstName()));
}

void TestBookReportContainer::aChartSectionIsOneChartUnderItsHeadings()
{
    BookFixture fixture;
    BookDiagramReportGeneratorSection *chart = fixture.controller->addDiagramReportGeneratorSectionInChapter(
        fixture.chapter, QStringLiteral("AncestorDiagramGenerator"), 0);
    QVERIFY(chart);
    chart->setDiagramBaseObjectWithBaseObject(
        fixture.persons.first(), BookDiagramReportGeneratorSection::PersonBaseObjectType);
    Message error;
    const ReportElementList elements =
        BookReportContainer::bookReportContainerForBookItem(chart, fixture.book, 2)->reportElements(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
    // The chapter heading comes first and the drawing last, with one element between them; a chart
    // split into several drawings would change the count.
    QCOMPARE(elements.size(), 3);
    QCOMPARE(textsOf(elements).first(), QStringLiteral("Our Family"));
    QVERIFY(dynamic_cast<ReportDrawingElement *>(elements.last().get()));
    QVERIFY(qobject_cast<DiagramReportGenerator *>(chart->configuredReportGenerator()));
}

void TestBookReportContainer::whatCannotBeMadeIsAReadableError()
{
    BookFixture fixture;
    // A section about nobody yet.
    BookBaseReportGeneratorSection *empty = fixture.personReportsOf(0);
    Message error;
    // A section without persons still gets a container; the failure shows only when its elements
    // are asked for, as an empty list and a filled error.
    QVERIFY(BookReportContainer::bookReportContainerForBookItem(empty, fixture.book, 2)
                ->reportElements(&error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
    // A text equal to its key would mean that the message has no wording for the reader.
    QVERIFY2(error.text() != error.key(), qPrintable(error.key()));
    // Without an item or a book there is no container at all and no message either, so a caller
    // has to test the pointer.
    QVERIFY(!BookReportContainer::bookReportContainerForBookItem(nullptr, fixture.book, 2));
    QVERIFY(!BookReportContainer::bookReportContainerForBookItem(empty, nullptr, 2));
}

KW_TEST_MAIN(TestBookReportContainer)
#include "tst_bookreportcontainer.moc"
