/*
 * Runs the book editor on a database with one family history of five chapters and one empty book.
 * OpenBook fills the database, opens the library, double-clicks a tile and gives the tests the
 * editor's outline, model and menus. Changes go in through clicks, keys and menu entries or
 * straight through the BookController, and are checked in the book's tree, the outline model or
 * the item views. While a SheetRegistration lives, StandInItemSheet takes the place of a
 * configuration sheet and records the item it was opened for. Panes, alerts and sheets can arrive
 * late, so tests wait for them. The sheet table alone needs no window.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BooksPane.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookItemView.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QMimeData>

namespace {
namespace K = BookEditorKeys;

// Stands in for an item's configuration sheet under a sheet's name while it lives, and records what
// it was opened for.
class StandInItemSheet : public BaseSheet
{
public:
    // The parameter types must match those given to registerClass() in SheetRegistration, since
    // the registry creates the sheet with these two arguments.
    StandInItemSheet(BookBaseItem *item, BookController *controller)
        : item(item)
        , controller(controller)
    {
        opened << item;
        init();
    }
    static inline QList<BookBaseItem *> opened;
    BookBaseItem *item;
    BookController *controller;

protected:
    QWidget *manuallyCreateContentView() override
    {
        auto *view = new QWidget;
        view->resize(300, 200);
        return view;
    }
};

// The sheet of a name stands in while it lives.
struct SheetRegistration
{
    explicit SheetRegistration(const QString &name)
        : saved(ClassRegistry::savedRegistration(name))
    {
        ClassRegistry::registerClass<StandInItemSheet, BaseSheet, BookBaseItem *, BookController *>(name);
        StandInItemSheet::opened.clear();
    }
    // A failing QVERIFY returns from the test early. Restoring in the destructor puts the earlier
    // registration back in that case too, so later tests are not affected.
    ~SheetRegistration() { ClassRegistry::restoreRegistration(saved); }
    ClassRegistry::SavedRegistration saved;
};

// The tests count on this order: chapter(1) is "The Farm", the one with the report, and chapter(4)
// is "Today", the last.
const QStringList chapterNames = {QStringLiteral("Origins"), QStringLiteral("The Farm"),
    QStringLiteral("Emigration"), QStringLiteral("New World"), QStringLiteral("Today")};

// Searches the context on each call, so a deleted or renamed book is not found again. Titles are
// compared exactly, the first match is returned, and the result is null when there is none.
Book *bookTitled(ManagedObjectContext *context, const QString &title)
{
    for (Book *book : context->objectsOfEntityAs<Book>(Book::entityNameOfClass())) {
        if (book->title() == title)
            return book;
    }
    return nullptr;
}

// A family history of five chapters: the second holds a report on two persons and a person section,
// the others one person section each; and an empty book.
void fillBooks(ManagedObjectContext *context)
{
    // Kept as BaseObject pointers because the report takes its objects as a list of that type. The
    // person sections cast them back below.
    QList<BaseObject *> persons;
    for (const char *first : {"Anna", "Ben", "Clara"}) {
        Person *person = context->createNewPerson();
        person->setFirstName(QString::fromLatin1(first));
        person->setLastName(QStringLiteral("Lindqvist"));
        persons << person;
    }
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("The Lindqvists"));
    BookController controller(book, context);
    // The index is the present number of children, so each chapter is appended and the book keeps
    // the order of the names.
    for (const QString &name : chapterNames)
        controller.addContentChapterAtIndex(int(book->orderedChildren().size()))->setName(name);
    auto *farm = static_cast<BookChapter *>(book->orderedChildren().at(1));
    BookBaseReportGeneratorSection *report = controller.addPersonBasedReportGeneratorSectionInChapter(
        farm, QStringLiteral("PersonReportGenerator"), 0);
    // Anna and Ben become the report's children at index 0 and 1. The tests rely on this when they
    // click Ben's row or measure Anna's.
    controller.updateObjectBasedReportGeneratorSection(report, {persons.at(0), persons.at(1)});
    for (int i = 0; i < chapterNames.size(); ++i) {
        auto *chapter = static_cast<BookChapter *>(book->orderedChildren().at(i));
        // Appended behind what the chapter already holds. In "The Farm" that is after the report,
        // so its person section gets index 1; in the other chapters it gets index 0.
        BookPersonSection *section =
            controller.addPersonSectionInChapter(chapter, int(chapter->orderedChildren().size()));
        // i % 3 deals three persons out to five chapters: Anna, Ben, Clara, Anna, Ben.
        section->setPerson(static_cast<Person *>(persons.at(i % 3)));
    }
    auto *empty = context->insertNew<Book>();
    empty->setTitle(QStringLiteral("Empty"));
}

struct OpenBook : EditorPaneTestDatabase
{
    OpenBook()
        : EditorPaneTestDatabase(QStringLiteral("Books"), fillBooks)
    {
        // A value left by an earlier test would let items be deleted without the question that the
        // delete test waits for.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(K::SuppressDeleteBookItemAlertKey));
        // The waits below still ask whether an animation is in progress, so they do not depend on
        // this setting.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    // Opens the editor as the user does: Publish ▸ Books, then a double click on the book's tile.
    BookEditorPane *open(const QString &title)
    {
        if (!openFunction(QStringLiteral("Books")))
            return nullptr;
        BooksStartViewSectionBookItemView *tile = nullptr;
        // The tile comes back through the captured pointer, not through the wait's result. Hidden
        // tiles are skipped and running animations waited out, because the double click aims at
        // the centre of a tile that has to be on screen and at rest.
        waitUntil([this, &title, &tile] {
            BooksPane *library = pane<BooksPane>();
            if (!library || !library->booksStartView() || controller()->areAnyPaneAnimationsInProgress())
                return false;
            for (auto *shown :
                library->booksStartView()->findChildren<BooksStartViewSectionBookItemView *>()) {
                if (shown->isVisible() && shown->title() == title)
                    tile = shown;
            }
            return tile != nullptr;
        });
        if (!tile)
            return nullptr;
        QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
        // The wait's result is not used. What counts is whether an editor pane is there
        // afterwards, and the tests check the returned pointer for null.
        waitUntil([this] {
            return pane<BookEditorPane>() && !controller()->areAnyPaneAnimationsInProgress() && list();
        });
        return pane<BookEditorPane>();
    }
    // Null while no editor is open or its outline is not made yet, which is why open() can poll
    // it. outline() and model() use the result unchecked, so they may be called only after open()
    // has succeeded.
    BookContentsListSubViewController *list() const
    {
        BookEditorPane *editor = pane<BookEditorPane>();
        return editor ? editor->bookContentsListSubViewController() : nullptr;
    }
    BookContentsListOutlineView *outline() const { return list()->bookContentsListOutlineView(); }
    BookContentsListOutlineModel *model() const { return list()->outlineModel(); }
    Book *book() const { return bookTitled(context(), QStringLiteral("The Lindqvists")); }
    // Counts over the book's present children, so after an insert, move or delete the same number
    // can mean another chapter. The book must exist and the index be in range, as neither is
    // checked.
    BookChapter *chapter(int index) const
    {
        return static_cast<BookChapter *>(book()->orderedChildren().at(index));
    }
    // Clicks the row of the item, revealed first, as the user does.
    void clickRow(BookBaseItem *item) const
    {
        // A row under a collapsed parent has no rectangle to click, so the item is revealed first.
        // Scrolling comes before visualRect(), which is relative to the viewport and would
        // otherwise lie outside it for a row further down.
        list()->revealItem(item, false);
        const QModelIndex index = model()->indexForItem(item);
        outline()->scrollTo(index);
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, outline()->visualRect(index).center());
    }
    // Chooses an entry of one of the bar's menus, as a press does.
    bool choose(ButtonBarPopUpButton *button, const QString &entry) const
    {
        // The menu is fetched on each call, so its entries fit the book as it is now. Entries are
        // found by object name, which does not change with the language. A missing entry and a
        // disabled one both give false.
        QMenu *menu = button ? button->menuToShow() : nullptr;
        QAction *action = menu ? menu->findChild<QAction *>(entry) : nullptr;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    QStringList menuEntries(BookBaseItem *item) const
    {
        QStringList names;
        // The caller owns the context menu, and it is deleted on return. The names are therefore
        // copied out, without separators and in menu order.
        std::unique_ptr<QMenu> menu(list()->viewForBookItem(item)->contextMenu());
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                names << action->objectName();
        }
        return names;
    }
    QMessageBox *openMessageBox() const { return visibleMessageBoxIn(window); }
};

} // namespace

class TestBookEditorPane : public QObject
{
    Q_OBJECT
private slots:
    // The editor opens on the book; a section added beside a person's row lands after the section
    // that covers the person, selected, and opens its sheet half a second later; Back leaves.
    void addingFollowsTheSelectionAndOpensTheSheet()
    {
        OpenBook db;
        QVERIFY(db.window);
        // Opened from the library, the editor goes back to it.
        const QString startPane = QStringLiteral("BooksPane");
        BookEditorPane *editor = db.open(QStringLiteral("The Lindqvists"));
        QVERIFY(editor);
        QVERIFY(db.list());
        QCOMPARE(db.model()->rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(db.model()->index(row, 0).data().toString(), chapterNames.at(row));
        QVERIFY(BookEditorPane::displayNameWithDescription(editor->functionPaneDescription())
                    .endsWith(QStringLiteral(": The Lindqvists")));
        // The preview shows the first chapter once it is made.
        BookPreviewViewSubViewController *preview = editor->bookPreviewViewSubViewController();
        // One finished generation is needed: the count must be above zero, and no progress
        // indicator may be left from a run still going on.
        QVERIFY(db.waitUntil(
            [preview] { return preview->generationCount() > 0 && !preview->progressIndicator(); }));
        QCOMPARE(preview->bookItem(), db.chapter(0));
        db.grab(QStringLiteral("book-editor"));

        SheetRegistration sheet(QString::fromLatin1(K::ObjectBasedSectionSheet));
        BookChapter *farm = db.chapter(1);
        auto *report = static_cast<BookPersonBasedReportGeneratorSection *>(farm->orderedChildren().at(0));
        BookBaseItem *ben = report->orderedChildren().at(1);
        // The click lands on a person inside the report, two levels below the chapter. The new
        // section cannot go beside Ben, so its place is worked out from the report that holds him.
        db.clickRow(ben);
        QCOMPARE(db.list()->selectedBookItem(), ben);
        QVERIFY(db.choose(
            editor->addReportSectionPopupButton(), QStringLiteral("addPersonBased_PersonReportGenerator")));
        const QList<BookBaseItem *> sections = farm->orderedChildren();
        // The chapter held the report and a person section. The new section goes between them, at
        // index 1, and the person section moves to 2.
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections.at(0), report);
        BookBaseItem *added = sections.at(1);
        QCOMPARE(added->entityName(), BookPersonBasedReportGeneratorSection::entityNameOfClass());
        QCOMPARE(db.list()->selectedBookItem(), added);
        // The sheet waits half a second, then opens for the new section.
        QVERIFY(StandInItemSheet::opened.isEmpty());
        // This runs the event loop until the delayed sheet has opened. The check before it came
        // without a turn of the loop, so the list was still empty there.
        QTRY_COMPARE(StandInItemSheet::opened.size(), 1);
        QCOMPARE(StandInItemSheet::opened.first(), added);
        // A modal sheet left open would keep the following clicks from reaching the editor's
        // window.
        if (QWidget *modal = QApplication::activeModalWidget())
            static_cast<QDialog *>(modal)->reject();

        // A chapter selected: a new content chapter follows it.
        db.clickRow(farm);
        QVERIFY(db.choose(editor->addBookElementsPopupButton(), QStringLiteral("addContentChapter")));
        QCOMPARE(db.book()->orderedChildren().size(), 6);
        // "The Farm" is at index 1 and was selected, so the new chapter stands at 2 and is
        // selected in turn.
        QCOMPARE(db.book()->orderedChildren().indexOf(db.list()->selectedBookItem()), 2);
        QCOMPARE(db.model()->rowCount(), 6);

        // Items of two kinds do not drag together.
        const QModelIndexList mixed = {db.model()->indexForItem(farm), db.model()->indexForItem(report)};
        // A chapter and a section together give null instead of data, which leaves a drag with
        // nothing to carry.
        QVERIFY(!db.model()->mimeData(mixed));
        const QModelIndexList chapters = {
            db.model()->indexForItem(farm), db.model()->indexForItem(db.chapter(0))};
        // mimeData() hands over a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(db.model()->mimeData(chapters));
        QVERIFY(data);

        db.navigation()->goBackInHistory();
        // The current pane may be null for a moment during the change, so the pointer is checked
        // before its class name. The name is compared as a string with that of the library pane.
        QTRY_VERIFY(!db.pane<BookEditorPane>() && db.controller()->currentPaneController()
            && QString::fromLatin1(db.controller()->currentPaneController()->metaObject()->className())
                == startPane);
    }

    // In a book without chapters nothing is selected: a section has nowhere to go, a chapter is
    // appended; the preface is offered once.
    void anEmptyBookTakesChaptersOnly()
    {
        OpenBook db;
        QVERIFY(db.window);
        BookEditorPane *editor = db.open(QStringLiteral("Empty"));
        QVERIFY(editor);
        Book *empty = bookTitled(db.context(), QStringLiteral("Empty"));
        QCOMPARE(db.model()->rowCount(), 0);
        // choose() returns true here, so the entry is offered and enabled although the book has no
        // chapter. Triggering it simply adds nothing.
        QVERIFY(db.choose(editor->addReportSectionPopupButton(), QStringLiteral("addPersonSection")));
        QCOMPARE(empty->orderedChildren().size(), 0);
        QVERIFY(db.choose(editor->addBookElementsPopupButton(), QStringLiteral("addContentChapter")));
        QCOMPARE(empty->orderedChildren().size(), 1);
        QCOMPARE(db.model()->rowCount(), 1);
        QCOMPARE(db.list()->selectedBookItem(), empty->orderedChildren().first());
        QVERIFY(db.choose(editor->addBookElementsPopupButton(), QStringLiteral("addPrefaceChapter")));
        // The second attempt fails because the entry is now missing or disabled; choose() does not
        // tell the two apart.
        QVERIFY(!db.choose(editor->addBookElementsPopupButton(), QStringLiteral("addPrefaceChapter")));
        QCOMPARE(db.model()->rowCount(), 2);
        // A class nobody registered is not offered; the publishing menu waits for its commands.
        QMenu *reports = editor->addReportSectionPopupButton()->menuToShow();
        QVERIFY(reports->findChild<QAction *>(QStringLiteral("addPersonBased_PersonReportGenerator")));
        QVERIFY(reports->findChild<QAction *>(QStringLiteral("addPersonBased_NarrativeReportGenerator")));
        {
            const QString narrative = QStringLiteral("NarrativeReportGenerator");
            const ClassRegistry::SavedRegistration saved = ClassRegistry::savedRegistration(narrative);
            ClassRegistry::unregisterClass(narrative);
            reports = editor->addReportSectionPopupButton()->menuToShow();
            // The answer is kept in a bool and checked after the class is registered again. A
            // QVERIFY in between could return early and leave the generator unregistered for the
            // tests that follow.
            const bool offered = reports->findChild<QAction *>(QStringLiteral("addPersonBased_") + narrative);
            ClassRegistry::restoreRegistration(saved);
            QVERIFY(!offered);
        }
        // Publishing is offered, also for an empty book.
        QVERIFY(editor->startPublishPopupButton()->isEnabled());

        // The book deleted behind the editor's back: the editor goes with it.
        db.context()->deleteObject(empty);
        // The deletion is made on the context and not through the editor's controller, so the
        // editor has to learn of it from the context's changes.
        db.context()->processPendingChanges();
        QVERIFY(db.waitUntil([&db] {
            return !db.pane<BookEditorPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
    }

    // After adds, moves and deletes through the controller the rows are the book's tree, the rows
    // of collapsed parents included.
    void theOutlineFollowsTheController_data()
    {
        // The number picks a case of the switch in the test; 4 has no case of its own and goes to
        // the default.
        QTest::addColumn<int>("sequence");
        QTest::newRow("sections added at the front, middle and end") << 0;
        QTest::newRow("chapters moved up and down") << 1;
        QTest::newRow("a section moved into another chapter") << 2;
        QTest::newRow("items deleted with what they hold") << 3;
        QTest::newRow("all of it, then a preface and an appendix") << 4;
    }
    void theOutlineFollowsTheController()
    {
        QFETCH(int, sequence);
        OpenBook db;
        QVERIFY(db.window);
        BookEditorPane *editor = db.open(QStringLiteral("The Lindqvists"));
        QVERIFY(editor);
        // The changes go through the editor's own controller, while the expected tree is read from
        // the book.
        BookController *controller = editor->bookController();
        Book *book = db.book();
        // Looks the chapter up at the moment of the call. After a move the same index gives
        // another chapter, and the steps below count on that.
        const auto chapter = [&db](int index) {
            return db.chapter(index);
        };
        // Covers three places: before the only section of chapter 0, between the report and the
        // person section of chapter 1, and behind the last section of chapter 4.
        const auto add = [&] {
            controller->addPersonSectionInChapter(chapter(0), 0);
            controller->addFamilySectionInChapter(chapter(1), 1);
            controller->addPersonSectionInChapter(chapter(4), int(chapter(4)->orderedChildren().size()));
        };
        // "Today" goes from 4 to the front, which makes "Origins" chapter 1. That one goes to 5,
        // the end of five chapters. The order is then Today, The Farm, Emigration, New World,
        // Origins.
        const auto moveChapters = [&] {
            controller->addItems({chapter(4)}, book, 0, false);
            controller->addItems({chapter(1)}, book, 5, false);
        };
        // Takes the last section of chapter 1 and puts it in front of what chapter 3 holds, so one
        // parent loses a row and another gains one.
        const auto moveSection = [&] {
            BookBaseItem *section = chapter(1)->orderedChildren().last();
            controller->addItems({section}, chapter(3), 0, false);
        };
        // Both items are looked up before the call, so deleting one cannot shift the index of the
        // other. The first is a whole chapter, the second the report with its two persons, and
        // their children have to go with them.
        const auto remove = [&] {
            controller->deleteItems({chapter(2), chapter(1)->orderedChildren().first()});
        };
        switch (sequence) {
        case 0:
            add();
            break;
        case 1:
            moveChapters();
            break;
        case 2:
            moveSection();
            break;
        case 3:
            remove();
            break;
        // The order of the steps matters, since each works on the tree the one before left. After
        // the moves "The Farm" is chapter 1 again and "Emigration" chapter 2, so the last two
        // steps still find a report to delete and a section to move.
        default:
            add();
            moveChapters();
            moveSection();
            remove();
            controller->addPrefaceChapter();
            controller->addAppendixChapter();
            break;
        }
        // The tree as the rows show it, against the book's.
        std::function<void(ManagedObject *, const QModelIndex &)> compare = [&](ManagedObject *parent,
                                                                                const QModelIndex &index) {
            // The book is the root and is no BookBaseItem, so its children are read through Book
            // itself. Anything below it can be cast.
            const QList<BookBaseItem *> children = parent == book
                ? book->orderedChildren()
                : static_cast<BookBaseItem *>(parent)->orderedChildren();
            // The model is asked, not the view, so rows under collapsed parents count as well. On
            // a mismatch QCOMPARE records the failure and returns from this call of the lambda,
            // before a row that does not exist is read.
            QCOMPARE(db.model()->rowCount(index), int(children.size()));
            for (int row = 0; row < children.size(); ++row) {
                const QModelIndex child = db.model()->index(row, 0, index);
                QCOMPARE(db.model()->itemForIndex(child), children.at(row));
                // Goes down into each child with its own index. An item without children ends the
                // descent, as its row count is compared with zero and the loop does not run.
                compare(children.at(row), child);
            }
        };
        // The invalid index stands for the root of the model, whose rows are the chapters.
        compare(book, QModelIndex());
    }

    // The box ticked and Cancel: nothing goes and nothing is stored; ticked and Delete: the item
    // goes, and the next one goes without a question.
    void theDeleteQuestionStoresTheBoxOnlyOnDelete()
    {
        OpenBook db;
        QVERIFY(db.window);
        QVERIFY(db.open(QStringLiteral("The Lindqvists")));
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        const QString key = QString::fromLatin1(K::SuppressDeleteBookItemAlertKey);
        BookBaseItem *today = db.chapter(4);
        db.clickRow(today);
        QTest::keyClick(db.outline(), Qt::Key_Delete);
        QMessageBox *question = nullptr;
        // The question may open in a later turn of the event loop. The assignment is part of the
        // condition, so the pointer is fetched again on each try.
        QTRY_VERIFY((question = db.openMessageBox()) != nullptr);
        question->checkBox()->setChecked(true);
        buttonTitled(question, L("CoreCommon", "_Common_CancelButton"))->click();
        // Asks for the stored object and not for a bool: boolForKey() would give false both for a
        // stored false and for nothing stored.
        QVERIFY(!defaults->objectForKey(key).isValid());
        QCOMPARE(db.book()->orderedChildren().size(), 5);

        // No new click is needed: Cancel left the chapter and its selection as they were.
        // Backspace has to ask the same question as Delete did before.
        QTest::keyClick(db.outline(), Qt::Key_Backspace);
        QTRY_VERIFY((question = db.openMessageBox()) != nullptr);
        question->checkBox()->setChecked(true);
        buttonTitled(question, L("CoreCommon", "_Common_DeleteButton"))->click();
        QVERIFY(defaults->boolForKey(key));
        QCOMPARE(db.book()->orderedChildren().size(), 4);
        QCOMPARE(db.model()->rowCount(), 4);

        // Four chapters are left, so index 3 is the last one, "New World".
        db.clickRow(db.chapter(3));
        QTest::keyClick(db.outline(), Qt::Key_Delete);
        // Compared without a wait: with the question suppressed, the item is deleted while the key
        // press is handled.
        QCOMPARE(db.book()->orderedChildren().size(), 3);
        QVERIFY(!db.openMessageBox());
    }

    // A hand-edited report offers Delete, Edit and Reset only; Reset brings the generated report
    // and the other entries back.
    void anEditedItemOffersResetOnly()
    {
        OpenBook db;
        QVERIFY(db.window);
        QVERIFY(db.open(QStringLiteral("The Lindqvists")));
        BookBaseItem *report = db.chapter(1)->orderedChildren().at(0);
        // Kept as the list to return to: after Reset the menu must have the same entries in the
        // same order.
        const QStringList generated = db.menuEntries(report);
        QVERIFY(
            generated.contains(QStringLiteral("configure")) && generated.contains(QStringLiteral("options")));
        ReportElementList elements;
        elements << std::make_shared<ReportTextElement>(
            ReportRichText(QStringLiteral("By hand"), ReportTextRun()));
        // Called directly in place of an editing sheet. One text element is enough to turn the
        // generated report into an edited one.
        db.list()->saveEditedSection(report, elements);
        QVERIFY(report->isEdited());
        const QStringList edited = db.menuEntries(report);
        // The whole list is compared, so an entry too many fails as well. Besides delete, edit and
        // reset, the setting for new pages stays as the fourth entry.
        QCOMPARE(edited,
            (QStringList {QStringLiteral("delete"), QStringLiteral("edit"), QStringLiteral("reset"),
                QStringLiteral("alwaysWantsNewPageForItems")}));
        // The menu has to live until its action has been triggered, so it is held here and not
        // inside a helper such as menuEntries().
        std::unique_ptr<QMenu> menu(db.list()->viewForBookItem(report)->contextMenu());
        menu->findChild<QAction *>(QStringLiteral("reset"))->trigger();
        QVERIFY(!report->isEdited());
        QCOMPARE(db.menuEntries(report), generated);
    }

    // The first warning of an item shows, before what its generator says; the alert explains it in
    // one of its forms.
    void warningsShowTheFirstProblemAndExplainIt()
    {
        OpenBook db;
        QVERIFY(db.window);
        BookEditorPane *editor = db.open(QStringLiteral("The Lindqvists"));
        QVERIFY(editor);
        SheetRegistration sheet(QString::fromLatin1(K::PersonSectionSheet));
        // An empty chapter: a hint, with OK only.
        db.clickRow(db.chapter(4));
        QVERIFY(db.choose(editor->addBookElementsPopupButton(), QStringLiteral("addContentChapter")));
        // Adding selects the new item, so the selection is the way to get hold of it without
        // knowing its index.
        BookBaseItem *emptyChapter = db.list()->selectedBookItem();
        BookContentsListBaseItemView *view = db.list()->viewForBookItem(emptyChapter);
        QVERIFY(view->warningButton());
        QCOMPARE(
            view->warningButton()->warningKey, QStringLiteral("_BookBaseItemWarning_No_Chapter_Content"));
        // The counter is unsigned, and QCOMPARE wants the same type on both sides, hence 0u.
        QCOMPARE(view->counterButton()->counter, 0u);
        // Returns the alert it opened, so the test can read and press its buttons directly. An
        // item without a warning gives null, as the end of this test checks.
        QMessageBox *alert = view->warningsButtonClicked();
        QVERIFY(alert);
        QCOMPARE(alert->buttons().size(), 1);
        alert->buttons().first()->click();

        // A person section without its person and without reports: the person comes first, and Open
        // opens its sheet.
        QVERIFY(db.choose(editor->addReportSectionPopupButton(), QStringLiteral("addPersonSection")));
        // The empty chapter was still selected, so the section went into it and is now the
        // selected item.
        BookBaseItem *section = db.list()->selectedBookItem();
        QVERIFY(dynamic_cast<BookPersonSection *>(section));
        StandInItemSheet::opened.clear();
        view = db.list()->viewForBookItem(section);
        // The view is brought up to date by hand, so its warning can be read at once without
        // waiting for the event loop.
        view->updateView();
        QVERIFY(view->warningButton());
        QCOMPARE(view->warningButton()->resolveAction, 1);
        // The record may have several warnings. The button has to show the first of the record's
        // own list.
        QCOMPARE(view->warningButton()->warningKey, section->warnings().first().warningKey);
        alert = view->warningsButtonClicked();
        // This warning can be resolved, so the alert has Open beside the button that closes it.
        // The empty chapter's hint had a single button.
        QCOMPARE(alert->buttons().size(), 2);
        buttonTitled(alert, L("CoreCommon", "_Common_OpenButton"))->click();
        QTRY_VERIFY(StandInItemSheet::opened.contains(section));
        if (QWidget *modal = QApplication::activeModalWidget())
            static_cast<QDialog *>(modal)->reject();

        // A chapter with content: no warning, a counter of its sections.
        view = db.list()->viewForBookItem(db.chapter(1));
        QVERIFY(!view->warningButton());
        // The report and the person section make two. Anna and Ben, the report's own children, are
        // not counted.
        QCOMPARE(view->counterButton()->counter, 2u);
        QVERIFY(!view->warningsButtonClicked());
    }

    // The sheet of every kind of item, by its exact class where it matters: a subclass of the
    // person-based and family-based report sections falls through to the later rows.
    void theSheetOfEachKindOfItem_data()
    {
        // Each row describes an item by plain facts: its entity names from its own class up to the
        // base, its type, and the class names of its chart generator in the same direction. An
        // empty sheet name means that the item has no configuration sheet.
        QTest::addColumn<QStringList>("entities");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("chart");
        QTest::addColumn<QString>("sheet");
        const QStringList base = {
            QStringLiteral("BookBaseReportGeneratorSection"), QStringLiteral("BookBaseItem")};
        // Puts an item's own entity names in front of the two that the report sections share, so
        // the chain runs from the most special to the most general.
        const auto chain = [&base](const QStringList &own) {
            return own + base;
        };
        const QStringList none;
        QTest::newRow("book") << QStringList {QStringLiteral("Book")} << QString() << none << QString();
        QTest::newRow("nothing") << QStringList() << QString() << none << QString();
        QTest::newRow("chapter") << QStringList {QStringLiteral("BookChapter"),
            QStringLiteral("BookBaseItem")}
                                 << QStringLiteral("BookChapterType") << none
                                 << QString::fromLatin1(K::ChapterSheet);
        QTest::newRow("family section") << QStringList {QStringLiteral("BookFamilySection"),
            QStringLiteral("BookBaseObjectSection"), QStringLiteral("BookBaseItem")}
                                        << QString() << none << QString::fromLatin1(K::FamilySectionSheet);
        QTest::newRow("person-based") << chain({QStringLiteral("BookPersonBasedReportGeneratorSection")})
                                      << QString() << none << QString::fromLatin1(K::ObjectBasedSectionSheet);
        QTest::newRow("family-based") << chain({QStringLiteral("BookFamilyBasedReportGeneratorSection")})
                                      << QString() << none << QString::fromLatin1(K::ObjectBasedSectionSheet);
        // The person-based name is in the chain but not at its head, so the item does not count as
        // person-based. No later rule fits either, and the result is empty.
        QTest::newRow("subclass of person-based") << chain(
            {QStringLiteral("LetterSection"), QStringLiteral("BookPersonBasedReportGeneratorSection")})
                                                  << QString() << none << QString();
        // Again the family-based name is not at the head and does not count. This chain also holds
        // the generic section, so a later rule matches, and the type then leads to the comment
        // sheet.
        QTest::newRow("subclass of family-based, generic below")
            << chain(
                   {QStringLiteral("LetterSection"), QStringLiteral("BookFamilyBasedReportGeneratorSection"),
                       QStringLiteral("BookGenericReportGeneratorSection")})
            << QStringLiteral("BookCommentType") << none << QString::fromLatin1(K::CommentSheet);
        // Four items with the same chain that differ in their type alone, so the type has to
        // decide the sheet. It also serves as the name of the data row.
        for (const auto &[type, sheet] : {std::pair {"BookIntroductionType", K::IntroductionSheet},
                 std::pair {"BookTitlePageType", K::TitlePageSheet},
                 std::pair {"BookMediaPageType", K::MediaPageSheet},
                 std::pair {"BookTableOfContentsType", K::GenericSectionSheet}})
            QTest::newRow(type) << chain({QStringLiteral("BookGenericReportGeneratorSection")})
                                << QString::fromLatin1(type) << none << QString::fromLatin1(sheet);
        QTest::newRow("objects-based")
            << chain({QStringLiteral("BookBaseObjectsBasedReportGeneratorSection")}) << QString() << none
            << QString::fromLatin1(K::ObjectsBasedSectionSheet);
        // The section's entity is the same for all charts. Which sheet opens depends on the
        // generator's chain that each row puts in front of these common bases.
        const QStringList chart = chain({QStringLiteral("BookDiagramReportGeneratorSection")});
        const QStringList generator = {QStringLiteral("BaseDiagramGenerator"), QStringLiteral("QObject")};
        QTest::newRow("relationship chart")
            << chart << QString() << QStringList {QStringLiteral("RelationshipDiagramGenerator")} + generator
            << QString::fromLatin1(K::RelationshipChartSheet);
        // The known class is second in the generator's chain and still counts. Here a subclass is
        // accepted, unlike for the person-based and family-based sections.
        QTest::newRow("statistics chart, a subclass")
            << chart << QString()
            << QStringList {QStringLiteral("AgeStatistics"), QStringLiteral("StatisticsDiagramGenerator")}
                + generator
            << QString::fromLatin1(K::StatisticsChartSheet);
        QTest::newRow("timeline") << chart << QString()
                                  << QStringList {QStringLiteral("TimelineDiagramGenerator")} + generator
                                  << QString::fromLatin1(K::ChartSheet);
        QTest::newRow("names") << chart << QString()
                               << QStringList {QStringLiteral("NameDistributionDiagramGenerator")} + generator
                               << QString::fromLatin1(K::ChartSheet);
        QTest::newRow("ancestors") << chart << QString()
                                   << QStringList {QStringLiteral("AncestorDiagramGenerator")} + generator
                                   << QString::fromLatin1(K::PersonChartSheet);
        // Being a chart section is not enough: without a generator there is nothing to choose by,
        // and the result is empty.
        QTest::newRow("chart section without a chart generator") << chart << QString() << none << QString();
    }
    void theSheetOfEachKindOfItem()
    {
        QFETCH(QStringList, entities);
        QFETCH(QString, type);
        QFETCH(QStringList, chart);
        QFETCH(QString, sheet);
        BookEditorPane::SheetChoiceFacts facts;
        facts.entityChain = entities;
        facts.type = type;
        // Derived from the chain, so the two facts cannot contradict each other within a row.
        facts.hasChartGenerator = !chart.isEmpty();
        facts.chartGeneratorClassChain = chart;
        QCOMPARE(BookEditorPane::configurationSheetClassName(facts), sheet);
    }

    // A row is as high as its icon or its text, whichever is higher, with the border around; the
    // book itself has no row.
    void rowHeights()
    {
        OpenBook db;
        QVERIFY(db.window);
        QVERIFY(db.open(QStringLiteral("The Lindqvists")));
        // Measures with the application's font at a pixel size and keeps fractions. The heights
        // are compared as doubles, so rounding here would make them differ from the view's.
        const auto lineHeight = [](int pixels) {
            QFont font = QApplication::font();
            font.setPixelSize(pixels);
            return QFontMetricsF(font).lineSpacing();
        };
        BookChapter *chapter = db.chapter(1);
        BookBaseItem *report = chapter->orderedChildren().at(0);
        BookBaseItem *anna = report->orderedChildren().at(0);
        // icon is the icon's height in pixels, title the pixel size of the title's font.
        struct Case
        {
            BookBaseItem *item;
            double icon;
            int title;
        };
        // One item for each level, from chapter over report to person, with icon and title getting
        // smaller on the way down.
        for (const Case &row : {Case {chapter, 28, 20}, Case {report, 22, 15}, Case {anna, 16, 12}}) {
            const bool withSubtitle = !row.item->bookContentsListSubTitle().isEmpty();
            // A subtitle adds a gap of 5 and one line at 9 pixels; without one the title stands
            // alone.
            const double text = lineHeight(row.title) + (withSubtitle ? 5 + lineHeight(9) : 0);
            // 8 is the border above and below together. With an icon of 28 and a text of 24.5 the
            // row needs 36; with a text of 31.5 it needs 39.5.
            QCOMPARE(
                BookContentsListBaseItemView::neededHeightForItem(row.item), 8 + std::max(row.icon, text));
            db.list()->revealItem(row.item, false);
            const QModelIndex index = db.model()->indexForItem(row.item);
            // The outline's rows have whole pixels, so the height is rounded up: 39.5 becomes 40
            // and the text is not cut.
            QCOMPARE(db.outline()->visualRect(index).height(), int(std::ceil(8 + std::max(row.icon, text))));
        }
        QCOMPARE(BookContentsListBaseItemView::neededHeightForItem(nullptr), 0.0);
    }

    // The Touch Bar offers what the preview's buttons offer; the settings buttons open nothing yet.
    void theTouchBarFollowsThePreview()
    {
        OpenBook db;
        QVERIFY(db.window);
        BookEditorPane *editor = db.open(QStringLiteral("The Lindqvists"));
        QVERIFY(editor);
        db.clickRow(db.chapter(1)->orderedChildren().at(0));
        // touchBar() is asked again on each try, because the bar may be made or replaced after the
        // click. An editor without a bar gives null in the cast and just means another try.
        QTRY_VERIFY(qobject_cast<TouchBar *>(editor->touchBar())
            && qobject_cast<TouchBar *>(editor->touchBar())
                   ->itemForIdentifier(QString::fromLatin1(K::TouchBarConfigure)));
        auto *bar = qobject_cast<TouchBar *>(editor->touchBar());
        // The order counts too: the options come before the configuration.
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {
                QString::fromLatin1(K::TouchBarOptions), QString::fromLatin1(K::TouchBarConfigure)}));
        QVERIFY(!bar->itemForIdentifier(QString::fromLatin1(K::TouchBarConfigure))->image.isNull());
        QTest::mouseClick(editor->bookSettingsButton(), Qt::LeftButton);
        QVERIFY(!db.openMessageBox() && !QApplication::activeModalWidget());
    }
};

KW_TEST_MAIN(TestBookEditorPane)
#include "tst_bookeditorpane.moc"
