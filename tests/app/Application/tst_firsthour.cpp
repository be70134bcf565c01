/*
 * Qt Test cases that write small packages into the databases folder, open them through a
 * controller or an OpenDatabase, and then read the resulting windows and model objects. Packages,
 * and a kept window frame, are put in place before the tree is opened. Much of what is checked
 * settles in the event loop, so the tests wait with the QTRY macros or waitForVisible where an
 * effect may come late. Settings, the databases folder and the shared welcome controller are
 * common to the tests, which is why they are reset around them.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SectionedObjectListsSheet.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Entities/Source.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>

// What a user meets in the first hour with the program: opening, windows, messages.
class TestFirstHour : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so both rows of the open
    // panel test can make Lind.kwvpkg anew in an emptied folder.
    void init()
    {
        // The tests below write a window frame and a name format into the shared defaults; left
        // there, they would carry over into the next test.
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
    }

    // Runs even when a failed check has returned early from a test, so a leftover alert is not
    // found by the next one's visibleMessageBox.
    void cleanup() { closeAlerts(); }

    // A family tree is a folder: File > Open... takes it as a file, typed or chosen.
    void theOpenPanelOpensAPackage_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed") << true;
        QTest::newRow("chosen in the list") << false;
    }

    void theOpenPanelOpensAPackage()
    {
        QFETCH(bool, typed);
        const QString folder = databasesFolder();
        const QString package = folder + QStringLiteral("/Lind.kwvpkg");
        makePackage(package, 1);
        ControllerFixture fixture(true);
        // This has to return while the panel is still up, since the lines below work the panel
        // from the same function.
        fixture.controller->openDocument();
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("OpenDocumentPanel"));
        QVERIFY(panel);
        // The program's own panel, which knows a package when it sees one.
        QVERIFY(panel->testOption(QFileDialog::DontUseNativeDialog));
        panel->setDirectory(folder);
        // fileNameEdit and listView are object names inside Qt's own file dialog; a native panel
        // would have no such children to find.
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        if (typed) {
            name->setFocus();
            QTest::keyClicks(name, package);
        } else {
            auto *list = panel->findChild<QListView *>(QStringLiteral("listView"));
            QVERIFY(list);
            QModelIndex entry;
            // The dialog's model reads the folder in the background, so row 0 is fetched anew at
            // each try and entry ends up holding the valid index. Nothing else in the folder may
            // sort before the package.
            QTRY_VERIFY((entry = list->model()->index(0, 0, list->rootIndex())).isValid()
                && entry.data().toString() == QStringLiteral("Lind.kwvpkg"));
            list->setCurrentIndex(entry);
            list->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
        }
        QTest::keyClick(name, Qt::Key_Return);
        // A file dialog would normally step into a folder on Return; a document holding the one
        // person shows that the package was opened instead.
        QTRY_VERIFY(!fixture.controller->documents().isEmpty());
        QVERIFY(fixture.controller->documents().first()->managedObjectContext()->personCountInContext() == 1);
    }

    // A second tree's window steps aside of the first; a frame kept from a bigger screen comes back
    // onto this one.
    void treeWindowsCascadeAndStayOnScreen()
    {
        const QString first = databasesFolder() + QStringLiteral("/First.kwvpkg");
        const QString second = databasesFolder() + QStringLiteral("/Second.kwvpkg");
        const QString far = databasesFolder() + QStringLiteral("/Far.kwvpkg");
        for (const QString &path : {first, second, far})
            makePackage(path, 1);
        // The frame is kept under the prefix plus the package's full path, written as {{x, y},
        // {width, height}}, and must be there before the package is opened.
        UserDefaults::standardUserDefaults()->setObjectForKey(QStringLiteral("{{5000, 4000}, {900, 600}}"),
            QString::fromLatin1(MainWindowKeys::WindowPositionOfFilePrefix) + far);
        ControllerFixture fixture(true);
        for (const QString &path : {first, second, far})
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        MainWindow *one = fixture.controller->documentForURL(first)->mainWindow();
        MainWindow *two = fixture.controller->documentForURL(second)->mainWindow();
        MainWindow *three = fixture.controller->documentForURL(far)->mainWindow();
        const QRect available = one->screen()->availableGeometry();
        QVERIFY(one->geometry().topLeft() != two->geometry().topLeft());
        // Stepping aside moves the window but leaves its size alone.
        QCOMPARE(two->geometry().size(), one->geometry().size());
        // (The test screen is small: a window cannot shrink below what its content needs.)
        for (MainWindow *window : {one, two, three})
            QVERIFY(available.contains(window->geometry().topLeft()));
        // The kept frame was 900 wide and comes back 800 wide, so the size is adjusted along with
        // the position. The 800 is a literal, not read from the screen, and so depends on the test
        // screen.
        QCOMPARE(three->geometry().width(), 800);
    }

    void theWelcomeWindowOpensInTheMiddleAndComesBackThere()
    {
        ControllerFixture fixture;
        // Clearing the shared controller makes sure the one opened here was not set earlier; it is
        // cleared again at the end so that no later test meets it.
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
        WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
        welcome->open();
        QWidget *window = welcome->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = window->screen()->availableGeometry();
        // QRect::center() rounds to whole pixels: x from 0 to 799 gives 399, from 0 to 800 gives
        // 400. Hence the leeway of 2. Only the horizontal middle is checked.
        QVERIFY2(qAbs(window->geometry().center().x() - available.center().x()) <= 2,
            qPrintable(QString::number(window->geometry().x())));
        // Copied before closing, as the reopened window is asked for afresh and compared with it.
        const QRect shown = window->geometry();
        welcome->close();
        QTRY_VERIFY(!welcome->isOpen());
        welcome->open();
        // (On the small test screen the window is a little wider than the screen: a pixel or two.)
        QVERIFY((welcome->window()->geometry().topLeft() - shown.topLeft()).manhattanLength() <= 4);
        // The position may shift by 4 in all, across and down added: 2 and 2 pass, 3 and 2 do not.
        // The size must match exactly.
        QCOMPARE(welcome->window()->size(), shown.size());
        welcome->close();
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
    }

    // Another name format in the settings shows every name anew; the tree itself is not changed
    // by that, and asks nothing when it closes, yet opens with the new names.
    void aNameFormatSettingLeavesTheTreeUnchanged()
    {
        const QString path = databasesFolder() + QStringLiteral("/Names.kwvpkg");
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *anna = context->createNewPerson();
            anna->setFirstName(QStringLiteral("Anna"));
            anna->setLastName(QStringLiteral("Lind"));
        });
        ControllerFixture fixture(true);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        // The QPointer turns null when the document is destroyed, which is how the test later sees
        // that closing went through.
        QPointer<MyDocument> document = fixture.controller->documentForURL(path);
        QVERIFY(document);
        Person *anna = document->managedObjectContext()->anyPersonInContext();
        const QString before = anna->cached_fullName();
        const QString key = QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey);
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        // Always writes a value other than the stored one: 1 becomes 0, and anything else becomes
        // 1. Writing the same value would leave the names as they are and the wait below would
        // time out.
        defaults->setIntegerForKey(defaults->integerForKey(key) == 1 ? 0 : 1, key);
        QTRY_VERIFY(anna->cached_fullName() != before);
        // Kept as a string because anna belongs to the document's context and must not be used
        // once the document is gone.
        const QString after = anna->cached_fullName();
        QVERIFY(!document->isDocumentEdited());
        QVERIFY(!document->mainWindow()->isWindowModified());
        document->mainWindow()->close();
        QTRY_VERIFY(!document);
        QVERIFY(!visibleMessageBox(QStringLiteral("SaveChangesAlert")));
        // Opened again without a document, after the first one is gone, so the name comes from a
        // fresh load of the package.
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        QVERIFY(package->open(&error));
        QCOMPARE(package->managedObjectContext()->anyPersonInContext()->cached_fullName(), after);
        CoreDataPackageController::removePackageController(package);
    }

    // The object lists of an imported tree (which brings the standard scopes, bookmarks first by
    // name) show every object, in a sheet that fits its window.
    void theObjectListsShowEverythingAndFitTheWindow()
    {
        const QString path = databasesFolder() + QStringLiteral("/Imported.kwvpkg");
        // One person, family, place and source, to match the count of 1 expected of each list
        // below; a further name in entityNames() would need one object here too.
        makePackageWith(path, [](ManagedObjectContext *context) {
            context->createNewPerson()->setFirstName(QStringLiteral("Anna"));
            context->createNewFamily();
            context->createNewPlace()->setPlace(QStringLiteral("Visby"));
            context->createNewSource()->setTitle(QStringLiteral("Register"));
            Scope::addDefaultScopesInManagedObjectContext(context);
        });
        OpenDatabase db(QStringLiteral("Imported"));
        QVERIFY(db.window);
        db.window->resize(900, 560);
        QMenu *windows = menuOf(db.window, QStringLiteral("WindowMenu"));
        // Found by object name, which is the action's name, and triggered without opening the
        // menu.
        QAction *lists = windows->findChild<QAction *>(QLatin1String(MainMenu::showObjectListsAction));
        QVERIFY(lists);
        lists->trigger();
        QDialog *sheet = waitForVisible<QDialog>(QStringLiteral("SectionedObjectListsSheet"));
        QVERIFY(sheet);
        QVERIFY2(sheet->width() <= db.window->width(), qPrintable(QString::number(sheet->width())));
        for (const QString &entity : SectionedObjectListsSheet::entityNames()) {
            auto *list = sheet->findChild<SectionedListView *>(entity + QStringLiteral("List"));
            QVERIFY(list);
            // Waits, since a list may still be filling when the sheet becomes visible.
            QTRY_COMPARE(list->sectionedListController()->numberOfObjects(), 1);
        }
        sheet->close();
    }
};

KW_TEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
