/*
 * Makes books of several types from an imported sample family tree and checks their chapters,
 * sections, titles, copies, deletion, error lists, printed containers and thumbnail. Most tests
 * build their own SampleDatabase, set up a BookGenerator on its context, call generateBook and
 * compare a text outline of the result with expected lines. The helpers turn a book into such
 * lines: outline gives a short form for reading, fullDescription a form that includes stored data
 * for comparing copies. The expected lines, counts and list positions depend on one another and on
 * the sample tree, so a change to the tree or to a template's contents has to be followed through
 * several tests. Settings on a generator stay between calls to generateBook, and some tests use
 * this to make a second book from it.
 */
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookGeneratorDelegateProtocol.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BookTextPageReportGenerator.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

namespace {
// Writes the text of every page of the user's own text, as a user does before printing: a page
// left unwritten is not printed.
void writeTextPages(Book *book)
{
    // Only the direct children of a chapter are looked at, since the text pages are sections
    // there. An item that is not a generator section, or whose generator makes something else,
    // gives a null page and is passed over.
    for (BookChapter *chapter : book->bookChapters()) {
        for (BookBaseItem *item : chapter->orderedChildren()) {
            auto *section = dynamic_cast<BookGenericReportGeneratorSection *>(item);
            auto *page =
                section ? qobject_cast<BookTextPageReportGenerator *>(section->reportGenerator()) : nullptr;
            // A page that already has text keeps it, so calling this twice on a book changes
            // nothing the second time.
            if (page && page->text().isEmpty()) {
                page->setText(ReportRichText(QStringLiteral("Our family."), ReportTextRun()));
                // The text is set on the generator object and not on the section, so the section
                // has to be told that its generator now holds something else.
                section->reportGeneratorOptionsChanged();
            }
        }
    }
}

// The sample tree that ships with the program: 40 persons in 13 families, 1741 to 1873.
struct SampleDatabase
{
    // Imports the tree, then looks up William and makes him the start person. A failure is left in
    // imported and william for the test to check, because a QVERIFY in here would return from the
    // constructor only and let the test run on.
    SampleDatabase()
    {
        GedcomImporter importer(&context);
        Message error;
        imported = importer.importFileAtPath(
            testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
        context.processPendingChanges();
        william = personNamed(QStringLiteral("Dr. William Cornelius Abernethy"));
        if (william)
            context.setStartPerson(william);
    }
    // Compares the whole full name, title included, so "William Cornelius Abernethy" without "Dr."
    // finds nobody. With two persons of one name the first in the context's order is taken; with
    // none the result is null.
    Person *personNamed(const QString &name) const
    {
        for (Person *person : context.allPersonsInContext()) {
            if (person->fullName() == name)
                return person;
        }
        return nullptr;
    }
    // Both partners must be present and match, in the order man, woman. A family with one partner
    // is therefore not found by any pair of names, and the caller gets null.
    Family *familyOf(const QString &man, const QString &woman) const
    {
        for (Family *family : context.allFamiliesInContext()) {
            if (family->man() && family->woman() && family->man()->fullName() == man
                && family->woman()->fullName() == woman)
                return family;
        }
        return nullptr;
    }

    // Owns the persons and families the tests point at, william among them, so those pointers are
    // good only while this struct lives. Tests declare it ahead of the generators and controllers
    // that take its address, which makes it the last to be destroyed.
    ManagedObjectContext context;
    bool imported = false;
    Person *william = nullptr;
};

// A null object fails both casts and comes out as "?". The outlines use this to show a section
// that has lost its subject, and the test of copying into another database expects exactly that
// text.
QString nameOf(const BaseObject *object)
{
    if (const auto *person = dynamic_cast<const Person *>(object))
        return person->fullName();
    if (const auto *family = dynamic_cast<const Family *>(object))
        return family->familyName();
    return QStringLiteral("?");
}

// One line per item, indented by depth: its type's short name, its title and what it is about.
void describe(ManagedObject *parent, int depth, QStringList &lines, bool withSubjects)
{
    // A book and a book item both have ordered children but are asked through different types. For
    // a parent that is neither, the list stays empty and the recursion ends.
    QList<BookBaseItem *> children;
    if (auto *book = dynamic_cast<Book *>(parent))
        children = book->orderedChildren();
    else if (auto *item = dynamic_cast<BookBaseItem *>(parent))
        children = item->orderedChildren();
    for (BookBaseItem *item : children) {
        // Takes four characters off each end of the type, so a person section reads
        // "PersonSection". A type needs at least eight characters for this, since chopped must not
        // be asked to remove more than is left.
        QString line = QString(depth * 2, QLatin1Char(' ')) + item->type().mid(4).chopped(4);
        // Chapters show their title in the book's language, while other items show their
        // generator's class name, which stays the same in every language.
        if (auto *chapter = dynamic_cast<BookChapter *>(item))
            line += QLatin1Char(' ') + chapter->localizedSectionTitle();
        else if (!item->reportGeneratorClassName().isEmpty())
            line += QLatin1Char(' ') + item->reportGeneratorClassName();
        if (withSubjects) {
            if (auto *section = dynamic_cast<BookBaseObjectSection *>(item))
                line += QStringLiteral(" of ") + nameOf(section->sectionBaseObject());
            if (auto *entry = dynamic_cast<BookBaseObjectReportGenerator *>(item);
                entry && entry->baseObject() && !dynamic_cast<BookBaseObjectSection *>(item->parentItem()))
                line += QStringLiteral(" of ") + nameOf(entry->baseObject());
            // A list section may cover many persons or families, so its line tells how many there
            // are, as in "of 10", and not who they are.
            if (auto *objects = dynamic_cast<BookBaseObjectsBasedReportGeneratorSection *>(item))
                line += QStringLiteral(" of %1").arg(objects->orderedObjects().size());
        }
        lines << line;
        // The reports inside person and family sections are the template's, checked elsewhere.
        if (!dynamic_cast<BookBaseObjectSection *>(item))
            describe(item, depth + 1, lines, withSubjects);
    }
}

// Chapters stand at depth 0 without indent and their sections below them with two spaces, which
// the expected lines must copy exactly. Without subjects, names of persons and families are left
// off the section lines, but chapter titles still contain them.
QStringList outline(Book *book, bool withSubjects = true)
{
    QStringList lines;
    describe(book, 0, lines, withSubjects);
    return lines;
}

// The chapters between the preface and the appendix.
QList<BookChapter *> contentChapters(Book *book)
{
    // The tests pick from this list by position. In a person book, 0 is the start person's chapter
    // and 1 the ancestors' chapter, whether or not the template makes a preface.
    QList<BookChapter *> chapters;
    for (BookChapter *chapter : book->bookChapters()) {
        if (chapter->chapterKind() == BookChapter::ContentChapter)
            chapters << chapter;
    }
    return chapters;
}

// The titles of the chapters between the preface and the appendix.
QStringList chapterTitles(Book *book)
{
    QStringList titles;
    for (BookChapter *chapter : contentChapters(book))
        titles << chapter->localizedSectionTitle();
    return titles;
}

// Everything a copy must keep, item by item: kind, name, generator, options, edits, what the item
// remembers and its subject.
QStringList fullDescription(Book *book)
{
    // The book's own fields come first. Its date is not among them, because a copy may carry a
    // later one than its original.
    QStringList lines = {book->title(), book->author(), book->style(), book->templateClassName(),
        book->localizationIdentifier(), QString::number(book->pageBackgroundRendererStyle())};
    // A std::function because the lambda calls itself by name. It captures lines and itself by
    // reference, which is fine as it does not outlive this call.
    std::function<void(const QList<BookBaseItem *> &, int)> walk = [&](const QList<BookBaseItem *> &items,
                                                                       int depth) {
        for (BookBaseItem *item : items) {
            QString subject;
            for (const char *key : {"person", "family", "baseObject"}) {
                // Item kinds differ in which of the three relationships they have, so the entity
                // is asked before the value is read. A relationship that exists but is empty adds
                // "?", which keeps a lost subject visible in the comparison.
                if (item->entity()->relationshipIndex(QLatin1String(key)) >= 0)
                    subject += nameOf(dynamic_cast<BaseObject *>(item->toOne(QLatin1String(key))));
            }
            // The depth fills %1 first, then one call fills %2 to %8 together. Filling them one
            // after another would let a name that contains something like "%3" be taken for a
            // placeholder. The binary data is written as hex so that a difference shows up as
            // readable text.
            lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(depth)
                         .arg(item->entityName(), item->name(), item->reportGeneratorClassName(),
                             QString::fromLatin1(item->generatorOptionsData().toHex()),
                             QString::fromLatin1(item->editedReportElementsData().toHex()),
                             QString::fromLatin1(item->propertiesData().toHex()), subject);
            // Goes down to the bottom, unlike describe, so the reports inside person and family
            // sections are compared too.
            walk(item->orderedChildren(), depth + 1);
        }
    };
    walk(book->orderedChildren(), 0);
    return lines;
}

// The outline of a preface or appendix of the classes' pages, those registered (the book's own pages
// come in parts of their own).
QStringList chapterOfPages(const QString &title, const QStringList &classNames)
{
    // Unregistered classes are skipped, so the expected outline matches the page generators the
    // program under test has registered, in the order given.
    QStringList lines;
    for (const QString &className : classNames) {
        if (BookGeneratorClasses::isReportClassAvailable(className))
            lines << QStringLiteral("  %1 %2").arg(
                BookGenericReportGeneratorSection::typeForReportGeneratorClass(className).mid(4).chopped(4),
                className);
    }
    // The heading is added last and only above at least one page. With no page available the
    // result is empty, because no chapter is then expected in the book.
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("Chapter ") + title);
    return lines;
}

// A template whose person reports include one nobody registered.
class TemplateWithUnknownReport final : public BookBaseTemplate
{
public:
    // The test registers the class under this same string and hands it to the generator, which
    // finds its template by name.
    QString templateClassName() const override { return QStringLiteral("TemplateWithUnknownReport"); }
    QString templateName() const override { return QStringLiteral("Unknown"); }
    QStringList templateThumbnailNames() const override { return {}; }
    QString defaultBookTitleKey() const override
    {
        // This is a localization key and not the title itself; it is borrowed from the classic
        // template so that a text exists for it.
        return QStringLiteral("_BookTemplate_Classic_DefaultTitle");
    }
    QColor chapterHighlightPlatformColorForChapter(const BookChapter *) const override { return Qt::black; }
    BookTemplateContents contents() const override
    {
        // Sets just the person and family reports. Charts, preface and appendix keep the defaults
        // of an empty BookTemplateContents, and the test's last checks rely on their being absent.
        BookTemplateContents contents;
        // The unknown class stands before the known one, so the test also shows that the reports
        // after a skipped one are still made.
        contents.personReportClasses = {
            QStringLiteral("NoSuchReportGenerator"), QStringLiteral("PersonReportGenerator")};
        contents.familyReportClasses = {QStringLiteral("FamilyGroupReportGenerator")};
        return contents;
    }

protected:
    QColor chapterHighlightColorForIndex(int) const override { return Qt::black; }
    QString styleIdentifier() const override { return QString(); }
    int pageBackgroundRendererStyle() const override { return 0; }
};

// Qt takes a plain function as message handler, which cannot carry state, so the lines are
// gathered in a variable outside it. Tests must clear it before use.
QStringList loggedLines;
// Keeps each message and passes none on, so nothing reaches the test log while this handler is
// installed.
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}

// Writes down the order of the generator's calls, and the book that came with the last one. A
// failed generation also reports finish, but with a null book, so calls and finished have to be
// looked at together.
struct RecordingDelegate : BookGeneratorDelegateProtocol
{
    QStringList calls;
    Book *finished = nullptr;
    void bookGeneratorDidStartGeneratingBook(BookGenerator *, Book *) override
    {
        calls << QStringLiteral("start");
    }
    void bookGeneratorDidReachGenerationLevel(BookGenerator *, double) override
    {
        calls << QStringLiteral("level");
    }
    void bookGeneratorDidFinishGeneratingBook(BookGenerator *, Book *book) override
    {
        calls << QStringLiteral("finish");
        finished = book;
    }
};
} // namespace

class TestBookGenerator : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so localization state left
    // by one test does not carry over into the next.
    void init() { Localization::reset(); }
    void theLibraryOffersTheTemplates();
    // Qt Test pairs this with the function of the same name without "_data" and runs that once for
    // each row made here.
    void eachBookTypeGivesItsChapters_data();
    void eachBookTypeGivesItsChapters();
    void titlesAreInTheChosenLanguage();
    void anOpenTimeSpanRunsFromTheFirstDateToToday();
    void aTemplateClassNobodyRegisteredIsLeftOutWithOneLogLine();
    void theDelegateHearsTheBookAndAReadOnlyDatabaseMakesNone();
    void aDuplicateEqualsItsOriginalAndIsIndependent();
    void aCopyIntoAnotherDatabaseTakesTheMappedSubjects();
    void deletingABookTakesItsItemsAndCanBeUndone();
    void theErrorCheckListsWhatCannotBeMade();
    void theBookIsPublishedAsOneContainerPerSection();
    void theThumbnailShowsTheFirstPage();
};

void TestBookGenerator::theLibraryOffersTheTemplates()
{
    // The first three must be the shipped templates in this order. Further registered ones may
    // follow, and the loop below checks them as well.
    const QStringList classes = BookBaseTemplate::availableBookTemplateClasses();
    QCOMPARE(classes.mid(0, 3),
        (QStringList {QStringLiteral("ClassicBookTemplate"), QStringLiteral("ModernBookTemplate"),
            QStringLiteral("ColorfulBookTemplate")}));
    for (const QString &className : classes) {
        // Localization keys start with an underscore, so a name that still starts with one was not
        // translated.
        QVERIFY2(!BookBaseTemplate::templateNameForClassName(className).startsWith(QLatin1Char('_')),
            qPrintable(className));
        const QStringList thumbnails = BookBaseTemplate::templateThumbnailNamesForClassName(className);
        QCOMPARE(thumbnails.size(), 4);
        // Shipped with the program, each a page's shape.
        for (const QString &name : thumbnails) {
            const QImage image(QStringLiteral(":/images/") + name);
            QVERIFY2(!image.isNull(), qPrintable(name));
            QVERIFY(image.height() > image.width());
        }
        const auto bookTemplate = BookBaseTemplate::bookTemplateWithClassName(className);
        // The colour is asked for without a chapter, so a template has to return a valid colour
        // for null instead of reading from the chapter.
        QVERIFY(bookTemplate->chapterHighlightPlatformColorForChapter(nullptr).isValid());
    }
    // The page settings ask a book's template for its colour: black for the classic one.
    ManagedObjectContext context;
    auto *book = context.insertNew<Book>();
    book->setTemplateClassName(QStringLiteral("ClassicBookTemplate"));
    QVERIFY(BookController::colorIsBlackOrWhite(BookController::templateHighlightColorForBook(book)));
    book->setTemplateClassName(QStringLiteral("ModernBookTemplate"));
    QVERIFY(!BookController::colorIsBlackOrWhite(BookController::templateHighlightColorForBook(book)));
    // An unknown class name is an ordinary answer here: a null template and an empty name. Callers
    // can test for it.
    QVERIFY(!BookBaseTemplate::bookTemplateWithClassName(QStringLiteral("NoSuchTemplate")));
    QVERIFY(BookBaseTemplate::templateNameForClassName(QStringLiteral("NoSuchTemplate")).isEmpty());
}

void TestBookGenerator::eachBookTypeGivesItsChapters_data()
{
    // The names and types must agree with the QFETCH lines of the test, and each row must give its
    // values in this order.
    QTest::addColumn<int>("bookType");
    QTest::addColumn<QStringList>("expected");

    // The classic template: its own pages in the preface, the cited sources and the places in the
    // appendix.
    const QStringList preface = chapterOfPages(QStringLiteral("Preface"),
        {QStringLiteral("BookTitlePageReportGenerator"), QStringLiteral("TableOfContentsReportGenerator"),
            QStringLiteral("BookIntroductionReportGenerator")});
    const QStringList appendix = chapterOfPages(QStringLiteral("Appendix"),
        {QStringLiteral("CitationsReportGenerator"), QStringLiteral("PlacesReportGenerator")});
    // Even an empty book has the template's preface and appendix, with one chapter between them to
    // start from.
    QTest::newRow("empty") << int(BookGenerator::EmptyBook)
                           << preface + QStringList {QStringLiteral("Chapter First Chapter")} + appendix;

    // William's own section and that of his family fill the first chapter. The second holds the
    // chart and fourteen ancestors: 2 parents, 4 grandparents, 4 great-grandparents and 4 of their
    // parents. With William that makes the fifteen person sections other tests count on.
    QStringList person = preface;
    person << QStringList {QStringLiteral("Chapter Dr. William Cornelius Abernethy"),
        QStringLiteral("  PersonSection of Dr. William Cornelius Abernethy"),
        QStringLiteral("  FamilySection of Dr. William Cornelius Abernethy & Louise Marie Hartmann"),
        QStringLiteral("Chapter Ancestors of Dr. William Cornelius Abernethy"),
        QStringLiteral("  DiagramReportGeneratorSection AncestorDiagramGenerator")};
    // Generation by generation: parents, grandparents, great-grandparents, their parents.
    for (const char *name :
        {"John Abernethy", "Johanna van der Veen", "William Abernethy", "Helen Dalziel", "Jan van der Veen",
            "Maria Bakker", "Thomas Abernethy", "Isobel Grieve", "Cornelis van der Veen", "Adriana Verhoeven",
            "James Abernethy", "Margaret Kerr", "Pieter van der Veen", "Neeltje de Jonge"})
        person << QStringLiteral("  PersonSection of ") + QLatin1String(name);
    person << appendix;
    QTest::newRow("person") << int(BookGenerator::PersonBook) << person;

    // Three chapters come from the start couple: themselves with a chart, the parents of both, and
    // their five children. A child's family follows directly after the child, so William and Peter
    // James have two lines and the other three have one.
    QTest::newRow("family") << int(BookGenerator::FamilyBook)
                            << preface
            + QStringList {QStringLiteral("Chapter John Abernethy & Johanna van der Veen"),
                QStringLiteral("  FamilySection of John Abernethy & Johanna van der Veen"),
                QStringLiteral("  DiagramReportGeneratorSection HourglassDiagramGenerator"),
                QStringLiteral("Chapter Parents"),
                QStringLiteral("  FamilySection of William Abernethy & Helen Dalziel"),
                QStringLiteral("  FamilySection of Jan van der Veen & Maria Bakker"),
                QStringLiteral("Chapter Children"),
                QStringLiteral("  PersonSection of Dr. William Cornelius Abernethy"),
                QStringLiteral("  FamilySection of Dr. William Cornelius Abernethy & Louise Marie Hartmann"),
                QStringLiteral("  PersonSection of Margaret Helen Abernethy"),
                QStringLiteral("  PersonSection of Peter James Abernethy"),
                QStringLiteral("  FamilySection of Peter James Abernethy & Clara Bos"),
                QStringLiteral("  PersonSection of John Abernethy Jr."),
                QStringLiteral("  PersonSection of Emma Grace Abernethy")}
            + appendix;

    // 1740 to 1899 in chapters of 50 years: births and marriages of each period, in date order.
    QTest::newRow("time span") << int(BookGenerator::TimeBasedBook)
                               << preface
            + QStringList {QStringLiteral("Chapter 1740–1789"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection PersonListReportGenerator of 10"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection MarriageListReportGenerator of 2"),
                QStringLiteral("Chapter 1790–1839"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection PersonListReportGenerator of 12"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection MarriageListReportGenerator of 5"),
                QStringLiteral("Chapter 1840–1889"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection PersonListReportGenerator of 18"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection MarriageListReportGenerator of 4"),
                QStringLiteral("Chapter 1890–1899"),
                QStringLiteral("  BaseObjectsBasedReportGeneratorSection MarriageListReportGenerator of 2")}
            + appendix;
}

void TestBookGenerator::eachBookTypeGivesItsChapters()
{
    QFETCH(int, bookType);
    QFETCH(QStringList, expected);
    SampleDatabase db;
    // Checked first, because everything below depends on William and would otherwise work with a
    // null person.
    QVERIFY(db.imported && db.william);
    BooksController controller(&db.context);
    BookGenerator *generator =
        controller.configuredBookGeneratorWithTemplateClassName(QStringLiteral("ClassicBookTemplate"));
    // The controller keeps the generator it configured and hands out the same one again, so
    // settings made on either pointer reach the other.
    QCOMPARE(controller.bookGenerator(), generator);
    generator->setLocalizationIdentifier(QStringLiteral("en"));
    generator->setBookType(bookType);
    // Person, family and dates are given in every row, whatever the book type. A row thus also
    // shows that its type takes no notice of the settings meant for the others.
    generator->setStartPerson(db.william);
    generator->setStartFamily(
        db.familyOf(QStringLiteral("John Abernethy"), QStringLiteral("Johanna van der Veen")));
    generator->setStartDate(QDate(1740, 1, 1));
    generator->setEndDate(QDate(1899, 12, 31));
    Book *book = generator->generateBook();
    QVERIFY(book);
    QCOMPARE(outline(book), expected);
    // The generated book is already in the database when generateBook returns, and it is the only
    // one there.
    QCOMPARE(controller.books(), QList<Book *> {book});
    QCOMPARE(book->templateClassName(), QStringLiteral("ClassicBookTemplate"));
    QVERIFY(book->date().isValid());
    // Every person section holds the template's reports.
    for (BookChapter *chapter : book->bookChapters()) {
        for (BookBaseItem *item : chapter->orderedChildren()) {
            if (auto *section = dynamic_cast<BookPersonSection *>(item)) {
                QStringList reports;
                for (BookBaseObjectReportGenerator *report : section->orderedBaseObjectReportGenerators())
                    reports << report->reportGeneratorClass();
                // Compared as lists, so the order of the reports inside a section counts as well
                // as their kinds.
                QCOMPARE(reports,
                    (QStringList {QStringLiteral("PersonReportGenerator"),
                        QStringLiteral("NarrativeReportGenerator")}));
            }
        }
    }
    // Whatever the kind, the new book can be made as it is, but for the introduction still to be
    // written: its placeholder is never printed.
    BookController bookController(book, &db.context);
    // An empty error list passes as well; the loop only rules out errors of another kind.
    for (const BookGenerateErrorInformation &error :
        bookController.collectGenerateErrorInformationsAddWarnings(false))
        QCOMPARE(error.error.key(), QStringLiteral("_BookBaseItemWarning_Placeholder_Left"));
}

void TestBookGenerator::titlesAreInTheChosenLanguage()
{
    SampleDatabase db;
    QVERIFY(db.imported);
    BooksController controller(&db.context);
    BookGenerator *generator =
        controller.configuredBookGeneratorWithTemplateClassName(QStringLiteral("ModernBookTemplate"));
    generator->setLocalizationIdentifier(QStringLiteral("de"));
    // The text is looked up in the language set on the generator, which need not be that of the
    // program.
    QCOMPARE(generator->localizedStringForKey(generator->bookTemplate()->defaultBookTitleKey()),
        QStringLiteral("Familienchronik"));
    generator->setBookType(BookGenerator::PersonBook);
    generator->setStartPerson(db.william);
    Book *book = generator->generateBook();
    // No title given: the template's in the book's language.
    QCOMPARE(book->title(), QStringLiteral("Familienchronik"));
    QCOMPARE(book->localizationIdentifier(), QStringLiteral("de"));
    // The title page is one of the book's own pages: they make the preface.
    QVERIFY(book->prefaceChapter());
    QCOMPARE(book->prefaceChapter()->localizedSectionTitle(), QStringLiteral("Vorwort"));
    QCOMPARE(chapterTitles(book),
        (QStringList {QStringLiteral("Dr. William Cornelius Abernethy"),
            QStringLiteral("Vorfahren von Dr. William Cornelius Abernethy")}));

    // A title given stays; a complete book names its chapters by initial, with its couples last.
    generator->setLocalizationIdentifier(QStringLiteral("fr"));
    generator->setBookTitle(QStringLiteral("Les Abernethy"));
    generator->setBookAuthor(QStringLiteral("Anne"));
    generator->setBookType(BookGenerator::CompleteBook);
    Book *complete = generator->generateBook();
    QCOMPARE(complete->title(), QStringLiteral("Les Abernethy"));
    QCOMPARE(complete->author(), QStringLiteral("Anne"));
    // There is no J although the tree has a Neeltje de Jonge: she is filed under D, so the small
    // words before a surname count as part of it.
    QCOMPARE(chapterTitles(complete),
        (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("G"),
            QStringLiteral("H"), QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("P"),
            QStringLiteral("V"), QStringLiteral("W"), QStringLiteral("Familles")}));
    // In a complete book a section with PersonReportGenerator has one child per person. Adding
    // these up over the chapters must give the 40 persons of the tree, so nobody is missing
    // because of an unusual name.
    int persons = 0;
    for (BookChapter *chapter : complete->bookChapters()) {
        for (BookBaseItem *section : chapter->orderedChildren()) {
            if (section->reportGeneratorClassName() == QLatin1String("PersonReportGenerator"))
                persons += int(section->orderedChildren().size());
        }
    }
    QCOMPARE(persons, 40);
    // Fewer persons on request: the start person's direct line.
    generator->setCompleteBookIncludedPersons(BookGenerator::DirectLineOfStartPerson);
    // Language, title and book type still hold from above; only the choice of persons has changed.
    Book *line = generator->generateBook();
    QStringList lineChapters = chapterTitles(line);
    QCOMPARE(lineChapters.first(), QStringLiteral("A"));
    QVERIFY(!lineChapters.contains(QStringLiteral("H"))); // the Hartmanns married in
}

void TestBookGenerator::anOpenTimeSpanRunsFromTheFirstDateToToday()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ModernBookTemplate"));
    generator.setBookType(BookGenerator::TimeBasedBook);
    // With chapters of 100 years, the first birth in 1741 is rounded down to 1700, so the first
    // chapter is 1700–1799 and not 1741–1840.
    generator.setChapterDivision(100);
    // No dates: from the first birth (1741) in round centuries; the empty twentieth is left out.
    QCOMPARE(chapterTitles(generator.generateBook()),
        (QStringList {QStringLiteral("1700–1799"), QStringLiteral("1800–1899")}));
    // A period without anybody still makes a chapter to fill; dates given the wrong way round are
    // taken the right way.
    generator.setStartDate(QDate(1990, 1, 1));
    // The end lies before the start, so the two are swapped. Dates that are given are not rounded
    // to centuries: the 41 years from 1950 to 1990 fit into one chapter that carries exactly those
    // years.
    generator.setEndDate(QDate(1950, 1, 1));
    QCOMPARE(chapterTitles(generator.generateBook()), QStringList {QStringLiteral("1950–1990")});
}

void TestBookGenerator::aTemplateClassNobodyRegisteredIsLeftOutWithOneLogLine()
{
    // Must be registered before the generator is made with this name.
    ClassRegistry::registerClass<TemplateWithUnknownReport, BookBaseTemplate>(
        QStringLiteral("TemplateWithUnknownReport"));
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("TemplateWithUnknownReport"));
    generator.setBookType(BookGenerator::PersonBook);
    generator.setStartPerson(db.william);
    // The lines are shared by the whole program, so earlier ones are dropped. The handler goes in
    // only now, after the import, to collect nothing but what generateBook logs.
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    Book *book = generator.generateBook();
    // The old handler comes back and the class goes out before the first check. A failed check
    // returns from the function at once and would otherwise leave both in place for the tests that
    // follow.
    qInstallMessageHandler(previous);
    ClassRegistry::unregisterClass(QStringLiteral("TemplateWithUnknownReport"));
    QVERIFY(book);
    // Fifteen person sections asked for the class; the log says so once.
    QCOMPARE(loggedLines.filter(QStringLiteral("NoSuchReportGenerator")).size(), 1);
    int sections = 0;
    for (BookChapter *chapter : book->bookChapters()) {
        for (BookBaseItem *item : chapter->orderedChildren()) {
            auto *section = dynamic_cast<BookPersonSection *>(item);
            if (!section)
                continue;
            ++sections;
            QCOMPARE(section->orderedBaseObjectReportGenerators().size(), 1);
            QCOMPARE(section->orderedBaseObjectReportGenerators().first()->reportGeneratorClass(),
                QStringLiteral("PersonReportGenerator"));
        }
    }
    // William and his fourteen ancestors. The count also proves that the loop above compared
    // something and did not pass over an empty book.
    QCOMPARE(sections, 15);
    // Without charts or appendix reports in the template, none is made up.
    QVERIFY(!outline(book, false).join(QLatin1Char('\n')).contains(QStringLiteral("Diagram")));
    QVERIFY(!book->appendixChapter());
}

void TestBookGenerator::theDelegateHearsTheBookAndAReadOnlyDatabaseMakesNone()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ClassicBookTemplate"));
    RecordingDelegate delegate;
    generator.setBookGeneratorDelegate(&delegate);
    generator.setBookType(BookGenerator::EmptyBook);
    Book *book = generator.generateBook();
    // Just the first and last calls are fixed; how many levels are reported in between is left
    // open.
    QCOMPARE(delegate.calls.first(), QStringLiteral("start"));
    QCOMPARE(delegate.calls.last(), QStringLiteral("finish"));
    QCOMPARE(delegate.finished, book);
    QCOMPARE(generator.generatedBook(), book);

    // A person book whose person was deleted while the assistant was open: an empty book, no crash.
    Person *gone = db.personNamed(QStringLiteral("Emma Grace Abernethy"));
    generator.setBookType(BookGenerator::PersonBook);
    // The person is set first and removed afterwards, so it is the generator's task to notice at
    // generation time that its start person is gone.
    generator.setStartPerson(gone);
    db.context.removePerson(gone);
    Book *withoutPerson = generator.generateBook();
    // The book falls back to the same single chapter that an empty book gets.
    QCOMPARE(chapterTitles(withoutPerson).first(), QStringLiteral("First Chapter"));

    // Clears the records of the earlier books by assigning to the same object, so the pointer the
    // generator holds stays valid.
    delegate = RecordingDelegate();
    db.context.setReadOnly(true);
    // Has to stand before the call that logs. Qt Test also fails the test if the warning never
    // comes, so this checks that the refusal is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read-only")));
    QVERIFY(!generator.generateBook());
    // Without a book there is no start and no level, but finish still comes, so whoever waits for
    // the end is not left waiting.
    QCOMPARE(delegate.calls, QStringList {QStringLiteral("finish")});
    QVERIFY(!delegate.finished);
    db.context.setReadOnly(false);
}

void TestBookGenerator::aDuplicateEqualsItsOriginalAndIsIndependent()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ColorfulBookTemplate"));
    generator.setBookType(BookGenerator::PersonBook);
    generator.setStartPerson(db.william);
    Book *original = generator.generateBook();
    // Edits of every kind the user makes: a name, options, hand-edited elements.
    BookChapter *ancestors = contentChapters(original).at(1);
    // The chart is the first item of the ancestors' chapter, ahead of the persons.
    BookBaseItem *chart = ancestors->orderedChildren().first();
    chart->setName(QStringLiteral("The pedigree"));
    chart->setGeneratorOptionValue(3, QStringLiteral("orientation"));
    BookBaseItem *firstSection = contentChapters(original).first()->orderedChildren().first();
    // The bytes are not real report elements. The test merely checks that they arrive unchanged in
    // the copy.
    firstSection->setEditedReportElementsData(QByteArrayLiteral("edited"));
    // Taken after the edits, so the copy must contain them too. The same lines serve later to show
    // that the original was not touched.
    const QStringList before = fullDescription(original);

    Book *copy = original->createCopyInTargetContext(&db.context);
    QVERIFY(copy && copy != original);
    QCOMPARE(fullDescription(copy), before);
    QVERIFY(copy->date() >= original->date());

    // Changing or deleting in one leaves the other alone.
    BookController copyController(copy, &db.context);
    // Removes the ancestors' chapter from the copy with all it holds. If the two books shared
    // items, the original's description would change as well.
    copyController.deleteItems({contentChapters(copy).at(1)});
    contentChapters(copy).first()->setName(QStringLiteral("Renamed"));
    QCOMPARE(fullDescription(original), before);
    const QStringList copyNow = fullDescription(copy);
    BooksController(&db.context).deleteBook(original);
    db.context.processPendingChanges();
    // The pointer can still be asked after the deletion; isAlive tells that the book no longer
    // belongs to the database.
    QVERIFY(!original->isAlive());
    QCOMPARE(fullDescription(copy), copyNow);
}

void TestBookGenerator::aCopyIntoAnotherDatabaseTakesTheMappedSubjects()
{
    SampleDatabase source;
    BookGenerator generator(&source.context, QStringLiteral("ClassicBookTemplate"));
    generator.setBookType(BookGenerator::FamilyBook);
    generator.setStartFamily(
        source.familyOf(QStringLiteral("John Abernethy"), QStringLiteral("Johanna van der Veen")));
    Book *book = generator.generateBook();

    // Imports the same file a second time. Names match across the two databases but the objects
    // are different ones, which makes the name a usable key for the mapping.
    SampleDatabase target;
    QHash<ManagedObject *, ManagedObject *> mapping;
    for (Person *person : source.context.allPersonsInContext()) {
        // Everybody but William has a counterpart.
        if (person != source.william)
            mapping.insert(person, target.personNamed(person->fullName()));
    }
    for (Family *family : source.context.allFamiliesInContext()) {
        // A family lacking a partner is looked up with an empty name, is not found and is mapped
        // to null.
        mapping.insert(family,
            target.familyOf(family->man() ? family->man()->fullName() : QString(),
                family->woman() ? family->woman()->fullName() : QString()));
    }
    Book *copy = book->createCopyInTargetContext(&target.context, mapping);
    QVERIFY(copy);
    QCOMPARE(copy->managedObjectContext(), &target.context);
    QStringList expected = outline(book);
    // William's own section loses its subject because he is not in the mapping. The line of his
    // family stays as it was, since the family is mapped and its counterpart has a William of its
    // own in the target.
    expected.replace(expected.indexOf(QStringLiteral("  PersonSection of Dr. William Cornelius Abernethy")),
        QStringLiteral("  PersonSection of ?"));
    QCOMPARE(outline(copy), expected);
    // The chart's subject is kept by ID, and follows the mapping too.
    auto *chart = dynamic_cast<BookDiagramReportGeneratorSection *>(
        contentChapters(copy).first()->orderedChildren().at(1));
    QVERIFY(chart);
    // Comparing contexts is enough: the same name exists in both databases, so only the context
    // tells a mapped subject from the source's own.
    QCOMPARE(chart->diagramBaseObjectForType(BookDiagramReportGeneratorSection::PersonBaseObjectType)
                 ->managedObjectContext(),
        &target.context);

    // What counts is the database written to. The source stays writable, and the copy is refused
    // with a log line and a null result.
    target.context.setReadOnly(true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read-only")));
    QVERIFY(!book->createCopyInTargetContext(&target.context, mapping));
}

void TestBookGenerator::deletingABookTakesItsItemsAndCanBeUndone()
{
    SampleDatabase db;
    // Declared after the database and so destroyed before it. The context holds its address, which
    // is why the test takes it out again at the end.
    UndoManager undo;
    db.context.setUndoManager(&undo);
    BooksController controller(&db.context);
    BookGenerator *generator =
        controller.configuredBookGeneratorWithTemplateClassName(QStringLiteral("ClassicBookTemplate"));
    generator->setBookType(BookGenerator::PersonBook);
    generator->setStartPerson(db.william);
    Book *book = generator->generateBook();
    db.context.processPendingChanges();
    const int items = db.context.countForEntity(QStringLiteral("BookBaseItem"));
    // The fifteen person sections alone make 15; with chapters and reports there must be more.
    // This keeps the later count of 0 from passing on a book that had no items.
    QVERIFY(items > 15);
    const QStringList before = outline(book);

    controller.deleteBook(book);
    db.context.processPendingChanges();
    QVERIFY(controller.books().isEmpty());
    QCOMPARE(db.context.countForEntity(QStringLiteral("BookBaseItem")), 0);
    // The persons stay.
    QCOMPARE(db.context.personCountInContext(), 40);

    // A single undo has to bring back the book together with its chapters, sections and reports,
    // so the whole deletion must count as one step.
    undo.undo();
    db.context.processPendingChanges();
    QCOMPARE(controller.books().size(), 1);
    // Asks the controller for the book again instead of using the pointer from before the
    // deletion.
    QCOMPARE(outline(controller.books().first()), before);
    // Detaches the undo manager before it goes out of scope, or the context would be left with a
    // pointer to a destroyed object while it is being destroyed itself.
    db.context.setUndoManager(nullptr);
}

void TestBookGenerator::theErrorCheckListsWhatCannotBeMade()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ClassicBookTemplate"));
    generator.setBookType(BookGenerator::PersonBook);
    generator.setStartPerson(db.william);
    Book *book = generator.generateBook();
    writeTextPages(book);
    BookController controller(book, &db.context);
    // The starting point is a book without errors or warnings, so whatever is listed further down
    // comes from the three changes made in between.
    QVERIFY(controller.collectGenerateErrorInformationsAddWarnings(true).isEmpty());

    // A section whose person is gone, a chapter left empty, a report section over nobody.
    BookChapter *ancestors = contentChapters(book).at(1);
    // Position 0 is the chart, so 1 is the first ancestor's section. It is fetched before the
    // person is removed, while the chapter is still as generated.
    auto *lostSection = dynamic_cast<BookPersonSection *>(ancestors->orderedChildren().at(1));
    QVERIFY(lostSection);
    db.context.removePerson(lostSection->person());
    // The position counts among all the book's chapters, preface included, so it is looked up
    // there and not taken from contentChapters. One more puts the new chapter right after the
    // ancestors.
    BookChapter *empty =
        controller.addContentChapterAtIndex(int(book->orderedChildren().indexOf(ancestors)) + 1);
    // Put at position 0 of the first content chapter, ahead of the section that loses its person.
    // This fixes the order in which the two errors are expected.
    BookBaseReportGeneratorSection *nobody = controller.addObjectsBasedReportGeneratorSectionInChapter(
        contentChapters(book).first(), QStringLiteral("PersonListReportGenerator"), 0);
    db.context.processPendingChanges();

    const auto items = [](const QList<BookGenerateErrorInformation> &found) {
        QList<BookBaseItem *> list;
        for (const BookGenerateErrorInformation &information : found)
            list << information.bookBaseItem;
        return list;
    };
    const QList<BookBaseItem *> errors = items(controller.collectGenerateErrorInformationsAddWarnings(false));
    // The lost person's reports fail with their section, which alone is listed.
    QCOMPARE(errors, (QList<BookBaseItem *> {nobody, lostSection}));
    const QList<BookBaseItem *> withWarnings =
        items(controller.collectGenerateErrorInformationsAddWarnings(true));
    // An empty chapter is merely a warning: it turns up when warnings are asked for, and last,
    // because it follows the ancestors.
    QCOMPARE(withWarnings, (QList<BookBaseItem *> {nobody, lostSection, empty}));
    // Each tells why in words.
    for (const BookGenerateErrorInformation &information :
        controller.collectGenerateErrorInformationsAddWarnings(true))
        QVERIFY2(
            !information.error.text().isEmpty() && !information.error.text().startsWith(QLatin1Char('_')),
            qPrintable(information.error.text()));
}

void TestBookGenerator::theBookIsPublishedAsOneContainerPerSection()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ClassicBookTemplate"));
    generator.setBookType(BookGenerator::PersonBook);
    generator.setStartPerson(db.william);
    Book *book = generator.generateBook();
    writeTextPages(book);
    BookController controller(book, &db.context);
    BookChapter *ancestors = contentChapters(book).at(1);
    auto *lostSection = dynamic_cast<BookPersonSection *>(ancestors->orderedChildren().at(1));
    db.context.removePerson(lostSection->person());
    BookChapter *empty =
        controller.addContentChapterAtIndex(int(book->orderedChildren().indexOf(ancestors)) + 1);

    const QList<std::shared_ptr<ReportContainer>> containers = controller.currentBookReportContainers();
    QList<BookReportContainer *> ofAncestors;
    // Chapters already met. A container must say that it opens its chapter exactly when the
    // chapter is not yet in this set, so the check comes before the insert.
    QSet<BookBaseItem *> opened;
    for (const std::shared_ptr<ReportContainer> &container : containers) {
        auto *bookContainer = dynamic_cast<BookReportContainer *>(container.get());
        QVERIFY(bookContainer);
        QCOMPARE(bookContainer->reportGeneratorMode(), int(BookReportContainer::wholeBookMode));
        BookBaseItem *section = bookContainer->bookItem();
        QVERIFY(section != lostSection && section->parentItem() != empty);
        // Each chapter is opened once, by its first container.
        BookBaseItem *chapter = section->parentItem();
        QCOMPARE(bookContainer->opensChapter(), !opened.contains(chapter));
        opened.insert(chapter);
        if (chapter == ancestors)
            ofAncestors << bookContainer;
    }
    // Every section in reading order but the one that cannot be made; the empty chapter has none.
    int sections = 0;
    for (BookChapter *chapter : book->bookChapters())
        sections += int(chapter->orderedChildren().size());
    QCOMPARE(containers.size(), sections - 1);
    // The chart and fourteen persons make 15, less the one who was removed.
    QCOMPARE(ofAncestors.size(), 14);
    QCOMPARE(ofAncestors.first()->bookItem(), ancestors->orderedChildren().first());

    // The chapter's heading stands once, above its first section, which starts a new page.
    Message error;
    // Positions 0 and 1 are the chart and the first person still left, both from the ancestors'
    // chapter.
    ReportElementList first = ofAncestors.at(0)->reportElements(&error);
    ReportElementList second = ofAncestors.at(1)->reportElements(&error);
    // Guards the calls to first below, which must not be made on an empty list.
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first.first()->startsNewPage());
    QVERIFY(!second.first()->startsNewPage());
    QVERIFY(reportElementsText(first).startsWith(ancestors->localizedSectionTitle()));
    QVERIFY(!reportElementsText(second).contains(ancestors->localizedSectionTitle()));
}

void TestBookGenerator::theThumbnailShowsTheFirstPage()
{
    SampleDatabase db;
    BookGenerator generator(&db.context, QStringLiteral("ClassicBookTemplate"));
    generator.setBookType(BookGenerator::PersonBook);
    generator.setStartPerson(db.william);
    Book *book = generator.generateBook();
    const QImage thumbnail = book->thumbnailFittingInSize(QSize(392, 382));
    // The page's shape within the size, with something printed on it.
    QCOMPARE(thumbnail.height(), 382);
    QVERIFY(thumbnail.width() < 392 && thumbnail.width() > 250);
    // Counts the pixels darker than middle grey, each comparison adding 1 or 0. A blank page would
    // give 0; print on a page this small gives more than 200, and the count is shown if the check
    // fails.
    int dark = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x)
            dark += qGray(thumbnail.pixel(x, y)) < 128;
    }
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));

    // A book without content is a blank page.
    BookGenerator emptyGenerator(&db.context, QStringLiteral("ClassicBookTemplate"));
    emptyGenerator.setBookType(BookGenerator::EmptyBook);
    // Inserted directly and not generated, so it has no chapters at all, not even a preface.
    auto *blank = db.context.insertNew<Book>();
    const QImage page = blank->thumbnailFittingInSize(QSize(100, 100));
    QVERIFY(!page.isNull());
    // qRgb has full opacity, so the page must be painted white and not merely left transparent.
    QCOMPARE(page.pixel(page.width() / 2, page.height() / 2), qRgb(255, 255, 255));
    // A default QSize is invalid, with both sides at -1, and gives a null image instead of a page.
    QVERIFY(blank->thumbnailFittingInSize(QSize()).isNull());
}

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// here as well; without it the test slots could not be found.
KW_TEST_MAIN(TestBookGenerator)
#include "tst_bookgenerator.moc"
