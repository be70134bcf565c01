/*
 * Drives the real welcome window over packages in the test's databases folder and checks its
 * tiles, sheets, drops, banner and reopening. The usual path is to make packages with
 * makeDatabase, build a WelcomeFixture, open the window and reach a tile by database name; what
 * follows is checked both in the window and on disk. Packages are made before the window opens, or
 * announced afterwards through the manager or a notification, because the list is rebuilt from
 * such news. Much of the work is deferred, so the QTRY macros wait where a result comes later,
 * while plain checks mark what must hold at once. The settings, the database manager and the
 * welcome controller are shared by all tests, and init resets the first two before each one.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DialogAnswers.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileWidget.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowTitleContainerView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowTitleView.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BlobsBackgroundView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/CustomSaveSheetController.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <utime.h>

namespace {
DatabasesManager *manager()
{
    return DatabasesManager::sharedDatabasesManager();
}

// A package whose store last changed secondsAgo seconds ago.
QString makeDatabase(const QString &name, int persons, int secondsAgo)
{
    const QString path = databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
    makePackage(path, persons);
    // Set back only after makePackage has finished, since writing the store would give it the
    // current time again. The list sorts by this time, so secondsAgo decides a tile's place.
    const time_t when = time(nullptr) - secondsAgo;
    const utimbuf times {when, when};
    utime(QFile::encodeName(path + QStringLiteral("/Database.sqlite")).constData(), &times);
    return path;
}

// Database tiles are identified by their full path, of which the last part is kept, such as
// "Newest.kwvpkg". The create and import tiles have identifiers without a slash, which pass
// unchanged.
QStringList tileIdentifiers(WelcomeWindowDatabasesView *view)
{
    QStringList identifiers;
    for (WelcomeWindowDatabasesBaseFileView *tile : view->currentFileViews())
        identifiers.append(tile->identifier().section(QLatin1Char('/'), -1));
    return identifiers;
}

// The text must match exactly and the button must be visible. QFAIL records the failure but
// returns only from this helper, so the calling test carries on with its next line.
void clickButtonTitled(QWidget *window, const QString &title)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == title && button->isVisible()) {
            button->click();
            // Stops at once, because the click may close the window and take the remaining buttons
            // of the list with it.
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("No button ") + title));
}

// The welcome window of the program (not the recorder) with a document controller whose other
// collaborators record.
struct WelcomeFixture : ControllerFixture
{
    WelcomeWindowController *welcome = nullptr;
    // ControllerFixture is constructed first, so clearing the shared controller here removes what
    // it set up, and the next call supplies the real one.
    WelcomeFixture()
    {
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
        welcome = WelcomeWindowController::sharedWelcomeWindowController();
    }
    // Runs before the destructor of ControllerFixture, so the controller is still there to list
    // its documents. Alerts go last, to catch those that closing a document or the window brings
    // up.
    ~WelcomeFixture()
    {
        for (MyDocument *document : controller->documents())
            document->close();
        welcome->close();
        closeAlerts();
    }
    WelcomeWindowDatabasesView *view() const { return welcome->databasesView(); }
    // Null when the list has no tile for the name, which the tests use to show that a database is
    // gone. Look the tile up again after a rename or a delete instead of keeping the pointer.
    WelcomeWindowDatabasesDatabaseFileView *tile(const QString &name) const
    {
        return qobject_cast<WelcomeWindowDatabasesDatabaseFileView *>(view()->findFileViewForIdentifier(
            databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg")));
    }
};
} // namespace

class TestWelcomeWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The folder is emptied after
    // startup, so that nothing startup may have put there remains, and the manager is told last,
    // when the folder is in its final state. Tests can therefore count tiles exactly: an empty
    // folder gives two, create and import.
    void init()
    {
        removeAllSettings();
        manager()->startup();
        clearFolder(databasesFolder());
        manager()->databasesChanged();
    }

    // Also runs when a check has failed and left the test early, so an alert still open cannot be
    // mistaken for one of the next test.
    void cleanup() { closeAlerts(); }

    // The create tile, the databases newest first and the import tile, in rows centred in the width.
    void theTilesAreOrderedAndLaidOutInCentredRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("places");
        // Five tiles of 180 x 210. Width 1100: all fit (900 of 1052); 700: three (540 of 652);
        // 500: two (360 of 452); 400: one each (360 exceeds 352).
        QTest::newRow("all in one row")
            << 1100 << QList<QPoint> {{100, 32}, {280, 32}, {460, 32}, {640, 32}, {820, 32}};
        // Each row is centred by itself between side margins of 24. Three tiles start at 24 + (652
        // - 540) / 2 = 80, the two below them at 24 + (652 - 360) / 2 = 170. The second row lies
        // at 32 + 210 + 32 = 274, and each further row 242 lower.
        QTest::newRow("three and two")
            << 700 << QList<QPoint> {{80, 32}, {260, 32}, {440, 32}, {170, 274}, {350, 274}};
        QTest::newRow("two per row") << 500
                                     << QList<QPoint> {
                                            {70, 32}, {250, 32}, {70, 274}, {250, 274}, {160, 516}};
        QTest::newRow("one per row") << 400
                                     << QList<QPoint> {
                                            {110, 32}, {110, 274}, {110, 516}, {110, 758}, {110, 1000}};
    }
    void theTilesAreOrderedAndLaidOutInCentredRows()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, places);
        // Made in an order that is neither by age nor by name, so that only sorting by time can
        // give Newest, Middle, Oldest.
        makeDatabase(QStringLiteral("Oldest"), 1, 3000);
        makeDatabase(QStringLiteral("Newest"), 2, 10);
        makeDatabase(QStringLiteral("Middle"), 3, 600);
        WelcomeFixture fixture;
        fixture.welcome->open();
        QCOMPARE(tileIdentifiers(fixture.view()),
            QStringList(
                {QStringLiteral("newtree"), QStringLiteral("Newest.kwvpkg"), QStringLiteral("Middle.kwvpkg"),
                    QStringLiteral("Oldest.kwvpkg"), QStringLiteral("importtree")}));

        // A viewport shorter than the tiles: the rows start at the top margin.
        QScrollArea *area = fixture.welcome->databasesViewScrollView();
        // A scroll bar would take some of the viewport's width and shift every centred tile.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixture.welcome->window()->resize(width, 440);
        QCoreApplication::processEvents();
        // A single row needs 32 + 210 + 32 = 274. With less height than that, no row count leaves
        // room for vertical centring, and the expected places hold for every width.
        QVERIFY(area->viewport()->height() < 274);
        QCOMPARE(area->viewport()->width(), width);
        // Without animation the tiles are at their final places when the call returns, so their
        // geometry can be read straight away.
        fixture.view()->layoutViewsWithAnimationsEnabled(false);
        const QList<WelcomeWindowDatabasesBaseFileView *> tiles = fixture.view()->currentFileViews();
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles.at(i)->geometry(), QRect(places.at(i), QSize(180, 210)));
        }
        QCOMPARE(fixture.view()->width(), width);
        // The view ends one margin below the last row: 274 + 210 + 32 = 516 for the width of 700,
        // and 1242 with one tile per row.
        QCOMPARE(fixture.view()->height(), places.last().y() + 210 + 32);
    }

    // Rows of tiles that wrap out of sight make the window taller, so that every tile shows; a
    // window the user makes smaller again stays so until another tile comes.
    void rowsOutOfSightMakeTheWindowTaller()
    {
        makeDatabase(QStringLiteral("Only"), 1, 10);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(area);
        // The view is placed in a plain window with no banner or menu bar, so the height of the
        // window is the height the tiles get.
        auto *view = new WelcomeWindowDatabasesView;
        area->setWidget(view);
        // Three tiles two by two at 500 wide: 32 + 210 + 32 + 210 + 32 high, on a screen of 600.
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(view->currentFileViews().size(), qsizetype(3));
        view->growWindowToShowEveryTile();
        QTRY_COMPARE(window.height(), 516);
        view->layoutViewsWithAnimationsEnabled(false);
        for (WelcomeWindowDatabasesBaseFileView *tile : view->currentFileViews()) {
            // Translated into the coordinates of the viewport, so that a tile scrolled or cut off
            // at the edge fails the check.
            const QRect shown(tile->mapTo(area->viewport(), QPoint(0, 0)), tile->size());
            QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(tile->identifier()));
        }
        window.resize(500, 300);
        QCoreApplication::processEvents();
        // Resizing by hand must not set off the growing by itself; only the arrival of another
        // tile does, as the next lines show.
        QCOMPARE(window.height(), 300);
        makeDatabase(QStringLiteral("Second"), 1, 5);
        manager()->databasesChanged();
        QTRY_COMPARE(view->currentFileViews().size(), qsizetype(4));
        // Four tiles still make two rows at this width, so the height needed is 516 as before.
        QTRY_COMPARE(window.height(), 516);
    }

    void aShortListIsCentredVertically()
    {
        WelcomeFixture fixture;
        fixture.welcome->open();
        QScrollArea *area = fixture.welcome->databasesViewScrollView();
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Two tiles at 1000 x 600: required height 32 + 210 + 32 = 274, top 300 - 137 + 32.
        const QMenuBar *menus = fixture.welcome->window()->findChild<QMenuBar *>();
        QVERIFY(menus);
        // Adds the heights of the other parts to 600, so that the viewport comes out at exactly
        // 600. If one of those parts changes its height, the size check below fails before the
        // tile places do.
        fixture.welcome->window()->resize(
            1000, 600 + WelcomeWindowTitleContainerView::bannerHeight + 56 + menus->sizeHint().height());
        QCoreApplication::processEvents();
        QCOMPARE(area->viewport()->size(), QSize(1000, 600));
        fixture.view()->layoutViewsWithAnimationsEnabled(false);
        const QList<WelcomeWindowDatabasesBaseFileView *> tiles = fixture.view()->currentFileViews();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(fixture.view()->requiredHeightForWidth(1000), 274);
        // The left edge is 24 + 296 = 320 and the top 300 - 137 + 32 = 195: half the viewport less
        // half the required height, plus the top margin.
        QCOMPARE(tiles.at(0)->geometry().topLeft(), QPoint(24 + (952 - 360) / 2, 195));
        QCOMPARE(tiles.at(1)->geometry().topLeft(), QPoint(24 + (952 - 360) / 2 + 180, 195));
        // The view fills the viewport although its tiles need only 274; the spare height is what
        // centres them.
        QCOMPARE(fixture.view()->height(), 600);
    }

    // A double click opens the database and the welcome window goes; a single click shows the
    // popover half a second later with the database's figures.
    void aDoubleClickOpensAndAClickShowsThePopover()
    {
        makeDatabase(QStringLiteral("Family"), 4, 60);
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesDatabaseFileView *tile = fixture.tile(QStringLiteral("Family"));
        QVERIFY(tile);
        QCOMPARE(tile->name(), QStringLiteral("Family"));
        QVERIFY(!tile->iconImageView()->image().isNull());

        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        // Nothing may show yet, since a second click could still turn this one into a double
        // click.
        QVERIFY(!tile->currentWidget());
        QTRY_VERIFY(tile->currentWidget() && tile->currentWidget()->isOpen());
        auto *widget = qobject_cast<WelcomeWindowDatabasesDatabaseFileWidget *>(tile->currentWidget());
        // The figure comes from the package on disk, which was made with four persons; no document
        // is open at this point.
        QCOMPARE(widget->personsCount()->text(), QStringLiteral("4"));
        QCOMPARE(widget->familiesCount()->text(), QStringLiteral("0"));
        QVERIFY(!widget->size()->text().isEmpty());
        // No cloud here: the offer is there, disabled, with the reason.
        QCOMPARE(widget->currentTopView(), widget->localTreeView());
        QVERIFY(!widget->enableCloudKitButton()->isEnabled());
        QVERIFY(!widget->cloudKitNotAvailableReasonLabel()->text().isEmpty());
        QVERIFY(widget->moveToiCloudButton()->isHidden());
        // Saved for looking at only; the result of saving is not checked and cannot fail the test.
        widget->popoverWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/WelcomeWindowPopover.png"));
        widget->close();

        // What the window system sends for a double click: press, release, double click, release.
        QPointer<WelcomeWindowDatabasesDatabaseFileView> clicked(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(90, 90));
        // Exactly one document, although the sequence contains a single click as well as the
        // double click.
        QCOMPARE(fixture.controller->documents().size(), 1);
        QCOMPARE(fixture.controller->documents().first()->fileURL(),
            databasesFolder() + QStringLiteral("/Family.kwvpkg"));
        QVERIFY(!fixture.welcome->isOpen());
        // The double click took the pending popover back.
        QVERIFY(!clicked || Deferred::pendingCount(clicked) == 0);
        // (The popover closed before fades out meanwhile.)
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }

    void aDamagedDatabaseShowsItBeforeItIsOpened()
    {
        makeDatabase(QStringLiteral("Whole"), 300, 60);
        const QString damaged = makeDatabase(QStringLiteral("Damaged"), 300, 120);
        {
            // A row's name changed on disk, within a page that stays well formed.
            QFile store(damaged + QStringLiteral("/Database.sqlite"));
            QVERIFY(store.open(QIODevice::ReadWrite));
            // indexOf gives -1 when the name is not found, which the next check catches. The
            // replacement has the same length, so nothing in the store moves and its size stays
            // the same; only the content differs from what was written. The block closes the file
            // before the window reads it.
            const qsizetype at = store.readAll().indexOf("Person 42");
            QVERIFY(at > 0);
            store.seek(at);
            store.write("Person 43");
        }
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesDatabaseFileView *tile = fixture.tile(QStringLiteral("Damaged"));
        QVERIFY(tile);
        const QString damagedLine =
            ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_DatabaseDamaged"));
        // The tile appears first and the finding follows later, hence the wait. The tooltip is
        // then compared at once, so both must be set together.
        QTRY_COMPARE(tile->dateTextField()->text(), damagedLine);
        QCOMPARE(tile->toolTip(), L("CoreDatabase", "_Database_Error_Damaged"));
        // The finding must stay with the tile it belongs to; the other package, just as large,
        // keeps its usual line.
        QVERIFY(fixture.tile(QStringLiteral("Whole"))->dateTextField()->text() != damagedLine);

        // Opening it tells the same and offers what it can; declined, nothing opens.
        bool offered = false;
        // The alert is answered from a timer because the double click does not return until it is
        // dismissed. The timer therefore has to run before the click is sent. It fires every 15 ms
        // and does nothing until the alert is visible.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (QMessageBox *alert = visibleMessageBox(QStringLiteral("DamagedDatabaseAlert"))) {
                offered = alert->text() == L("CoreDatabase", "_Database_Error_Damaged");
                clickButtonTitled(alert, L("CoreCommon", "_Common_CancelButton"));
            }
        });
        answer.start(15);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QVERIFY(offered);
        QVERIFY(fixture.controller->documents().isEmpty());
        // Declining is the user's choice, so no error alert may follow it.
        QVERIFY(!visibleMessageBox(QStringLiteral("DocumentErrorAlert")));
        // Since no document was opened, the user must still have the welcome window to go on from.
        QTRY_VERIFY(fixture.welcome->isOpen());
    }

    void renamingThroughTheNameSheetRenamesThePackage()
    {
        makeDatabase(QStringLiteral("Old Name"), 2, 60);
        makeDatabase(QStringLiteral("Taken"), 1, 120);
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesDatabaseFileView *tile = fixture.tile(QStringLiteral("Old Name"));
        tile->rename();
        // rename returns while its sheet is still open, so the test can fill in the sheet directly
        // and needs no timer.
        auto *sheet = qobject_cast<QDialog *>(tile->currentAlert());
        QVERIFY(sheet && sheet->isVisible());
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("saveName"));
        QCOMPARE(field->text(), QStringLiteral("Old Name"));
        // Sheets of the welcome window hang below the banner.
        const int bannerBottom =
            fixture.welcome->window()->y() + WelcomeWindowTitleContainerView::bannerHeight;
        // The sheet's top must lie within the 8 pixels from the banner's lower edge; the failure
        // message prints the actual position.
        QVERIFY2(sheet->y() >= bannerBottom && sheet->y() < bannerBottom + 8,
            qPrintable(QString::number(sheet->y())));

        // A name another database has: told, and nothing changes.
        field->selectAll();
        // The existing database is "Taken", so this also shows that names differing only in case
        // count as the same.
        QTest::keyClicks(field, QStringLiteral("taken"));
        sheet->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        QTRY_VERIFY(visibleMessageBox(QStringLiteral("CouldNotRenameAlert")));
        visibleMessageBox(QStringLiteral("CouldNotRenameAlert"))->close();
        QVERIFY(QFileInfo::exists(databasesFolder() + QStringLiteral("/Old Name.kwvpkg")));
        // A refused rename must not leave the tile looking busy.
        QVERIFY(!tile->spinningProgressIndicatorIsShowing());

        tile->rename();
        // The second rename has a sheet of its own, so the sheet and its field are fetched anew;
        // the earlier pointers belong to the first one.
        sheet = qobject_cast<QDialog *>(tile->currentAlert());
        field = sheet->findChild<QLineEdit *>(QStringLiteral("saveName"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Smith Family"));
        sheet->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        QVERIFY(!QFileInfo::exists(databasesFolder() + QStringLiteral("/Old Name.kwvpkg")));
        // The count of two persons shows that the package itself was moved under the new name and
        // not replaced by an empty one.
        QCOMPARE(personCountOf(databasesFolder() + QStringLiteral("/Smith Family.kwvpkg")), 2);
        // The list follows at once: the new name has its tile, the old one is gone.
        QVERIFY(fixture.tile(QStringLiteral("Smith Family")));
        QVERIFY(!fixture.tile(QStringLiteral("Old Name")));
        // Create, Smith Family, Taken and import: a rename changes a tile but not their number.
        QCOMPARE(fixture.view()->currentFileViews().size(), 4);
    }

    void deletingAsksAndRemovesTheDatabase()
    {
        makeDatabase(QStringLiteral("Doomed"), 1, 60);
        makeDatabase(QStringLiteral("Kept"), 1, 120);
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesDatabaseFileView *tile = fixture.tile(QStringLiteral("Doomed"));

        // Cancel keeps it.
        tile->deleteDatabase();
        QMessageBox *alert = visibleMessageBox(QStringLiteral("DeleteDatabaseAlert"));
        QVERIFY(alert);
        QCOMPARE(alert->text(), L("AvailableTreesLayer", "_AvailableTreesLayer_DeleteMessage"));
        QCOMPARE(
            alert->informativeText(), L("AvailableTreesLayer", "_AvailableTreesLayer_DeleteInformative"));
        clickButtonTitled(alert, L("CoreCommon", "_Common_CancelButton"));
        QVERIFY(QFileInfo::exists(databasesFolder() + QStringLiteral("/Doomed.kwvpkg")));

        // After a cancel the same tile can ask again. The package is then gone as soon as the
        // click returns, and the checks for the file and the tile do not wait.
        tile->deleteDatabase();
        clickButtonTitled(visibleMessageBox(QStringLiteral("DeleteDatabaseAlert")),
            L("CoreCommon", "_Common_DeleteButton"));
        QVERIFY(!QFileInfo::exists(databasesFolder() + QStringLiteral("/Doomed.kwvpkg")));
        // The neighbouring package must survive, which shows that the deletion keeps to the one
        // tile's path.
        QVERIFY(QFileInfo::exists(databasesFolder() + QStringLiteral("/Kept.kwvpkg")));
        QVERIFY(!fixture.tile(QStringLiteral("Doomed")));
        QCOMPARE(tileIdentifiers(fixture.view()),
            QStringList(
                {QStringLiteral("newtree"), QStringLiteral("Kept.kwvpkg"), QStringLiteral("importtree")}));
    }

    void anOpenDatabaseCannotBeDeletedOrRenamed()
    {
        const QString path = makeDatabase(QStringLiteral("In Use"), 3, 60);
        WelcomeFixture fixture;
        // Opened through the controller before the window shows, so the tile belongs to a database
        // already in use when it is asked to delete or rename.
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);
        fixture.welcome->open();
        WelcomeWindowDatabasesDatabaseFileView *tile = fixture.tile(QStringLiteral("In Use"));
        tile->deleteDatabase();
        QMessageBox *alert = visibleMessageBox(QStringLiteral("DeleteNotPossibleAlert"));
        QVERIFY(alert);
        // Another text than the question for a closed database: here there is only an OK button
        // and no way to go on.
        QCOMPARE(alert->text(), L("AvailableTreesLayer", "_AvailableTreesLayer_DeleteNotPossibleMessage"));
        clickButtonTitled(alert, L("CoreCommon", "_Common_OKButton"));
        // The refusal takes the place of the name sheet.
        tile->rename();
        QVERIFY(visibleMessageBox(QStringLiteral("RenameNotPossibleAlert")));
        // Three persons as made: neither refused action has touched the package.
        QCOMPARE(personCountOf(path), 3);
        // The document still works with its package.
        QVERIFY(fixture.controller->documents().first()->coreDataPackageController()->isOpen());
    }

    void dropsOpenPackagesAndGedcomFilesOnly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("package") << "a.kwvpkg" << true;
        QTest::newRow("older database") << "a.kwvsql" << true;
        QTest::newRow("gedcom") << "a.ged" << true;
        // The extension is compared with regard to case, so "KWVPKG" is refused, and "gedcom" does
        // not pass for "ged".
        QTest::newRow("upper case") << "a.KWVPKG" << false;
        QTest::newRow("long gedcom extension") << "a.gedcom" << false;
        QTest::newRow("text") << "a.txt" << false;
    }
    void dropsOpenPackagesAndGedcomFilesOnly()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, accepted);
        // Nothing exists under this path, so the answer rests on the name alone. The function is
        // static and needs no window.
        QCOMPARE(WelcomeWindowDatabasesView::acceptsDroppedPath(QStringLiteral("/x/") + fileName), accepted);
    }

    void droppingAGedcomFileStartsTheImport()
    {
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesView *view = fixture.view();
        // The import asks for the name of the new database first, and shows the file's issues.
        DialogAnswers answers;
        answers.typeName(QStringLiteral("Dropped"));
        answers.answerCopyMedia(false);
        answers.closeImportIssues();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(testDataPath(QStringLiteral("gedcom/sample.ged")))});
        // Sent straight to the view, without a drag by the window system. The enter event has to
        // be accepted first, as in a real drag, where a widget that declines it gets no drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &drop);
        QVERIFY(drop.isAccepted());
        // Accepting the drop only starts the import; the document appears when it is done.
        QTRY_COMPARE(fixture.controller->documents().size(), 1);
        MyDocument *document = fixture.controller->documents().first();
        // The package takes the name typed into the dialog, not that of the dropped file,
        // sample.ged.
        QCOMPARE(document->fileURL(), databasesFolder() + QStringLiteral("/Dropped.kwvpkg"));
        QVERIFY(document->managedObjectContext()->personCountInContext() > 0);
        QVERIFY(!fixture.welcome->isOpen());
    }

    // Requests while the list is paused are put off, and make one rebuild after the pause.
    void aRebuildDuringThePauseRunsOnceAfterwards()
    {
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowDatabasesView *view = fixture.view();
        const int before = view->rebuildCount();
        // Holds the list for 300 ms, long enough for the five notifications below to arrive within
        // the pause.
        view->suspendUpdatesUntilDate(QDateTime::currentDateTime().addMSecs(300));
        makeDatabase(QStringLiteral("Arrived"), 1, 5);
        for (int i = 0; i < 5; ++i)
            NotificationCenter::defaultCenter()->post(
                QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
        // Neither the count nor the tiles may change yet, although the package is already on disk.
        QCOMPARE(view->rebuildCount(), before);
        QVERIFY(!fixture.tile(QStringLiteral("Arrived")));
        // Five requests must end in a single rebuild: one per notification would give before + 5.
        QTRY_COMPARE_WITH_TIMEOUT(view->rebuildCount(), before + 1, 3000);
        WelcomeWindowDatabasesDatabaseFileView *arrived = fixture.tile(QStringLiteral("Arrived"));
        QVERIFY(arrived);
        // Nothing more waits to rebuild.
        QVERIFY(!Deferred::isPending(view, QStringLiteral("rebuildViews")));
        QCOMPARE(view->rebuildCount(), before + 1);

        // Whatever action left a spinner, the next rebuild takes it away.
        arrived->showSpinningProgressIndicatorUntilNextUpdate();
        // Called directly, as the pause is over by now. The test goes on using the tile
        // afterwards, so it depends on a rebuild keeping the tile of a database that is still
        // there.
        view->rebuildViews();
        QVERIFY(!arrived->spinningProgressIndicatorIsShowing());
    }

    // The newsletter is offered once, in the fifth launch, to those who have not subscribed.
    void theNewsletterIsOfferedInTheFifthLaunchOnly_data()
    {
        QTest::addColumn<int>("launchCount");
        QTest::addColumn<bool>("subscribed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("fourth") << 4 << false << false;
        QTest::newRow("fifth") << 5 << false << true;
        QTest::newRow("sixth") << 6 << false << false;
        // Having subscribed outweighs the launch count, so the fifth launch makes no offer then.
        QTest::newRow("fifth, subscribed") << 5 << true << false;
    }
    void theNewsletterIsOfferedInTheFifthLaunchOnly()
    {
        QFETCH(int, launchCount);
        QFETCH(bool, subscribed);
        QFETCH(bool, offered);
        // Both settings have to be in place before the controller opens its window, since opening
        // it is what leads to the offer.
        UserDefaults::standardUserDefaults()->setObjectForKey(launchCount, QStringLiteral("LaunchCountV8"));
        UserDefaults::standardUserDefaults()->setObjectForKey(
            subscribed, QLatin1String(WelcomeWindowController::hasAlreadySubscribedToNewsletterKey));
        // A controller of its own: the offer is made once per run.
        WelcomeWindowController welcome;
        WelcomeWindowController::setSharedWelcomeWindowController(&welcome);
        welcome.open();
        // The button depends on the subscription alone: it shows in every launch for those who
        // have not subscribed, whether or not the sheet is offered.
        QCOMPARE(welcome.newsletterSubscriptionButton()->isVisible(), !subscribed);
        const QString offer = QStringLiteral("showNewsletterSubscriptionSheet");
        // Waits until the deferred offer has had its turn. Without this, a row that expects no
        // sheet would pass merely because it was checked too early.
        QTRY_VERIFY(!Deferred::isPending(&welcome, offer));
        QTRY_COMPARE(bool(visibleMessageBox(QStringLiteral("BRNewsletterSubscription"))), offered);
        closeAlerts();
        welcome.close();
        welcome.open();
        // Once per run: nothing is even waiting to offer it again.
        QVERIFY(!Deferred::isPending(&welcome, offer));
        QVERIFY(!visibleMessageBox(QStringLiteral("BRNewsletterSubscription")));
        welcome.close();
        // The controller is a local variable, so the shared pointer must be cleared before it goes
        // out of scope.
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
    }

    // The window is built once, keeps its frame across closes and comes back at the last one.
    void theWindowReopensWhereItWasClosed()
    {
        WelcomeFixture fixture;
        fixture.welcome->open();
        QWidget *first = fixture.welcome->window();
        fixture.welcome->open();
        // Opening a window that is already open must keep it and not build a second one.
        QCOMPARE(fixture.welcome->window(), first);
        first->setGeometry(QRect(40, 50, 700, 560));
        // Read back instead of reusing the rectangle above, because the window may not take
        // exactly the size it was asked for.
        const QRect frame = first->geometry();
        fixture.welcome->close();
        // Closing gives up the window, so the pointer in first must not be used from here on; only
        // the frame is remembered.
        QVERIFY(!fixture.welcome->window());
        QCOMPARE(fixture.welcome->lastUsedWindowFrame(), frame);
        fixture.welcome->open();
        QCOMPARE(fixture.welcome->window()->geometry(), frame);
        // The same list moved into the new window.
        QCOMPARE(fixture.view()->window(), fixture.welcome->window());
    }

    void theBannerKeepsItsPlacesWhenResized()
    {
        WelcomeFixture fixture;
        fixture.welcome->open();
        WelcomeWindowTitleView *title = fixture.welcome->titleContainerView()->titleView();
        // An even and an odd width, so that rounding is covered too.
        for (int width : {600, 1111}) {
            fixture.welcome->window()->resize(width, 640);
            QCoreApplication::processEvents();
            QCOMPARE(title->titleImageFrame(), title->rect().adjusted(24, 24, -24, -24));
            // The version is placed from the middle of the title, at whole pixels: a title 600
            // wide gives 300 - 65 = 235, one 1111 wide gives 490.5, rounded to 491.
            QCOMPARE(title->versionPosition(), QPointF(std::round(title->width() * 0.5 - 65), 37));
            // During a resize the version has to be at its place at once and not move there by
            // animation.
            QVERIFY(!title->versionIsSliding());
        }
    }

    // The banner's blobs move only in the shown, active window with animations on; otherwise no
    // timer runs and nothing is drawn again.
    void theBannerStandsStillUnlessItCanBeSeenMoving()
    {
        WelcomeFixture fixture;
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        const QString animate = QString::fromLatin1(GUIAnimations::animateGUIElementsKey);
        // Switched off before the window opens, so that the first checks see a banner that has
        // never moved.
        defaults->setBoolForKey(false, animate);
        fixture.welcome->open();
        QWidget *window = fixture.welcome->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        BlobsBackgroundView *blobs = fixture.welcome->titleContainerView()->blobsBackgroundView();
        QVERIFY(blobs->blobsCount() > 0);
        // Standing still does not mean blank: the blobs are drawn at least once, without a timer.
        QTRY_VERIFY(blobs->framesDrawn() > 0);
        QVERIFY(!blobs->isAnimating());

        // Turned on in the preferences, they drift; off again, they stop where they are.
        defaults->setBoolForKey(true, animate);
        // No wait here: the view must react to the changed setting before the call returns.
        QVERIFY(blobs->isAnimating());
        const int drawn = blobs->framesDrawn();
        // More than one further frame, since a single one could be an ordinary repaint and would
        // not prove a running timer.
        QTRY_VERIFY(blobs->framesDrawn() > drawn + 1);
        defaults->setBoolForKey(false, animate);
        QVERIFY(!blobs->isAnimating());
        defaults->setBoolForKey(true, animate);

        // Another window active, this one minimised or hidden: still, and not drawn while hidden.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Losing the active state reaches the view by way of events, so this check waits, unlike
        // those after a change of setting.
        QTRY_VERIFY(!blobs->isAnimating());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Becoming active again is enough to start the movement; the setting has stayed on all the
        // while.
        QTRY_VERIFY(blobs->isAnimating());
        window->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!blobs->isAnimating());
        window->setWindowState(Qt::WindowNoState);
        // Restoring a minimised window need not make it active, so that is asked for separately.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(blobs->isAnimating());
        window->hide();
        // Hiding takes effect at once, without a wait.
        QVERIFY(!blobs->isAnimating());
        // The count is taken after hiding, and events are then processed to give a forgotten timer
        // or repaint the chance to raise it.
        const int hiddenAt = blobs->framesDrawn();
        QCoreApplication::processEvents();
        QCOMPARE(blobs->framesDrawn(), hiddenAt);

        // Closed, the blobs are gone (with the banner, once the window is).
        window->show();
        // Closing may destroy the view at once or later. If it still exists, it must have no blobs
        // and no running timer.
        const QPointer<BlobsBackgroundView> closing(blobs);
        fixture.welcome->close();
        QVERIFY(!closing || (closing->blobsCount() == 0 && !closing->isAnimating()));
    }

    void screenshotWithTheSampleTreeAndAFewDatabases()
    {
        // The ages run from half a minute over 25 hours to more than ten days, so the tiles carry
        // different dates, and the last name is long enough to show how a tile copes with it.
        makeDatabase(QStringLiteral("Miller Family"), 12, 30);
        makeDatabase(QStringLiteral("Grandmother's Research"), 5, 90000);
        makeDatabase(QStringLiteral("Schmidt und Weber, Auswanderer nach Amerika"), 3, 900000);
        WelcomeFixture fixture;
        fixture.launch();
        QVERIFY(fixture.welcome->isOpen());
        // Unlike in the other tests, the program's launch is run here, and the sample tree gets
        // its tile some time after the window has opened.
        QTRY_VERIFY(fixture.tile(QStringLiteral("Sample Tree")));
        WelcomeWindowTitleView *title = fixture.welcome->titleContainerView()->titleView();
        // Once the art has begun to come in.
        QTRY_VERIFY(!Deferred::isPending(title, QStringLiteral("addOrderInAnimations")));
        fixture.welcome->window()->grab().save(QStringLiteral(KW_BINARY_DIR "/WelcomeWindowAppearing.png"));
        // After the art and the version have come in.
        QTRY_COMPARE(title->versionOpacity(), 0.75);
        fixture.welcome->window()->grab().save(QStringLiteral(KW_BINARY_DIR "/WelcomeWindow.png"));
        // A further copy is saved only when the environment names a folder for it; otherwise the
        // picture stays in the build folder alone.
        if (const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            fixture.welcome->window()->grab().save(folder + QStringLiteral("/welcome-window.png"));
        fixture.welcome->window()->resize(520, 640);
        QCoreApplication::processEvents();
        // The title has to settle at the narrower width before the last picture is taken, with its
        // margin of 24 on all sides.
        QTRY_COMPARE(title->titleImageFrame(), title->rect().adjusted(24, 24, -24, -24));
        fixture.welcome->window()->grab().save(QStringLiteral(KW_BINARY_DIR "/WelcomeWindowNarrow.png"));
    }
};

KW_TEST_MAIN(TestWelcomeWindow)
#include "tst_welcomewindow.moc"
