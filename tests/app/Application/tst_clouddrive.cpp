// Whole trees kept in the cloud account's private database against a loopback document server:
// moved in from the toolbar's cloud popover, saved on two computers from one version, and the
// versions dialog that settles it before the tree opens.

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlWidget.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CloudDrive.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/PackageFileVersions.h"

#include "platform/Localization.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {
using Widget = MainWindowToolbarCloudControlWidget;

// The account is fixed, so two coordinators signed in through here belong to the same user and
// meet in the same private database. That is what lets one process play two computers.
bool signIn(CloudKitCoordinator *coordinator, const QUrl &server)
{
    return signInAndWait(coordinator, server, QStringLiteral("alice"), QStringLiteral("alice-pw"));
}

// Turns the callback of connectAccount into a plain answer, waiting up to 20 seconds. An empty
// message stands for success, and the message is read after the wait has seen done set, so a
// timeout gives false without looking at it.
bool connected(CloudDrive *drive)
{
    bool done = false;
    Message result;
    drive->connectAccount([&](const Message &error) {
        result = error;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 20000) && result.isEmpty() && drive->isAvailable();
}

// The popover is looked up again at every poll, because it becomes the topmost floating widget
// some time after the click. On a timeout the result is whatever the last poll found: null, or a
// popover that is not open yet.
Widget *openPopoverOf(MainWindowToolbarCloudControl *control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->backgroundView()->geometry().center());
    Widget *popover = nullptr;
    (void)QTest::qWaitFor([&] {
        return (popover = qobject_cast<Widget *>(BaseFloatingWidget::currentTopmostWidget()))
            && popover->isOpen();
    });
    return popover;
}

// Gives the popover's current page if it is a View, otherwise null, also for a null popover. The
// tests use the null to tell which page is showing. The popover changes pages when a tree moves in
// or out of the drive, so the page has to be asked for again after a move.
template<class View>
View *contentOf(Widget *popover)
{
    return popover ? qobject_cast<View *>(popover->currentContentView()) : nullptr;
}

// True means that the fetch has called back within 20 seconds. The message it brings is not looked
// at, so callers check the outcome themselves, by the versions or packages found afterwards.
bool fetched(CloudDrive *drive)
{
    bool done = false;
    drive->fetch([&](const Message &) { done = true; });
    return QTest::qWaitFor([&] { return done; }, 20000);
}

// Reads the names through a package controller and removes that controller again, so the tests
// call this for packages that no open document is using. The names are sorted to make comparisons
// independent of the order in which persons come back. A package that does not open gives an empty
// list, as does one without persons.
QStringList firstNamesIn(const QString &path)
{
    QStringList names;
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    if (package->isOpen() || package->open())
        for (Person *person : package->managedObjectContext()->allPersonsInContext())
            names.append(person->firstName());
    CoreDataPackageController::removePackageController(package);
    names.sort();
    return names;
}

// The versions dialog runs its own loop: what the test does there runs from a timer once it shows.
struct ConflictsDialog
{
    // Set as soon as the dialog is found, before its button is clicked. The tests wait for it
    // first, because the other fields mean nothing until then.
    bool seen = false;
    QString title;
    // The first column in table order: row 0 is the current version, and the conflict versions
    // follow, so two conflicts give three rows.
    QStringList rows;
    QString error;
    // Stays false when the click closes or destroys the dialog; true means the click was refused
    // and the dialog kept its place.
    bool stillOpenAfterClick = false;

    // choose: the row to keep (-1: keep all); closeAfter: close it afterwards if it is still open.
    void whenShown(int choose, bool closeAfter = false)
    {
        // Has to be called before the document is opened, since the opening call may not return
        // while the dialog is up. The timer has no parent and deletes itself once the dialog has
        // shown. The handler writes into this object, which must therefore live until then.
        auto *timer = new QTimer;
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, choose, closeAfter] {
            // A guarded pointer, because the click below can end the dialog and delete it. It
            // turns null in that case, and the check after the click then leaves before touching
            // the label.
            QPointer<QDialog> dialog;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->objectName() == QLatin1String("iCloudConflictsSheet"))
                    dialog = qobject_cast<QDialog *>(widget);
            if (!dialog)
                return;
            // Stopped before the click, which may run event loops of its own: a further timeout
            // there would find the same dialog and append its rows a second time.
            timer->stop();
            timer->deleteLater();
            seen = true;
            // Title and rows are copied now because the dialog may be gone after the click.
            title = dialog->windowTitle();
            auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("conflictsTableView"));
            for (int row = 0; row < table->rowCount(); ++row)
                rows.append(table->item(row, 0)->text());
            // Of the three ways the tests call this, just the plain keep-all case takes the
            // picture, so the later dialogs do not overwrite it.
            if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR") && choose < 0 && !closeAfter)
                dialog->grab().save(
                    qEnvironmentVariable("KW_SCREENSHOT_DIR") + QStringLiteral("/CloudDriveConflicts.png"));
            // The resolve button works on the selected row, so the selection comes first. With
            // choose at 1 that is the first conflict version, the row below the current one.
            if (choose >= 0)
                table->selectRow(choose);
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(choose >= 0 ? QStringLiteral("resolveConflictButton")
                                                             : QStringLiteral("keepAllVersionsButton")),
                Qt::LeftButton);
            if (!dialog)
                return;
            stillOpenAfterClick = dialog->isVisible();
            auto *label = dialog->findChild<QLabel *>(QStringLiteral("errorLabel"));
            // The label counts as an error when it is not explicitly hidden. With no label, or a
            // hidden one, the text is empty, which the keep-all test takes as success.
            error = label && !label->isHidden() ? label->text() : QString();
            // A dialog that refused the click would go on running its loop and hold up the test,
            // so the caller can have it rejected here, after its state has been recorded.
            if (closeAfter && dialog->isVisible())
                dialog->reject();
        });
        timer->start();
    }
};
} // namespace

// The shared drive plays computer A; a second CloudDrive with its own coordinator, temporary
// folder and computer name plays Office. Both work on one server database, and neither sees the
// other's saves before it fetches. The tests that need the server are skipped when it does not
// run.
class TestCloudDrive : public QObject
{
    Q_OBJECT

private slots:
    // The drive is a shared object that outlives a single test, so its folder is emptied along
    // with the databases folder. A package left there would show up in the next test's
    // packagePaths, which is compared exactly.
    void init()
    {
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
        clearFolder(CloudDrive::sharedCloudDrive()->folder());
    }
    // Runs after failed tests too. A failed check returns before the test closes its popover, and
    // a remaining sign-in would enable the button that the signed-out test expects to be off.
    void cleanup()
    {
        CloudKitCoordinator::sharedCloudKitCoordinator()->signOut();
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    // Signed out, the popover's move button is off and says why.
    void theMoveButtonTellsWhyItIsOff()
    {
        OpenDatabase database(QStringLiteral("Berg"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        Widget *popover = openPopoverOf(database.window->cloudControl());
        auto *enable = contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover);
        QVERIFY(enable);
        QVERIFY(!enable->moveToICloudDriveButton()->isEnabled());
        QVERIFY(enable->moveToICloudDriveMessage()->isVisible());
        QVERIFY(enable->moveToICloudDriveMessage()->text().contains(QStringLiteral("Sign in")));
        popover->close();
    }

    // A moves Family into the drive from the popover; A and Office save from one version. Keep all
    // makes a tree of each of Office's versions and opens nothing; keep one opens the tree with the
    // chosen version; a copy into a folder that cannot be written to removes no version.
    void twoComputersSaveFromOneVersion()
    {
        CouchTestServer server;
        if (!server.isRunning())
            QSKIP(qPrintable(server.problem()));
        signInToDriveAsAdmin(server);
        // A failed QVERIFY inside the helper returns from the helper alone, so the failure has to
        // be asked for here to stop this test as well.
        if (QTest::currentTestFailed())
            return;
        CloudDrive *drive = CloudDrive::sharedCloudDrive();
        QCOMPARE(drive->databaseName(), QStringLiteral("kinweave-drive-alice"));

        QString path;
        {
            OpenDatabase database(QStringLiteral("Family"));
            QVERIFY(database.window);
            database.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(database.window));
            Widget *popover = openPopoverOf(database.window->cloudControl());
            auto *enable = contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover);
            QVERIFY(enable);
            QVERIFY(enable->moveToICloudDriveButton()->isEnabled());
            QVERIFY(enable->moveToICloudDriveMessage()->isHidden());
            QTest::mouseClick(enable->moveToICloudDriveButton(), Qt::LeftButton);
            CoreDataPackageController *package = database.document->coreDataPackageController();
            // The same package controller follows the tree into the drive, so its url is read
            // after the click. The comparison does not wait: the move itself is done within the
            // click, and the upload follows in the background.
            path = package->url();
            QCOMPARE(path, drive->folder() + QStringLiteral("/Family.kwvpkg"));
            QVERIFY(!QFileInfo::exists(database.path));
            auto *inDrive = contentOf<MainWindowToolbarCloudControlWidgetiCloudContentView>(popover);
            QVERIFY(inDrive);
            QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(path), 15000);
            // The label is polled separately because its text may change a little after the upload
            // has ended.
            QTRY_COMPARE(inDrive->iCloudDriveStatusLabel()->text(),
                ApplicationTexts::mainTableText(
                    QStringLiteral("_MainWindowToolbarCloudControlWidgetiCloudContentView_InSync")));
            if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
                popover->popoverWindow()->grab().save(
                    qEnvironmentVariable("KW_SCREENSHOT_DIR") + QStringLiteral("/CloudPopover-Drive.png"));
            popover->close();
            // The document's id is the word package, a colon and the package's file name. The
            // colon is written as %3A in the address.
            const auto document =
                server.call("GET", QStringLiteral("/kinweave-drive-alice/package%3AFamily.kwvpkg"));
            QCOMPARE(document.first, 200);
            QCOMPARE(document.second.object().value(QStringLiteral("savingComputer")).toString(),
                drive->computerName());
            QVERIFY(document.second.object().value(QStringLiteral("_attachments")).toObject().size() >= 1);

            // Office fetches it.
            CloudKitCoordinator officeAccount(nullptr, false);
            // Office signs in with a coordinator of its own. Coordinator and folder are declared
            // before the drive that uses them, so they are destroyed after it.
            QVERIFY(signIn(&officeAccount, server.url()));
            QTemporaryDir officeFolder;
            CloudDrive office(&officeAccount, officeFolder.path(), QStringLiteral("Office"));
            QVERIFY(connected(&office));
            // No fetch is asked for here: the package is expected to be in Office's folder by the
            // time connectAccount has called back.
            const QString officePath = office.folder() + QStringLiteral("/Family.kwvpkg");
            QCOMPARE(firstNamesIn(officePath),
                QStringList({QStringLiteral("Person 0"), QStringLiteral("Person 1")}));

            // A saves first; then Office saves twice from the version it fetched.
            package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Ann"));
            QVERIFY(package->save());
            // A's upload has to finish before Office saves. That order makes A's version, with
            // Ann, the current one and turns Office's later saves into conflicts.
            QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(path), 15000);
            CoreDataPackageController *officePackage =
                CoreDataPackageController::getOrCreatePackageControllerForURL(officePath);
            QVERIFY(officePackage->open());
            // Office never fetches Ann's version, so both saves become conflict versions. The
            // first holds Person 0, Person 1 and Otto, the second Olga as well, since it builds on
            // the first.
            for (const QString &name : {QStringLiteral("Otto"), QStringLiteral("Olga")}) {
                officePackage->managedObjectContext()->createNewPerson()->setFirstName(name);
                QVERIFY(officePackage->save());
                QTRY_VERIFY_WITH_TIMEOUT(!office.isUploading(officePath), 15000);
            }
            CoreDataPackageController::removePackageController(officePackage);
            QTRY_COMPARE_WITH_TIMEOUT(
                conflictDocumentsOn(server), 2, 10000); // both kept beside the package, none dropped
            database.document->close();
        }

        // A's next start: the dialog lists the current version and Office's; keep all.
        QVERIFY(fetched(drive));
        QCOMPARE(PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(path).size(), 2);
        {
            ControllerFixture fixture(true);
            ConflictsDialog dialog;
            dialog.whenShown(-1);
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
            QTRY_VERIFY_WITH_TIMEOUT(dialog.seen, 5000);
            QCOMPARE(dialog.title, QStringLiteral("Family"));
            QCOMPARE(dialog.rows.size(), 3);
            QVERIFY(dialog.rows.at(0).contains(drive->computerName()));
            QCOMPARE(dialog.rows.mid(1), QStringList({QStringLiteral("Office"), QStringLiteral("Office")}));
            QVERIFY(dialog.error.isEmpty());
            QVERIFY(!fixture.controller->documentForURL(path));
            // A copy is named after the tree and the computer that saved it, and a number is added
            // when that name is taken: Family Office, then Family Office 1.
            const QString first = databasesFolder() + QStringLiteral("/Family Office.kwvpkg");
            const QString second = databasesFolder() + QStringLiteral("/Family Office 1.kwvpkg");
            // Which version gets the plain name is left open. The names of each copy are joined
            // into one string and the two strings sorted, so either order passes.
            QStringList copies {
                firstNamesIn(first).join(QLatin1Char(',')), firstNamesIn(second).join(QLatin1Char(','))};
            copies.sort();
            QCOMPARE(copies,
                QStringList({QStringLiteral("Olga,Otto,Person 0,Person 1"),
                    QStringLiteral("Otto,Person 0,Person 1")}));
            QVERIFY(PackageFileVersions::otherVersionsOfItemAtURL(path).isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(conflictDocumentsOn(server), 0, 10000);
            // Keeping all leaves the package itself at A's version: Ann is there, Otto and Olga
            // are in the copies alone.
            QCOMPARE(firstNamesIn(path),
                QStringList({QStringLiteral("Ann"), QStringLiteral("Person 0"), QStringLiteral("Person 1")}));
        }

        // Office saves once more from its stale version: keep Office's, and the tree opens with it.
        CloudKitCoordinator officeAccount(nullptr, false);
        QVERIFY(signIn(&officeAccount, server.url()));
        QTemporaryDir officeFolder;
        CloudDrive office(&officeAccount, officeFolder.path(), QStringLiteral("Office"));
        QVERIFY(connected(&office));
        const QString officePath = office.folder() + QStringLiteral("/Family.kwvpkg");
        // Office connected once, above, and does not fetch again, so whatever A uploads afterwards
        // makes its base stale: first the version with Bea, later the one that was chosen in the
        // dialog. A failed check in here leaves just the lambda; the conflict count compared after
        // the call shows it.
        auto officeSavesFromAStaleVersion = [&](const QString &name) {
            // Another computer had saved the version Office starts from.
            CoreDataPackageController *officePackage =
                CoreDataPackageController::getOrCreatePackageControllerForURL(officePath);
            QVERIFY(officePackage->open());
            officePackage->managedObjectContext()->createNewPerson()->setFirstName(name);
            QVERIFY(officePackage->save());
            QTRY_VERIFY_WITH_TIMEOUT(!office.isUploading(officePath), 15000);
            CoreDataPackageController::removePackageController(officePackage);
        };
        {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Bea"));
            QVERIFY(package->save());
            QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(path), 15000);
            CoreDataPackageController::removePackageController(package);
        }
        officeSavesFromAStaleVersion(QStringLiteral("Oskar"));
        QTRY_COMPARE_WITH_TIMEOUT(conflictDocumentsOn(server), 1, 10000);
        QVERIFY(fetched(drive));
        {
            ControllerFixture fixture(true);
            ConflictsDialog dialog;
            dialog.whenShown(1);
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
            QTRY_VERIFY_WITH_TIMEOUT(dialog.seen, 5000);
            QCOMPARE(dialog.rows.size(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(fixture.controller->documentForURL(path), 10000);
            MyDocument *document = fixture.controller->documentForURL(path);
            QStringList names;
            for (Person *person :
                document->coreDataPackageController()->managedObjectContext()->allPersonsInContext())
                names.append(person->firstName());
            // Oskar present and Bea absent shows that the chosen version replaced the current one
            // and that the two were not merged.
            QVERIFY2(names.contains(QStringLiteral("Oskar")) && !names.contains(QStringLiteral("Bea")),
                qPrintable(names.join(QLatin1Char(','))));
            QVERIFY(PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(path).isEmpty());
            // The chosen version went up as the package.
            QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(path), 15000);
            document->close();
        }

        // A copy that cannot be written stops before any version is resolved or removed.
        officeSavesFromAStaleVersion(QStringLiteral("Olaf"));
        QTRY_COMPARE_WITH_TIMEOUT(conflictDocumentsOn(server), 1, 10000);
        QVERIFY(fetched(drive));
        QCOMPARE(PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(path).size(), 1);
        {
            ControllerFixture fixture(true);
            ConflictsDialog dialog;
            // The copy is going to fail and the dialog to stay open, so it is closed afterwards to
            // let the opening call come to its end.
            dialog.whenShown(-1, true);
            // Root writes into any folder: there the databases folder is a file instead.
            const QString folder = databasesFolder();
            // Permission bits do not hold root back, so removing the write permission would let
            // the copy succeed there. A plain file in the folder's place makes it fail for root
            // too.
            const bool asRoot = geteuid() == 0;
            if (asRoot) {
                QVERIFY(QDir(folder).removeRecursively());
                QFile file(folder);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
            }
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
            QTRY_VERIFY_WITH_TIMEOUT(dialog.seen, 5000);
            // The folder is restored before the outcome is checked, because a failed check returns
            // at once and would leave it unusable for the tests that follow.
            if (asRoot) {
                QFile::remove(folder);
                QDir().mkpath(folder);
            } else {
                chmod(QFile::encodeName(folder).constData(), 0755);
            }
            QVERIFY(dialog.stillOpenAfterClick);
            QVERIFY2(dialog.error.contains(QStringLiteral("could not be copied")), qPrintable(dialog.error));
            QVERIFY(!QFileInfo::exists(databasesFolder() + QStringLiteral("/Family Office.kwvpkg")));
            // The kept version is still a readable package at its own url, and its document is
            // still on the server, so the conflict can be settled at a later opening.
            const auto kept = PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(path);
            QCOMPARE(kept.size(), 1);
            QVERIFY(firstNamesIn(kept.first().url()).contains(QStringLiteral("Olaf")));
            QCOMPARE(conflictDocumentsOn(server), 1);
            QVERIFY(!fixture.controller->documentForURL(path));
        }
    }

    // Moved in and out again from the popover: the tree is back in the databases folder, open, and
    // its copy has left the server.
    void movingOutTakesTheServersCopyAway()
    {
        CouchTestServer server;
        if (!server.isRunning())
            QSKIP(qPrintable(server.problem()));
        signInToDriveAsAdmin(server);
        if (QTest::currentTestFailed())
            return;
        CloudDrive *drive = CloudDrive::sharedCloudDrive();
        OpenDatabase database(QStringLiteral("Smith"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        Widget *popover = openPopoverOf(database.window->cloudControl());
        QVERIFY(popover);
        QTest::mouseClick(contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover)
                              ->moveToICloudDriveButton(),
            Qt::LeftButton);
        CoreDataPackageController *package = database.document->coreDataPackageController();
        QVERIFY(drive->contains(package->url()));
        QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(package->url()), 15000);
        const QString document = QStringLiteral("/kinweave-drive-alice/package%3ASmith.kwvpkg");
        QCOMPARE(server.call("GET", document).first, 200);

        auto *inDrive = contentOf<MainWindowToolbarCloudControlWidgetiCloudContentView>(popover);
        QVERIFY(inDrive);
        QTest::mouseClick(inDrive->moveFromiCloudButton(), Qt::LeftButton);
        // The move out waits for this alert. The button is found by its localized text, so the
        // text comes from the same table as the program's.
        QVERIFY(answerAlert(QStringLiteral("MoveFromiCloudAlert"),
            L("AvailableTreesLayer", "_AvailableTreesLayer_iCloudRemoveButton")));
        QTRY_COMPARE(package->url(), database.path);
        QTRY_VERIFY(contentOf<MainWindowToolbarCloudControlWidgetEnableContentView>(popover));
        // The server answers 404 for a deleted document. The deletion goes out after the local
        // move, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(server.call("GET", document).first, 404, 10000);
        QCOMPARE(package->managedObjectContext()->personCountInContext(), 2);
        popover->close();
    }

    // A tree of the drive renamed or deleted here is renamed or deleted on the server too: the next
    // fetch brings no old copy back.
    void renamedAndDeletedTreesStayThatWay()
    {
        CouchTestServer server;
        if (!server.isRunning())
            QSKIP(qPrintable(server.problem()));
        signInToDriveAsAdmin(server);
        if (QTest::currentTestFailed())
            return;
        CloudDrive *drive = CloudDrive::sharedCloudDrive();
        DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
        const QString local = databasesFolder() + QStringLiteral("/Old.kwvpkg");
        makePackage(local, 1);
        QString path;
        QVERIFY(manager->moveDatabaseAtURLToiCloud(local, &path));
        QTRY_VERIFY_WITH_TIMEOUT(!drive->isUploading(path), 15000);
        auto onServer = [&](const char *name) {
            return server
                       .call("GET", QStringLiteral("/kinweave-drive-alice/package%3A") + QLatin1String(name))
                       .first
                == 200;
        };
        QVERIFY(onServer("Old.kwvpkg"));

        // The flag is checked right after the call without waiting, so the callback must come
        // before renameDatabaseAtURL returns. The server follows later: the new document has to
        // appear and the old one to go, and both are polled together.
        bool renamed = false;
        manager->renameDatabaseAtURL(
            path, QStringLiteral("New"), [&](const Message &, bool success) { renamed = success; });
        QVERIFY(renamed);
        const QString newPath = drive->folder() + QStringLiteral("/New.kwvpkg");
        QTRY_VERIFY_WITH_TIMEOUT(onServer("New.kwvpkg") && !onServer("Old.kwvpkg"), 10000);
        QVERIFY(fetched(drive));
        // The exact list matters: an old document fetched back would appear as a second path.
        QCOMPARE(drive->packagePaths(), QStringList {newPath});

        QVERIFY(manager->deleteDatabaseAtURL(newPath));
        QTRY_VERIFY_WITH_TIMEOUT(!onServer("New.kwvpkg"), 10000);
        QVERIFY(fetched(drive));
        QVERIFY(drive->packagePaths().isEmpty());
    }

    // Names from the server are outside input: a document or a file named to leave the drive's
    // folder or the package writes nothing anywhere.
    void namesFromTheServerStayInside()
    {
        CouchTestServer server;
        if (!server.isRunning())
            QSKIP(qPrintable(server.problem()));
        signInToDriveAsAdmin(server);
        if (QTest::currentTestFailed())
            return;
        CloudDrive *drive = CloudDrive::sharedCloudDrive();
        const QByteArray file = R"({"content_type":"text/plain","data":"aGk="})";
        // The id is written as it goes into the address, with %3A for the colon and %2F for a
        // slash; the attachment is the name of a file inside the package.
        struct Hostile
        {
            const char *id;
            const char *attachment;
        };
        // The cases differ in what is out of bounds: a tree name that climbs out of the folder, a
        // hidden tree name, a file name that climbs out of the package, a lock file, and a
        // conflict document whose tree name climbs out.
        const Hostile documents[] = {{"package%3A..%2Fescape.kwvpkg", "Database.sqlite"},
            {"package%3A.hidden.kwvpkg", "Database.sqlite"},
            {"package%3AEvil.kwvpkg", "../../../../outside.txt"}, {"package%3ALock.kwvpkg", "Database.lock"},
            {"conflict%3A..%2Fx.kwvpkg%3A1", "Database.sqlite"}};
        for (const Hostile &hostile : documents) {
            const QByteArray body = QByteArray(R"({"savingComputer":"x","_attachments":{")")
                + hostile.attachment + "\":" + file + "}}";
            // 201 means the server stored the document under that name, so what follows depends on
            // how the drive treats the names and not on a refusal by the server.
            QCOMPARE(
                server.call("PUT", QStringLiteral("/kinweave-drive-alice/") + QLatin1String(hostile.id), body)
                    .first,
                201);
        }
        QVERIFY(fetched(drive));
        const QString parent = QFileInfo(drive->folder()).absolutePath();
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/escape.kwvpkg")));
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/outside.txt")));
        QVERIFY(!QFileInfo::exists(drive->folder() + QStringLiteral("/outside.txt")));
        QVERIFY(!QFileInfo::exists(drive->folder() + QStringLiteral("/.drive/outside.txt")));
        QVERIFY(!QFileInfo::exists(drive->folder() + QStringLiteral("/.hidden.kwvpkg")));
        QVERIFY(!QFileInfo::exists(drive->folder() + QStringLiteral("/Evil.kwvpkg")));
        QVERIFY(!QFileInfo::exists(drive->folder() + QStringLiteral("/Lock.kwvpkg/Database.lock")));
        QVERIFY(drive->packagePaths().isEmpty());
    }

private:
    // Alice, the server's admin, signed in here with her drive fetched.
    static void signInToDriveAsAdmin(CouchTestServer &server)
    {
        QVERIFY(server.createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")}));
        CloudDrive *drive = CloudDrive::sharedCloudDrive();
        QVERIFY(signIn(CloudKitCoordinator::sharedCloudKitCoordinator(), server.url()));
        // Nothing connects the shared drive explicitly here: it becomes available through the
        // sign-in. Its first fetch must be over as well, so that the tests start from a settled
        // folder.
        QTRY_VERIFY_WITH_TIMEOUT(drive->isAvailable() && !drive->isFetching(), 15000);
    }

    // The conflict documents on the server.
    static int conflictDocumentsOn(CouchTestServer &server)
    {
        const auto all = server.call("GET", QStringLiteral("/kinweave-drive-alice/_all_docs"));
        int count = 0;
        // The listing gives ids in decoded form, so the prefix has a real colon where the
        // addresses above use %3A.
        for (const QJsonValue &row : all.second.object().value(QStringLiteral("rows")).toArray())
            if (row.toObject().value(QStringLiteral("id")).toString().startsWith(QStringLiteral("conflict:")))
                ++count;
        return count;
    }
};

KW_TEST_MAIN(TestCloudDrive)
#include "tst_clouddrive.moc"
