/*
 * Drives a real main window with mouse clicks, menu actions and notifications, and checks what its
 * path of panes, function bar, toolbar and stored settings hold afterwards. The tests open their
 * databases through OpenDatabase, which goes by way of the document controller and then reaches
 * the path, the bar and the category control through the window. Clicks wait until running slides
 * have ended, and enabled states are read after the toolbar or the menu has been told to refresh
 * them. Deeper levels of the path are made from one small pane class whose descriptions differ by
 * a "name" attribute. User defaults are shared between the tests, so the animation setting is put
 * back before each one.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"
#include "app/MainWindow/AvailableFunctionsBarViewSingleFunctionContentView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/ToolbarLongpressNSButton.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// A pane below the root of a category, titled by its "name".
class DrillTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // A bare label is enough content, since the tests look at the path and at the titles, not
    // inside the pane.
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Drill")));
        return true;
    }
    // The title comes from the description alone, without a pane being built, so the bar and the
    // history menu can show it. A description without "name" gives an empty title.
    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return description.localFunctionPaneAttribute(QStringLiteral("name")).toString();
    }
};

// The string has to match the class registered with KW_REGISTER_FUNCTION_PANE below, because panes
// are looked up by it. With a name nobody registered, the page for unavailable functions would
// appear instead.
FunctionPaneDescription drill(ManagedObjectContext *context, const QString &name)
{
    FunctionPaneDescription description(QStringLiteral("DrillTestPane"), context);
    description.setLocalFunctionPaneAttribute(QStringLiteral("name"), name);
    return description;
}

// Keeps the order of the path, root first, so one comparison checks both its length and its
// contents.
QStringList names(const FunctionPaneDescriptionList &list)
{
    QStringList result;
    for (const FunctionPaneDescription &d : list)
        result.append(d.functionPaneName());
    return result;
}

// cleanPath drops a trailing slash, so adding '/' and a file name gives single separators. The
// resulting string also serves to find the document and to build the key of the stored window
// frame.
QString databasesFolder()
{
    return QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL());
}

// The program's document controller with one database of two persons open in its main window.
struct OpenDatabase
{
    // The fixture member is constructed before this body runs, so its controller is there when the
    // folder is asked for and the database opened.
    explicit OpenDatabase(const QString &name = QStringLiteral("Tree"))
    {
        path = databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        // A package already at this path is opened as it is; only a missing one is made, with two
        // persons.
        if (!QFileInfo::exists(path))
            makePackage(path, 2);
        open();
    }
    // Separate from the constructor so that a test can close the database and open it again with
    // the same controller and path.
    void open()
    {
        // The document is looked up right after the call, without running the event loop, so it
        // has to be open when the call returns. If it isn't found, window stays null.
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }

    MainWindow *w() const { return window; }
    // Asks the window afresh at each call. The window must still exist: neither this nor the
    // accessors after it check for null.
    FunctionPaneDescriptionsContainer *path_() const
    {
        return window->pathPaneContainerController()->functionPaneDescriptionContainer();
    }
    QStringList pathNames() const { return names(path_()->functionPaneDescriptions()); }
    AvailableFunctionsBarView *bar() const { return window->availableFunctionsBarView(); }
    MainWindowToolbarCategorySegmentedControl *control() const
    {
        return window->paneCategorySegmentedControl();
    }
    // The window takes no input while panes slide, as a user would wait for them.
    void settle() const
    {
        // On a timeout these macros leave settle() but not the calling test. The failure is
        // recorded, and the test goes on with its next line.
        QTRY_VERIFY(!window->pathPaneContainerController()->areAnyPaneAnimationsInProgress());
        QTRY_COMPARE(bar()->runningContentSlides(), 0);
    }
    // Sends a real click to the middle of the segment, so the control's own mouse handling is part
    // of the test. Without the wait, a click during a slide would be lost.
    void clickCategory(int index) const
    {
        settle();
        QTest::mouseClick(control(), Qt::LeftButton, {}, control()->rectOfSegment(index).center());
    }

    ControllerFixture fixture;
    QString path;
    // These pointers do not own. They turn null when the object is destroyed, which is how a test
    // can wait for a closed document to be gone.
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

} // namespace

// Stands outside the unnamed namespace, after the class is complete, and makes the class known
// under the name that drill() uses.
KW_REGISTER_FUNCTION_PANE(DrillTestPane)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The category test turns animations off near its
    // end, and the tests after it must not inherit that.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void aDatabaseOpensInTheMainWindowWithToolbarAndBar()
    {
        OpenDatabase db;
        QVERIFY(db.window);
        QVERIFY(QTest::qWaitForWindowExposed(db.w()));
        // windowTitle() returns the text as it was set, with Qt's "[*]" still in it. On screen Qt
        // replaces that with the mark for unsaved changes, or with nothing.
        QCOMPARE(db.w()->windowTitle(), QStringLiteral("Tree[*]"));

        QStringList items;
        for (QAction *action : db.w()->toolbar()->actions()) {
            // Separators have a widget of their own on the toolbar, so they are left out. What
            // remains must match the default identifiers in order as well as in content.
            if (QWidget *view = db.w()->toolbar()->widgetForAction(action); view && !action->isSeparator())
                items.append(view->objectName());
        }
        QCOMPARE(items, MainWindow::toolbarDefaultItemIdentifiers());

        // The first category is on screen, its overview in the path, with no history behind it.
        QCOMPARE(db.control()->paneCategories().size(), 6);
        QCOMPARE(db.control()->selectedIndex(), 0);
        QCOMPARE(db.bar()->currentPaneCategory()->identifier(), QStringLiteral("Edit"));
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")});
        QVERIFY(!db.path_()->canGoBackInHistory());
        // The buttons' enabled state is refreshed by this call, so it has to come before the check
        // of the back button.
        db.w()->validateVisibleItems();
        QVERIFY(!db.w()->toolbar()->findChild<QToolButton *>(QStringLiteral("HistoryBackItem"))->isEnabled());
        QCOMPARE(db.w()->tintColor(), db.bar()->currentPaneCategory()->color());
        auto *strip =
            qobject_cast<AvailableFunctionsBarViewCategoriesContentView *>(db.bar()->currentContentView());
        // The cast gives null if the bar shows the single-function title instead of the row of
        // functions.
        QVERIFY(strip);
        QVERIFY(strip->functionViews().size() > 5);
        QVERIFY(strip->functionViews().first()->isSelected());

        QStringList menus;
        for (QAction *menu : db.w()->menuBar()->actions())
            menus.append(menu->menu()->objectName());
        QCOMPARE(menus,
            QStringList({"FileMenu", "EditMenu", "ViewMenu", "NavigationMenu", "WindowMenu", "HelpMenu"}));
        // Waits for the slides to end so that the picture doesn't catch a half-moved pane.
        db.settle();
        db.w()->grab().save(QStringLiteral(KW_BINARY_DIR "/MainWindow.png"));
    }

    // Categories slide in the order of the control, and each one gets back the path it was left with.
    void categoriesSlideAndKeepTheirPaths()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.w()));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QColor viewColor = db.control()->paneCategories().at(2)->color();

        // From segment 0 to segment 2 is a move to the right, so the new content comes in from the
        // right. The bar records that direction as 2, and a move to the left as 1.
        db.clickCategory(2);
        QCOMPARE(db.bar()->lastReplaceAnimation(), 2);
        QCOMPARE(db.w()->pathPaneContainerController()->lastAnimationType(),
            int(PathPaneContainerController::SlideFromRightAnimation));
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("ViewsPlaceholderPane")});
        QCOMPARE(db.w()->tintColor(), viewColor);
        QCOMPARE(db.control()->selectedIndex(), 2);
        QTRY_COMPARE(db.bar()->runningContentSlides(), 0);

        db.clickCategory(0);
        // Back from segment 2 to segment 0 is a move to the left, hence 1.
        QCOMPARE(db.bar()->lastReplaceAnimation(), 1);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")});

        // Two panes below the root: the bar shows the third one's title with a back button.
        db.w()->pathPaneContainerController()->appendFunctionPaneWithFunctionPaneDescription(
            drill(context, "Ada"));
        // Going one level deeper counts as forward, the same direction as a category further
        // right.
        QCOMPARE(db.bar()->lastReplaceAnimation(), 2);
        db.w()->pathPaneContainerController()->appendFunctionPaneWithFunctionPaneDescription(
            drill(context, "Byron"));
        // Kept for the comparison further down. Descriptions are equal only to themselves, so an
        // equal list later means that the very same three came back, not copies with the same
        // names.
        const FunctionPaneDescriptionList threePanes = db.path_()->functionPaneDescriptions();
        QCOMPARE(threePanes.size(), 3);
        db.settle();
        db.w()->grab().save(QStringLiteral(KW_BINARY_DIR "/MainWindowDrilledDown.png"));

        // Two other categories are visited before returning to the first, so its path has to
        // survive more than one switch.
        db.clickCategory(1);
        db.settle();
        db.w()->grab().save(QStringLiteral(KW_BINARY_DIR "/MainWindowCharts.png"));
        db.clickCategory(3);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("ReportsPlaceholderPane")});
        db.clickCategory(0);
        QCOMPARE(db.path_()->functionPaneDescriptions(), threePanes);
        // With panes below the root the bar must show the title view. The cast gives null if it
        // still shows the row of functions.
        auto *title = qobject_cast<AvailableFunctionsBarViewSingleFunctionContentView *>(
            db.bar()->currentContentView());
        QVERIFY(title);
        QCOMPARE(title->titleTextField()->text(), QStringLiteral("Byron"));

        // The bar's back button goes up one level.
        QVERIFY(title->backOneLevelButton());
        db.settle();
        QTest::mouseClick(title->backOneLevelButton(), Qt::LeftButton);
        // Of root, Ada and Byron, the last is dropped. That leaves Ada on screen, the pane that
        // moves to its own window below.
        QCOMPARE(db.path_()->functionPaneDescriptions().size(), 2);
        QCOMPARE(db.bar()->lastReplaceAnimation(), 1);

        // The user changes the colour of the category on screen: the window follows and says so.
        int colourNotices = 0;
        NotificationCenter::defaultCenter()->addObserver(db.w(),
            QString::fromLatin1(MainWindowKeys::MainWindowManuallyDidChangeCategoryColorNotificatinName),
            static_cast<const QObject *>(db.w()),
            [&colourNotices](const Notification &) { ++colourNotices; });
        // Both the tint and the notice are checked without waiting, so they have to follow within
        // the call itself.
        db.bar()->currentPaneCategory()->setColor(QColor(10, 120, 30));
        QCOMPARE(db.w()->tintColor(), QColor(10, 120, 30));
        QCOMPARE(colourNotices, 1);
        db.bar()->currentPaneCategory()->resetToDefaultColor();

        // The pane on screen moves into a window of its own.
        db.settle();
        // The button's enabled state is only as fresh as the last validation, and the path has
        // changed since then.
        db.w()->validateVisibleItems();
        auto *defer = db.w()->toolbar()->findChild<QToolButton *>(QStringLiteral("DeferWindowItem"));
        QVERIFY(defer->isEnabled());
        QTest::mouseClick(defer, Qt::LeftButton);
        PathPaneContainerWindow *own = nullptr;
        // The new window isn't handed back by the click, so it is searched for among the top-level
        // windows. The name is checked before the static_cast, which checks nothing itself.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("PathPaneDeferedWindow") && top->isVisible())
                own = static_cast<PathPaneContainerWindow *>(top);
        }
        QVERIFY(own);
        // The path of the new window starts with the pane that was on screen, not with the root of
        // the category.
        QCOMPARE(own->pathPaneContainerController()
                     ->functionPaneDescriptionContainer()
                     ->functionPaneDescriptions()
                     .first()
                     .localFunctionPaneAttribute("name")
                     .toString(),
            QStringLiteral("Ada"));
        own->close();

        // Without animations the bar still records the direction.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        db.clickCategory(5);
        QCOMPARE(db.bar()->lastReplaceAnimation(), 2);
        // No wait here: without animations no slide may have been started at all.
        QCOMPARE(db.bar()->runningContentSlides(), 0);
    }

    void clickingTheSelectedCategoryShowsItsOverview()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.w()));
        // Starting count. Clicking the category whose overview is already on screen must not add
        // to it.
        const int history = int(db.path_()->functionPaneDescriptionsHistory().size());
        db.clickCategory(0);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")});
        QCOMPARE(db.path_()->functionPaneDescriptionsHistory().size(), history);

        // A function of the bar, then the category again: its overview comes back.
        auto *strip =
            qobject_cast<AvailableFunctionsBarViewCategoriesContentView *>(db.bar()->currentContentView());
        auto *tree = strip->findChild<AvailableFunctionsBarViewCategoriesContentViewFunctionView *>(
            QStringLiteral("InteractiveTree"));
        QVERIFY(tree);
        db.settle();
        QTest::mouseClick(tree, Qt::LeftButton);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("InteractiveTreePane")});
        QVERIFY(tree->isSelected());
        QCOMPARE(db.bar()->currentContentView(), strip); // same category: the buttons change in place
        db.clickCategory(0);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")});
        // Two snapshots were added: the overview when the function was chosen, and the function
        // when the category was clicked again.
        QCOMPARE(db.path_()->functionPaneDescriptionsHistory().size(), history + 2);
        // Back returns to the function.
        db.settle();
        QTest::mouseClick(
            db.w()->toolbar()->findChild<QToolButton *>(QStringLiteral("HistoryBackItem")), Qt::LeftButton);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("InteractiveTreePane")});
    }

    void editRequestsOpenTheEditorInTheObjectsOwnWindow()
    {
        OpenDatabase first(QStringLiteral("First"));
        OpenDatabase second(QStringLiteral("Second"));
        // Both windows are needed to show that a request reaches the window whose database holds
        // the object and leaves the other one alone.
        QVERIFY(first.window && second.window);
        ManagedObjectContext *context = first.document->managedObjectContext();
        Person *person = context->createNewPerson();
        // The event is linked to its person because the editor opens for the owner: the request
        // below names the birth, and the pane that appears edits the person.
        auto *birth = context->insertNew<PersonEvent>("PersonEvent");
        birth->setPerson(person);
        Person *stranger = second.document->managedObjectContext()->createNewPerson();

        const QString name = QString::fromLatin1(MainWindowKeys::ShowEditForObjectNotificationName);
        NotificationCenter::defaultCenter()->post(
            name, QVariantMap {{QStringLiteral("object"), kvcVariant(birth)}});
        QCOMPARE(first.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")}); // not at once
        QTRY_COMPARE(first.pathNames(), QStringList {QStringLiteral("EditPersonSheetPane")});
        // Compared as base pointers, since that is the type kvcObject() gives back.
        QCOMPARE(kvcObject(first.path_()->functionPaneDescriptions().first().localFunctionPaneAttribute(
                     QStringLiteral("personObject"))),
            static_cast<KeyValueCoding *>(person));
        QCOMPARE(second.pathNames(), QStringList {QStringLiteral("EditPlaceholderPane")});

        NotificationCenter::defaultCenter()->post(
            name, QVariantMap {{QStringLiteral("object"), kvcVariant(stranger)}});
        QTRY_COMPARE(second.pathNames(), QStringList {QStringLiteral("EditPersonSheetPane")});
        // The second request must leave the first window as it was, still editing its own person.
        QCOMPARE(first.path_()->functionPaneDescriptions().first().localFunctionPaneAttribute(
                     QStringLiteral("personObject")),
            kvcVariant(person));
        first.document->close();
        second.document->close();
    }

    void theHistoryMenuListsAtMost51Snapshots()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.w()));
        ManagedObjectContext *context = db.document->managedObjectContext();
        // Each replacement records the path it replaces. After 60 of them the live path is "Step
        // 60" and the newest snapshot is "Step 59".
        for (int i = 1; i <= 60; ++i)
            db.path_()->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                {drill(context, QStringLiteral("Step %1").arg(i))}, true);
        QVERIFY(db.path_()->allFunctionPaneDescriptionsBeforeCurrentDescription().size() >= 60);
        db.w()->validateVisibleItems();
        auto *back =
            db.w()->toolbar()->findChild<ToolbarLongpressNSButton *>(QStringLiteral("HistoryBackItem"));
        QVERIFY(back && back->isEnabled());

        // Held down, the button shows the menu and goes nowhere.
        db.settle();
        // Press and release are sent separately, with the wait between them, because the menu
        // appears while the button is held. A mouseClick would release it at once.
        QTest::mousePress(back, Qt::LeftButton);
        QTRY_VERIFY(back->currentLongPressMenu());
        QTest::mouseRelease(back, Qt::LeftButton);
        QMenu *menu = back->currentLongPressMenu();
        // Over 60 snapshots lie behind, and the menu stops at 51. They run newest first, from
        // "Step 59" down to "Step 9".
        QCOMPARE(menu->actions().size(), 51);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Step 59"));
        QCOMPARE(db.path_()->functionPaneDescriptions().last().localFunctionPaneAttribute("name").toString(),
            QStringLiteral("Step 60"));
        // Entry 0 is "Step 59", so entry 4 is 59 - 4 = "Step 55".
        menu->actions().at(4)->trigger();
        QCOMPARE(db.path_()->functionPaneDescriptions().last().localFunctionPaneAttribute("name").toString(),
            QStringLiteral("Step 55"));
        // Jumping away from the live path stored it as a snapshot, so there is something ahead to
        // list.
        QVERIFY(!db.w()->historyMenuForward(true)->actions().isEmpty());
        menu->close();

        // A short click goes back one step.
        db.settle();
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(db.path_()->functionPaneDescriptions().last().localFunctionPaneAttribute("name").toString(),
            QStringLiteral("Step 54"));

        // The touch strip's pair moves as the buttons do.
        db.w()->updateTouchBar();
        QVERIFY(db.w()->isHistoryTouchBarSegmentEnabled(0) && db.w()->isHistoryTouchBarSegmentEnabled(1));
        // Segment 1 goes forward, from 54 to 55. Segment 0 below goes back to 54, which leaves
        // steps on both sides for the check with the sheet.
        db.w()->segmentedControlForHistoryChanged(1);
        QCOMPARE(db.path_()->functionPaneDescriptions().last().localFunctionPaneAttribute("name").toString(),
            QStringLiteral("Step 55"));
        db.w()->segmentedControlForHistoryChanged(0);

        // A sheet on the window stops both ways.
        auto *forward = db.w()->toolbar()->findChild<QToolButton *>(QStringLiteral("HistoryForwardItem"));
        db.w()->validateVisibleItems();
        QVERIFY(back->isEnabled() && forward->isEnabled());
        // Window-modal and a child of the main window, which makes it a sheet on it. The buttons
        // change only after the next validation.
        QDialog sheet(db.w());
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        db.w()->validateVisibleItems();
        QVERIFY(!back->isEnabled());
        QVERIFY(!forward->isEnabled());
        sheet.close();
    }

    void theWindowReopensAtTheFrameItClosedWith()
    {
        auto db = std::make_unique<OpenDatabase>(QStringLiteral("Framed"));
        QVERIFY(QTest::qWaitForWindowExposed(db->w()));
        // On the test screen (800 x 600): a frame that leaves it is brought back onto it.
        const QRect frame(0, 40, 800, 520);
        db->w()->setGeometry(frame);
        QTRY_COMPARE(db->w()->geometry(), frame);
        db->w()->close();
        // The window was the document's last one, and the document is deleted some time after it
        // closes. The pointer turning null shows that it has happened.
        QTRY_VERIFY(!db->document);
        const QString key = QStringLiteral("WindowPositionOfFile_") + db->path;
        // Stored as origin, then size, under a key that holds the full path, so each database file
        // has its own entry.
        QCOMPARE(
            UserDefaults::standardUserDefaults()->stringForKey(key), QStringLiteral("{{0, 40}, {800, 520}}"));
        db->open();
        QVERIFY(db->window);
        // Checked at once: the frame has to be restored by the time open() returns.
        QCOMPARE(db->w()->geometry(), frame);

        // A database never saved under a name leaves no frame behind.
        db->fixture.controller->newDocument();
        QPointer<MyDocument> untitled;
        for (MyDocument *document : db->fixture.controller->documents()) {
            if (document->isUntitled())
                untitled = document;
        }
        QVERIFY(untitled && untitled->mainWindow());
        // The key must be built while the document exists, because its path can't be asked for
        // after closing.
        const QString temporaryKey = QStringLiteral("WindowPositionOfFile_") + untitled->fileURL();
        untitled->close();
        QTRY_VERIFY(!untitled);
        QVERIFY(UserDefaults::standardUserDefaults()->stringForKey(temporaryKey).isEmpty());
    }

    // Menus ask the responder chain: the focused field first, then the window, the document, the program.
    void menuCommandsGoThroughTheResponderChain()
    {
        OpenDatabase db;
        QVERIFY(QTest::qWaitForWindowExposed(db.w()));
        db.w()->activateWindow();
        QMenu *file = db.w()->menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"));
        QMenu *edit = db.w()->menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"));
        QAction *save = file->findChild<QAction *>(QStringLiteral("saveDocument:"));
        QAction *copy = edit->findChild<QAction *>(QStringLiteral("copy:"));
        QAction *undo = edit->findChild<QAction *>(QStringLiteral("undo:"));
        // Emitted by hand because validation hangs on this signal; the menu need not pop up. It is
        // repeated after each change whose effect on the items is checked.
        emit file->aboutToShow();
        QVERIFY(file->findChild<QAction *>(QStringLiteral("newDocument:"))->isEnabled());
        // Nothing answers printing yet, so it is not offered.
        QVERIFY(!file->findChild<QAction *>(QStringLiteral("printDocument:"))->isEnabled());
        emit edit->aboutToShow();
        QVERIFY(!undo->isEnabled());

        db.document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Clara"));
        emit file->aboutToShow();
        QVERIFY(save->isEnabled());
        save->trigger();
        QVERIFY(!db.document->isDocumentEdited());
        // The two persons the package was made with, and Clara, counted in the file itself.
        QCOMPARE(personCountOf(db.path), 3);
        emit edit->aboutToShow();
        // Saving doesn't clear the undo history, so the new person can still be undone.
        QVERIFY(undo->isEnabled());
        QVERIFY(!copy->isEnabled());

        // The navigation menu selects functions and categories of this window.
        QMenu *navigation = db.w()->menuBar()->findChild<QMenu *>(QStringLiteral("NavigationMenu"));
        QAction *search = navigation->findChild<QAction *>(QStringLiteral("function_Search"));
        QVERIFY(search);
        search->trigger();
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("SearchPane")});
        // Counted after the first trigger, so the comparison shows that the second one added no
        // snapshot.
        const int history = int(db.path_()->functionPaneDescriptionsHistory().size());
        search->trigger(); // already on screen
        QCOMPARE(db.path_()->functionPaneDescriptionsHistory().size(), history);
        db.settle();
        navigation->findChild<QAction *>(QStringLiteral("category_Charts"))->trigger();
        QCOMPARE(db.bar()->currentPaneCategory()->identifier(), QStringLiteral("Charts"));
        QCOMPARE(db.control()->selectedIndex(), 1);
        QCOMPARE(db.pathNames(), QStringList {QStringLiteral("ChartsPlaceholderPane")});

        // A field with selected text answers copy before the document is asked.
        auto *field = new QLineEdit(QStringLiteral("Ada Lovelace"), db.w()->centralWidget());
        field->show();
        field->setFocus();
        // focusWidget() gives the widget focused within this window, which holds even if the test
        // platform hasn't made the window active.
        QCOMPARE(db.w()->focusWidget(), field);
        field->selectAll();
        emit edit->aboutToShow();
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ada Lovelace"));
    }
};

// The include below brings in the moc output for the Q_OBJECT classes defined in this source file,
// so it has to follow them.
KW_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
