/*
 * Drives the book library and its new-book assistant with simulated mouse and key input on a test
 * database, then checks the widgets and the stored books. Library opens the pane, finds sections
 * and tiles by asking the live view again on each call, and starts the assistant with a double
 * click on the first template. act() turns short strings such as "type=2" into input, so a table
 * row can describe a whole path through the assistant. Library's constructor switches interface
 * animations off, which lets tests check a page straight after a click; the slide test switches
 * them on for itself.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BooksPane.h"
#include "app/FunctionPanes/Publish/Books/BooksPaneNewBookConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BooksStartView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookItemView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookTemplateItemView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionView.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {

// Two generations of one family: Erik and Maria Holm, their daughter Anna; Erik is the start person.
void fillFamily(ManagedObjectContext *context)
{
    // The gender codes match the roles used below: 1 for the person set as man, 2 for the one set
    // as woman and for the daughter.
    auto make = [context](const char *first, int gender) {
        Person *person = context->createNewPerson();
        person->setFirstName(QString::fromLatin1(first));
        person->setLastName(QStringLiteral("Holm"));
        person->setGender(gender);
        return person;
    };
    Person *erik = make("Erik", 1);
    Person *maria = make("Maria", 2);
    Person *anna = make("Anna", 2);
    Family *family = context->createNewFamily();
    family->setMan(erik);
    family->setWoman(maria);
    family->addChildToFamily(anna);
    // The start person decides what the assistant preselects. With Erik set, the person and family
    // pages can be finished at once; without a start person Done stays disabled there until a
    // choice is made.
    context->setStartPerson(erik);
}

// Leaves the database empty, for tests that need only the templates or an assistant with nothing
// to preselect.
void fillNothing(ManagedObjectContext *) { }

// One person and no start person.
void fillOnePerson(ManagedObjectContext *context)
{
    // Ida is not made the start person, so the person page opens without a selection while the
    // picker still has someone to offer.
    Person *ida = context->createNewPerson();
    ida->setFirstName(QStringLiteral("Ida"));
    ida->setLastName(QStringLiteral("Berg"));
}

// A test database with shortcuts into the Books pane. The section and tile finders keep no widget
// pointers: they give null or an empty list while the pane is closed, and they still find the
// right tiles after the library has rebuilt them.
struct Library : EditorPaneTestDatabase
{
    explicit Library(const QString &name, void (*fill)(ManagedObjectContext *) = fillFamily)
        : EditorPaneTestDatabase(name, fill)
    {
        // The setting lives in the shared user defaults and not in this object, so it is written
        // anew for each database. A test that wants animations has to turn them on after
        // construction.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    // Publish ▸ Books, as the user chooses it.
    BooksPane *open()
    {
        // A refused function, as on a read-only database, ends here with null instead of waiting
        // for a pane that will not come.
        if (!openFunction(QStringLiteral("Books")))
            return nullptr;
        // The pane alone is not enough: its start view must exist and the pane animation must be
        // over before clicks at tile coordinates land where they should. The return below gives
        // null if no pane came, so callers check the result.
        waitUntil([this] {
            return pane<BooksPane>() && pane<BooksPane>()->booksStartView()
                && !controller()->areAnyPaneAnimationsInProgress();
        });
        return pane<BooksPane>();
    }
    BooksStartView *library() const
    {
        return pane<BooksPane>() ? pane<BooksPane>()->booksStartView() : nullptr;
    }
    // Looks the section up by its object name. Null is also a normal answer with the pane open: a
    // library without books has no "yourBooksSection" at all.
    BooksStartViewSectionView *section(const char *name) const
    {
        return library() ? library()->findChild<BooksStartViewSectionView *>(QString::fromLatin1(name))
                         : nullptr;
    }
    // The list keeps the order of the section, which the tests build on: the oldest book comes
    // first and the newest last.
    QList<BooksStartViewSectionBookItemView *> bookTiles() const
    {
        QList<BooksStartViewSectionBookItemView *> tiles;
        if (BooksStartViewSectionView *books = section("yourBooksSection")) {
            for (BooksStartViewSectionItemView *tile : books->sectionItemViews())
                tiles << qobject_cast<BooksStartViewSectionBookItemView *>(tile);
        }
        return tiles;
    }
    // Null past the last tile lets a loop use the result as its end condition. With five
    // templates, index 4 gives a tile, while index 5 meets size() <= index and gives null.
    BooksStartViewSectionBookTemplateItemView *templateTile(int index = 0) const
    {
        BooksStartViewSectionView *templates = section("bookTemplatesSection");
        if (!templates || templates->sectionItemViews().size() <= index)
            return nullptr;
        return qobject_cast<BooksStartViewSectionBookTemplateItemView *>(
            templates->sectionItemViews().at(index));
    }
    // The assistants open on the window.
    QList<QDialog *> assistants() const
    {
        QList<QDialog *> open;
        for (QDialog *dialog :
            window->findChildren<QDialog *>(QStringLiteral("BooksPaneNewBookConfigurationSheet"))) {
            // A dialog that was closed can remain a child of the window for a while, so hidden
            // ones are not counted.
            if (dialog->isVisible())
                open << dialog;
        }
        return open;
    }
    // Takes the sheet from the pane, whereas assistants() searches the window. The click test
    // needs the search, because a second dialog opened by mistake would not show up here.
    BooksPaneNewBookConfigurationSheet *assistant() const
    {
        return pane<BooksPane>() ? pane<BooksPane>()->newBookConfigurationSheet() : nullptr;
    }
    // Reads the stored records and not the tiles, so a test can tell a deleted book from a tile
    // that has merely gone.
    QList<Book *> books() const { return context()->objectsOfEntityAs<Book>(Book::entityNameOfClass()); }
    Book *bookTitled(const QString &title) const
    {
        // The first match wins, so the titles a test looks for have to be unique.
        for (Book *book : books()) {
            if (book->title() == title)
                return book;
        }
        return nullptr;
    }
    // Opens the assistant on the first template with a double click.
    BooksPaneNewBookConfigurationSheet *startAssistant()
    {
        if (!open() || !templateTile())
            return nullptr;
        // A double click starts the assistant at once, while a single click would first wait out
        // the double-click interval. That is why the sheet can be returned without waiting.
        QTest::mouseDClick(templateTile(), Qt::LeftButton, {}, templateTile()->rect().center());
        return assistant();
    }
};

// For a look at the assistant: KW_SCREENSHOT_DIR=/some/folder.
void grabSheet(BooksPaneNewBookConfigurationSheet *sheet, const QString &name)
{
    // With the variable unset or empty nothing is written. The folder has to exist already, as
    // saving does not create it, and a failed save does not fail the test.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        sheet->sheet()->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What the user does in the assistant, one step of a row of the rules table.
void act(BooksPaneNewBookConfigurationSheet *sheet, const QString &step)
{
    // A step that matches none of the forms has no effect, so a misspelt one shows itself only
    // through a wrong step or page in the later checks.
    if (step == QLatin1String("next"))
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
    else if (step == QLatin1String("back"))
        QTest::mouseClick(sheet->previousButton(), Qt::LeftButton);
    else if (step.startsWith(QLatin1String("type="))) {
        // The number is the position in the popup, not the item's data: "type=2" selects index 2.
        // Qt emits activated() for a choice by the user but not for setCurrentIndex(), so the
        // signal is sent by hand; otherwise code listening for it would not hear of the change.
        sheet->bookTypePopupButton()->setCurrentIndex(step.mid(5).toInt());
        emit sheet->bookTypePopupButton()->activated(sheet->bookTypePopupButton()->currentIndex());
    } else if (step.startsWith(QLatin1String("start="))) {
        // The old text is cleared with key events before the new one is typed. For "start="
        // nothing follows the equals sign, so the field is simply left empty.
        sheet->timeBasedBookStartDateCheckTextField()->selectAll();
        QTest::keyClick(sheet->timeBasedBookStartDateCheckTextField(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->timeBasedBookStartDateCheckTextField(), step.mid(6));
    }
}

} // namespace

// Each test function builds its own Library, so none relies on records or windows left by another.
// Functions with a _data twin run once per table row, with a new database for each row.
class TestBooksPane : public QObject
{
    Q_OBJECT
private slots:
    // The grid: a library of a width lays out sections 40 points narrower, with as many columns as
    // fit and the spare width shared out; a library too narrow for one column still shows one.
    void theLibraryLaysOutItsTilesInColumns_data()
    {
        QTest::addColumn<int>("libraryWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("secondTileX");
        // 800 points give a section of 760 with 740 usable. Three tiles of 200 leave 140, a gap of
        // 46.67 per tile. Half a gap goes before the first tile, so the second starts at 10 +
        // 23.33 + 200 + 46.67 = 280.
        QTest::newRow("800 points") << 800 << 3 << 140.0 / 3 << 280;
        // 1180 points give 1120 usable: five tiles with 120 to spare, a gap of 24, and the second
        // tile at 10 + 12 + 200 + 24 = 246.
        QTest::newRow("1180 points") << 1180 << 5 << 24.0 << 246;
        // With one column the second tile sits under the first at the same x: 280 - 40 - 20 = 220
        // usable, a gap of 20, and x = 10 + 10 = 20.
        QTest::newRow("280 points") << 280 << 1 << 20.0 << 20;
        // Where there is no width to spare the gap is held at 0 instead of going negative, so the
        // tile keeps its 200 points and starts at 10.
        QTest::newRow("250 points") << 250 << 1 << 0.0 << 10;
        QTest::newRow("100 points") << 100 << 1 << 0.0 << 10;
    }
    void theLibraryLaysOutItsTilesInColumns()
    {
        QFETCH(int, libraryWidth);
        QFETCH(int, columns);
        QFETCH(double, gap);
        QFETCH(int, secondTileX);
        Library db(QStringLiteral("Grid"), fillNothing);
        QVERIFY(db.window);
        BooksController books(db.context());
        // The view is built by hand, without the pane around it, so that its width is exactly the
        // one in the row.
        BooksStartView library(&books, QRect(0, 0, libraryWidth, 600));
        // The contents come first, because the height checked below depends on the number of
        // tiles. Then the visible rect sets the size, and the layout is called directly so the
        // geometry can be read straight away.
        library.updateContents();
        library.resizeBooksStartViewForVisibleRect(QRectF(0, 0, libraryWidth, 600));
        library.layoutSubviews();
        // A library never gets narrower than one whole tile needs.
        QCOMPARE(library.width(), std::max(libraryWidth, int(BooksStartView::minimumWidth)));
        const QList<BooksStartViewSectionView *> sections = library.sectionViews();
        // An empty database has no section of books, so the one section must be that of the
        // templates.
        QCOMPARE(sections.size(), 1);
        BooksStartViewSectionView *templates = sections.first();
        QCOMPARE(templates->x(), 20);
        QCOMPARE(templates->y(), 140);
        QCOMPARE(templates->width(), library.width() - 40);
        QCOMPARE(BooksStartViewSectionView::numberOfColumnsForWidth(templates->width()), columns);
        // Ten points on either side of the section are kept free of tiles, which is also why the
        // first tile's x starts from 10.
        const qreal usable = templates->width() - 20;
        QVERIFY(qAbs(std::max<qreal>(0, (usable - columns * 200.0) / columns) - gap) < 0.01);
        // The tiles are placed in the section, left to right, then top to bottom.
        const QList<BooksStartViewSectionItemView *> tiles = templates->sectionItemViews();
        QVERIFY(tiles.size() >= 2);
        const QRect first = tiles.at(0)->geometry();
        QCOMPARE(first.size(), QSize(200, 240));
        QCOMPARE(first.top(), 65);
        // Taking off 0.001 makes an exact half round down: a gap of 5 would give 12.5 and a left
        // edge of 12, not 13. In the 800 point row 33.33 becomes 33.
        QCOMPARE(first.left(), qRound(10 + gap / 2 - 0.001));
        const QRect second = tiles.at(1)->geometry();
        QCOMPARE(second.left(), columns > 1 ? secondTileX : first.left());
        QCOMPARE(second.top(), columns > 1 ? 65 : 65 + 240 + 20);
        // Rounds up, so a partly filled last row counts: seven tiles in three columns give (7 + 2)
        // / 3 = 3 rows.
        const qsizetype rows = (tiles.size() + columns - 1) / columns;
        // The first row starts at 65 and 10 points stay free below the last, together 75. Three
        // rows make 75 + 720 + 40 = 835, as the 20 points between rows occur once less than there
        // are rows.
        QCOMPARE(templates->height(), int(20 + 55 + rows * 240 + (rows - 1) * 20));
        // The section starts at 140 and 20 points follow it, hence 160 plus its height. A short
        // library still fills the visible 600.
        QCOMPARE(library.height(), std::max(600, int(100 + 20 + 40 + templates->height())));
    }

    // Moving the pointer from left to right over a template tile with four sample pages shows them in
    // turn, each over a quarter of the width; leaving the tile shows the first again.
    void skimmingATemplateTileStepsThroughItsPages_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("indexes");
        // 200 points shared by four pages make 50 each: 49 is still page 0 and 50 is already page
        // 1. A position of 260, past the right edge, stays on the last page.
        QTest::newRow("four pages") << QList<int> {1, 49, 50, 99, 100, 149, 150, 199, 260}
                                    << QList<int> {0, 0, 1, 1, 2, 2, 3, 3, 3};
    }
    void skimmingATemplateTileStepsThroughItsPages()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, indexes);
        for (int i = 0; i < positions.size(); ++i)
            QCOMPARE(BooksStartViewSectionBookTemplateItemView::indexForPosition(positions.at(i), 200, 4),
                indexes.at(i));
        // No pages: always the first (the placeholder).
        QCOMPARE(BooksStartViewSectionBookTemplateItemView::indexForPosition(120, 200, 0), 0);

        Library db(QStringLiteral("Skimming"), fillNothing);
        QVERIFY(db.open());
        BooksStartViewSectionBookTemplateItemView *tile = nullptr;
        // Ends at the first null tile. If several templates have four sample pages the last one is
        // used; the number matters because the positions below assume 50 points per page.
        for (int i = 0; db.templateTile(i); ++i) {
            if (db.templateTile(i)->templateThumbnailNames().size() == 4)
                tile = db.templateTile(i);
        }
        QVERIFY2(tile, "a template with four sample pages");
        QList<qint64> shown;
        for (int x : {20, 70, 120, 170, 199}) {
            QTest::mouseMove(tile, QPoint(x, 100));
            // x / 50 gives 0, 1, 2, 3 and 3 for the five positions, so the last two share a page.
            QTRY_COMPARE(tile->currentIndex(), std::min(x / 50, 3));
            QVERIFY(tile->mouseIsInside());
            QVERIFY(!tile->thumbnail().isNull());
            // Pixmaps with the same cache key have the same contents. Comparing keys shows that
            // the picture itself changed, not just the index, and that the last page is kept
            // between 170 and 199.
            shown << tile->thumbnail().cacheKey();
        }
        // Four sample pages, the last one still at the right edge.
        QCOMPARE(QSet<qint64>(shown.cbegin(), shown.cend()).size(), 4);
        QCOMPARE(shown.at(4), shown.at(3));
        // Sections start 20 points in from the left, so this point lies outside every tile and the
        // pointer counts as having left.
        QTest::mouseMove(db.library(), QPoint(5, 5));
        QTRY_VERIFY(!tile->mouseIsInside());
        QCOMPARE(tile->currentIndex(), 0);
        db.grab(QStringLiteral("library-empty"));
    }

    // A new user opens the library of a database without books: the header and the templates only.
    // One click on a template starts one assistant once the double-click interval is over, a double
    // click one at once; Cancel generates nothing.
    void clickingATemplateStartsExactlyOneAssistant()
    {
        Library db(QStringLiteral("Clicks"));
        QVERIFY(db.window);
        BooksPane *pane = db.open();
        QVERIFY(pane);
        QVERIFY(!db.section("yourBooksSection"));
        QVERIFY(db.section("bookTemplatesSection"));
        QCOMPARE(db.library()->sectionViews().size(), 1);
        // The template tiles come from the template classes and not from records, so a database
        // without books shows the full set.
        QCOMPARE(db.section("bookTemplatesSection")->sectionItemViews().size(),
            BookBaseTemplate::availableBookTemplateClasses().size());
        QVERIFY(db.templateTile()->title()
            == BookBaseTemplate::templateNameForClassName(db.templateTile()->templateClassName()));
        // No book is selected, so the buttons that act on one are off.
        QVERIFY(!pane->openBookButton()->isEnabled());
        QVERIFY(!pane->deleteBookButton()->isEnabled());

        // One click waits for the double-click interval, then starts one assistant.
        BooksStartViewSectionBookTemplateItemView *tile = db.templateTile();
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(100, 100));
        // Checked before the interval can run out: the first click only notes the choice, since a
        // second click may still follow.
        QVERIFY(db.assistants().isEmpty());
        QVERIFY(tile->hasPendingChoice());
        QTRY_COMPARE(db.assistants().size(), 1);
        QVERIFY(!tile->hasPendingChoice());
        QTest::mouseClick(db.assistant()->cancelButton(), Qt::LeftButton);
        // The first dialog must be gone before the double click, or the count below would include
        // it.
        QTRY_VERIFY(db.assistants().isEmpty());

        // A double click starts one at once, and nothing is left to start another.
        QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(100, 100));
        // Compared without a retry, because the assistant has to be there as soon as the double
        // click has been handled.
        QCOMPARE(db.assistants().size(), 1);
        QVERIFY(!tile->hasPendingChoice());
        QTest::mouseClick(db.assistant()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(db.assistants().isEmpty());
        QVERIFY(db.books().isEmpty());
    }

    // The assistant's steps and buttons: what the user does, the step and page shown, and the two
    // buttons.
    void theAssistantLeadsThroughItsSteps_data()
    {
        QTest::addColumn<bool>("withStartPerson");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<QString>("nextTitle");
        // The titles come from the application's own texts, so the rows do not depend on the
        // wording in one language.
        const QString next = L("CoreCommon", "_Common_NextButton");
        const QString done = L("CoreCommon", "_Common_Done");
        // On step 1 there is nothing to go back to, so the previous button is off. The next button
        // reads Done on step 3, the last one.
        QTest::newRow("opens at the first step")
            << true << QStringList() << 1 << "baseSettingsView" << false << true << next;
        QTest::newRow("the kind of book")
            << true << QStringList {"next"} << 2 << "bookTypeView" << true << true << next;
        QTest::newRow("person book with the start person")
            << true << QStringList {"next", "next"} << 3 << "personBasedBookView" << true << true << done;
        // Nobody is preselected, so Done is shown but disabled.
        QTest::newRow("person book without a start person")
            << false << QStringList {"next", "next"} << 3 << "personBasedBookView" << true << false << done;
        // The type is set between the two "next" steps, because the second one chooses the page by
        // the type selected at that moment.
        QTest::newRow("family book") << true << QStringList {"next", "type=2", "next"} << 3
                                     << "familyBasedBookView" << true << true << done;
        QTest::newRow("family book without a start person")
            << false << QStringList {"next", "type=2", "next"} << 3 << "familyBasedBookView" << true << false
            << done;
        // Going back from step 3 keeps the assistant open on step 2, and the page that follows
        // must fit the new type and not the one visited before.
        QTest::newRow("back and the empty book instead")
            << true << QStringList {"next", "type=2", "next", "back", "type=0", "next"} << 3
            << "emptyBookView" << true << true << done;
        QTest::newRow("back from the kind")
            << true << QStringList {"next", "back"} << 1 << "baseSettingsView" << false << true << next;
        QTest::newRow("time span") << true << QStringList {"next", "type=3", "next"} << 3
                                   << "timeBasedBookView" << true << true << done;
        // There is no day 32 and no month 13, so the text gives no date and Done is disabled.
        QTest::newRow("time span from an unreadable date")
            << true << QStringList {"next", "type=3", "next", "start=32.13.1900"} << 3 << "timeBasedBookView"
            << true << false << done;
        // Clearing the unreadable text enables Done again: an empty start is allowed and means an
        // open one, while text that is no date is not.
        QTest::newRow("time span from no date")
            << true << QStringList {"next", "type=3", "next", "start=32.13.1900", "start="} << 3
            << "timeBasedBookView" << true << true << done;
        // The whole tree needs no chosen person or family, so this page can be finished even
        // without a start person.
        QTest::newRow("whole tree") << false << QStringList {"next", "type=4", "next"} << 3
                                    << "completeBookView" << true << true << done;
    }
    void theAssistantLeadsThroughItsSteps()
    {
        QFETCH(bool, withStartPerson);
        QFETCH(QStringList, actions);
        QFETCH(int, step);
        QFETCH(QString, page);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);
        QFETCH(QString, nextTitle);
        Library db(withStartPerson ? QStringLiteral("Steps") : QStringLiteral("StepsWithoutStart"),
            withStartPerson ? fillFamily : fillNothing);
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        // The person book is chosen to begin with.
        QCOMPARE(sheet->bookTypePopupButton()->currentData().toInt(), int(BookGenerator::PersonBook));
        // Measured before the first step, because the sheet changes its size with each page while
        // its top edge and centre must stay.
        const int top = sheet->sheet()->geometry().top();
        const int centre = sheet->sheet()->geometry().center().x();
        for (const QString &action : actions) {
            act(sheet, action);
            // Without animations the pages change without a slide.
            QVERIFY(!sheet->isSliding());
        }
        QCOMPARE(sheet->currentAssistantStep(), step);
        QCOMPARE(sheet->assistantStepsView()->currentWidget()->objectName(), page);
        QCOMPARE(sheet->previousButton()->isEnabled(), previousEnabled);
        QCOMPARE(sheet->nextButton()->isEnabled(), nextEnabled);
        QCOMPARE(sheet->nextButton()->text(), nextTitle);
        // The sheet fits its page and keeps its top edge and its centre.
        QCOMPARE(sheet->contentView()->size(), sheet->assistantStepsView()->currentWidget()->size());
        QCOMPARE(sheet->sheet()->geometry().top(), top);
        // Halving an odd width loses half a point, so the centre may be off by one.
        QVERIFY(qAbs(sheet->sheet()->geometry().center().x() - centre) <= 1);
        grabSheet(sheet, QStringLiteral("assistant-") + page);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(db.assistants().isEmpty());
        // Cancel must leave no book behind, even from a last page where Done was already enabled.
        QVERIFY(db.books().isEmpty());
    }

    // Without a start person the person book waits for a choice: the person picked in the popover
    // shows in the field and enables Done at once.
    void choosingAPersonEnablesDone()
    {
        Library db(QStringLiteral("ChoosePerson"), fillOnePerson);
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        act(sheet, QStringLiteral("next"));
        act(sheet, QStringLiteral("next"));
        QCOMPARE(sheet->assistantStepsView()->currentWidget(), sheet->personBasedBookView());
        QVERIFY(!sheet->nextButton()->isEnabled());
        QTest::mouseClick(sheet->personBasedBookSelectButton(), Qt::LeftButton);
        // The cast gives null if something other than the picker is on top, which the next check
        // catches.
        auto *picker = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(picker && picker->isOpen());
        AquaSelectionContextualTableView *table = picker->tabs().first()->sectionedListView()->tableView();
        // The rows may arrive after the popover has opened, so the test waits for them before
        // clicking.
        QTRY_VERIFY(table->model()->rowCount() > 0);
        // The list's first rows may be section headers: the person's row is the one that enables Select.
        QPoint point;
        // Clicks down the list until Select is enabled and keeps the last point. With a header in
        // row 0 and Ida in row 1, it stops with the centre of row 1, which the double click below
        // uses again.
        for (int row = 0; row < table->model()->rowCount() && !picker->selectButton()->isEnabled(); ++row) {
            point = table->visualRect(table->model()->index(row, 0)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point);
        }
        QVERIFY(picker->selectButton()->isEnabled());
        // The double click takes the person directly, without the Select button.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, point);
        QTRY_VERIFY(sheet->selectedPerson());
        QCOMPARE(sheet->selectedPerson()->firstName(), QStringLiteral("Ida"));
        QCOMPARE(
            sheet->personBasedBookSelectedPersonTextField()->text(), sheet->selectedPerson()->fullName());
        QVERIFY(sheet->nextButton()->isEnabled());
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    }

    // With animations on, a new step pushes the old one aside, from the right going on, from the
    // left going back.
    void theStepsSlideWhenTheInterfaceAnimates()
    {
        Library db(QStringLiteral("Slide"));
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        // Switched on only now, so the pane and the assistant opened without animation and the
        // next click is the first thing that slides.
        UserDefaults::standardUserDefaults()->setBoolForKey(true, QStringLiteral("AnimateGUIElements"));
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
        // Checked at once, while the slide is running: the new page is already the current one but
        // still to the right of its place.
        QVERIFY(sheet->isSliding());
        QCOMPARE(sheet->assistantStepsView()->currentWidget(), sheet->bookTypeView());
        QVERIFY(sheet->bookTypeView()->x() > 0);
        QTRY_VERIFY(!sheet->isSliding());
        QCOMPARE(sheet->bookTypeView()->pos(), QPoint(0, 0));
        QTest::mouseClick(sheet->previousButton(), Qt::LeftButton);
        QVERIFY(sheet->isSliding());
        // A negative x shows that the earlier page comes in from the left.
        QVERIFY(sheet->baseSettingsView()->x() < 0);
        QTRY_VERIFY(!sheet->isSliding());
        QCOMPARE(sheet->currentAssistantStep(), 1);
        // The user defaults outlast this test's database, so the setting is put back here.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    }

    // The family book with the preselected family and no title, in German: the editor opens on a book
    // titled with the template's suggestion in German. Back shows it in the library, where it is
    // duplicated and deleted.
    void aFamilyBookIsMadeOpenedDuplicatedAndDeleted()
    {
        Library db(QStringLiteral("FamilyBook"));
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        // No title is typed in this test. The placeholder is the suggestion the book will be
        // given, so its text is kept for comparison.
        const QString englishTitle = sheet->bookTitleTextField()->placeholderText();
        QVERIFY(!englishTitle.isEmpty());
        QComboBox *language = sheet->languagePopupButton();
        // findData() gives -1 if German is not offered, which the next check reports.
        language->setCurrentIndex(language->findData(QStringLiteral("de")));
        QVERIFY(language->currentIndex() >= 0);
        // As in act(), setCurrentIndex() does not emit activated(), and the suggested title has to
        // follow the new language.
        emit language->activated(language->currentIndex());
        const QString germanTitle = sheet->bookTitleTextField()->placeholderText();
        QVERIFY(!germanTitle.isEmpty());
        QVERIFY(germanTitle != englishTitle);
        QCOMPARE(
            sheet->bookAuthorTextField()->placeholderText(), L("CoreBooks", "_BookAuthorPlaceholderString"));
        for (const QString &action :
            {QStringLiteral("next"), QStringLiteral("type=2"), QStringLiteral("next")})
            act(sheet, action);
        QCOMPARE(
            sheet->familyBasedBookSelectedFamilyTextField()->text(), sheet->selectedFamily()->familyName());
        // Kept for the end of the test, where renaming this man serves as a change that does not
        // concern the books.
        Family *family = sheet->selectedFamily();
        QVERIFY(family);
        QVERIFY(family->man()->firstName() == QLatin1String("Erik"));
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);

        // The editor may appear some time after the click. Waiting for the animations as well
        // keeps the step back below from starting during a change of panes.
        QVERIFY(db.waitUntil([&db] {
            return db.pane<BookEditorPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        QVERIFY(db.assistants().isEmpty());
        QVERIFY(!db.window->findChild<ProgressSpinner *>(QStringLiteral("generateProgressIndicator")));
        Book *book = db.pane<BookEditorPane>()->book();
        QVERIFY(book);
        // Title and author were left empty, so the book takes both placeholders: the title in the
        // book's language, the author as the assistant showed it.
        QCOMPARE(book->title(), germanTitle);
        QCOMPARE(book->author(), L("CoreBooks", "_BookAuthorPlaceholderString"));
        QCOMPARE(book->localizationIdentifier(), QStringLiteral("de"));
        db.grab(QStringLiteral("library-new-family-book"));

        db.navigation()->goBackInHistory();
        QVERIFY(db.waitUntil([&db] { return db.pane<BooksPane>() && db.library(); }));
        QCOMPARE(db.bookTiles().size(), 1);
        QCOMPARE(db.bookTiles().first()->title(), germanTitle);
        // Fetched again after going back, as a pane pointer from before the editor opened need not
        // be valid any more.
        BooksPane *pane = db.pane<BooksPane>();
        QTest::mouseClick(db.bookTiles().first(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(pane->duplicateBookButton()->isEnabled());
        QTest::mouseClick(pane->duplicateBookButton(), Qt::LeftButton);
        const QString copyTitle =
            germanTitle + QStringLiteral(" - ") + L("CoreBooks", "_Books_DuplicateBook_Copy");
        // The library rebuilds its tiles after the new record, so the count is retried. Tile
        // pointers from before this point must not be used again.
        QTRY_COMPARE(db.bookTiles().size(), 2);
        QVERIFY(db.bookTitled(copyTitle));
        // The rebuild clears the selection; the copy, dated now, comes last.
        QVERIFY(!pane->duplicateBookButton()->isEnabled());
        QCOMPARE(db.bookTiles().last()->title(), copyTitle);
        db.grab(QStringLiteral("library-two-books"));

        // Delete the first: Cancel keeps it, Delete removes it.
        QTest::mouseClick(db.bookTiles().first(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(pane->deleteBookButton(), Qt::LeftButton);
        QMessageBox *question = visibleMessageBoxIn(db.window);
        QVERIFY(question);
        QVERIFY(question->informativeText().contains(germanTitle));
        // The buttons are picked by position: 1 is Cancel and 0 is Delete.
        question->buttons().at(1)->click();
        QCOMPARE(db.books().size(), 2);
        // Cancel leaves the tile selected, so the delete button works again without another click
        // on the tile.
        QTest::mouseClick(pane->deleteBookButton(), Qt::LeftButton);
        question = visibleMessageBoxIn(db.window);
        QVERIFY(question);
        question->buttons().at(0)->click();
        QTRY_COMPARE(db.bookTiles().size(), 1);
        // The tile count alone would not show that the record is gone, so the stored books are
        // counted too.
        QCOMPARE(db.books().size(), 1);
        QCOMPARE(db.books().first()->title(), copyTitle);
        // A change to other records leaves the library alone.
        BooksStartViewSectionBookItemView *tile = db.bookTiles().first();
        // The tile is selected first, so that an unwanted rebuild shows in two ways: the pointer
        // would differ, and the lost selection would disable the open button.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(100, 100));
        family->man()->setFirstName(QStringLiteral("Erich"));
        // Has the context deal with the rename now, so the checks below come after the library has
        // had its chance to react.
        db.context()->processPendingChanges();
        QCOMPARE(db.bookTiles().first(), tile);
        QVERIFY(pane->openBookButton()->isEnabled());
        // A double click opens the book.
        QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(db.waitUntil([&db] { return db.pane<BookEditorPane>() != nullptr; }));
        QCOMPARE(db.pane<BookEditorPane>()->book()->title(), copyTitle);
    }

    // The tile's menu opens, duplicates and deletes the book it belongs to and leaves the selection.
    void aBookTilesMenuActsOnItsBook()
    {
        // The lambda captures nothing, which is what lets it convert to the plain function pointer
        // that Library takes.
        Library db(QStringLiteral("Menu"), [](ManagedObjectContext *context) {
            for (const char *title : {"Older", "Newer"}) {
                auto *book = context->insertNew<Book>();
                book->setTitle(QString::fromLatin1(title));
                // "Older" is dated 1999 and "Newer" 2020, told apart by the first letter. The
                // dates fix the order of the tiles, and the indexes below rely on it.
                book->setDate(QDateTime(QDate(title[0] == 'O' ? 1999 : 2020, 1, 1), QTime(12, 0)));
            }
        });
        QVERIFY(db.open());
        // Oldest first.
        QCOMPARE(db.bookTiles().size(), 2);
        QCOMPARE(db.bookTiles().at(0)->title(), QStringLiteral("Older"));
        // The caller owns the menu, so it is held in a unique_ptr. It is never shown: its actions
        // are triggered directly, and no open popup can hold up the test.
        std::unique_ptr<QMenu> menu(db.bookTiles().at(1)->contextMenu());
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        QCOMPARE(entries, (QStringList {"openBook", "duplicateBook", "-", "deleteBook"}));
        menu->findChild<QAction *>(QStringLiteral("duplicateBook"))->trigger();
        QTRY_COMPARE(db.bookTiles().size(), 3);
        // The copy is made from "Newer", the tile that gave the menu, although no tile was
        // selected.
        QVERIFY(db.bookTitled(QStringLiteral("Newer - ") + L("CoreBooks", "_Books_DuplicateBook_Copy")));
        // Delete from the keyboard needs a selected book.
        db.library()->setFocus();
        // Using the menu did not select its book, so the key finds nothing to delete and no
        // question may appear.
        QTest::keyClick(db.library(), Qt::Key_Delete);
        QVERIFY(!visibleMessageBoxIn(db.window));
        // Duplicating rebuilt the tiles, so the menu is made anew from a current one; index 0 is
        // now "Older".
        menu.reset(db.bookTiles().at(0)->contextMenu());
        menu->findChild<QAction *>(QStringLiteral("deleteBook"))->trigger();
        QMessageBox *question = visibleMessageBoxIn(db.window);
        QVERIFY(question);
        question->buttons().at(0)->click();
        QTRY_COMPARE(db.bookTiles().size(), 2);
        QVERIFY(!db.bookTitled(QStringLiteral("Older")));
        // With "Older" gone, "Newer" moves up to index 0, ahead of its copy.
        menu.reset(db.bookTiles().at(0)->contextMenu());
        menu->findChild<QAction *>(QStringLiteral("openBook"))->trigger();
        QVERIFY(db.waitUntil([&db] { return db.pane<BookEditorPane>() != nullptr; }));
        QCOMPARE(db.pane<BookEditorPane>()->book()->title(), QStringLiteral("Newer"));
    }

    // A time span with its start left empty reaches the generator without a start date; the end is
    // today, as suggested. The generator goes with the library once the editor opens, so the book's
    // periods tell what it was handed.
    void anEmptyDateLeavesTheTimeSpanOpen()
    {
        Library db(QStringLiteral("OpenSpan"));
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        // The suggested chapter length is 50 years, and the check of the first period below
        // depends on it.
        QCOMPARE(sheet->timeBasedBookChapterDivisionPopupButton()->currentData().toInt(), 50);
        // Only the start is cleared. The end keeps its suggested value, which the last period must
        // show.
        for (const QString &action : {QStringLiteral("next"), QStringLiteral("type=3"),
                 QStringLiteral("next"), QStringLiteral("start=")})
            act(sheet, action);
        QVERIFY(sheet->nextButton()->isEnabled());
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
        QVERIFY(db.waitUntil([&db] { return db.pane<BookEditorPane>() != nullptr; }));
        QStringList periods;
        for (BookBaseItem *item : db.pane<BookEditorPane>()->book()->orderedChildren()) {
            // 0x2013 is the en dash. Chapters named by a span of years contain it, which sets them
            // apart from the other items of the book.
            if (item->name().contains(QChar(0x2013)))
                periods << item->name();
        }
        // An open start falls on a round half-century; the suggested end is this year.
        QVERIFY(!periods.isEmpty());
        // Splits the name at the dash: "1850–1900" gives 1850 as part 0 and 1900 as part 1, and
        // 1850 % 50 is 0.
        QCOMPARE(periods.first().section(QChar(0x2013), 0, 0).toInt() % 50, 0);
        QCOMPARE(periods.last().section(QChar(0x2013), 1, 1).toInt(), QDate::currentDate().year());
    }

    // A generator that ends without a book: a message, no editor.
    void aBookThatCannotBeMadeIsReported()
    {
        Library db(QStringLiteral("NoBook"));
        BooksPaneNewBookConfigurationSheet *sheet = db.startAssistant();
        QVERIFY(sheet);
        act(sheet, QStringLiteral("next"));
        // The empty book asks for no person, family or date, so Done is enabled and the failure
        // can only come from making the book.
        act(sheet, QStringLiteral("type=0"));
        act(sheet, QStringLiteral("next"));
        // The database turns read-only while the assistant is open.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // Set up before the click, because the message may hold up the click until it is closed.
        closeNextMessageBox([](QMessageBox *box) {
            QCOMPARE(box->text(), L("CoreBooks", "_Books_NewBookFailed_MessageText"));
        });
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
        QVERIFY(db.books().isEmpty());
        QTRY_VERIFY(!visibleMessageBoxIn(db.window));
        QVERIFY(db.pane<BooksPane>());
        // After the failure the pane must be usable again: the progress display is gone and the
        // library is back in view.
        QVERIFY(!db.pane<BooksPane>()->progressIndicator());
        QVERIFY(db.pane<BooksPane>()->scrollView()->isVisible());
    }

    // A read-only database does not offer the library.
    void aReadOnlyDatabaseHasNoLibrary()
    {
        Library db(QStringLiteral("ReadOnly"));
        QVERIFY(db.window);
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(!db.openFunction(QStringLiteral("Books")));
        // Nor does the Navigation menu open it.
        db.chooseFunction(QStringLiteral("Books"));
        // Either nothing is open or the path ends in some other pane. The empty case is tested
        // first, as last() needs at least one entry.
        const auto &path = db.navigation()->functionPaneDescriptions();
        QVERIFY(path.isEmpty() || path.last().functionPaneName() != QLatin1String("BooksPane"));
    }
};

// The Q_OBJECT class is declared in this source and not in a header, so its moc output is included
// below, after the full declaration.
KW_TEST_MAIN(TestBooksPane)
#include "tst_bookspane.moc"
