/*
 * Drives the configuration sheets of book sections through their widgets, then checks what the
 * tables show and what the section holds afterwards. Most tests build an in-memory tree with a
 * one-chapter book, add a section through the controller, open a sheet on it and act by menus,
 * typed keys and simulated drags; one goes through the whole book editor on a test database
 * instead. Choices gather in the sheet and reach the section on Done, so tables are read before it
 * and the section after it. The same seven persons serve throughout, and their entry order,
 * surnames and dates explain the expected lists. Steps within a test build on each other, since
 * search text, sorting and chosen rows carry over.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"

#include "tests/support/PersonMaking.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BaseReportGeneratorsTableViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectBasedReportGeneratorSectionItemConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPersonSectionItemConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookSectionObjectsTableModel.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include "platform/KeyValueCoding.h"
#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {
namespace K = BookEditorKeys;

// For a look at a sheet: KW_SCREENSHOT_DIR=/some/folder.
void grabSheet(QWidget *dialog, const QString &name)
{
    // Does nothing unless the variable is set, so ordinary runs write no files. The folder must
    // already exist, because saving a pixmap creates none, and the result of the save is not
    // checked: a wrong path gives no picture but fails no test.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && dialog)
        dialog->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The names a table shows, top to bottom.
QStringList shownNames(QAbstractItemView *table)
{
    QStringList names;
    // Reads through the view's own model, so the list comes in the order the user sees, after
    // searching and sorting. The column number belongs to BookSectionObjectsTableModel, so this
    // helper fits the objects tables but not the reports table.
    QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, BookSectionObjectsTableModel::NameColumn).data().toString();
    return names;
}

// A template because a list of Person pointers does not convert to a list of BaseObject pointers,
// though each element does. Null entries and objects that are neither person nor family add no
// name, so the result can be shorter than the input; comparing it with a full list then fails
// instead of crashing.
template<class Object>
QStringList namesOf(const QList<Object *> &objects)
{
    QStringList names;
    for (BaseObject *object : objects) {
        if (auto *person = dynamic_cast<Person *>(object))
            names << person->fullName();
        else if (auto *family = dynamic_cast<Family *>(object))
            names << family->familyName();
    }
    return names;
}

void selectRows(QAbstractItemView *table, const QList<int> &rows)
{
    // The old selection goes first and each row is then added with Select, not ClearAndSelect,
    // which would leave only the last of several rows selected.
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(
            table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// A pull-down's row, chosen as the user does: the menu opens (and builds itself), the row is taken.
bool chooseFromPullDown(QPushButton *button, const QString &name)
{
    // A missing button, menu or action gives false, so callers wrap the call in QVERIFY and a
    // renamed action shows up as a failed check.
    QMenu *menu = button ? button->menu() : nullptr;
    if (!menu)
        return false;
    // Emitted by hand because the menu is never really popped up. Looking for the action before
    // this signal could miss rows that are built or enabled only when the menu opens.
    emit menu->aboutToShow();
    QAction *action = menu->findChild<QAction *>(name);
    // Triggering a disabled action silently does nothing, so the state is tested here to let the
    // caller know that the choice was not possible.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Gives the object names of the actions, not their visible texts, so the expected lists do not
// depend on the language. Separators and unnamed actions are skipped, while disabled ones are
// still listed. Unlike chooseFromPullDown it needs a button that has a menu.
QStringList pullDownRows(QPushButton *button)
{
    QStringList names;
    emit button->menu()->aboutToShow();
    for (QAction *action : button->menu()->actions()) {
        if (!action->isSeparator() && !action->objectName().isEmpty())
            names << action->objectName();
    }
    return names;
}

// A drag of rows of one table dropped onto another (or the same) between rows, or on a row.
bool dragRows(
    QAbstractItemView *from, const QList<int> &rows, QAbstractItemView *to, int dropRow, bool onRow = false)
{
    QModelIndexList indexes;
    for (int row : rows)
        indexes << from->model()->index(row, BookSectionObjectsTableModel::NameColumn);
    // The caller of mimeData owns the result, hence the unique_ptr. A model may return null when
    // the rows cannot be dragged, which counts as a refused drag.
    std::unique_ptr<QMimeData> data(from->model()->mimeData(indexes));
    if (!data)
        return false;
    // Follows the Qt convention for drops: between rows means an invalid parent and the row to
    // insert before, onto a row means that row as parent and -1 as the row. Dropping at 1 thus
    // inserts before the second row, while onRow with 1 aims at the second row itself.
    const QModelIndex parent = onRow ? to->model()->index(dropRow, 0) : QModelIndex();
    const int row = onRow ? -1 : dropRow;
    // Asks first and drops afterwards, as a view does, so a refusal by either call gives false. No
    // QDrag runs here, so no view clears the source rows after the move; taking them from their
    // old place has to happen within the drop itself.
    if (!to->model()->canDropMimeData(data.get(), Qt::MoveAction, row, 0, parent))
        return false;
    return to->model()->dropMimeData(data.get(), Qt::MoveAction, row, 0, parent);
}

// The persons of the sheets' trees, in the order they were entered (the fetch order): living and
// dead, two of the same surname, one with and one without diacritics.
void fillPersons(ManagedObjectContext *context)
{
    // The standard types are needed in the context before any family event is made, since
    // marriedCouple looks the marriage type up by its identifier.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    // The order of these calls matters to the tests: choosing only the living persons, or those of
    // a scope, is expected to list people in entry order. Inserting or moving a person here
    // changes those expected lists.
    makePerson(*context, "Dora", "Berg", Gender::Female, "1991", "", "");
    makePerson(*context, "Änna", "Schmidt", Gender::Female, "1985", "", "");
    // The last argument is the year of death. Only Anna Schmitt and Carl Berg have one, so
    // choosing the dead gives two persons and choosing the living gives the other five.
    makePerson(*context, "Anna", "Schmitt", Gender::Female, "1880", "", "1950");
    makePerson(*context, "Bo", "Schmidt", Gender::Male, "1988", "", "");
    makePerson(*context, "Carl", "Berg", Gender::Male, "1870", "", "1931");
    makePerson(*context, "Karl", "Annasson", Gender::Male, "1995", "", "");
    makePerson(*context, "Emil", "Adler", Gender::Male, "1990", "", "");
}

// Returns the first person with exactly this full name, diacritics included, or null if there is
// none. The names in fillPersons are all different, so for them the first match is the only one.
Person *personNamed(ManagedObjectContext *context, const QString &fullName)
{
    for (Person *person : context->objectsOfEntityAs<Person>(Person::entityNameOfClass())) {
        if (person->fullName() == fullName)
            return person;
    }
    return nullptr;
}

// Makes a family of the two persons. With married false it gets no marriage event, which gives the
// tests a couple that the choice of married families must leave out.
Family *marriedCouple(ManagedObjectContext *context, Person *man, Person *woman, bool married)
{
    Family *family = context->createNewFamily();
    family->setMan(man);
    family->setWoman(woman);
    if (married) {
        FamilyEvent *marriage = family->createNewFamilyEvent();
        marriage->setConclusionType(context->findConclusionTypeForIdentifier(
            QLatin1String(ModelKeys::FamilyEventMarriageIdentifier)));
        // The date is what the test later expects to find, by way of cached_marriageDate, in the
        // family's info column.
        marriage->setDate(QStringLiteral("12 JUN 2012"));
    }
    return family;
}

// A tree in memory with a book of one chapter.
struct InMemoryBook
{
    InMemoryBook()
    {
        // Set before any sheet is opened, so that animations do not delay the opening and closing
        // the tests wait for.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
        fillPersons(&context);
        book = context.insertNew<Book>();
        // The controller works on this book and context, so both must exist first, and the chapter
        // can only be added through it afterwards.
        controller = std::make_unique<BookController>(book, &context);
        chapter = controller->addContentChapterAtIndex(0);
        context.processPendingChanges();
        window.resize(1100, 800);
        // The sheets open modal to this window, so it is shown before any test asks for one.
        window.show();
    }
    // The names are decoded as UTF-8 because of the diacritics. Read as Latin-1, the bytes of
    // "Änna Schmidt" would match nobody and the result would be null.
    Person *person(const char *fullName) { return personNamed(&context, QString::fromUtf8(fullName)); }

    // Declared first so that it is destroyed last: members go in reverse order, so the window and
    // the controller are gone before the context that the controller points to. Book and chapter
    // are plain pointers to objects living in this context.
    ManagedObjectContext context;
    Book *book = nullptr;
    std::unique_ptr<BookController> controller;
    BookChapter *chapter = nullptr;
    QWidget window;
};

// A report over chosen objects that names persons, families and an entity no sheet can list.
class StandInObjectsReport : public BaseReportGenerator
{
public:
    using BaseReportGenerator::BaseReportGenerator;
    QString reportName() const override { return QStringLiteral("Stand-in"); }

protected:
    // The tests are about choosing the report's objects and not about its text, so an empty list
    // of elements is enough.
    ReportElementList buildReportElements(Message *) override { return {}; }
};

class StandInObjectsReportClass final : public ReportGeneratorClass
{
public:
    QString className() const override { return QStringLiteral("StandInObjectsReport"); }
    BaseReportGenerator *createGenerator(ManagedObjectContext *context) const override
    {
        return new StandInObjectsReport(context);
    }
    bool supportsTextualStyle() const override { return true; }
    bool supportsGraphicalStyle() const override { return false; }
    QString reportName() const override { return QStringLiteral("Stand-in"); }
    QString reportMaskIcon() const override { return QString(); }
    QStringList entityNamesOfSupportedBaseObjects() const override
    {
        // Place stands in the middle on purpose of the check: the sheet is expected to offer
        // Person and Family, in this order, so leaving an entity out must not disturb its
        // neighbours or end the list early.
        return {QStringLiteral("Person"), QStringLiteral("Place"), QStringLiteral("Family")};
    }
};

// The database of the user's test: the persons and a book of one chapter.
void fillUserBook(ManagedObjectContext *context)
{
    fillPersons(context);
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("Family Album"));
    // The controller is needed only while the chapter is added. The book and its chapter belong to
    // the context and outlive it.
    BookController controller(book, context);
    controller.addContentChapterAtIndex(0)->setName(QStringLiteral("Origins"));
}
} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own database, so none depends on what
// another has chosen or on the order they run in.
class TestBookSectionSheets : public QObject
{
    Q_OBJECT
private slots:
    // The left table keeps the persons not chosen whose full name holds every word of the search,
    // in any case and with or without diacritics, sorted by surname.
    void theSearchKeepsThoseWithEveryWord_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // Anna Schmitt has the first word but not the second, and Bo Schmidt would have only the
        // second, so one person is left. The double space must not count as an empty word or as
        // text to be found.
        QTest::newRow("two words, two spaces")
            << QStringLiteral("anna  schmidt") << QStringList {"Änna Schmidt"};
        // Bo Schmidt is missing because the test has already chosen him. Dora Berg stands before
        // Carl Berg, as they were entered, so within one surname the given name does not decide.
        QTest::newRow("nothing typed: all not chosen")
            << QString()
            << QStringList {
                   "Emil Adler", "Karl Annasson", "Dora Berg", "Carl Berg", "Änna Schmidt", "Anna Schmitt"};
        // The word "ann" alone would find Änna, Anna and Annasson, but no name has an x, and one
        // missing word is enough to drop a person.
        QTest::newRow("a word nobody has") << QStringLiteral("ann x") << QStringList();
        // Karl Annasson is found through his surname: words match anywhere in the full name, not
        // only at the start of the given name.
        QTest::newRow("capitals and a diacritic typed")
            << QStringLiteral("ÄNNA") << QStringList {"Karl Annasson", "Änna Schmidt", "Anna Schmitt"};
        QTest::newRow("spaces only") << QStringLiteral("   ")
                                     << QStringList {"Emil Adler", "Karl Annasson", "Dora Berg", "Carl Berg",
                                            "Änna Schmidt", "Anna Schmitt"};
    }
    void theSearchKeepsThoseWithEveryWord()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        InMemoryBook db;
        BookBaseReportGeneratorSection *section =
            db.controller->addPersonBasedReportGeneratorSectionInChapter(
                db.chapter, QStringLiteral("PersonReportGenerator"), 0);
        db.controller->updateObjectBasedReportGeneratorSection(section, {db.person("Bo Schmidt")});
        // A QPointer turns null when the sheet is deleted, which is how the end of the test can
        // see that closing the sheet frees it.
        QPointer<BookObjectBasedReportGeneratorSectionItemConfigurationSheet> sheet =
            new BookObjectBasedReportGeneratorSectionItemConfigurationSheet(section, db.controller.get());
        sheet->openAsSheetModalForWindow(&db.window);
        // Gives up the reference held since the sheet was created. The open sheet stays alive
        // without it and goes away after closing, so release comes after opening, and the pointer
        // is usable only as long as the sheet is open.
        sheet->release();
        QTest::keyClicks(sheet->availableObjectsSearchField(), search);
        // The search string is kept exactly as typed, spaces included; splitting it into words
        // does not alter it.
        QCOMPARE(sheet->availableObjectsSearchString(), search);
        QCOMPARE(shownNames(sheet->availableObjectsTableView()), shown);
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), QStringList {"Bo Schmidt"});
        sheet->close();
        // The deletion may need the event loop, hence the waiting form. It also makes sure that
        // the sheet is gone before the database it works on is destroyed.
        QTRY_VERIFY(!sheet);
    }

    // A sorted column re-sorts the left table alone; the sort menu and drags order the right one.
    void sortingTheLeftLeavesTheRightAlone()
    {
        InMemoryBook db;
        BookBaseReportGeneratorSection *section =
            db.controller->addPersonBasedReportGeneratorSectionInChapter(
                db.chapter, QStringLiteral("PersonReportGenerator"), 0);
        // The chosen order follows neither surname nor birth, so any sorting that reached the
        // right table by mistake would show.
        db.controller->updateObjectBasedReportGeneratorSection(
            section, {db.person("Dora Berg"), db.person("Emil Adler"), db.person("Carl Berg")});
        auto *sheet =
            new BookObjectBasedReportGeneratorSectionItemConfigurationSheet(section, db.controller.get());
        sheet->openAsSheetModalForWindow(&db.window);
        sheet->release();
        const QStringList chosen = {"Dora Berg", "Emil Adler", "Carl Berg"};
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), chosen);
        sheet->availableObjectsTableView()->sortByColumn(
            BookSectionObjectsTableModel::InfoColumn1, Qt::DescendingOrder);
        // The info column holds the birth year for persons. Descending, the four not chosen are
        // 1995, 1988, 1985 and 1880.
        QCOMPARE(shownNames(sheet->availableObjectsTableView()),
            QStringList({"Karl Annasson", "Bo Schmidt", "Änna Schmidt", "Anna Schmitt"}));
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), chosen);
        // The chosen three were born in 1870, 1990 and 1991, so Carl comes first and Dora last.
        QVERIFY(
            chooseFromPullDown(sheet->sortPopupButton(), QStringLiteral("sortByBirthDateAscendingAction")));
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()),
            QStringList({"Carl Berg", "Emil Adler", "Dora Berg"}));
        QVERIFY(chooseFromPullDown(sheet->sortPopupButton(), QStringLiteral("sortByNameAction")));
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()),
            QStringList({"Emil Adler", "Carl Berg", "Dora Berg"}));
        // Drops onto the left table or onto a row of the right one are refused.
        QVERIFY(!dragRows(sheet->selectedObjectsTableView(), {0}, sheet->availableObjectsTableView(), 0));
        QVERIFY(
            !dragRows(sheet->availableObjectsTableView(), {0}, sheet->selectedObjectsTableView(), 1, true));
        QCOMPARE(sheet->selectedObjects().size(), 3);
        // A drag from the left lands where it is dropped.
        QVERIFY(dragRows(sheet->availableObjectsTableView(), {0}, sheet->selectedObjectsTableView(), 1));
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()),
            QStringList({"Emil Adler", "Karl Annasson", "Carl Berg", "Dora Berg"}));
        // Cancel writes nothing.
        sheet->sheet()->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        // The sheet has been sorted twice and given a fourth person by now, yet the section must
        // still hold the three it had on opening, in their first order.
        QCOMPARE(
            namesOf(static_cast<BookPersonBasedReportGeneratorSection *>(section)->orderedPersons()), chosen);
    }

    // As a new user: a person-based report added to a chapter opens its sheet by itself; the persons
    // are chosen with the search, the quick choices and a drag; Done puts them in the outline.
    void aUserChoosesThePersonsOfAReport()
    {
        EditorPaneTestDatabase db(QStringLiteral("SectionSheets"), fillUserBook);
        QVERIFY(db.window);
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
        Book *book = db.context()->objectsOfEntityAs<Book>(Book::entityNameOfClass()).first();
        BookEditorPane *editor = openBookEditor(db, book);
        QVERIFY(editor);
        BookContentsListSubViewController *list = editor->bookContentsListSubViewController();
        auto *chapter = static_cast<BookChapter *>(book->orderedChildren().first());
        list->revealItem(chapter, true);
        // The menu is taken from menuToShow and its action triggered directly, so no popup opens
        // to block the test.
        QMenu *reports = editor->addReportSectionPopupButton()->menuToShow();
        reports->findChild<QAction *>(QStringLiteral("addPersonBased_PersonReportGenerator"))->trigger();
        QCOMPARE(chapter->orderedChildren().size(), 1);
        auto *section =
            static_cast<BookPersonBasedReportGeneratorSection *>(chapter->orderedChildren().first());

        // The sheet opens by itself.
        QDialog *dialog = nullptr;
        // The assignment sits inside the condition so that each retry looks at the modal widget of
        // that moment. Asking for the search field as well keeps another modal dialog from being
        // taken for the sheet.
        QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            && dialog->findChild<QLineEdit *>(QStringLiteral("availableObjectsSearchField")));
        auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("availableObjectsSearchField"));
        auto *available =
            dialog->findChild<AquaSelectionTableView *>(QStringLiteral("availableObjectsTableView"));
        auto *chosen =
            dialog->findChild<AquaSelectionContextualTableView *>(QStringLiteral("selectedObjectsTableView"));
        auto *actions = dialog->findChild<QPushButton *>(QStringLiteral("actionsPopupButton"));
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("addButton"));
        auto *done = dialog->findChild<QPushButton *>(QStringLiteral("doneButton"));
        QVERIFY(search && available && chosen && actions && add && done);
        // Starts from an empty choice, whatever the new section began with, so that the lists
        // below depend only on this test's own steps.
        QVERIFY(chooseFromPullDown(actions, QStringLiteral("removeAllAction")));
        QCOMPARE(shownNames(chosen), QStringList());
        QVERIFY(!done->isEnabled());

        // Add all while searching adds what the search shows, no more.
        QTest::keyClicks(search, QStringLiteral("schmidt"));
        QCOMPARE(shownNames(available), QStringList({"Änna Schmidt", "Bo Schmidt"}));
        QVERIFY(chooseFromPullDown(actions, QStringLiteral("addAllAction")));
        QCOMPARE(shownNames(chosen), QStringList({"Änna Schmidt", "Bo Schmidt"}));
        // The search is still "schmidt" and both matches have moved to the right, so nothing is
        // left to show although other persons remain unchosen.
        QCOMPARE(shownNames(available), QStringList());
        QVERIFY(done->isEnabled());
        grabSheet(dialog, QStringLiteral("book-section-persons-sheet"));

        // One more by hand, then only the living: the tree's order, whatever the search.
        search->selectAll();
        QTest::keyClicks(search, QStringLiteral("adler"));
        QVERIFY(!add->isEnabled());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself.
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {},
            available->visualRect(available->model()->index(0, 1)).center());
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(shownNames(chosen), QStringList({"Änna Schmidt", "Bo Schmidt", "Emil Adler"}));
        QVERIFY(chooseFromPullDown(actions, QStringLiteral("selectOnlyLivingPersons")));
        // The search still says "adler", yet all five living persons are chosen. They come in
        // entry order, and the earlier choice with Emil Adler at its end is replaced, not
        // extended.
        QCOMPARE(shownNames(chosen),
            QStringList({"Dora Berg", "Änna Schmidt", "Bo Schmidt", "Karl Annasson", "Emil Adler"}));

        // The first two dragged under the fourth follow the former third and fourth.
        QVERIFY(dragRows(chosen, {0, 1}, chosen, 4));
        QCOMPARE(shownNames(chosen),
            QStringList({"Bo Schmidt", "Karl Annasson", "Dora Berg", "Änna Schmidt", "Emil Adler"}));
        // Delete takes a chosen row out.
        selectRows(chosen, {4});
        // Row 4 is Emil Adler, the last one after the drag. The key goes to the table, so its own
        // key handling is tested and not a button.
        QTest::keyClick(chosen, Qt::Key_Backspace);
        QCOMPARE(
            shownNames(chosen), QStringList({"Bo Schmidt", "Karl Annasson", "Dora Berg", "Änna Schmidt"}));

        auto *title = dialog->findChild<QLineEdit *>(QStringLiteral("sectionNameTextField"));
        QTest::keyClicks(title, QStringLiteral("The Young Ones"));
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());

        QCOMPARE(section->name(), QStringLiteral("The Young Ones"));
        // The outline took the change in place: the section is still the one selected.
        QCOMPARE(list->selectedBookItem(), section);
        QCOMPARE(namesOf(section->orderedPersons()),
            QStringList({"Bo Schmidt", "Karl Annasson", "Dora Berg", "Änna Schmidt"}));
        BookContentsListOutlineModel *outline = list->outlineModel();
        list->revealItem(section, false);
        const QModelIndex sectionRow = outline->indexForItem(section);
        QCOMPARE(outline->rowCount(sectionRow), 4);
        QStringList rows;
        for (int row = 0; row < 4; ++row) {
            auto *entry = dynamic_cast<BookBaseObjectReportGenerator *>(
                outline->itemForIndex(outline->index(row, 0, sectionRow)));
            // An entry of another type becomes a null object, which namesOf skips. The comparison
            // below then fails on a list that is too short, with no null pointer followed.
            rows << namesOf(QList<BaseObject *> {entry ? entry->baseObject() : nullptr});
        }
        QCOMPARE(rows, QStringList({"Bo Schmidt", "Karl Annasson", "Dora Berg", "Änna Schmidt"}));
        QCOMPARE(section->bookContentsListTitle(), QStringLiteral("The Young Ones"));
        db.grab(QStringLiteral("book-section-persons-outline"));
    }

    // The persons of a saved scope replace the chosen ones; a scope sheet cancelled changes nothing.
    void aScopeReplacesTheChosenList()
    {
        InMemoryBook db;
        auto *scope = db.context.insertNew<Scope>();
        scope->setScopeEntity(QStringLiteral("Person"));
        scope->setScopeName(QStringLiteral("Bergs"));
        ScopeFilterPointer filter =
            scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Text), QStringLiteral("name"));
        // Together with the text below, the filter keeps persons whose name contains "Berg". That
        // fits Dora Berg and Carl Berg alone.
        filter->selectionDictionary().insert(QStringLiteral("match"), QStringLiteral("contains"));
        filter->selectionDictionary().insert(QStringLiteral("text"), QStringLiteral("Berg"));
        scope->scopeFilters().append(filter);
        scope->saveChanges();
        BookBaseReportGeneratorSection *section =
            db.controller->addPersonBasedReportGeneratorSectionInChapter(
                db.chapter, QStringLiteral("PersonReportGenerator"), 0);
        // The section starts with someone outside the scope, so the test can tell replacing from
        // adding: Emil Adler must survive the cancelled sheet and be gone after the confirmed one.
        db.controller->updateObjectBasedReportGeneratorSection(section, {db.person("Emil Adler")});
        db.context.processPendingChanges();
        auto *sheet =
            new BookObjectBasedReportGeneratorSectionItemConfigurationSheet(section, db.controller.get());
        sheet->openAsSheetModalForWindow(&db.window);
        sheet->release();
        // Opens the scope sheet from the pull-down and waits for it. The objects sheet is itself a
        // modal dialog, so the wait ends only at a different dialog that has the button for
        // selecting a scope. Null means that the action could not be chosen or the sheet did not
        // appear in time.
        const auto openScopes = [sheet]() -> QDialog * {
            if (!chooseFromPullDown(sheet->actionsPopupButton(), QStringLiteral("selectObjectsFromScope")))
                return nullptr;
            QDialog *dialog = nullptr;
            const bool opened = QTest::qWaitFor([&dialog, sheet] {
                dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return dialog && dialog != sheet->sheet()
                    && dialog->findChild<QPushButton *>(QStringLiteral("selectScopeButton"));
            });
            return opened ? dialog : nullptr;
        };
        QDialog *scopes = openScopes();
        QVERIFY(scopes);
        scopes->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        // The objects sheet is the active modal widget again only once the scope sheet has closed,
        // so its list is read after that.
        QTRY_COMPARE(QApplication::activeModalWidget(), sheet->sheet());
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), QStringList {"Emil Adler"});

        scopes = openScopes();
        QVERIFY(scopes);
        auto *table = scopes->findChild<QAbstractItemView *>(QStringLiteral("scopesTableView"));
        QCOMPARE(table->model()->rowCount(), 1);
        table->selectionModel()->select(
            table->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scopes->findChild<QPushButton *>(QStringLiteral("selectScopeButton"))->click();
        QTRY_COMPARE(QApplication::activeModalWidget(), sheet->sheet());
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), QStringList({"Dora Berg", "Carl Berg"}));
        sheet->close();
    }

    // An empty title field on a section without a name leaves it showing its default title; on a
    // named section an untouched field keeps the name.
    void theTitleField()
    {
        InMemoryBook db;
        BookBaseReportGeneratorSection *section =
            db.controller->addPersonBasedReportGeneratorSectionInChapter(
                db.chapter, QStringLiteral("PersonReportGenerator"), 0);
        db.controller->updateObjectBasedReportGeneratorSection(section, {db.person("Bo Schmidt")});
        // The section must start without a name, or the first round of the loop below would not
        // test the empty title.
        QVERIFY(!section->valueForKey(QStringLiteral("name")).isValid() || section->name().isNull());
        // Both rounds use the same section, so the empty one has to come first: once the name
        // "Kept" is set, it stays. QString compares null and empty as equal, so the first round
        // accepts either as the name after Done.
        for (const QString &expected : {QString(""), QStringLiteral("Kept")}) {
            if (!expected.isEmpty())
                section->setName(expected);
            auto *sheet =
                new BookObjectBasedReportGeneratorSectionItemConfigurationSheet(section, db.controller.get());
            sheet->openAsSheetModalForWindow(&db.window);
            sheet->release();
            QCOMPARE(sheet->sectionNameTextField()->text(), expected);
            QVERIFY(sheet->doneButton()->isEnabled());
            sheet->doneButton()->click();
            QCOMPARE(section->name(), expected);
            QCOMPARE(
                section->bookContentsListTitle(), expected.isEmpty() ? section->defaultTitle() : expected);
        }
    }

    // The second twin: persons stay chosen while families are picked; each pull-down offers the
    // actions of the entity shown; an entity no sheet lists is left out, with a logged check.
    void theObjectsOfOneReportMixPersonsAndFamilies()
    {
        const QString name = QStringLiteral("StandInObjectsReport");
        // The registry is shared by the whole process, so the earlier entry for this name is saved
        // here and put back at the end. Registering has to come before the section is made,
        // because the section refers to the report class by name.
        const ClassRegistry::SavedRegistration saved = ClassRegistry::savedRegistration(name);
        ClassRegistry::registerClass<StandInObjectsReportClass, ReportGeneratorClass>(name);
        InMemoryBook db;
        Family *couple = marriedCouple(&db.context, db.person("Bo Schmidt"), db.person("Änna Schmidt"), true);
        marriedCouple(&db.context, db.person("Carl Berg"), db.person("Anna Schmitt"), false);
        db.context.processPendingChanges();
        BookBaseReportGeneratorSection *section =
            db.controller->addObjectsBasedReportGeneratorSectionInChapter(db.chapter, name, 0);
        QVERIFY(section);
        // Counted just before the sheet is constructed, so the rise by one can only come from the
        // constructor meeting Place, the entity it cannot list.
        const int failures = kwSoftCheckFailureCount();
        auto *sheet = new BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet(
            section, db.controller.get());
        QCOMPARE(kwSoftCheckFailureCount(), failures + 1);
        QCOMPARE(sheet->entityNames(), QStringList({"Person", "Family"}));
        sheet->openAsSheetModalForWindow(&db.window);
        sheet->release();
        QCOMPARE(sheet->selectedEntityName(), QStringLiteral("Person"));
        QCOMPARE(pullDownRows(sheet->actionsPopupButton()),
            QStringList({"addAllAction", "removeAllAction", "selectOnlyLivingPersons",
                "selectOnlyDeadPersons", "selectObjectsFromScope"}));
        QVERIFY(!sheet->doneButton()->isEnabled());
        QTest::keyClicks(sheet->availableObjectsSearchField(), QStringLiteral("berg"));
        // Adds Dora Berg and Carl Berg, the matches for "berg". They must still be chosen after
        // the switch to families.
        QVERIFY(chooseFromPullDown(sheet->actionsPopupButton(), QStringLiteral("addAllAction")));

        // Index 1 is Family, since the pull-down follows entityNames, which is Person and then
        // Family.
        sheet->selectedEntityPopupButton()->setCurrentIndex(1);
        QCOMPARE(sheet->selectedEntityName(), QStringLiteral("Family"));
        QCOMPARE(pullDownRows(sheet->actionsPopupButton()),
            QStringList({"addAllAction", "removeAllAction", "selectOnlyMarriedPersonsFamilies",
                "selectOnlyDivorcedPersonsFamilies", "selectObjectsFromScope"}));
        QCOMPARE(sheet->allObjects().size(), 2);
        QCOMPARE(shownNames(sheet->selectedObjectsTableView()), QStringList({"Dora Berg", "Carl Berg"}));
        // The search holds for the families too.
        QCOMPARE(sheet->availableObjects().size(), 1);
        sheet->availableObjectsSearchField()->clear();
        QCOMPARE(sheet->availableObjects().size(), 2);
        QCOMPARE(sheet->availableObjectsModel()->headerData(
                     BookSectionObjectsTableModel::InfoColumn1, Qt::Horizontal),
            L("CoreBooks",
                "_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Family_InfoColumnTitle"));
        // The row is looked up because the order of the families is not what is tested here. The
        // cast is there because indexOf gives a qsizetype in Qt 6, and a braced list of int
        // refuses to narrow it.
        QVERIFY(dragRows(sheet->availableObjectsTableView(), {int(sheet->availableObjects().indexOf(couple))},
            sheet->selectedObjectsTableView(), 1));
        QCOMPARE(sheet->selectedObjects(),
            QList<BaseObject *>({db.person("Dora Berg"), couple, db.person("Carl Berg")}));
        // Persons with name, birth and gender; the family with its name and marriage date.
        QAbstractItemModel *rows = sheet->selectedObjectsTableView()->model();
        QCOMPARE(rows->index(0, BookSectionObjectsTableModel::InfoColumn1).data().toString(),
            QStringLiteral("1991"));
        QVERIFY(!rows->index(0, BookSectionObjectsTableModel::IconColumn)
                     .data(Qt::DecorationRole)
                     .value<QImage>()
                     .isNull());
        QCOMPARE(
            rows->index(1, BookSectionObjectsTableModel::NameColumn).data().toString(), couple->familyName());
        QCOMPARE(rows->index(1, BookSectionObjectsTableModel::InfoColumn1).data().toString(),
            couple->cached_marriageDate());
        QVERIFY(!couple->cached_marriageDate().isEmpty());
        // A family has no picture at all, so the model gives an invalid value and not an empty
        // image.
        QVERIFY(!rows->index(1, BookSectionObjectsTableModel::IconColumn).data(Qt::DecorationRole).isValid());
        grabSheet(sheet->sheet(), QStringLiteral("book-section-objects-sheet"));

        // Only the married ones: the whole list is replaced, persons included.
        QVERIFY(chooseFromPullDown(
            sheet->actionsPopupButton(), QStringLiteral("selectOnlyMarriedPersonsFamilies")));
        QCOMPARE(sheet->selectedObjects(), QList<BaseObject *>({couple}));
        QVERIFY(chooseFromPullDown(sheet->actionsPopupButton(), QStringLiteral("removeAllAction")));
        QVERIFY(!sheet->doneButton()->isEnabled());
        sheet->selectedEntityPopupButton()->setCurrentIndex(0);
        QVERIFY(chooseFromPullDown(sheet->actionsPopupButton(), QStringLiteral("selectOnlyDeadPersons")));
        // Two dead persons are chosen and the search is empty, so the left table holds living
        // ones. Adding its first row makes three, in an order that Done must keep.
        QVERIFY(dragRows(sheet->availableObjectsTableView(), {0}, sheet->selectedObjectsTableView(), 0));
        const QList<BaseObject *> expected = sheet->selectedObjects();
        QCOMPARE(expected.size(), 3);
        sheet->doneButton()->click();
        QCOMPARE(
            static_cast<BookBaseObjectsBasedReportGeneratorSection *>(section)->orderedObjects(), expected);
        ClassRegistry::restoreRegistration(saved);
    }

    // The reports table: the section's reports first, ticked, in their order, then the others; a
    // drag moves the row it names; unticked all, Done leaves the section without reports.
    void theReportsOfAPersonSection()
    {
        InMemoryBook db;
        const QStringList available = BookPersonSection::availablePersonReportGeneratorClasses();
        QVERIFY(available.size() >= 4);
        const QString a = available.at(0), b = available.at(1), c = available.at(2), d = available.at(3);
        BookPersonSection *section = db.controller->addPersonSectionInChapter(db.chapter, 0);
        section->setPerson(db.person("Dora Berg"));
        // Given as b and then a, against the order of the available classes, so the table can show
        // that the section's own order wins for its reports.
        db.controller->updateBaseObjectSection(section, {b, a});
        auto *sheet = new BookPersonSectionItemConfigurationSheet(section, db.controller.get());
        sheet->openAsSheetModalForWindow(&db.window);
        sheet->release();
        BaseReportGeneratorsTableViewController *table = sheet->reportsTableViewController();
        // Writes the table as one line per row, with a plus sign after the ticked classes, so that
        // a single comparison covers both order and ticks.
        const auto classes = [table] {
            QStringList names;
            for (const auto &row : table->data())
                names << row.reportGeneratorClass
                        + (row.reportGeneratorActive ? QStringLiteral("+") : QString());
            return names;
        };
        QCOMPARE(classes().mid(0, 4), QStringList({b + "+", a + "+", c, d}));
        QCOMPARE(table->index(0, 1).data().toString(), BookGeneratorClasses::reportName(b));
        QCOMPARE(sheet->reportsTableView()->selectionMode(), QAbstractItemView::SingleSelection);
        grabSheet(sheet->sheet(), QStringLiteral("book-person-section-sheet"));

        // Does the same as dragRows, but on the table controller, which is itself the model. The
        // row dragged is named by its index and not by the selection.
        const auto drag = [table](int from, int to, bool onRow = false) {
            std::unique_ptr<QMimeData> data(table->mimeData({table->index(from, 1)}));
            const QModelIndex parent = onRow ? table->index(to, 0) : QModelIndex();
            return table->canDropMimeData(data.get(), Qt::MoveAction, onRow ? -1 : to, 0, parent)
                && table->dropMimeData(data.get(), Qt::MoveAction, onRow ? -1 : to, 0, parent);
        };
        // Row 1 is a, and dropping at 3 puts it in front of d, so the list becomes b, c, a, d. The
        // tick moves along with its row.
        QVERIFY(drag(1, 3));
        QCOMPARE(classes().mid(0, 4), QStringList({b + "+", c, a + "+", d}));
        // The upward case: d is taken from the end and lands in front of everything, and the other
        // rows shift down by one.
        QVERIFY(drag(3, 0));
        QCOMPARE(classes().mid(0, 4), QStringList({d, b + "+", c, a + "+"}));
        QVERIFY(!drag(0, 2, true));
        // Several rows named at once: the drag carries the first only.
        std::unique_ptr<QMimeData> two(table->mimeData({table->index(2, 1), table->index(1, 1)}));
        QCOMPARE(two->data(QString::fromLatin1(BaseReportGeneratorsTableViewController::DataType)),
            QByteArray("1"));

        for (int row = 0; row < table->rowCount(); ++row)
            table->setData(table->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
        QVERIFY(table->activeReportGeneratorClasses().isEmpty());
        // A person section needs its person but no reports, so Done stays enabled with every box
        // empty.
        QVERIFY(sheet->doneButton()->isEnabled());
        sheet->doneButton()->click();
        QVERIFY(section->orderedBaseObjectReportGenerators().isEmpty());
        QCOMPARE(section->person(), db.person("Dora Berg"));
    }

    // A new person section without a person: Done waits for one; the chosen person names the title's
    // placeholder and becomes the section's on Done, with the ticked reports in table order.
    void aPersonSectionWaitsForItsPerson()
    {
        InMemoryBook db;
        BookPersonSection *section = db.controller->addPersonSectionInChapter(db.chapter, 0);
        QVERIFY(!section->person());
        auto *sheet = new BookPersonSectionItemConfigurationSheet(section, db.controller.get());
        sheet->openAsSheetModalForWindow(&db.window);
        sheet->release();
        QVERIFY(!sheet->doneButton()->isEnabled());
        QCOMPARE(sheet->subjectNameTextField()->placeholderText(), L("CoreBooks", "_No_Person_Selected"));
        BaseReportGeneratorsTableViewController *table = sheet->reportsTableViewController();
        // Two classes are then active although the test ticks only one row, so a new section's
        // table does not start out empty of ticks.
        table->setData(table->index(2, 0), Qt::Checked, Qt::CheckStateRole);
        const QStringList ticked = table->activeReportGeneratorClasses();
        QCOMPARE(ticked.size(), 2);

        QTest::mouseClick(sheet->changeSubjectButton(), Qt::LeftButton);
        auto *widget = qobject_cast<PersonSelectionWidget *>(sheet->subjectSelectionWidget());
        QVERIFY(widget);
        // The widget fills its tabs in its own time, so both the opening and the first tab are
        // waited for before the list is touched.
        QTRY_VERIFY(widget->isOpen() && !widget->tabs().isEmpty());
        SectionedListView *persons = widget->tabs().first()->sectionedListView();
        Person *emil = db.person("Emil Adler");
        int row = -1;
        SectionedListTableViewConnector *connector = persons->tableViewConnector();
        // The row is searched by object because its position in the list depends on the grouping
        // and sorting there. The connector's row number is then used as the row in the table's
        // model.
        for (int r = 0; r < connector->rowCount(); ++r) {
            if (connector->itemAtRow(r) == emil)
                row = r;
        }
        QVERIFY(row >= 0);
        AquaSelectionContextualTableView *list = persons->tableView();
        // Clicks go by position, so the centre of the cell in viewport coordinates serves for both
        // the click and the double click.
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        // The sheet keeps the new person as its changed person until Done, so this waits on the
        // sheet and not on the section.
        QTRY_COMPARE(sheet->changedPerson(), emil);
        QVERIFY(sheet->doneButton()->isEnabled());
        QCOMPARE(
            sheet->sectionNameTextField()->placeholderText(), BookPersonSection::defaultTitleForPerson(emil));
        QCOMPARE(sheet->subjectNameTextField()->text(), emil->fullNameWithBirthDateIfAvailable());
        sheet->doneButton()->click();
        QCOMPARE(section->person(), emil);
        QStringList reports;
        for (BookBaseObjectReportGenerator *report : section->orderedBaseObjectReportGenerators())
            reports << report->reportGeneratorClass();
        // The list was taken from the table before the person was chosen, so this also checks that
        // changing the person leaves the ticks and their order alone.
        QCOMPARE(reports, ticked);
    }
};

// The test class is declared with Q_OBJECT in a .cpp file, so its moc file has to be included
// after the class; without it the program would not link.
KW_TEST_MAIN(TestBookSectionSheets)
#include "tst_booksectionsheets.moc"
