/*
 * Checks the strip of function buttons in the main window, together with its more popover and its
 * name overlay. The geometry is tested through static functions that take plain sizes and return
 * frames, so those tests need no open database. The behaviour is tested on a real database window:
 * mouse events go to the buttons, and the results are read from the path and its history.
 * Animations are switched off before each test, and tests wait for a condition where the program
 * acts only after a delay.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewMoreView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/MoreAvailableFunctionsWidget.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/UserDefaults.h"

using Strip = AvailableFunctionsBarViewCategoriesContentView;
using Overlay = AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow;

// Lets a list of cells be stored in a column of a test table. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace and before the first use.
Q_DECLARE_METATYPE(QList<Strip::Cell>)

namespace {

// With the defaults a cell is a regular function that is switched on and offered in any database,
// so a row only spells out what is special about it.
Strip::Cell cell(int width, bool auxiliary = false, bool enabled = true, bool readWriteOnly = false)
{
    return Strip::Cell {width, auxiliary, enabled, readWriteOnly};
}

// The program with one database open in its main window.
struct OpenDatabase
{
    // Opens the database through the controller, as the program does. If no document results, the
    // window stays null, and since the accessors below do not check for that, they need a database
    // that opened.
    OpenDatabase()
    {
        const QString path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QStringLiteral("/Strip.kwvpkg");
        // The package is created only once; a later test that finds it in the same folder opens it
        // again.
        if (!QFileInfo::exists(path))
            makePackage(path, 2);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }
    FunctionPaneDescriptionsContainer *path() const
    {
        return window->pathPaneContainerController()->functionPaneDescriptionContainer();
    }
    // The last description of the path is taken as the pane on screen, so the path must not be
    // empty.
    QString paneOnScreen() const { return path()->functionPaneDescriptions().last().functionPaneName(); }
    // Gives null when the bar currently shows something other than a strip of functions.
    Strip *strip() const
    {
        return qobject_cast<Strip *>(window->availableFunctionsBarView()->currentContentView());
    }
    // Searches only the category whose strip is showing, so a function of another category gives
    // null.
    PaneCategoryFunction *function(const QString &identifier) const
    {
        for (PaneCategoryFunction *f : strip()->paneCategory()->functions()) {
            if (f->functionIdentifier() == identifier)
                return f;
        }
        return nullptr;
    }
    // The buttons are found by object name, which is the identifier of their function. A hidden
    // button is still found, which lets the tests ask whether it is visible.
    AvailableFunctionsBarViewCategoriesContentViewFunctionView *view(const QString &identifier) const
    {
        return strip()->findChild<AvailableFunctionsBarViewCategoriesContentViewFunctionView *>(identifier);
    }

    // Declared first and so destroyed last, after the two pointers. Those are QPointers and turn
    // null if the document or the window goes away earlier.
    ControllerFixture fixture;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

} // namespace

// QtTest makes one object for all tests, but each test that needs a window opens its own
// OpenDatabase, and closes it on leaving by any path.
class TestFunctionStrip : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each table row. Without animations a button is shown or hidden at
    // once, so its visibility can be checked right after the call that changes it.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // Visible and hidden hold indexes into the cells, and an auxiliary cell appears in neither.
    // The firstX column is written as the middle of the room minus half the width of the group.
    void layout_data()
    {
        QTest::addColumn<QList<Strip::Cell>>("cells");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("firstX");

        // The auxiliary button takes a slot too: a room of 400 shows three cells of 80 and the more
        // button, and keeps the other three for the popover.
        const QList<Strip::Cell> six {
            cell(78, true), cell(80), cell(80), cell(80), cell(80), cell(80), cell(80)};
        // The auxiliary button ends at 2 + 78 = 80, which leaves 400 with its middle at 80 + 200 =
        // 280. Three cells and the more button are 4 × 80 = 320 wide, so the first cell starts at
        // 280 - 160 = 120.
        QTest::newRow("overflow") << six << false << 480 << QList<int> {1, 2, 3} << QList<int> {4, 5, 6}
                                  << 80 + 200 - 160;
        // A function switched off is only in the popover, even with room to spare.
        QTest::newRow("disabled") << QList<Strip::Cell> {cell(60), cell(60, false, false), cell(60)} << false
                                  << 1000 << QList<int> {0, 2} << QList<int> {1} << 500 - 90;
        // A function for writable databases vanishes in a read-only one, listed nowhere.
        QTest::newRow("read-only") << QList<Strip::Cell> {cell(60), cell(60, false, true, true), cell(60)}
                                   << true << 1000 << QList<int> {0, 2} << QList<int> {} << 500 - 60;
        // The same cells as in the row above, now in a writable database. All three show, so the
        // group is 180 wide and starts at 410 instead of 440.
        QTest::newRow("writable") << QList<Strip::Cell> {cell(60), cell(60, false, true, true), cell(60)}
                                  << false << 1000 << QList<int> {0, 1, 2} << QList<int> {} << 500 - 90;
        // All fit: centred in the whole strip when clear of the auxiliary button, else right of it.
        QTest::newRow("centred in strip") << QList<Strip::Cell> {cell(98, true), cell(100), cell(100)}
                                          << false << 600 << QList<int> {1, 2} << QList<int> {} << 200;
        // Centred in the whole strip the two cells would start at 200, but the auxiliary button
        // reaches to 2 + 248 = 250. They are centred in the 350 to its right instead: 250 + 175 -
        // 100 = 325.
        QTest::newRow("centred right of auxiliary")
            << QList<Strip::Cell> {cell(248, true), cell(100), cell(100)} << false << 600 << QList<int> {1, 2}
            << QList<int> {} << 250 + 175 - 100;
    }

    // A more button that needs 150 leaves one cell visible, where the row "overflow" keeps three
    // in the same strip with a button of 56.
    void aWideMoreButtonGivesUpCells()
    {
        const QList<Strip::Cell> cells {cell(78, true), cell(80), cell(80), cell(80), cell(80), cell(80)};
        const Strip::Layout layout = Strip::layoutCells(cells, 150, false, QSize(480, 58));
        QCOMPARE(layout.visible, QList<int> {1});
        QCOMPARE(layout.hidden, (QList<int> {2, 3, 4, 5}));
        // The auxiliary button ends at 80, so the cell does not overlap it. The frames are indexed
        // like the cells, with the auxiliary one at 0.
        QVERIFY(layout.frames.at(1).x() >= 80);
        // right() is the last column inside the frame, so 479 is still within a strip of 480.
        QVERIFY(layout.moreFrame.right() < 480);
    }

    void layout()
    {
        QFETCH(QList<Strip::Cell>, cells);
        QFETCH(bool, readOnly);
        QFETCH(int, width);
        QFETCH(QList<int>, visible);
        QFETCH(QList<int>, hidden);
        QFETCH(int, firstX);
        // 56 is the least width a more button asks for: the minimum of 48 plus 8.
        const Strip::Layout layout = Strip::layoutCells(cells, 56, readOnly, QSize(width, 58));
        QCOMPARE(layout.visible, visible);
        QCOMPARE(layout.hidden, hidden);
        // The button is there exactly when something is left for the popover. A function dropped
        // in a read-only database is not in hidden and so does not bring it up.
        QCOMPARE(layout.moreVisible, !hidden.isEmpty());
        // Needs at least one visible cell, which every row of the table has.
        QCOMPARE(layout.frames.at(visible.first()).x(), firstX);
        // Every regular cell has one width, and the more button follows the last of them.
        for (int i : visible)
            QCOMPARE(layout.frames.at(i).width(), layout.cellWidth);
        // right() is x + width - 1, so the next free column is one further.
        if (layout.moreVisible)
            QCOMPARE(layout.moreFrame.x(), layout.frames.at(visible.last()).right() + 1);
        // The auxiliary button keeps its own required width, apart from the common cell width. It
        // starts at 2 and is 57 high in a strip of 58.
        if (cells.first().auxiliary)
            QCOMPARE(layout.frames.first(), QRect(2, 0, cells.first().requiredWidth, 57));
    }

    void aButtonNeedsItsTitleAndAMinimum()
    {
        // The popover's own height: rows of 20 with spacing 2 and no margin for three functions.
        QCOMPARE(MoreAvailableFunctionsWidget::requiredHeightForRows(3, 20, 2, 0), 71);
        AvailableFunctionsBarViewCategoriesContentViewMoreView more(QRect(), nullptr);
        // The title is measured at run time because its width depends on the font. Whichever is
        // larger, this width or 48, decides the result.
        const int title =
            int(BRDrawing_StringDrawingHelper::sizeOfString(more.title(), more.titleFont()).width());
        QCOMPARE(more.requiredWidth(), qMax(48, title) + 8);
    }

    // Follows one function from its button into the popover, on to the screen, and back to its
    // button when it is switched on again.
    void aSwitchedOffFunctionIsChosenFromTheMorePopover()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        PaneCategoryFunction *persons = db.function(QStringLiteral("EditPersonSheet"));
        QVERIFY(persons);
        // A widget counts as visible only if its window is shown too, hence the wait above.
        QVERIFY(db.view(QStringLiteral("EditPersonSheet"))->isVisible());

        persons->setEnabled(false);
        Strip *strip = db.strip();
        QVERIFY(!db.view(QStringLiteral("EditPersonSheet"))->isVisible());
        QVERIFY(strip->moreFunctionView() && strip->moreFunctionView()->isVisible());
        // The button is selected only when the function on screen is one of the hidden ones, which
        // is not yet so.
        QVERIFY(!strip->moreFunctionView()->isSelected());

        // The popover lists the hidden functions; the function on screen is not among them, so
        // nothing is preselected and nothing commits on opening.
        const QString before = db.paneOnScreen();
        QTest::mouseClick(strip->moreFunctionView(), Qt::LeftButton);
        MoreAvailableFunctionsWidget *popover = strip->moreAvailableFunctionsWidget();
        QVERIFY(popover && popover->isOpen());
        QVERIFY(popover->paneCategoryFunctions().contains(persons));
        QVERIFY(!popover->selectedPaneCategoryFunction());
        QCOMPARE(db.paneOnScreen(), before);

        // Taken after the popover has opened and before a row is clicked, so the one entry added
        // later can only come from that choice.
        const int history = int(db.path()->functionPaneDescriptionsHistory().size());
        AquaSelectionTableView *table = popover->tableView();
        const int row = int(popover->paneCategoryFunctions().indexOf(persons));
        // An item view gets its mouse events through its viewport, and visualRect() is in the
        // coordinates of the viewport.
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        QTRY_VERIFY(!popover->isOpen());
        QCOMPARE(db.paneOnScreen(), persons->functionPaneDescription().functionPaneName());
        // The choice replaces the path instead of adding to it, while the history grows by one.
        QCOMPARE(db.path()->functionPaneDescriptions().size(), 1);
        QCOMPARE(db.path()->functionPaneDescriptionsHistory().size(), history + 1);
        // The strip stays; its more button stands for the function on screen.
        QCOMPARE(db.strip(), strip);
        QVERIFY(strip->moreFunctionView()->isSelected());
        QCOMPARE(strip->currentlySelectedFunctionPaneCategory(), persons);

        // Opened again, the function on screen is preselected without a commit.
        QTest::mouseClick(strip->moreFunctionView(), Qt::LeftButton);
        // Asked for again, since opening need not reuse the earlier popover.
        popover = strip->moreAvailableFunctionsWidget();
        QCOMPARE(popover->selectedPaneCategoryFunction(), persons);
        QVERIFY(popover->isOpen());
        popover->popoverWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/MoreFunctionsPopover.png"));
        QCOMPARE(db.path()->functionPaneDescriptionsHistory().size(), history + 1);
        popover->close();

        persons->setEnabled(true);
        QVERIFY(db.view(QStringLiteral("EditPersonSheet"))->isVisible());
        // The selection has moved from the more button to the function's own button, without
        // another click.
        QVERIFY(db.view(QStringLiteral("EditPersonSheet"))->isSelected());
        db.window->grab().save(QStringLiteral(KW_BINARY_DIR "/FunctionStrip.png"));
    }

    void clickingTheFunctionOnScreenDoesNothing()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        auto *tree = db.view(QStringLiteral("InteractiveTree"));
        // The first click puts the tree on screen, whatever was there before. Only then is the
        // history size taken, so the second click is surely one on the current function.
        QTest::mouseClick(tree, Qt::LeftButton);
        const int history = int(db.path()->functionPaneDescriptionsHistory().size());
        QTest::mouseClick(tree, Qt::LeftButton);
        QCOMPARE(db.path()->functionPaneDescriptionsHistory().size(), history);
        // Pressed inside and released outside is no click.
        auto *persons = db.view(QStringLiteral("EditPersonSheet"));
        QTest::mousePress(persons, Qt::LeftButton);
        // The point is relative to the button, so -5, -5 lies beyond its upper left corner.
        QTest::mouseRelease(persons, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(db.paneOnScreen(),
            db.function(QStringLiteral("InteractiveTree"))->functionPaneDescription().functionPaneName());
    }

    // The button shows a number only if the function both has a count and is set to display it in
    // the icon.
    void theCountBadgeFollowsTheFunction()
    {
        OpenDatabase db;
        PaneCategoryFunction *persons = db.function(QStringLiteral("EditPersonSheet"));
        auto *view = db.view(QStringLiteral("EditPersonSheet"));
        persons->setDisplayCountToDisplayInIcon(true);
        persons->setCountToDisplay(0);
        QCOMPARE(view->countNumberToDisplay(), 0); // zero still shows
        persons->setDisplayCountToDisplayInIcon(false);
        // The function still has its count of 0. The button reports -1, its value for no badge,
        // because the display was switched off.
        QCOMPARE(view->countNumberToDisplay(), -1);
    }

    void theNameOverlayOpensAfterARest()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        db.window->activateWindow();
        // Activation goes through the window system and may arrive later, so it is waited for.
        QTRY_VERIFY(db.window->isActiveWindow());
        auto *view = db.view(QStringLiteral("EditPersonSheet"));

        // In and out again within the delay: nothing.
        view->openNameOverlayWindow();
        view->closeNameOverlayWindow();
        // Waits until the delay has run out. Checked at once, the overlay would be missing in any
        // case and the test would prove nothing.
        QTRY_VERIFY(!view->isNameOverlayChangePending());
        QVERIFY(!view->nameOverlayWindow());

        view->openNameOverlayWindow();
        QTRY_VERIFY(view->nameOverlayWindow());
        Overlay *overlay = view->nameOverlayWindow();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->paneCategoryFunction(), view->paneCategoryFunction());
        // Below the button, inside the window.
        QVERIFY(overlay->geometry().top() >= view->mapTo(db.window, QPoint(0, view->height())).y());
        QVERIFY(db.window->rect().contains(overlay->geometry()));
        db.window->grab().save(QStringLiteral(KW_BINARY_DIR "/FunctionNameOverlay.png"));

        // Leaving and coming back at once keeps it; pressing the button closes it.
        view->closeNameOverlayWindow();
        view->openNameOverlayWindow();
        QTRY_VERIFY(!view->isNameOverlayChangePending());
        // The same pointer shows that the overlay was kept, not closed and opened again.
        QCOMPARE(view->nameOverlayWindow(), overlay);
        QTest::mousePress(view, Qt::LeftButton);
        QTRY_VERIFY(!view->nameOverlayWindow());
        // Released outside, so that the press ends without choosing the function.
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(-5, -5));

        // Switching category closes it at once.
        view->openNameOverlayWindow();
        QTRY_VERIFY(view->nameOverlayWindow());
        // A QPointer, because the switch may delete the overlay. The check below accepts either a
        // deleted overlay or a hidden one, and does not wait, as the closing must not be delayed
        // here.
        QPointer<Overlay> open = view->nameOverlayWindow();
        db.window->availableFunctionsBarView()->setCurrentPaneCategory(
            db.window->availableFunctionsBarView()->availablePaneCategories().at(1).get());
        QVERIFY(!open || !open->isVisible());
    }

    void theBubbleStaysInsideAndGrowsForACount()
    {
        // Past the left edge by 30: moved right by 30, the arrow 30 left of the centre.
        int offset = 99;
        const QRect frame =
            Overlay::placedFrame(QPoint(20, 60), QSize(100, 40), QRect(0, 0, 800, 600), &offset);
        // Centred on 20, a bubble of 100 would start at -30, so it is moved to 0. Its top lies 2
        // below the given point, at 62.
        QCOMPARE(frame, QRect(0, 62, 100, 40));
        QCOMPARE(offset, 30);
        // The opposite edge: centred on 780 it would span 730 to 830, so it is moved left by 30 to
        // 700 and the offset changes sign.
        QCOMPARE(
            Overlay::placedFrame(QPoint(780, 60), QSize(100, 40), QRect(0, 0, 800, 600), &offset).x(), 700);
        QCOMPARE(offset, -30);
        Overlay::placedFrame(QPoint(400, 60), QSize(100, 40), QRect(0, 0, 800, 600), &offset);
        // Centred on 400 it spans 350 to 450 and fits. The offset was -30 before, so 0 shows that
        // it is also written when nothing moves.
        QCOMPARE(offset, 0);

        // Declared before the function that points to it, and so destroyed after it.
        PaneCategory category(QStringLiteral("Test"), Qt::blue);
        PaneCategoryFunction function(&category);
        function.setCountToDisplayPluralFormatString(QStringLiteral("%d persons"));
        // Measured before a count is set, as the base for the comparison.
        const QSize plain = Overlay::requiredSizeForPaneCategoryFunction(&function);
        function.setCountToDisplay(12);
        const QSize counted = Overlay::requiredSizeForPaneCategoryFunction(&function);
        // The count text makes the bubble 12 higher. It may also make it wider but never narrower,
        // and by how much depends on the font, so the width is only compared.
        QCOMPARE(counted.height(), plain.height() + 12);
        QVERIFY(counted.width() >= plain.width());
    }
};

KW_TEST_MAIN(TestFunctionStrip)
#include "tst_functionstrip.moc"
