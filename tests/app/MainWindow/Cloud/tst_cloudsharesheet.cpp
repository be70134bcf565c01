// The share sheet as the owner of a synchronised tree uses it from the cloud popover, against a
// loopback document server: switch sharing on, invite by e-mail address (an unknown one first),
// send the link, change a permission, mail the link, see the limits; then the limits sheet on a
// handler the test sets.

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/Cloud/CloudKitDisplaySharingLimitsSheet.h"
#include "app/MainWindow/Cloud/CloudKitManageShareSheet.h"
#include "app/MainWindow/Cloud/CloudKitManageShareSheetInviteSheet.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlWidget.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QClipboard>
#include <QJsonArray>
#include <QSignalSpy>

namespace {
using Handler = CloudKitCoordinatorDatabaseHandler;
using Share = CloudKitManageShareController;

// Does nothing unless KW_SCREENSHOT_DIR is set, and accepts a null widget, so callers need no
// guard. With the variable at /tmp/shots and the name "SharingLimits", the picture goes to
// /tmp/shots/SharingLimits.png. The result of save() is dropped: a folder that cannot be written
// costs the picture, not the test.
void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty() && widget)
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Polls for up to five seconds until the last open sheet on the window is a Sheet and is visible.
// The outcome of the wait is dropped and the last poll's pointer returned, so null means that the
// last sheet was missing or of another type, while a sheet that never became visible still comes
// back non-null. For a sheet on top of another one, pass the lower sheet's sheet() as the window.
template<class Sheet>
Sheet *topSheetOn(QWidget *window)
{
    Sheet *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            const QList<BaseSheet *> sheets = BaseSheet::openSheetsOnWindow(window);
            // Assigned afresh in each round, so a sheet seen earlier and closed since does not
            // survive as a stale pointer.
            found = sheets.isEmpty() ? nullptr : qobject_cast<Sheet *>(sheets.last());
            return found && found->sheet() && found->sheet()->isVisible();
        },
        5000);
    return found;
}

// Waits for both conditions, since the sheet changes its content view only when an answer from the
// server has come in. False means that the time ran out, whichever view was showing by then.
bool shows(CloudKitManageShareSheet *sheet, QWidget *view, int milliseconds = 10000)
{
    return QTest::qWaitFor(
        [&] { return sheet->currentContentView() == view && view->isVisible(); }, milliseconds);
}

// Clicks the cloud control and returns the CloudKit content of the popover that opens, or null
// after five seconds. The click goes to the middle of the background view, not of the whole
// control. geometry() is in the parent's coordinates, so the point is right as long as the
// background view is a direct child of the control.
MainWindowToolbarCloudControlWidgetCloudKitContentView *openPopover(MainWindowToolbarCloudControl *control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->backgroundView()->geometry().center());
    MainWindowToolbarCloudControlWidgetCloudKitContentView *content = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Nothing floating, or a floating widget of another kind, both give null here, and the
            // poll goes on.
            auto *popover = qobject_cast<MainWindowToolbarCloudControlWidget *>(
                BaseFloatingWidget::currentTopmostWidget());
            content = popover ? qobject_cast<MainWindowToolbarCloudControlWidgetCloudKitContentView *>(
                          popover->currentContentView())
                              : nullptr;
            return content != nullptr;
        },
        5000);
    return content;
}

// A handler whose limits the test gives.
class LimitsHandler : public CloudKitCoordinatorDatabaseHandler
{
public:
    // Counts the question at once but answers from the event loop, so the sheet meets an
    // asynchronous reply as it would with a server. The usages are read through this when the
    // timer fires, not when the question is asked. With the handler as context object, a handler
    // destroyed before that gives no answer. The two empty strings stand for "no texts", which the
    // limits test relies on.
    void evalulateSharingLimitsWithCompletionHandler(SharingLimitsCompletion completion) override
    {
        ++asked;
        QTimer::singleShot(
            0, this, [completion, this] { completion(false, usages, 0.5, QString(), QString()); });
    }
    // One map per row; the test fills in "name" and "used".
    QList<QVariantMap> usages;
    // Counts questions, not answers, so a second evaluation by the sheet would show even before
    // its reply.
    int asked = 0;
};
} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so no test depends on another's
// windows or sign-in. Three tests start a document server and are skipped where it cannot run; the
// last one works with LimitsHandler alone and needs no server.
class TestCloudShareSheet : public QObject
{
    Q_OBJECT

private:
    // Created by the tests that need it and dropped in cleanup(); it stays null in the limits
    // test, where reset() has nothing to do.
    std::unique_ptr<CouchTestServer> m_server;

private slots:
    void init()
    {
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        // Two tests call their tree "Family", and the reader's test checks that Family.kwvpkg has
        // appeared in this folder after the download. A package left over from an earlier test
        // would satisfy that check by itself.
        clearFolder(databasesFolder());
    }
    // Runs after a failed or skipped test as well. A failing QVERIFY returns from the middle of a
    // test, so alerts and the popover may still be open here. The shared coordinator signs out
    // while its server is still there; the server goes last.
    void cleanup()
    {
        CloudKitCoordinator::sharedCloudKitCoordinator()->signOut();
        closeAlerts();
        BaseFloatingWidget::closeCurrentTopmostWidget();
        m_server.reset();
    }

    // One long walk through the share sheet, where each step needs the state left by the one
    // before: enabling comes before inviting, and inviting before the permission and mail steps.
    // What the sheet shows is compared twice with the roles stored on the server.
    void ownerInvitesFromThePopover()
    {
        m_server = std::make_unique<CouchTestServer>();
        // QSKIP leaves the test function, so a machine without a usable server reports a skipped
        // test, not a failed one.
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->problem()));
        QVERIFY(m_server->createUser(
            QStringLiteral("olga"), QStringLiteral("olga-pw"), {QStringLiteral("_admin")}));
        QVERIFY(m_server->createUser(QStringLiteral("boris"), QStringLiteral("boris-pw")));
        const QString borisPath = QStringLiteral("/_users/org.couchdb.user:boris");
        // CouchDB accepts a change to a document only with its current _rev, and a PUT replaces
        // the document as a whole. So the document is read, extended by the address and written
        // back; sending the address alone would be refused as a conflict.
        QJsonObject boris = m_server->call("GET", borisPath).second.object();
        boris.insert(QStringLiteral("email"), QStringLiteral("boris@example.org"));
        QCOMPARE(m_server->call("PUT", borisPath, QJsonDocument(boris).toJson()).first, 201);
        // Asks the server on each call, so the checks below see the stored roles and not what the
        // sheet believes.
        auto borisRoles = [&] {
            return m_server->call("GET", borisPath).second[QStringLiteral("roles")].toArray();
        };

        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signInAndWait(shared, m_server->url(), QStringLiteral("olga"), QStringLiteral("olga-pw")));
        OpenDatabase database(QStringLiteral("Family"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        MainWindowToolbarCloudControl *control = database.window->cloudControl();
        Handler *handler = control->cloudKitDatabaseHandler();
        handler->enableCloudKitSync();
        // Switching synchronisation on only starts it. Both conditions have to hold at the same
        // moment before the test goes on to the zone prefix and the share button.
        QTRY_VERIFY_WITH_TIMEOUT(
            !handler->isCurrentlySyncing() && handler->state() == Handler::Synchronised, 20000);
        // The role that lets an account write to this tree. It is derived from the zone prefix,
        // and its presence in Boris's roles is the test for "may write".
        const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(handler->zoneGroup().zonePrefix);

        // The popover's share button opens the sheet on the window.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->backgroundView()->geometry().center());
        MainWindowToolbarCloudControlWidgetCloudKitContentView *content = nullptr;
        // The assignment is itself the condition, repeated until it yields a pointer, so content
        // is set once the macro passes. The static_cast is sound because the qobject_cast before
        // it has just checked the type.
        QTRY_VERIFY((content = qobject_cast<MainWindowToolbarCloudControlWidgetCloudKitContentView *>(
                         qobject_cast<MainWindowToolbarCloudControlWidget *>(
                             BaseFloatingWidget::currentTopmostWidget())
                             ? static_cast<MainWindowToolbarCloudControlWidget *>(
                                 BaseFloatingWidget::currentTopmostWidget())
                                   ->currentContentView()
                             : nullptr)));
        // The button may be disabled when the popover opens, hence a wait and not a single check.
        QTRY_VERIFY(content->shareButton()->isEnabled());
        QVERIFY(content->displaySharingLimitsButton()->isEnabled());
        QTest::mouseClick(content->shareButton(), Qt::LeftButton);
        auto *sheet = topSheetOn<CloudKitManageShareSheet>(database.window);
        QVERIFY(sheet);
        // Busy first: the reason shows, Done waits.
        if (sheet->currentContentView() == sheet->busyContentView()) {
            // Checked only if the busy view is caught: topSheetOn() runs the event loop while it
            // polls, so the server's answer may already have replaced it.
            QVERIFY(!sheet->doneButtonInBottomBar()->isEnabled());
            QVERIFY(!sheet->busyProgressLabel()->text().isEmpty());
            saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-1-Busy"));
        }
        QVERIFY(shows(sheet, sheet->enableContentView()));
        QVERIFY(sheet->doneButtonInBottomBar()->isEnabled());
        // Before sharing is on there is nobody to invite and nothing to switch off, so both
        // buttons have to be hidden, not just disabled.
        QVERIFY(
            sheet->inviteButtonInBottomBar()->isHidden() && sheet->disableButtonInBottomBar()->isHidden());
        saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-2-Enable"));
        QTest::mouseClick(sheet->enableButton(), Qt::LeftButton);
        QVERIFY(shows(sheet, sheet->noParticipantsContentView()));
        QVERIFY(sheet->inviteButtonInBottomBar()->isHidden()); // only beside the participants
        QVERIFY(sheet->disableButtonInBottomBar()->isVisible());
        saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-4-NoParticipants"));

        // The invite sheet: six characters at least; an unknown address keeps the sheet as typed.
        QTest::mouseClick(sheet->noParticipantsContentInviteButton(), Qt::LeftButton);
        // The invite sheet hangs on the share sheet's own widget, not on the database window, so
        // that widget is searched.
        auto *invite = topSheetOn<CloudKitManageShareSheetInviteSheet>(sheet->sheet());
        QVERIFY(invite);
        QTest::keyClicks(invite->invitationInfoTextField(), QStringLiteral("a@b.c"));
        QVERIFY(!invite->inviteButton()->isEnabled());
        QTest::keyClicks(invite->invitationInfoTextField(), QStringLiteral("h"));
        QVERIFY(invite->inviteButton()->isEnabled());
        invite->invitationInfoTextField()->clear();
        QTest::keyClicks(invite->invitationInfoTextField(), QStringLiteral("nobody@example.org"));
        // Failures go to the coordinator, which the running program shows as an alert.
        QSignalSpy failures(shared, &CloudKitCoordinator::fatalCloudKitErrorOccurred);
        QTest::mouseClick(invite->inviteButton(), Qt::LeftButton);
        // Looked at straight after the click, without a wait: the field is locked while the
        // address is being looked up, and must be usable again after the failure.
        QVERIFY(!invite->invitationInfoTextField()->isEnabled());
        // The failure arrives as a signal once the server has answered. The spy was attached
        // before the click, so it cannot be missed.
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 10000);
        QCOMPARE(failures.first().first().value<Message>().text(),
            QStringLiteral("No account with this address on 127.0.0.1"));
        QVERIFY(invite->isOpen());
        // The typed address survives the failure, so a typing error can be corrected without
        // starting over.
        QCOMPARE(invite->invitationInfoTextField()->text(), QStringLiteral("nobody@example.org"));
        QVERIFY(invite->invitationInfoTextField()->isEnabled() && invite->inviteButton()->isEnabled());
        // keyClicks() types into what is there, so the unknown address has to go first.
        invite->invitationInfoTextField()->clear();
        QTest::keyClicks(invite->invitationInfoTextField(), QStringLiteral("boris@example.org"));
        saveScreenshot(invite->sheet(), QStringLiteral("ShareSheet-InviteSheet"));
        QTest::mouseClick(invite->inviteButton(), Qt::LeftButton);

        // The invitation to send ends with two carriage returns and the link; by message copies it.
        QMessageBox *send = waitForVisible<QMessageBox>(QStringLiteral("SendInvitationAlert"), 10000);
        QVERIFY(send);
        // The same string is later compared with the end of the alert's text, the clipboard and
        // the mail program's argument, so all three must carry the link in its fully encoded form.
        const QString link =
            sheet->cloudKitManageShareController()->representatitiveShareURL().toString(QUrl::FullyEncoded);
        QVERIFY(link.startsWith(QStringLiteral("kinweave://share?server=")));
        QVERIFY(send->informativeText().endsWith(QStringLiteral("\r\r") + link));
        saveScreenshot(send, QStringLiteral("ShareSheet-SendInvitation"));
        QVERIFY(answerAlert(QStringLiteral("SendInvitationAlert"),
            ApplicationTexts::mainTableText(QStringLiteral("_CloudKitManageShareSheet_InviteByMessage"))));
        QMessageBox *copied = waitForVisible<QMessageBox>(QStringLiteral("LinkCopiedAlert"));
        QVERIFY(copied && copied->informativeText().contains(QStringLiteral("boris@example.org")));
        // The whole clipboard is compared: it holds the bare link, without the invitation text
        // around it.
        QCOMPARE(QApplication::clipboard()->text(), link);
        copied->close();

        // The participants: the owner in bold, Boris by his address, invited, may write.
        QVERIFY(shows(sheet, sheet->participantsContentView()));
        // One row for the owner and one for Boris; the failed attempt with the unknown address
        // must not have left a third.
        QCOMPARE(sheet->participantsContentTableView()->rowCount(), 2);
        CloudKitManageShareSheetTableViewCellView *owner = sheet->cellViewAtRow(0);
        CloudKitManageShareSheetTableViewCellView *row = sheet->cellViewAtRow(1);
        QVERIFY(owner->textField()->font().bold() && !row->textField()->font().bold());
        // The owner's own row offers neither a permission to choose nor options.
        QVERIFY(owner->readWritePermissionPopupButton()->isHidden()
            && owner->participantOptionsButton()->isHidden());
        QCOMPARE(row->textField()->text(), QStringLiteral("boris@example.org"));
        QCOMPARE(row->statusLabel()->text(), QStringLiteral("Invited"));
        // The item data is the permission's number: 3 goes with the writer role on the server, 2
        // further down with its absence.
        QCOMPARE(row->readWritePermissionPopupButton()->currentData().toInt(), 3);
        QVERIFY(row->readWritePermissionPopupButton()->isEnabled());
        QVERIFY(sheet->inviteButtonInBottomBar()->isVisible());
        QVERIFY(borisRoles().contains(writer));
        saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-5-Participants"));

        // Choosing the permission it has sends nothing; another one changes the role.
        QComboBox *permission = row->readWritePermissionPopupButton();
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test emits it by hand. The index is unchanged here, and the controller must stay in
        // Participants instead of going to Busy.
        emit permission->activated(permission->currentIndex());
        QCOMPARE(sheet->cloudKitManageShareController()->state(), int(Share::Participants));
        // The entry is found by its data, so the order of the entries in the popup does not
        // matter.
        permission->setCurrentIndex(permission->findData(2));
        emit permission->activated(permission->currentIndex());
        // Checked before the event loop is given time: the controller has to turn busy within the
        // signal itself, not at some later point.
        QCOMPARE(sheet->cloudKitManageShareController()->state(), int(Share::Busy));
        QVERIFY(shows(sheet, sheet->participantsContentView()));
        QVERIFY(!borisRoles().contains(writer));
        // The row is asked for again instead of using the pointer from before the change, so the
        // check reads what the table holds now.
        QCOMPARE(sheet->cellViewAtRow(1)->readWritePermissionPopupButton()->currentData().toInt(), 2);

        // By mail: the desktop's mail program gets the recipient, the subject and the link.
        QTemporaryDir bin;
        // Stands in for the desktop's mail program: a script named xdg-email writes down the
        // arguments it was called with, and the test reads them from this file.
        const QString argumentsFile = bin.filePath(QStringLiteral("arguments"));
        QFile script(bin.filePath(QStringLiteral("xdg-email")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, so every argument gets a line of its own.
        // The quotes around $@ keep an argument with spaces, such as the subject, in one piece.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + argumentsFile.toUtf8() + "\"\n");
        script.close();
        // A file without the execute permission would not be run as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Put in front of the old search path, so this xdg-email is found before one installed on
        // the machine, while the shell's other programs remain reachable.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        sheet->cellViewAtRow(1)->resendInvitation();
        QVERIFY(answerAlert(QStringLiteral("SendInvitationAlert"),
            ApplicationTexts::mainTableText(QStringLiteral("_CloudKitManageShareSheet_InviteByMail"))));
        // The shell creates the file empty before printf writes to it, so waiting for its
        // existence alone could read it too early. A new QFileInfo in each round avoids a size
        // remembered from the last one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(argumentsFile).size() > 0, 5000);
        // The environment belongs to the whole process, so the old path is put back once the
        // script has run.
        qputenv("PATH", path);
        QFile written(argumentsFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Six arguments are expected, with the recipient last and the link as the entire body. The
        // final newline would add an empty seventh part, which SkipEmptyParts drops.
        QCOMPARE(QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList {QStringLiteral("--utf8"), QStringLiteral("--subject"),
                QStringLiteral("The family tree “Family” is shared with you"), QStringLiteral("--body"), link,
                QStringLiteral("boris@example.org")}));

        // The limits, as a sheet on the share sheet.
        QTest::mouseClick(sheet->limitsButtonInBottomBar(), Qt::LeftButton);
        auto *limits = topSheetOn<CloudKitDisplaySharingLimitsSheet>(sheet->sheet());
        QVERIFY(limits);
        // The sheet opens before its figures are there; the rows come with the handler's answer,
        // so they are waited for and the message is read after them.
        QTRY_COMPARE_WITH_TIMEOUT(limits->usageDictionariesTableView()->rowCount(), 3, 10000);
        QCOMPARE(limits->sharingMessageLabel()->text(), L("CoreCloudKit", "_CloudKit_SharingLimits_Within"));
        saveScreenshot(limits->sheet(), QStringLiteral("SharingLimits"));
        limits->close();
        QTest::mouseClick(sheet->doneButtonInBottomBar(), Qt::LeftButton);
        // Done has to leave no sheet on the window at all, the invite and limits sheets having
        // gone before.
        QTRY_VERIFY(BaseSheet::openSheetsOnWindow(database.window).isEmpty());
    }

    // A tree past a limit of its server cannot be shared: the sheet says so and shows the limits.
    void aTreeTooLargeToShare()
    {
        m_server = std::make_unique<CouchTestServer>();
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->problem()));
        QVERIFY(m_server->createUser(
            QStringLiteral("olga"), QStringLiteral("olga-pw"), {QStringLiteral("_admin")}));
        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signInAndWait(shared, m_server->url(), QStringLiteral("olga"), QStringLiteral("olga-pw")));
        OpenDatabase database(QStringLiteral("Large"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        MainWindowToolbarCloudControl *control = database.window->cloudControl();
        Handler *handler = control->cloudKitDatabaseHandler();
        handler->enableCloudKitSync();
        QTRY_VERIFY_WITH_TIMEOUT(
            !handler->isCurrentlySyncing() && handler->state() == Handler::Synchronised, 20000);
        // The server's administrator allows one record only.
        const QString design = QStringLiteral("/kinweave-") + handler->zoneGroup().zonePrefix.toLower()
            + QStringLiteral("/_design/kinweave");
        // Read first and written back whole: the PUT needs the current _rev, and whatever else the
        // design document contains would be lost otherwise.
        QJsonObject document = m_server->call("GET", design).second.object();
        // The limit is set only after the first synchronisation has finished, so the tree already
        // lies on the server when it becomes too large to share.
        document.insert(QStringLiteral("limits"), QJsonObject {{QStringLiteral("records"), 1}});
        QCOMPARE(m_server->call("PUT", design, QJsonDocument(document).toJson()).first, 201);

        MainWindowToolbarCloudControlWidgetCloudKitContentView *content = openPopover(control);
        QVERIFY(content);
        QTRY_VERIFY(content->shareButton()->isEnabled());
        QTest::mouseClick(content->shareButton(), Qt::LeftButton);
        auto *sheet = topSheetOn<CloudKitManageShareSheet>(database.window);
        QVERIFY(sheet);
        // This view takes the place of the one with the enable button, so the refusal comes before
        // anything can be shared.
        QVERIFY(shows(sheet, sheet->tooLargeToShareContentView()));
        saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-3-TooLarge"));
        // The button has no accessor on the sheet and is found by its object name; renaming it in
        // the view breaks this lookup.
        auto *showLimits =
            sheet->tooLargeToShareContentView()->findChild<QPushButton *>(QStringLiteral("showLimitsButton"));
        QVERIFY(showLimits);
        QTest::mouseClick(showLimits, Qt::LeftButton);
        auto *limits = topSheetOn<CloudKitDisplaySharingLimitsSheet>(sheet->sheet());
        QVERIFY(limits);
        // The label's text changes only when the answer arrives, so the text itself is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(limits->sharingMessageLabel()->text(),
            L("CoreCloudKit", "_CloudKit_SharingLimits_Reached"), 10000);
        QVERIFY(!limits->recoverySuggestionLabel()->text().isEmpty());
        // The usage whose limit was lowered to 1 comes first in the list.
        QCOMPARE(limits->usageDictionaries().first().value(QStringLiteral("key")).toString(),
            QStringLiteral("records"));
        saveScreenshot(limits->sheet(), QStringLiteral("SharingLimits-Reached"));
        limits->close();
        QTest::mouseClick(sheet->doneButtonInBottomBar(), Qt::LeftButton);
        QTRY_VERIFY(BaseSheet::openSheetsOnWindow(database.window).isEmpty());
    }

    // A relative who may only read accepts the owner's link: the popover says so, and the share
    // sheet lists the participants without letting him change them.
    void aReaderSeesTheShare()
    {
        m_server = std::make_unique<CouchTestServer>();
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->problem()));
        QVERIFY(m_server->createUser(
            QStringLiteral("olga"), QStringLiteral("olga-pw"), {QStringLiteral("_admin")}));
        QVERIFY(m_server->createUser(QStringLiteral("clara"), QStringLiteral("clara-pw")));
        const QString claraPath = QStringLiteral("/_users/org.couchdb.user:clara");
        // Clara gets a phone number and no e-mail address. The owner finds her by that number, and
        // it is also what her row has to show later.
        QJsonObject clara = m_server->call("GET", claraPath).second.object();
        clara.insert(QStringLiteral("phone"), QStringLiteral("+41 79 555 01 02"));
        QCOMPARE(m_server->call("PUT", claraPath, QJsonDocument(clara).toJson()).first, 201);

        // The owner, on another computer, shares "Family" with Clara to read.
        QUrl link;
        // The link and the zone prefix are all that leaves the block; the rest of the owner's
        // computer is gone before Clara signs in.
        QString zone;
        {
            // The owner's package lies outside the databases folder, so the one found there later
            // can only be Clara's download.
            QTemporaryDir folder;
            // A coordinator of its own, apart from the shared one, lets Olga be signed in here
            // while the shared one is kept for Clara.
            CloudKitCoordinator owner(nullptr, false);
            QVERIFY(
                signInAndWait(&owner, m_server->url(), QStringLiteral("olga"), QStringLiteral("olga-pw")));
            const QString path = folder.filePath(QStringLiteral("Family.kwvpkg"));
            CoreDataPackageController *tree =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(tree->open());
            tree->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Anna"));
            QVERIFY(tree->save());
            Handler *handler = owner.documentsHasBeenOpenedForCoreDataPackageController(tree);
            handler->enableCloudKitSync();
            QTRY_VERIFY_WITH_TIMEOUT(
                !handler->isCurrentlySyncing() && handler->state() == Handler::Synchronised, 20000);
            {
                // The inner block ends the share controller, which works with the path and the
                // owner's coordinator, before the package is removed and the coordinator torn
                // down.
                Share share(path, &owner);
                share.start();
                // enableSharingWithCompletionHandler() is called only once start() has found out
                // that sharing is possible.
                QTRY_COMPARE_WITH_TIMEOUT(share.state(), int(Share::CanEnable), 10000);
                bool done = false;
                // The callback notes that an answer came, not whether it was good. A failure shows
                // in the steps after it, at the latest in the comparison with Participants.
                share.enableSharingWithCompletionHandler([&](const Message &) { done = true; });
                QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
                CloudKitShareParticipant found;
                share.lookupParticipantForPhoneNumber(QStringLiteral("+41 79 555 01 02"),
                    [&](const Message &, const CloudKitShareParticipant &participant) {
                        found = participant;
                    });
                // The participant is copied out of the callback. A failed lookup leaves the user
                // name empty and so ends as a timeout here.
                QTRY_VERIFY_WITH_TIMEOUT(!found.userName.isEmpty(), 10000);
                // Set before the participant is added, so Clara is a reader from the start and
                // never receives more.
                found.permission = CloudKitShareParticipant::PermissionReadOnly;
                // The flag is still true from enabling; without the reset the wait below would
                // pass before the server had answered.
                done = false;
                share.addParticipant(found, [&](const Message &) { done = true; });
                QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
                QCOMPARE(share.state(), int(Share::Participants));
                link = share.representatitiveShareURL();
                zone = handler->zoneGroup().zonePrefix;
            }
            // The package goes before the coordinator whose handler was synchronising it.
            CoreDataPackageController::removePackageController(tree);
            owner.teardown();
        }

        // Clara accepts the link; the tree is hers to download in the welcome window.
        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signInAndWait(shared, m_server->url(), QStringLiteral("clara"), QStringLiteral("clara-pw")));
        bool accepted = false;
        // True only for an empty error, so a refusal runs into the timeout below.
        shared->acceptCKShareWithCKShareMetadatas(
            {Share::shareMetadataFromURL(link)}, [&](const Message &error) { accepted = error.isEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(accepted, 10000);
        // Accepting has to make the zone known to Clara's coordinator, since the download is asked
        // for by its prefix.
        QVERIFY(shared->zoneWithPrefix(zone));
        bool downloaded = false;
        shared->startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            zone, [&](const Message &error) { downloaded = error.isEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(downloaded, 20000);
        QTest::qWait(50);
        QVERIFY(QFileInfo::exists(databasesFolder() + QStringLiteral("/Family.kwvpkg")));

        OpenDatabase database(QStringLiteral("Family"));
        QVERIFY(database.window);
        database.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(database.window));
        MainWindowToolbarCloudControl *control = database.window->cloudControl();
        Handler *handler = control->cloudKitDatabaseHandler();
        // Nothing calls enableCloudKitSync() here, unlike in the owner's tests: a downloaded tree
        // has to synchronise without it.
        QTRY_VERIFY_WITH_TIMEOUT(
            !handler->isCurrentlySyncing() && handler->state() == Handler::Synchronised, 20000);
        MainWindowToolbarCloudControlWidgetCloudKitContentView *content = openPopover(control);
        QVERIFY(content);
        QCOMPARE(content->shareSubtitleLabel()->text(),
            ApplicationTexts::mainTableText(
                QStringLiteral("_MainWindowToolbarCloudControlWidgetCloudKitContentView_"
                               "ShareButtonSubtitleForSharedDatabaseReadOnly")));
        saveScreenshot(
            static_cast<MainWindowToolbarCloudControlWidget *>(BaseFloatingWidget::currentTopmostWidget())
                ->popoverWindow(),
            QStringLiteral("CloudPopover-SharedReadOnly"));
        QTRY_VERIFY(content->shareButton()->isEnabled());
        QTest::mouseClick(content->shareButton(), Qt::LeftButton);
        auto *sheet = topSheetOn<CloudKitManageShareSheet>(database.window);
        QVERIFY(sheet);
        QVERIFY(shows(sheet, sheet->participantsContentView()));
        QCOMPARE(sheet->headerView()->title(),
            ApplicationTexts::mainTableText(
                QStringLiteral("_CloudKitManageShareSheet_TitleForSharedDatabase")));
        QVERIFY(
            sheet->inviteButtonInBottomBar()->isHidden() && sheet->disableButtonInBottomBar()->isHidden());
        QCOMPARE(sheet->participantsContentTableView()->rowCount(), 2);
        // Olga's account was given neither an address nor a phone number, so her user name is
        // shown.
        QCOMPARE(sheet->cellViewAtRow(0)->textField()->text(), QStringLiteral("olga"));
        CloudKitManageShareSheetTableViewCellView *own = sheet->cellViewAtRow(1);
        // Bold marks the row of whoever is signed in: Olga's in the owner's test, Clara's here.
        QVERIFY(own->textField()->font().bold());
        QCOMPARE(
            own->textField()->text(), QStringLiteral("+41 79 555 01 02")); // no name, no address: the phone
        QCOMPARE(own->readWritePermissionPopupButton()->currentData().toInt(), 2);
        // The permission is visible to the reader but cannot be changed, not even on her own row.
        QVERIFY(!own->readWritePermissionPopupButton()->isEnabled());
        QVERIFY(own->participantOptionsButton()->isHidden());
        QCOMPARE(own->statusLabel()->text(), QStringLiteral("Accepted"));
        saveScreenshot(sheet->sheet(), QStringLiteral("ShareSheet-5-AsParticipant"));
        QTest::mouseClick(sheet->doneButtonInBottomBar(), Qt::LeftButton);
        QTRY_VERIFY(BaseSheet::openSheetsOnWindow(database.window).isEmpty());
    }

    // The limits sheet on a handler the test sets: rows by "used", largest first; no texts leave the
    // labels; the package it took is given back once.
    void limitsSheetSortsAndGivesThePackageBack()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Limits.kwvpkg"));
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(package->open());
        // Lives on the stack, so the package must let go of it before the function ends; the
        // setter is called with null further down for that.
        LimitsHandler handler;
        package->setCloudKitCoordinatorDatabaseHandler(&handler);
        auto usage = [](const char *name, double used) {
            return QVariantMap {
                {QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("used"), used}};
        };
        // Given in an order that is neither the expected one nor its reverse. By "used" the result
        // is 500, 50, 5, thus Records, Files, Participants; sorting by name in either direction
        // would give something else.
        handler.usages = {usage("Participants", 5), usage("Records", 500), usage("Files", 50)};
        QWidget window;
        window.resize(700, 500);
        window.show();
        // The sheet is given only the path and has to find the open package, and with it the
        // test's handler, from there.
        auto *sheet = new CloudKitDisplaySharingLimitsSheet(path);
        // Taken before the sheet opens, so the comparison at the end shows that an empty message
        // from the handler leaves the label's own text in place.
        const QString before = sheet->sharingMessageLabel()->text();
        sheet->openAsSheetModalForWindow(&window);
        QTRY_COMPARE(sheet->usageDictionariesTableView()->rowCount(), 3);
        // Opening the sheet must ask once; the count is read after the rows have appeared.
        QCOMPARE(handler.asked, 1);
        QStringList order;
        for (int row = 0; row < 3; ++row)
            order << sheet->usageDictionariesTableView()->item(row, 0)->text();
        QCOMPARE(order,
            (QStringList {
                QStringLiteral("Records"), QStringLiteral("Files"), QStringLiteral("Participants")}));
        QCOMPARE(sheet->sharingMessageLabel()->text(), before);
        QVERIFY(sheet->recoverySuggestionLabel()->text().isEmpty());
        sheet->close();
        sheet->release();
        QTRY_VERIFY(BaseSheet::openSheetsOnWindow(&window).isEmpty());
        // Gives work still queued by the closing sheet time to run before the package's holders
        // are checked.
        QTest::qWait(50);
        // Still the test's; once the test gives it back, nobody holds it.
        QCOMPARE(CoreDataPackageController::getPackageControllerForURL(path), package);
        package->setCloudKitCoordinatorDatabaseHandler(nullptr);
        // A single call has to be enough. Had the sheet kept its hold, the lookup below would
        // still find the package; had it given back more than it took, the comparison above would
        // already have failed.
        CoreDataPackageController::removePackageController(package);
        QVERIFY(!CoreDataPackageController::getPackageControllerForURL(path));
    }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output has to
// be included after it.
KW_TEST_MAIN(TestCloudShareSheet)
#include "tst_cloudsharesheet.moc"
