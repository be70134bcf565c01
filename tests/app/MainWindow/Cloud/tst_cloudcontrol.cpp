// The cloud control of a tree's toolbar, its popover, the account in the preferences and the
// trees of the account in the welcome window, used as a user would against a loopback document
// server; then the control's own behaviour (views by state, width, badge, clicks) on a handler
// the test sets.

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "app/Application/Preferences/PreferencePaneCloudKit.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesCloudKitAvailableFileWidget.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlWidget.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {
using Handler = CloudKitCoordinatorDatabaseHandler;
using Widget = MainWindowToolbarCloudControlWidget;

// A handler whose state the test sets.
class StateHandler : public CloudKitCoordinatorDatabaseHandler
{
public:
    // The overrides return plain fields, so a test can combine state, text and syncing freely,
    // including combinations that no server would have to produce.
    int state() const override { return shownState; }
    QString localizedSyncState() const override { return syncText; }
    bool isCurrentlySyncing() const override { return syncing; }
    // Tells the delegates after the field has changed, so that a delegate reading state() back
    // gets the new value. Writing shownState directly is silent, which suits a handler that no
    // control has been given yet.
    void setState(int state)
    {
        shownState = state;
        tellDelegatesDidChangeState();
    }
    int shownState = NotSynchronised;
    // Null by default, which means no text at all. An empty string that is not null is a separate
    // case, and theControlFollowsTheHandler uses both.
    QString syncText;
    bool syncing = false;
};

void saveScreenshot(QWidget *widget, const QString &name)
{
    // Without the variable this does nothing, so the calls can stay in the tests. The result of
    // save() is dropped, so a picture that cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void clickControl(MainWindowToolbarCloudControl *control, Qt::KeyboardModifiers modifiers = {})
{
    // Aims at the background and not at the control's own centre: at the small width the
    // background covers 34 of the control's 200 pixels, and a click beside it does nothing.
    QTest::mouseClick(control, Qt::LeftButton, modifiers, control->backgroundView()->geometry().center());
}

// The cloud popover the control opened last, once it is open.
Widget *openPopover()
{
    // Assigned anew on each poll, because the topmost widget can change while waiting. After five
    // seconds the last value seen is returned: null if the topmost widget was no cloud popover, or
    // a popover that has not finished opening. Callers therefore check for null before they go on.
    Widget *widget = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            return (widget = qobject_cast<Widget *>(BaseFloatingWidget::currentTopmostWidget()))
                && widget->isOpen();
        },
        5000);
    return widget;
}

// Returns null both for a null popover and for a popover showing another kind of view. That makes
// it a test of which view is showing, and lets QTRY_VERIFY poll it until the wanted view has come.
template<class View>
View *contentOf(Widget *widget)
{
    return widget ? qobject_cast<View *>(widget->currentContentView()) : nullptr;
}

bool signIn(
    CloudKitCoordinator *coordinator, const QUrl &server, const QString &user, const QString &password)
{
    return signInAndWait(coordinator, server, user, password);
}

// Waits for the state and for the end of syncing together, since a state may be reached while work
// is still under way. If both already hold it returns at once, so after starting something wait
// for a state that differs from the present one.
bool settles(Handler *handler, int state, int milliseconds = 20000)
{
    return QTest::qWaitFor(
        [&] { return !handler->isCurrentlySyncing() && handler->state() == state; }, milliseconds);
}
} // namespace

// Qt Test calls init and cleanup around every test and every data row, also when a check has
// failed. The tests that need real replies call startServer and go through the shared coordinator;
// those with a StateHandler need neither server nor account.
class TestCloudControl : public QObject
{
    Q_OBJECT

private:
    // Null unless the running test has called startServer. Resetting it in the middle of a test is
    // how the server is made to vanish.
    std::unique_ptr<CouchTestServer> m_server;

    // On failure m_server stays set, because the callers read problem() from it for the text of
    // the skip. The _admin role is what separates alice from an ordinary user such as bob, who may
    // not create databases.
    bool startServer()
    {
        m_server = std::make_unique<CouchTestServer>();
        if (!m_server->isRunning())
            return false;
        return m_server->createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")});
    }

private slots:
    void init()
    {
        // The settings go before the manager starts, so that it does not start with those left by
        // the previous test.
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
    }
    void cleanup()
    {
        // Runs after failed and skipped tests too, so it has to cope with whatever they left open.
        // The account is signed out before the server stops, and resetting m_server does nothing
        // when the test started none.
        CloudKitCoordinator::sharedCloudKitCoordinator()->signOut();
        closeAlerts();
        BaseFloatingWidget::closeCurrentTopmostWidget();
        m_server.reset();
    }

    // Sign in from the preferences, turn sync on from the popover, another computer downloads the
    // tree, deletes the server's copy and the popover offers to detach; with the server stopped a
    // save keeps its data and the control says why.
    void signInTurnOnAndLoseTheServersCopy()
    {
        // A machine that cannot run the server skips the test with the reason and does not fail
        // it.
        if (!startServer())
            QSKIP(qPrintable(m_server->problem()));
        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();

        PreferencePaneCloudKit pane;
        pane.setNibName(QStringLiteral("PreferencePaneCloudKit"));
        pane.loadNib();
        QWidget *view = pane.contentView();
        QVERIFY(view);
        view->show();
        QTest::keyClicks(pane.addressField(), m_server->url().toString());
        QTest::keyClicks(pane.userField(), QStringLiteral("alice"));
        QTest::keyClicks(pane.passwordField(), QStringLiteral("alice-pw"));
        // The button is looked up by its object name, so renaming it in the pane breaks this step.
        QTest::mouseClick(
            view->findChild<QPushButton *>(QStringLiteral("cloudSignInButton")), Qt::LeftButton);
        // Signing in needs answers from the server, hence the polling, with more time than the
        // five seconds QTRY_VERIFY gives by default.
        QTRY_VERIFY_WITH_TIMEOUT(shared->isCloudKitAvailable(), 15000);
        QTRY_VERIFY(pane.statusLabel()->text().contains(QStringLiteral("alice")));
        // Once signed in, the pane neither keeps the password in its field nor takes another one.
        QVERIFY(pane.passwordField()->text().isEmpty());
        QVERIFY(!pane.passwordField()->isEnabled());
        saveScreenshot(view, QStringLiteral("PreferencesCloud"));
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->stringForKey(QLatin1String(CloudKitKeys::CloudKitUserNameKey)),
            QStringLiteral("alice"));
        // Goes through all the stored keys and not just the known ones, so a password saved under
        // a new name is found as well. A failure prints the key and not the value.
        for (const QString &key : defaults->allKeys())
            QVERIFY2(!defaults->objectForKey(key).toString().contains(QStringLiteral("alice-pw")),
                qPrintable(key));
        view->hide();

        // Opened only after the sign-in, so the control offers sync from the start. The fixture's
        // tree holds two persons, which the counts further down (2, then 3) build on.
        OpenDatabase database(QStringLiteral("Smith"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        MainWindowToolbarCloudControl *control = database.window->cloudControl();
        QVERIFY(control);
        Handler *handler = control->cloudKitDatabaseHandler();
        QVERIFY(handler);
        // QCOMPARE wants the same type on both sides, and state() returns an int, hence the
        // conversion of the enumerator.
        QCOMPARE(handler->state(), int(Handler::NotSynchronised));
        QCOMPARE(control->currentIconName(), QStringLiteral("CloudKitIcon"));
        QCOMPARE(control->backgroundView()->width(), MainWindowToolbarCloudControl::smallWidth);
        saveScreenshot(control, QStringLiteral("CloudControl-0"));

        clickControl(control);
        Widget *popover = openPopover();
        QVERIFY(popover);
        auto *enable = contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover);
        QVERIFY(enable);
        QVERIFY(enable->enableCloudKitButton()->isEnabled());
        saveScreenshot(popover->popoverWindow(), QStringLiteral("CloudPopover-Enable"));
        QTest::mouseClick(enable->enableCloudKitButton(), Qt::LeftButton);
        // The popover follows the state: the synchronised view replaces the offer.
        QTRY_VERIFY(contentOf<MainWindowToolbarCloudControlWidgetCloudKitContentView>(popover));
        // The same kind of view serves the pending first upload and the synchronised state, so its
        // appearance alone does not show that the upload is over.
        QVERIFY(settles(handler, Handler::Synchronised));
        // Fetched anew from the popover: the popover stays the same object while its content view
        // is replaced, so the pointer to the offer must not be used from here on.
        auto *synced = contentOf<MainWindowToolbarCloudControlWidgetCloudKitContentView>(popover);
        QTRY_VERIFY(synced->syncButton()->isEnabled());
        QVERIFY(synced->deleteOnCloudKitButton()->isEnabled());
        QVERIFY(synced->shareButton()->isEnabled());
        // isHidden() reads the button's own flag and does not depend on whether its parents are
        // showing. The popover was opened without Ctrl, so the repair commands stay away.
        QVERIFY(synced->repairPopupButton()->isHidden());
        QVERIFY(synced->syncStateMessage()->text().contains(QStringLiteral("127.0.0.1")));
        // The progress message and the width animation must both be over, or the icon check and
        // the picture would catch the control in between.
        QTRY_VERIFY(!control->isDisplayingMessage() && !control->isAnimating());
        QCOMPARE(control->currentIconName(), QStringLiteral("CloudKitIcon"));
        saveScreenshot(control, QStringLiteral("CloudControl-6"));
        saveScreenshot(popover->popoverWindow(), QStringLiteral("CloudPopover-CloudKit"));
        // Taken while the tree is still attached, since the prefix is needed after that too. The
        // server's database is named kinweave- followed by this prefix, and status 200 shows that
        // it exists.
        const QString zone = handler->zoneGroup().zonePrefix;
        QCOMPARE(m_server->call("GET", QStringLiteral("/kinweave-") + zone).first, 200);

        // Another computer of the account downloads it and deletes the server's copy.
        CloudKitCoordinator other(nullptr, false);
        QVERIFY(signIn(&other, m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        // The second copy has a folder of its own, apart from the databases folder in which this
        // computer keeps its trees.
        QTemporaryDir otherFolder;
        const QString otherPath = otherFolder.filePath(QStringLiteral("Smith.kwvpkg"));
        // Set from the completion callback, where an empty message means success. A failed
        // download leaves it false and so shows up as a timeout below. The callback captures it by
        // reference, so the variable has to outlive the request.
        bool downloaded = false;
        other.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            zone, [&](const Message &error) { downloaded = error.isEmpty(); }, otherPath);
        QTRY_VERIFY_WITH_TIMEOUT(downloaded, 20000);
        bool removed = false;
        // Gives requests left over from the download time to end, because the test server brings a
        // database back when one of them is under way during the deletion.
        QTest::qWait(300);
        other.removeCloudKitDatabaseOnCloudKitWithZonePrefix(
            zone, [&](const Message &error) { removed = error.isEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);

        // A sync here finds it gone: the popover tells so and offers to detach.
        QTest::mouseClick(synced->syncButton(), Qt::LeftButton);
        // The handler was synchronised when the button was clicked, so this cannot pass before the
        // sync has found the database missing.
        QVERIFY(settles(handler, Handler::GoneOnServer));
        auto *gone = contentOf<MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView>(popover);
        QVERIFY(gone);
        // Unlike isHidden(), isVisible() also needs all the parents to be showing, so this proves
        // that the view is really on screen in the popover.
        QVERIFY(gone->isVisible() && gone->detachButton()->isVisible());
        saveScreenshot(popover->popoverWindow(), QStringLiteral("CloudPopover-Gone"));
        QTest::mouseClick(gone->detachButton(), Qt::LeftButton);
        // Detaching takes effect within the click, so the state is compared without waiting, while
        // the change of view is polled for.
        QCOMPARE(handler->state(), int(Handler::NotSynchronised));
        QTRY_VERIFY(contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover));
        // Detaching cuts the link to the server and leaves the local tree alone: both persons are
        // still there.
        QCOMPARE(
            database.document->coreDataPackageController()->managedObjectContext()->personCountInContext(),
            2);

        // On again, then the server stops: the save keeps its data and the control says why.
        QTest::mouseClick(
            contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover)->enableCloudKitButton(),
            Qt::LeftButton);
        QVERIFY(settles(handler, Handler::Synchronised));
        popover->close();
        // Stopped before the edit, so that the save below finds no server. From here on m_server
        // is null and must not be used in this test.
        m_server.reset();
        CoreDataPackageController *package = database.document->coreDataPackageController();
        package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Offline"));
        // save() reports the local package, so it succeeds although the upload that follows
        // cannot. The new person makes the count 3.
        QVERIFY(package->save());
        QVERIFY(settles(handler, Handler::Paused));
        QCOMPARE(package->managedObjectContext()->personCountInContext(), 3);
        QVERIFY(!control->toolTip().isEmpty());
        // The usual tooltip would pass the check for a text above, so it is ruled out here: the
        // control has to give the reason for the pause.
        QVERIFY(control->toolTip()
            != ApplicationTexts::mainTableText(
                QStringLiteral("_MainWindow_CloudControlToolbarButtonTooltip")));
        // The closed popover must be gone first, because a click while one is still open only
        // closes it and would not open the next.
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        clickControl(control);
        popover = openPopover();
        QVERIFY(popover);
        auto *paused = contentOf<MainWindowToolbarCloudControlWidgetCloudKitContentView>(popover);
        QVERIFY(paused);
        // Deleting the server's copy is not on offer while sync is paused, as in the paused row of
        // thePopoverShowsTheViewOfTheState.
        QVERIFY(!paused->deleteOnCloudKitButton()->isEnabled());
        QVERIFY(!paused->syncStateMessage()->text().isEmpty());
        QVERIFY(paused->syncStateMessage()->isVisible());
        popover->close();
    }

    // An account of the server that may not create databases is told so in the popover when it
    // turns sync on, and nothing reaches the server.
    void anAccountThatMayNotCreateDatabasesIsToldSo()
    {
        if (!startServer())
            QSKIP(qPrintable(m_server->problem()));
        // Created without a role, unlike alice, so bob can sign in but is refused when a database
        // has to be created.
        QVERIFY(m_server->createUser(QStringLiteral("bob"), QStringLiteral("bob-pw")));
        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signIn(shared, m_server->url(), QStringLiteral("bob"), QStringLiteral("bob-pw")));
        OpenDatabase database(QStringLiteral("Berg"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        MainWindowToolbarCloudControl *control = database.window->cloudControl();
        QVERIFY(control);
        clickControl(control);
        Widget *popover = openPopover();
        QVERIFY(popover);
        auto *enable = contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover);
        QVERIFY(enable);
        QTest::mouseClick(enable->enableCloudKitButton(), Qt::LeftButton);
        // The refusal leaves the handler not synchronised, so the offer is not replaced and its
        // pointer stays good for reading the message.
        QTRY_VERIFY(
            enable->cloudKitBelowLogoMessage()->text().contains(QStringLiteral("may not create databases")));
        QVERIFY(enable->cloudKitBelowLogoMessage()->text().contains(QStringLiteral("bob")));
        QCOMPARE(control->cloudKitDatabaseHandler()->state(), int(Handler::NotSynchronised));
        saveScreenshot(popover->popoverWindow(), QStringLiteral("CloudPopover-MayNotCreate"));
        // The server itself is asked, since the handler's state alone would not show a database
        // created before the refusal. The call returns the status and the JSON body, here an array
        // of names.
        const auto databases = m_server->call("GET", QStringLiteral("/_all_dbs"));
        for (const QJsonValue &name : databases.second.array())
            QVERIFY2(!name.toString().startsWith(QStringLiteral("kinweave-")), qPrintable(name.toString()));
        popover->close();
    }

    // A tree of the account that is not on this computer shows in the welcome window; its popover
    // downloads it.
    void theWelcomeWindowDownloadsATreeOfTheAccount()
    {
        if (!startServer())
            QSKIP(qPrintable(m_server->problem()));
        // Two trees go up from another computer, which then goes away (the test server, unlike
        // CouchDB, brings a database back when a request of it is under way while it is deleted).
        QString zone, second;
        {
            // This block bounds the life of the other computer: its coordinator and folder are
            // gone before the shared coordinator signs in.
            CloudKitCoordinator other(nullptr, false);
            QVERIFY(signIn(&other, m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
            QTemporaryDir otherFolder;
            // The order matters: Miller's prefix goes into zone, which is still empty, and Jones's
            // into second, because zone is filled by then. The first tree is downloaded later and
            // the second deleted.
            for (const QString &name : {QStringLiteral("Miller"), QStringLiteral("Jones")}) {
                CoreDataPackageController *upload =
                    CoreDataPackageController::getOrCreatePackageControllerForURL(
                        otherFolder.filePath(name + QStringLiteral(".kwvpkg")));
                QVERIFY(upload->open());
                // Three persons in each tree, the number checked again after the download.
                for (const char *first : {"Ada", "Ben", "Cid"})
                    upload->managedObjectContext()->createNewPerson()->setFirstName(QLatin1String(first));
                QVERIFY(upload->save());
                // No window opens the document here, so the test reports it to the coordinator
                // itself and receives the handler that a window's control would use.
                Handler *uploader = other.documentsHasBeenOpenedForCoreDataPackageController(upload);
                uploader->enableCloudKitSync();
                QVERIFY(settles(uploader, Handler::Synchronised));
                (zone.isEmpty() ? zone : second) = uploader->zoneGroup().zonePrefix;
                // Let go inside the loop, before the temporary folder that holds the package is
                // removed at the end of the block.
                CoreDataPackageController::removePackageController(upload);
            }
            other.teardown();
        }
        // Time for the last requests of the uploads to end, since one of these databases is
        // deleted further down.
        QTest::qWait(500);

        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signIn(shared, m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        QTRY_VERIFY(shared->zoneGroupsHaveBeenSuccessfullyQueried());

        ControllerFixture fixture;
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
        WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
        welcome->open();
        // Assigned inside the polled condition, so it holds the tile found by the last poll. A
        // tree that is only on the server has the identifier cloud: plus its prefix; a tree on
        // this computer has its file path.
        WelcomeWindowDatabasesDatabaseFileView *tile = nullptr;
        QTRY_VERIFY(
            (tile = qobject_cast<WelcomeWindowDatabasesDatabaseFileView *>(
                 welcome->databasesView()->findFileViewForIdentifier(QStringLiteral("cloud:") + zone))));
        QCOMPARE(
            tile->databaseInfo()->databaseType(), int(DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase));
        QCOMPARE(tile->databaseInfo()->databaseName(), QStringLiteral("Miller"));
        // A fixed point in the tile's own coordinates, so a change to the tile's layout or size
        // may call for another one.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTRY_VERIFY(tile->currentWidget() && tile->currentWidget()->isOpen());
        auto *popover =
            qobject_cast<WelcomeWindowDatabasesCloudKitAvailableFileWidget *>(tile->currentWidget());
        QVERIFY(popover);
        saveScreenshot(popover->popoverWindow(), QStringLiteral("WelcomeCloudOnlyPopover"));
        QTest::mouseClick(popover->downloadButton(), Qt::LeftButton);
        // A popover that is still closing may count as open, so it is enough that it is no longer
        // the topmost one.
        QVERIFY(!popover->isOpen() || BaseFloatingWidget::currentTopmostWidget() != popover);

        const QString path = databasesFolder() + QStringLiteral("/Miller.kwvpkg");
        // The tree changes identity in the list: the entry with the path appears and the one with
        // the prefix goes. The package is opened only after the coordinator has finished with the
        // zone, so that the test does not read a download under way.
        QTRY_VERIFY_WITH_TIMEOUT(welcome->databasesView()->findFileViewForIdentifier(path), 20000);
        QTRY_VERIFY(!welcome->databasesView()->findFileViewForIdentifier(QStringLiteral("cloud:") + zone));
        QTRY_VERIFY(!shared->isDownloadingZone(zone));
        CoreDataPackageController *downloaded =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(downloaded->open());
        QCOMPARE(downloaded->managedObjectContext()->personCountInContext(), 3);
        // The downloaded package remembers the prefix of the zone it came from, which ties it to
        // the same database on the server.
        QCOMPARE(downloaded
                     ->metadataValueForKey(
                         QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix))
                     .toString(),
            zone);
        CoreDataPackageController::removePackageController(downloaded);

        // Deleted from its popover (after the confirmation), the tree goes from the server and the list.
        QTRY_VERIFY(
            (tile = qobject_cast<WelcomeWindowDatabasesDatabaseFileView *>(
                 welcome->databasesView()->findFileViewForIdentifier(QStringLiteral("cloud:") + second))));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(90, 90));
        QTRY_VERIFY(tile->currentWidget() && tile->currentWidget()->isOpen());
        popover = qobject_cast<WelcomeWindowDatabasesCloudKitAvailableFileWidget *>(tile->currentWidget());
        QVERIFY(popover);
        QTest::mouseClick(popover->deleteButton(), Qt::LeftButton);
        // The alert is looked for after the click has returned, so the click must not open it with
        // a blocking exec(), or the test would hang there.
        QMessageBox *confirm = nullptr;
        QTRY_VERIFY((confirm = visibleMessageBox(QStringLiteral("DeleteDatabaseAlert"))));
        buttonTitled(confirm, L("CoreCommon", "_Common_DeleteButton"))->click();
        // (Asked only once the deletion answered: the test server brings back a database that a
        // request reads while it is deleted.)
        QTRY_COMPARE_WITH_TIMEOUT(shared->zones().size(), 1, 10000);
        // One zone is left, that of Miller, which was downloaded and not deleted. The 404 shows
        // that the other database is gone from the server and not merely from the list.
        QCOMPARE(m_server->call("GET", QStringLiteral("/kinweave-") + second).first, 404);
        QTRY_VERIFY(!welcome->databasesView()->findFileViewForIdentifier(QStringLiteral("cloud:") + second));
        welcome->close();
    }

    // The popover's view for each state of the handler, and a change while it is open.
    void thePopoverShowsTheViewOfTheState_data()
    {
        // The states are the raw numbers of the handler's enumeration, for example 4 for
        // GoneOnServer and 6 for Synchronised, so renumbering it breaks both data tables.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleteEnabled");
        // The same view as when synchronised, but without the delete button enabled: no first
        // upload has been completed yet.
        QTest::newRow("first upload pending") << 1 << int(Widget::CloudKit) << false;
        QTest::newRow("must save first") << 2 << int(Widget::NeedToSaveFirst) << false;
        QTest::newRow("gone") << 4 << int(Widget::GoneOnCloudKit) << false;
        QTest::newRow("other account") << 5 << int(Widget::DifferentAccount) << false;
        QTest::newRow("synchronised") << 6 << int(Widget::CloudKit) << true;
        QTest::newRow("down") << 7 << int(Widget::CloudKit) << true;
        QTest::newRow("up") << 8 << int(Widget::CloudKit) << true;
        QTest::newRow("both") << 9 << int(Widget::CloudKit) << true;
        QTest::newRow("paused") << 10 << int(Widget::CloudKit) << false;
        // Off, and no saved package: it has to be saved first.
        QTest::newRow("off, never saved") << 0 << int(Widget::NeedToSaveFirst) << false;
    }
    void thePopoverShowsTheViewOfTheState()
    {
        QFETCH(int, state);
        QFETCH(int, kind);
        QFETCH(bool, deleteEnabled);
        StateHandler handler;
        // Set directly and not through setState, since the control reads it when it is given the
        // handler.
        handler.shownState = state;
        // The order of these locals matters, as they are destroyed in reverse. The control goes
        // first and leaves its parent, so the host does not delete an object on the stack, and the
        // handler outlives the control that uses it.
        QWidget host;
        MainWindowToolbarCloudControl control(QRect(0, 0, 200, 32), nullptr);
        control.setParent(&host);
        control.setCloudKitDatabaseHandler(&handler);
        host.resize(300, 60);
        host.show();
        clickControl(&control);
        Widget *popover = openPopover();
        QVERIFY(popover);
        QCOMPARE(int(popover->currentContentView()->kind()), kind);
        // Only this view has the delete button, so for rows with another kind the deleteEnabled
        // column is not read.
        if (auto *view = contentOf<MainWindowToolbarCloudControlWidgetCloudKitContentView>(popover))
            QCOMPARE(view->deleteOnCloudKitButton()->isEnabled(), deleteEnabled);
        if (state == 1) {
            // 1 to 4 while open: the gone view takes the place and the popover its size.
            handler.setState(Handler::GoneOnServer);
            // Compared without waiting: the popover changes its view within setState, through the
            // delegates.
            QCOMPARE(int(popover->currentContentView()->kind()), int(Widget::GoneOnCloudKit));
            QCOMPARE(popover->contentView()->size(), popover->currentContentView()->size());
        } else if (state == 6) {
            // 6 to 7 keeps the view.
            QWidget *before = popover->currentContentView();
            handler.setState(Handler::Downloading);
            // The pointers are compared, not the kinds, so building a new view of the same kind
            // would fail here.
            QCOMPARE(popover->currentContentView(), before);
        }
        // Pictures of the two views that the tests against the server do not reach. The row's name
        // becomes the file's name: "must save first" is saved as CloudPopover-must-save-first.
        if (state == 2 || state == 5)
            saveScreenshot(popover->popoverWindow(),
                QStringLiteral("CloudPopover-")
                    + QString::fromLatin1(QTest::currentDataTag())
                          .replace(QLatin1Char(' '), QLatin1Char('-')));
        popover->close();
        // Waits until the popover is really gone, or the click of the next row would only close
        // it.
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }

    // Ctrl held while clicking shows the repair commands; they go to the handler.
    void ctrlRevealsTheRepairCommands()
    {
        StateHandler handler;
        handler.shownState = Handler::Synchronised;
        QWidget host;
        MainWindowToolbarCloudControl control(QRect(0, 0, 200, 32), nullptr);
        control.setParent(&host);
        control.setCloudKitDatabaseHandler(&handler);
        host.show();
        // The modifier goes with the click that opens the popover, and the view that comes up
        // already has the commands showing.
        clickControl(&control, Qt::ControlModifier);
        Widget *popover = openPopover();
        auto *view = contentOf<MainWindowToolbarCloudControlWidgetCloudKitContentView>(popover);
        QVERIFY(view);
        QVERIFY(!view->repairPopupButton()->isHidden());
        QCOMPARE(view->repairPopupButton()->menu()->actions().size(), 3);
        popover->close();
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }

    // The message, icon and badge by state; the width grows and shrinks without overshooting.
    void theControlFollowsTheHandler_data()
    {
        // The up and down columns are read only for rows with a badge. Row 8, for example, expects
        // a badge with the up arrow alone.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("syncText");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("0 off") << 0 << QString() << false << false << false;
        QTest::newRow("6 synchronised") << 6 << QString() << false << false << false;
        QTest::newRow("7 down") << 7 << QStringLiteral("Downloading…") << true << false << true;
        QTest::newRow("8 up") << 8 << QStringLiteral("Uploading 40%") << true << true << false;
        QTest::newRow("9 both") << 9 << QStringLiteral("Downloading…") << true << true << true;
        QTest::newRow("10 paused") << 10 << QString() << false << false << false;
    }
    void theControlFollowsTheHandler()
    {
        QFETCH(int, state);
        QFETCH(QString, syncText);
        QFETCH(bool, badge);
        QFETCH(bool, up);
        QFETCH(bool, down);
        // Switched off before the control exists, so that it takes its width at once. If a failed
        // check returns early, the removal at the end is skipped and init clears the setting
        // before the next row.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            false, QLatin1String(GUIAnimations::animateGUIElementsKey));
        StateHandler handler;
        handler.shownState = state;
        handler.syncText = syncText;
        handler.syncing = !syncText.isEmpty();
        QWidget host;
        host.resize(220, 40);
        MainWindowToolbarCloudControl control(QRect(0, 0, 200, 32), nullptr);
        control.setParent(&host);
        control.setCloudKitDatabaseHandler(&handler);
        host.show();
        QCOMPARE(control.isDisplayingMessage(), !syncText.isEmpty());
        // Message and icon exclude each other: the icon is there exactly when there is no sync
        // text.
        QCOMPARE(control.currentIcon() != nullptr, syncText.isEmpty());
        QCOMPARE(control.badgeView() != nullptr, badge);
        if (badge) {
            QCOMPARE(control.badgeView()->showUpArrow(), up);
            QCOMPARE(control.badgeView()->showDownArrow(), down);
        }
        // Without animations the width is where it goes at once.
        QVERIFY(!control.isAnimating());
        // The small width is 34 and the full one is the control's own 200, so "Uploading 40%"
        // gives 200 and no text gives 34.
        QCOMPARE(control.backgroundView()->width(), syncText.isEmpty() ? 34 : 200);
        if (!syncText.isEmpty())
            QVERIFY(control.currentMessage()->progressIndicator());
        saveScreenshot(&control, QStringLiteral("CloudControl-") + QString::number(state));
        // The text goes (empty, not none): the icon comes back at the small width.
        if (!syncText.isEmpty()) {
            // syncing stays true here, so it is the empty text that ends the message and not the
            // end of syncing. The badge goes because state 6 has none.
            handler.syncText = QStringLiteral("");
            handler.setState(Handler::Synchronised);
            QVERIFY(!control.isDisplayingMessage());
            QVERIFY(control.currentIcon());
            QCOMPARE(control.backgroundView()->width(), 34);
            QVERIFY(!control.badgeView());
        }
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(GUIAnimations::animateGUIElementsKey));
    }

    // The steps are called by hand with the time they stand for, and no event loop runs meanwhile,
    // so the result does not depend on the speed of the machine or on a real timer.
    void theWidthApproachesItsTargetAndStopsOnIt()
    {
        StateHandler handler;
        QWidget host;
        MainWindowToolbarCloudControl control(QRect(0, 0, 200, 32), nullptr);
        control.setParent(&host);
        control.setCloudKitDatabaseHandler(&handler);
        // The target is a width in pixels and elapsed the seconds handed to each step.
        struct Leg
        {
            int target;
            double elapsed;
        };
        // Steps of 16 ms (smooth), then of a whole second (a stalled timer): the width never passes
        // its target, ends on it exactly, and a new target midway keeps going from where it is.
        for (const Leg &leg : {Leg {200, 0.016}, Leg {34, 0.016}, Leg {200, 1.0}, Leg {34, 0.5}}) {
            // Each leg starts where the one before ended, so the targets have to alternate. With
            // two equal targets in a row there would be nothing left to animate.
            control.startAnimationWithTargetWidth(leg.target);
            QVERIFY(control.isAnimating());
            const double start = control.currentWidth();
            control.animationStep(-1); // the first step after a start stands still
            QCOMPARE(control.currentWidth(), start);
            int steps = 0;
            double previous = start;
            // The limit keeps an animation that never arrives from hanging the test: 1000 steps of
            // 0.016 seconds are 16 seconds of animation, after which the check below the loop
            // fails.
            while (control.isAnimating() && steps < 1000) {
                control.animationStep(leg.elapsed);
                const double now = control.currentWidth();
                // Each step is held against the one before and against the target, so both a move
                // backwards and an overshoot fail, in either direction.
                if (leg.target > start)
                    QVERIFY(now >= previous && now <= leg.target);
                else
                    QVERIFY(now <= previous && now >= leg.target);
                previous = now;
                ++steps;
                // Halfway along the first leg it turns back.
                if (leg.target == 200 && leg.elapsed < 0.1 && steps == 5) {
                    control.startAnimationWithTargetWidth(34);
                    QVERIFY(control.isAnimating());
                    control.animationStep(-1);
                    control.startAnimationWithTargetWidth(200);
                    control.animationStep(-1);
                }
            }
            QVERIFY(!control.isAnimating());
            QCOMPARE(control.currentWidth(), double(leg.target));
            // The background takes whole pixels while the animation counts in fractions, so the
            // width on screen is checked as well.
            QCOMPARE(control.backgroundView()->width(), leg.target);
        }
    }

    // A click while a popover is open only closes it; the next one opens the cloud popover. A click
    // beside the background does nothing.
    void aClickWithAPopoverOpenOnlyClosesIt()
    {
        StateHandler handler;
        handler.shownState = Handler::Synchronised;
        QWidget host;
        host.resize(300, 200);
        MainWindowToolbarCloudControl control(QRect(0, 0, 200, 32), nullptr);
        control.setParent(&host);
        control.setCloudKitDatabaseHandler(&handler);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Half of the height of 32 is 16, so the point misses the background only sideways: x = 10
        // is within the control but beside the 34 pixels of the background.
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(10, 16));
        QVERIFY(!BaseFloatingWidget::currentTopmostWidget());

        // A plain floating widget and not a cloud popover, because the click has to close whatever
        // popover is open, not just the control's own.
        auto *other = new BaseFloatingWidget;
        auto *content = new QLabel(QStringLiteral("Another popover"));
        content->resize(120, 40);
        other->setContentView(content);
        other->showAttachedToView(&host, QSizeF(), BaseFloatingWidget::MaxYEdge);
        QTRY_VERIFY(other->isOpen());
        clickControl(&control);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        // The click that closed the other popover must not have opened the cloud popover in its
        // place.
        QVERIFY(!qobject_cast<Widget *>(BaseFloatingWidget::currentTopmostWidget()));
        // Nothing is open any more, so the same click now opens the cloud popover.
        clickControl(&control);
        Widget *popover = openPopover();
        QVERIFY(popover);
        popover->close();
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
KW_TEST_MAIN(TestCloudControl)
#include "tst_cloudcontrol.moc"
