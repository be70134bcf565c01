/*
 * Tests that a BookController changes the book and reports the changes to its view delegate so
 * exactly that a view can follow the tree from the calls. Many cases are written as short text
 * steps in a data table, which runStep() turns into controller calls on a fresh Fixture; the
 * others call the controller directly and look at the order of notices, undo, drag data and
 * copies. RecordingBookView supplies the second picture of the tree. Changes made past the
 * controller are judged after processPendingChanges().
 */
#include "BookTestHelpers.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "tests/support/TestSupport.h"

namespace {
// Three persons, Ada, Bert and Cleo Lind at indexes 0 to 2, and an empty book in a context of
// their own. Each test makes its own fixture, so no change leaks into the next.
struct Fixture
{
    ManagedObjectContext context;
    Book *book = nullptr;
    QList<Person *> persons;

    Fixture()
    {
        for (const char *name : {"Ada", "Bert", "Cleo"}) {
            Person *person = context.createNewPerson();
            person->setFirstName(QString::fromLatin1(name));
            person->setLastName(QStringLiteral("Lind"));
            persons << person;
        }
        // New person sections and person-based reports are expected to start with Ada because she
        // is the start person.
        context.setStartPerson(persons.first());
        book = context.insertNew<Book>();
        book->setTitle(QStringLiteral("Lind family"));
        // Settles the set-up, so that its changes are not still pending when a test begins.
        context.processPendingChanges();
    }

    // "0/1": the top-level item 0, its child 1.
    BookBaseItem *itemAt(const QString &path) const
    {
        BookBaseItem *item = nullptr;
        for (const QString &step : path.split(QLatin1Char('/'))) {
            // An index past the end gives null: in an empty book the path "5" names no item, which
            // a step can use to pass no chapter.
            const QList<BookBaseItem *> children = item ? item->orderedChildren() : book->orderedChildren();
            item = children.value(step.toInt());
        }
        return item;
    }
    BookChapter *chapterAt(const QString &path) const { return dynamic_cast<BookChapter *>(itemAt(path)); }
};

// One step of a sequence: an operation word and its arguments.
void runStep(Fixture &f, BookController &controller, const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString &op = words.first();
    const auto number = [&](int i) {
        return words.value(i).toInt();
    };
    if (op == QLatin1String("preface"))
        controller.addPrefaceChapter();
    else if (op == QLatin1String("appendix"))
        controller.addAppendixChapter();
    else if (op == QLatin1String("chapter"))
        controller.addContentChapterAtIndex(number(1));
    else if (op == QLatin1String("person"))
        controller.addPersonSectionInChapter(f.chapterAt(words[1]), number(2));
    else if (op == QLatin1String("family"))
        controller.addFamilySectionInChapter(f.chapterAt(words[1]), number(2));
    else if (op == QLatin1String("report"))
        controller.addPersonBasedReportGeneratorSectionInChapter(f.chapterAt(words[1]), words[2], number(3));
    else if (op == QLatin1String("chart"))
        controller.addDiagramReportGeneratorSectionInChapter(f.chapterAt(words[1]), words[2], number(3));
    else if (op == QLatin1String("delete")) {
        // All paths are resolved before anything is deleted, since a removal would shift the paths
        // after it.
        QList<BookBaseItem *> items;
        for (int i = 1; i < words.size(); ++i)
            items << f.itemAt(words[i]);
        controller.deleteItems(items);
    } else if (op == QLatin1String("move")) {
        // move <items…> to <parent path or "book"> <index>
        const int to = int(words.indexOf(QStringLiteral("to")));
        // In "move 0/1 0/0 to 1 0" the word "to" is at 3: words 1 and 2 are the items, word 4 the
        // parent and word 5 the index.
        QList<BookBaseItem *> items;
        for (int i = 1; i < to; ++i)
            items << f.itemAt(words[i]);
        ManagedObject *parent = words[to + 1] == QLatin1String("book") ? static_cast<ManagedObject *>(f.book)
                                                                       : f.itemAt(words[to + 1]);
        // false moves the items; true would copy them.
        controller.addItems(items, parent, words[to + 2].toInt(), false);
    } else if (op == QLatin1String("cover")) {
        // cover <section> <person indexes…>
        QList<BaseObject *> objects;
        // "cover 0/0 2 0 1" passes Cleo, Ada and Bert, in that order.
        for (int i = 2; i < words.size(); ++i)
            objects << f.persons.value(number(i));
        controller.updateObjectBasedReportGeneratorSection(
            dynamic_cast<BookBaseReportGeneratorSection *>(f.itemAt(words[1])), objects);
    } else if (op == QLatin1String("reports")) {
        controller.updateBaseObjectSection(
            dynamic_cast<BookBaseObjectSection *>(f.itemAt(words[1])), words.mid(2));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}
} // namespace

class TestBookController : public QObject
{
    Q_OBJECT

private slots:
    void theViewFollowsEveryChangeThroughTheDelegate_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Each expected line is type, colon and title, with one leading space per level, as
        // knownTree() prints it.
        const QString chapter = QStringLiteral("BookChapterType:");
        const QString person = QStringLiteral("BookPersonSectionType:Ada Lind");
        const QString report = QStringLiteral("BookBaseObjectReportGeneratorType:");
        // Index 9 lands before the appendix and the later index 0 after the preface. The second
        // "preface" adds nothing, so five rows remain.
        QTest::newRow("chapters keep the preface first and the appendix last")
            << QStringList {"chapter 0", "appendix", "chapter 9", "preface", "chapter 0", "preface"}
            << QStringList {chapter + "Preface", chapter + "Chapter", chapter + "Chapter",
                   chapter + "Chapter", chapter + "Appendix"};
        // The person section is pushed down by the chart at 0, and 99 ends up last. A person
        // section brings a Person Report along, a person-based report the start person.
        QTest::newRow("sections go into their chapter at the index, clamped")
            << QStringList {"chapter 0", "person 0 0", "chart 0 AncestorDiagramGenerator 0",
                   "report 0 PersonReportGenerator 99"}
            << QStringList {chapter + "Chapter", " BookDiagramReportGeneratorSectionType:Ancestor Chart",
                   " " + person, "  " + report + "Person Report",
                   " BookPersonBasedReportGeneratorSectionType:Person Report",
                   "  BookReportGeneratorPersonType:Ada Lind"};
        // Chapter 5 does not exist and neither class name is available, so the chapter is all that
        // is left.
        QTest::newRow("nothing is added without a chapter or an available class") << QStringList {
            "person 5 0", "chapter 0", "report 0 NoSuchReportGenerator 0",
            "chart 0 NoSuchDiagramGenerator 0"} << QStringList {chapter + "Chapter"};
        // Section 0/0 would go with chapter 0 anyway. What was chapter 1 stays with its person
        // section, whose report 1/0/0 was deleted by itself.
        QTest::newRow("deleting a chapter with a section of it deletes each once")
            << QStringList {"chapter 0", "chapter 1", "person 0 0", "person 1 0", "delete 0/0 0 1/0/0"}
            << QStringList {chapter + "Chapter", " " + person};
        // Chapter 0 holds person, fan, ancestor; moving the person to 3 gives fan, ancestor,
        // person. Then 0/1 and 0/0 go over in the order named, not the order they had: ancestor
        // before fan.
        QTest::newRow("sections move within and between chapters")
            << QStringList {"chapter 0", "chapter 1", "person 0 0", "chart 0 FanDiagramGenerator 1",
                   "chart 0 AncestorDiagramGenerator 2", "move 0/0 to 0 3", "move 0/1 0/0 to 1 0"}
            << QStringList {chapter + "Chapter", " " + person, "  " + report + "Person Report",
                   chapter + "Chapter", " BookDiagramReportGeneratorSectionType:Ancestor Chart",
                   " BookDiagramReportGeneratorSectionType:Fan Chart"};
        // After the first move the chapter with the person section is at 1, before the empty one.
        // Asking for 0 leaves it there, as the preface keeps that place.
        QTest::newRow("content chapters move, never before the preface")
            << QStringList {"preface", "chapter 1", "chapter 2", "person 2 0", "move 2 to book 1",
                   "move 1 to book 0"}
            << QStringList {chapter + "Preface", chapter + "Chapter", " " + person,
                   "  " + report + "Person Report", chapter + "Chapter"};
        // The section starts with Ada; the first step makes it Cleo, Ada, Bert, the second drops
        // Ada and swaps the other two.
        QTest::newRow("covered persons are removed, reordered and added")
            << QStringList {"chapter 0", "report 0 PersonReportGenerator 0", "cover 0/0 2 0 1",
                   "cover 0/0 1 2"}
            << QStringList {chapter + "Chapter", " BookPersonBasedReportGeneratorSectionType:Person Report",
                   "  BookReportGeneratorPersonType:Bert Lind", "  BookReportGeneratorPersonType:Cleo Lind"};
        // From Narrative, Person, Ahnentafel the second choice removes the Person Report and turns
        // the other two round.
        QTest::newRow("a section's reports follow the chosen classes")
            << QStringList {"chapter 0", "person 0 0",
                   "reports 0/0 NarrativeReportGenerator PersonReportGenerator AhnentafelReportGenerator",
                   "reports 0/0 AhnentafelReportGenerator NarrativeReportGenerator"}
            << QStringList {chapter + "Chapter", " " + person, "  " + report + "Ahnentafel",
                   "  " + report + "Narrative Report"};
    }

    void theViewFollowsEveryChangeThroughTheDelegate()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        Fixture f;
        BookController controller(f.book, &f.context);
        // Made while the book is empty, so whatever the view knows later came with delegate calls.
        RecordingBookView view(f.book);
        controller.setBookControllerViewDelegate(&view);
        for (const QString &step : std::as_const(steps)) {
            runStep(f, controller, step);
            // Checked after each step, so that a failure names the step which caused it.
            QVERIFY2(view.misordered.isEmpty(),
                qPrintable(step + QStringLiteral(": ") + view.misordered.join(", ")));
            // Before the pending changes are processed: the delegate calls alone must have brought
            // the view up to date.
            QCOMPARE(view.knownTree(), view.bookTree());
            // The context's own notice of the change brings no second picture of the tree.
            f.context.processPendingChanges();
        }
        // The comparison above only shows that view and book agree; this one shows that they are
        // right.
        QCOMPARE(view.bookTree(), expected);
        // A reload would repair a wrong picture and hide a missing call.
        QCOMPARE(view.reloads, 0);
        QCOMPARE(view.calls.count(QStringLiteral("will")), view.calls.count(QStringLiteral("did")));
    }

    void everyAdditionIsAnnouncedAfterItsChangeForSelection()
    {
        Fixture f;
        BookController controller(f.book, &f.context);
        RecordingBookView view(f.book);
        controller.setBookControllerViewDelegate(&view);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        BookPersonSection *section = controller.addPersonSectionInChapter(chapter, 0);
        // The selection call comes after did, when the view has its row. The report inside the
        // section gets no insert of its own.
        QCOMPARE(
            view.calls, (QStringList {"will", "insert", "did", "added", "will", "insert", "did", "added"}));
        QCOMPARE(view.added, (QList<BookBaseItem *> {chapter, section}));
        QCOMPARE(section->person(), f.persons.first());
        QCOMPARE(
            section->valueForKey(QStringLiteral("type")).toString(), QStringLiteral("BookPersonSectionType"));
        QCOMPARE(f.book->prefaceChapter(), nullptr);

        // A read-only database changes nothing, and the view hears of nothing.
        f.context.setReadOnly(true);
        // Drops the calls of the additions, so that the list shows only what the refused ones
        // cause.
        view.calls.clear();
        QCOMPARE(controller.addContentChapterAtIndex(0), nullptr);
        QCOMPARE(controller.addPersonSectionInChapter(chapter, 0), nullptr);
        controller.deleteItems({chapter});
        QVERIFY(!controller.addItems({section}, chapter, 0, true));
        QVERIFY(view.calls.isEmpty());
        QVERIFY(chapter->isAlive());
        QCOMPARE(view.bookTree().size(), 3);
    }

    void changesFromOutsideAndTheBooksDeletionReachTheViewAsAReload()
    {
        Fixture f;
        BookController controller(f.book, &f.context);
        RecordingBookView view(f.book);
        controller.setBookControllerViewDelegate(&view);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        controller.addPersonSectionInChapter(chapter, 0);
        // Processing the controller's own changes must not count as a change from outside.
        f.context.processPendingChanges();
        QCOMPARE(view.reloads, 0);

        // Undo takes the section back without the controller: the view starts again from the book.
        f.context.undoManager()->undo();
        f.context.processPendingChanges();
        QCOMPARE(view.reloads, 1);
        QCOMPARE(view.knownTree(), view.bookTree());

        f.context.deleteObject(f.book);
        f.context.processPendingChanges();
        QCOMPARE(view.reloads, 2);
        QCOMPARE(controller.book(), nullptr);
        // reloadData() empties the picture and reads nothing from a book that is no longer alive.
        QVERIFY(view.knownTree().isEmpty());
        // A controller without its book adds nothing.
        QCOMPARE(controller.addContentChapterAtIndex(0), nullptr);
    }

    // A sheet's change to an item itself reaches the view as one change (a reload when it touched
    // the tree), is undone as one step, and the later change notice brings nothing twice.
    void aSheetsChangeIsOneChangeAndOneUndoStep()
    {
        Fixture f;
        BookController controller(f.book, &f.context);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        BookPersonSection *section = controller.addPersonSectionInChapter(chapter, 0);
        f.context.processPendingChanges();
        // The view comes after the set-up, so calls holds nothing but the sheet's change.
        RecordingBookView view(f.book);
        controller.setBookControllerViewDelegate(&view);
        const QStringList reports = BookPersonSection::availablePersonReportGeneratorClasses();
        QVERIFY(reports.size() >= 2);
        const QString before = section->name();

        // The sheet changes the section directly, past the controller's own methods; wrapping it
        // in this call is what makes one notice and one undo step of the three changes.
        controller.updateItemFromConfigurationSheet(section, [&] {
            section->setName(QStringLiteral("Bert's life"));
            section->setPerson(f.persons.at(1));
            // The reverse of the list's order, so that the check on first() below can tell the two
            // apart.
            section->updateSectionToContainReportsForClasses({reports.at(1), reports.at(0)});
        });
        f.context.processPendingChanges();
        // The reports changed, so the tree did, and the view gets a reload within one pair.
        // processPendingChanges() adds nothing.
        QCOMPARE(view.calls, QStringList({"will", "reload", "did"}));
        QVERIFY(view.misordered.isEmpty());
        QCOMPARE(view.knownTree(), view.bookTree());
        QCOMPARE(section->orderedBaseObjectReportGenerators().first()->reportGeneratorClass(), reports.at(1));

        // Only the name: the item alone is reloaded.
        view.calls.clear();
        controller.updateItemFromConfigurationSheet(
            section, [&] { section->setName(QStringLiteral("Bert")); });
        f.context.processPendingChanges();
        QCOMPARE(view.calls, QStringList({"will", "reloadItem", "did"}));

        // Takes back the second sheet alone: the name returns to "Bert's life" and Bert stays the
        // section's person.
        f.context.undoManager()->undo();
        f.context.processPendingChanges();
        QCOMPARE(section->name(), QStringLiteral("Bert's life"));
        QCOMPARE(section->person(), f.persons.at(1));
        // One more step undoes name, person and reports together, back to Ada and the single
        // report.
        f.context.undoManager()->undo();
        f.context.processPendingChanges();
        QCOMPARE(section->name(), before);
        QCOMPARE(section->person(), f.persons.first());
        QCOMPARE(section->orderedBaseObjectReportGenerators().size(), 1);
        QCOMPARE(view.knownTree(), view.bookTree());
    }

    void dragDataNamesItemsOfThisBookOnly()
    {
        Fixture f;
        BookController controller(f.book, &f.context);
        BookChapter *first = controller.addContentChapterAtIndex(0);
        BookChapter *second = controller.addContentChapterAtIndex(1);
        BookPersonSection *section = controller.addPersonSectionInChapter(first, 0);
        BookBaseItem *chart = controller.addDiagramReportGeneratorSectionInChapter(
            first, QStringLiteral("AncestorDiagramGenerator"), 1);

        // Mixed types share no type: such a drag is refused.
        QCOMPARE(BookController::commonTypeForItems({section, chart}), QString());
        QCOMPARE(BookController::commonTypeForItems({first, second}), QStringLiteral("BookChapterType"));
        QCOMPARE(BookController::commonTypeForItems({}), QString());

        const QByteArray data = BookController::archivedDataFromItems({first, second});
        // The round trip keeps the items and their order.
        QCOMPARE(controller.itemsFromArchivedData(data), (QList<BookBaseItem *> {first, second}));

        // Another book of the same database, and a book of another database.
        Book *other = f.context.insertNew<Book>();
        // A shared database is not enough: the items must belong to the controller's own book.
        BookController otherController(other, &f.context);
        QVERIFY(otherController.itemsFromArchivedData(data).isEmpty());
        ManagedObjectContext otherContext;
        Book *foreign = otherContext.insertNew<Book>();
        BookController foreignController(foreign, &otherContext);
        BookChapter *foreignChapter = foreignController.addContentChapterAtIndex(0);
        QVERIFY(controller.itemsFromArchivedData(BookController::archivedDataFromItems({foreignChapter}))
                    .isEmpty());
        // Damaged data names nothing, even in part.
        QVERIFY(controller.itemsFromArchivedData(data + "\nnot an item").isEmpty());
        QVERIFY(controller.itemsFromArchivedData(QByteArray("garbage")).isEmpty());

        // A drop the parent refuses changes nothing: a chapter into a chapter, a section onto the top.
        RecordingBookView view(f.book);
        // Attached just before the refused drops, so an empty list proves that neither was
        // announced.
        controller.setBookControllerViewDelegate(&view);
        QVERIFY(!controller.addItems({second}, first, 0, false));
        QVERIFY(!controller.addItems({section}, f.book, 0, false));
        QVERIFY(view.calls.isEmpty());
        // The preface and the appendix are not dragged.
        QVERIFY(!BookController::itemsCanBeDragged({controller.addPrefaceChapter()}));
        // Content chapters can be dragged, which shows the refusal is not for chapters in general.
        QVERIFY(BookController::itemsCanBeDragged({first, second}));
    }

    void aCopyTakesTheWholeItemAlong()
    {
        Fixture f;
        BookController controller(f.book, &f.context);
        BookChapter *chapter = controller.addContentChapterAtIndex(0);
        BookPersonSection *section = controller.addPersonSectionInChapter(chapter, 0);
        section->setName(QStringLiteral("Ada's life"));
        RecordingBookView view(f.book);
        controller.setBookControllerViewDelegate(&view);
        // Index 1 is behind the original at 0, so the copy is looked for there.
        QVERIFY(controller.addItems({section}, chapter, 1, true));
        QCOMPARE(view.knownTree(), view.bookTree());
        auto *copy = dynamic_cast<BookPersonSection *>(chapter->orderedChildren().value(1));
        QVERIFY(copy && copy != section);
        QCOMPARE(copy->name(), QStringLiteral("Ada's life"));
        QCOMPARE(copy->person(), f.persons.first());
        QCOMPARE(copy->orderedBaseObjectReportGenerators().size(), 1);
        // The report is copied too: sharing it would tie the two sections together.
        QVERIFY(copy->orderedBaseObjectReportGenerators().first()
            != section->orderedBaseObjectReportGenerators().first());
    }
};

KW_TEST_MAIN(TestBookController)
#include "tst_bookcontroller.moc"
