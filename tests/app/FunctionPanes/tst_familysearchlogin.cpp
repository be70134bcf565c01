/*
 * Drives the FamilySearch login through its windows, from the pane in the editor to the
 * preferences, against a fake server that init() starts and cleanup() stops. Most tests open a
 * tree in an EditorPaneTestDatabase, reach the form with openLoginPane(), submit it with
 * typeAndLogIn(), answer the message box waitForAlert() finds and then wait until showsStartPane()
 * is true. Results are read back from the coordinator, the secret store, the user defaults and the
 * requests the server recorded. These stores outlive a single test, so cleanup() has to clear them
 * before the next one runs.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Application/Preferences/BRPreferenceWindowController.h"
#include "app/Application/Preferences/PreferencePaneFamilySearch.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace K = FamilySearchKeys;

namespace {

// Holds what keepLogLine() collects. A message handler is a plain function without a context
// argument, so the lines need a place that both it and the test can reach.
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

// While installed, this replaces the handler that would print the messages, so they end up in
// logLines() and nowhere else.
void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines().append(message);
}

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The passwords in the secret store are filed under this name, so cleanup() removes the entry by
// the same constant.
const QString account = QStringLiteral("ann.kinweave");
// In a form-encoded body & and = separate fields and + stands for a space. Sent unescaped, this
// password would end after its first letter, so it arrives whole only when the request escapes it.
const QString password = QStringLiteral("p&ss+w=rd");

// Serves as the fill callback of EditorPaneTestDatabase and is also called directly for the second
// tree in logoutsReachEveryWindow(), where the test has to save the package itself.
void fillOnePerson(ManagedObjectContext *context)
{
    context->createNewPerson()->setFirstName(QStringLiteral("Ann"));
}

// A FamilySearch sheet as every later one is: it goes when any document logs out.
class SessionSheet : public BaseFamilySearchSheet
{
public:
    // Called from this constructor, init() finds the override below when it makes a virtual call.
    // From a base class constructor it would not, since the object is not yet a SessionSheet
    // there.
    SessionSheet() { init(); }

protected:
    QWidget *manuallyCreateContentView() override
    {
        auto *view = new QWidget;
        // A widget without layout or children has no useful size hint, so the size is given by
        // hand.
        view->resize(300, 200);
        return view;
    }
};

// Records the addresses the program asks the desktop to open.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of the requests, so a test can check both how many there were and where
    // they led.
    QList<QUrl> opened;
public slots:
    // Must stay a slot: setUrlHandler() is given the name "open" as a string and the call goes
    // through the meta-object.
    void open(const QUrl &url) { opened.append(url); }
};

// Does nothing unless KW_SCREENSHOT_DIR is set, so an ordinary run writes no pictures and no check
// depends on them.
void keepScreenshot(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Each test has its own server: init() fills the pointer and cleanup() hands it back. Tests that
// expect an empty request list rely on this.
class TestFamilySearchLogin : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

    // Edit ▸ FamilySearch, as the user opens it.
    static FamilySearchLoginPane *openLoginPane(EditorPaneTestDatabase &db)
    {
        // Failures are returned as null, because QVERIFY leaves the function without a value and
        // so cannot be used where a pointer is returned. The callers verify the result.
        if (!db.openFunction(QStringLiteral("FamilySearchIntegration")))
            return nullptr;
        if (!EditorPaneTestDatabase::waitUntil([&db] { return db.pane<FamilySearchLoginPane>() != nullptr; }))
            return nullptr;
        FamilySearchLoginPane *pane = db.pane<FamilySearchLoginPane>();
        // Having the pane is not enough: its fields must be built and visible before keys and
        // clicks can be sent to them.
        EditorPaneTestDatabase::waitUntil(
            [pane] { return pane->userNameTextField() && pane->userNameTextField()->isVisible(); });
        return pane;
    }

    // Returns right after the click. The answer arrives later through the event loop, so the
    // caller has to wait for an alert or for the dashboard.
    static void typeAndLogIn(FamilySearchLoginPane *pane, const QString &name, const QString &secret)
    {
        // The form may be filled from a remembered account or hold the text of an earlier attempt.
        // Without clearing, a second login would type "ann.kinweave" behind the first one.
        pane->userNameTextField()->clear();
        pane->passwordTextField()->clear();
        QTest::keyClicks(pane->userNameTextField(), name);
        QTest::keyClicks(pane->passwordTextField(), secret);
        QTest::mouseClick(pane->loginButton(), Qt::LeftButton);
    }

    // Polls until a box with this object name is visible and gives null when the time runs out, so
    // a different alert counts as a failure and is not answered by mistake.
    static QMessageBox *waitForAlert(QWidget *window, const QString &name)
    {
        QMessageBox *found = nullptr;
        EditorPaneTestDatabase::waitUntil([&] {
            QMessageBox *box = visibleMessageBoxIn(window);
            // Set anew on each poll, so a box that has gone or has another name does not leave an
            // old pointer behind.
            found = box && box->objectName() == name ? box : nullptr;
            return found != nullptr;
        });
        return found;
    }

    // Judges by the last entry of the navigation path, which is the pane now shown. The test for
    // an empty path comes first because last() may not be called on an empty list.
    static bool showsStartPane(const EditorPaneTestDatabase &db)
    {
        return !db.navigation()->functionPaneDescriptions().isEmpty()
            && db.navigation()->functionPaneDescriptions().last().functionPaneName()
            == QLatin1String(FamilySearchPaneKeys::StartPaneName);
    }

private slots:
    void initTestCase() { FamilySearchTestWindow::setUpTestProgram(); }

    // QtTest runs this before each data row too, so every row meets a fresh server. When it fails,
    // the body of that row is not run.
    void init() { QVERIFY(FamilySearchTestWindow::startService(server, this, false)); }

    // Runs after failed tests as well. Without the removals the row "no stored password" could
    // find the password that the row "the tree's account" stored for the same name.
    void cleanup()
    {
        SecretStore::remove(QLatin1String(K::SecretServiceName), account);
        SecretStore::remove(QLatin1String(K::SecretServiceName), QStringLiteral("bob"));
        FamilySearchTestWindow::stopServiceForgettingLogin(server, {K::AutoLoginTreesKey});
    }

    // Edit ▸ FamilySearch, name and password, Log In, OK: the pane turns into the dashboard in place,
    // the badge shows 0, the password went to the keychain and nowhere else.
    void logInFromTheMainWindow()
    {
        EditorPaneTestDatabase db(QStringLiteral("Millers"), fillOnePerson);
        QVERIFY(db.window);
        PaneCategoryFunction *function = db.window->familySearchPaneCategoryFunction();
        QVERIFY(function);
        // -1 stands for no badge at all, which is different from the 0 shown after the login.
        QCOMPARE(function->countToDisplay(), -1);
        FamilySearchLoginPane *pane = openLoginPane(db);
        QVERIFY(pane);
        // Taken while the login pane still exists. The pane is gone once the dashboard shows, and
        // the comparison further down needs what it had.
        const FunctionPaneDescription description = pane->functionPaneDescription();
        QVERIFY(pane->loginButton()->isEnabled());
        keepScreenshot(db.window, QStringLiteral("familysearch-login-pane"));

        // From here until the dashboard shows, all log output is collected, so that it can be
        // searched for the password and the token.
        qInstallMessageHandler(keepLogLine);
        logLines().clear();
        typeAndLogIn(pane, account, password);
        QMessageBox *question = waitForAlert(db.window, QStringLiteral("FamilySearchStorePasswordQuestion"));
        QVERIFY(question);
        // The button stays off while the question is open, so the same login cannot be sent twice.
        QVERIFY(!pane->loginButton()->isEnabled());
        keepScreenshot(question, QStringLiteral("familysearch-keychain-question"));
        QTest::mouseClick(buttonTitled(question, QStringLiteral("OK")), Qt::LeftButton);
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] { return showsStartPane(db); }));
        qInstallMessageHandler(nullptr);

        // The same description, renamed: path and history keep their entry.
        QVERIFY(db.navigation()->functionPaneDescriptions().last() == description);
        // The dashboard has taken the place of the form and does not lie on top of it.
        QVERIFY(!db.pane<FamilySearchLoginPane>());
        QTRY_COMPARE(function->countToDisplay(), 0);
        QVERIFY(db.document->familySearchCoordinator()->isLoggedIn());

        // The body is compared field by field after decoding, so the order of the fields does not
        // matter.
        const QHash<QString, QString> form =
            server->lastRequest("POST", QStringLiteral("/cis-web/oauth2/v3/token")).form();
        QCOMPARE(form.value(QStringLiteral("grant_type")), QStringLiteral("password"));
        QCOMPARE(form.value(QStringLiteral("username")), account);
        QCOMPARE(form.value(QStringLiteral("client_id")), QStringLiteral("TEST-KEY-1234"));
        // The question was answered with OK, so the keychain must return the password with its
        // special characters intact.
        QCOMPARE(FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(account), password);
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountNameForTreeName(QStringLiteral("Millers")), account);
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountName(), account);
        // Writes pending values to disk first. Otherwise the search below could pass simply
        // because the file was not up to date.
        defaults()->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll();
        // The raw bytes are searched, whatever key a value might be stored under. The token counts
        // as a secret like the password.
        QVERIFY(!stored.contains(password.toUtf8()) && !stored.contains(server->token()));
        const QString log = logLines().join(QLatin1Char('\n'));
        QVERIFY(!log.contains(password) && !log.contains(QString::fromLatin1(server->token())));

        // Logging out takes the badge away.
        db.document->familySearchCoordinator()->logout();
        QTRY_COMPARE(function->countToDisplay(), -1);
    }

    // What the form holds when it opens: the tree's account, else the one of all trees, and only
    // with its stored password.
    void formIsFilledFromTheRememberedAccount_data()
    {
        QTest::addColumn<QString>("treeAccount");
        QTest::addColumn<QString>("globalAccount");
        QTest::addColumn<QString>("storedFor");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownPassword");
        // Both accounts are remembered, but the one of the tree has a stored password and goes
        // before "bob".
        QTest::newRow("the tree's account") << account << "bob" << account << account << "stored-1";
        // Nothing is remembered for this tree, so the form falls back to "bob", whose password is
        // stored.
        QTest::newRow("the account of all trees") << ""
                                                  << "bob"
                                                  << "bob"
                                                  << "bob"
                                                  << "stored-1";
        // Two names are remembered but neither has a password, so both fields stay empty: a name
        // is not offered alone.
        QTest::newRow("no stored password") << account << "bob"
                                            << ""
                                            << ""
                                            << "";
    }

    void formIsFilledFromTheRememberedAccount()
    {
        QFETCH(QString, treeAccount);
        QFETCH(QString, globalAccount);
        QFETCH(QString, storedFor);
        QFETCH(QString, shownName);
        QFETCH(QString, shownPassword);
        // Each row gets its own tree, since accounts are remembered by tree name. The row "no
        // stored password" gives "Prefillnostoredpassword".
        const QString tree =
            QStringLiteral("Prefill%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
        // Skipped for an empty name, so that the tree has no entry of its own.
        if (!treeAccount.isEmpty())
            FamilySearchCoordinator::setLastUsedAccountName(treeAccount, tree);
        FamilySearchCoordinator::setLastUsedAccountName(globalAccount);
        if (!storedFor.isEmpty())
            QVERIFY(FamilySearchCoordinator::setPassword(QStringLiteral("stored-1"), storedFor));
        // The tree is opened after the accounts are set, because the form takes its values when it
        // opens.
        EditorPaneTestDatabase db(tree, fillOnePerson);
        FamilySearchLoginPane *pane = openLoginPane(db);
        QVERIFY(pane);
        QCOMPARE(pane->userNameTextField()->text(), shownName);
        QCOMPARE(pane->passwordTextField()->text(), shownPassword);
        // Filling the form must not log in by itself: nothing has been sent yet.
        QVERIFY(server->requests().isEmpty());
    }

    // The keychain question and its answers; a password the keychain already holds asks nothing.
    void keychainQuestionAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("neverAgain");
        QTest::newRow("OK") << "OK" << true << true << false;
        QTest::newRow("Later") << "Later" << true << false << false;
        QTest::newRow("Never") << "Never" << true << false << true;
        // The password is stored before the login, so no question comes and the answer column is
        // not used. It counts as kept because it was there already.
        QTest::newRow("already stored") << "" << false << true << false;
    }

    void keychainQuestionAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        QFETCH(bool, neverAgain);
        // Stores the very password that is typed later, so that there is nothing left to ask.
        if (!asked)
            QVERIFY(FamilySearchCoordinator::setPassword(password, account));
        EditorPaneTestDatabase db(
            QStringLiteral("Keychain%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')),
            fillOnePerson);
        FamilySearchLoginPane *pane = openLoginPane(db);
        QVERIFY(pane);
        typeAndLogIn(pane, account, password);
        if (asked) {
            QMessageBox *question =
                waitForAlert(db.window, QStringLiteral("FamilySearchStorePasswordQuestion"));
            QVERIFY(question);
            // One button for each of the answers OK, Later and Never.
            QCOMPARE(question->buttons().size(), 3);
            QTest::mouseClick(buttonTitled(question, answer), Qt::LeftButton);
        }
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] { return showsStartPane(db); }));
        // For the row "already stored" this is the proof that nothing was asked; for the others,
        // that the question did not come a second time.
        QVERIFY(!visibleMessageBoxIn(db.window));
        // The comparison gives a bool, so one line covers both cases: equal when kept is true,
        // anything else when it is false.
        QCOMPARE(FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(account) == password, kept);
        // Later and Never both leave the keychain without the password. Only this setting tells
        // them apart, and only Never may turn it on.
        QCOMPARE(defaults()->boolForKey(QLatin1String(K::NeverStorePasswordInKeyChainKey)), neverAgain);
        // The account is remembered whatever the answer.
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountName(), account);
    }

    // Where no secret service runs, nothing is asked: the user is told the password cannot be kept,
    // and the dashboard follows once that is read.
    void withoutASecretServiceThePasswordIsNotKept()
    {
        // The memory store would make a secret service look available, so it is switched off
        // before asking about the desktop.
        SecretStore::setUsesMemoryStore(false);
        const bool available = SecretStore::isAvailable();
        if (available) {
            // QSKIP leaves the function at once, so the memory store the other tests use has to be
            // back before it.
            SecretStore::setUsesMemoryStore(true);
            QSKIP("A secret service runs on this desktop.");
        }
        EditorPaneTestDatabase db(QStringLiteral("NoKeychain"), fillOnePerson);
        FamilySearchLoginPane *pane = openLoginPane(db);
        QVERIFY(pane);
        typeAndLogIn(pane, account, password);
        QMessageBox *told = waitForAlert(db.window, QStringLiteral("FamilySearchPasswordCannotBeKeptAlert"));
        // Put back before the first check that can end the test, since the switch holds for the
        // whole program.
        SecretStore::setUsesMemoryStore(true);
        QVERIFY(told);
        // The dashboard waits for the user to close the alert, so it may not show yet.
        QVERIFY(!showsStartPane(db));
        QTest::mouseClick(buttonTitled(told, QStringLiteral("OK")), Qt::LeftButton);
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] { return showsStartPane(db); }));
        QVERIFY(FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(account).isEmpty());
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountName(), account);
    }

    // Empty fields send nothing; a refused login and a missing key say why.
    void failedLoginsSayWhy()
    {
        EditorPaneTestDatabase db(QStringLiteral("Refusals"), fillOnePerson);
        FamilySearchLoginPane *pane = openLoginPane(db);
        QVERIFY(pane);
        // An empty secret types nothing, so the name is there and the password is missing. This is
        // caught before a request is made.
        typeAndLogIn(pane, account, QString());
        QMessageBox *alert =
            waitForAlert(db.window, QStringLiteral("FamilySearchEnterUserNameAndPasswordAlert"));
        QVERIFY(alert);
        // Closes the box without a click on one of its buttons.
        alert->done(0);
        QVERIFY(server->requests().isEmpty());

        typeAndLogIn(pane, account, QStringLiteral("wrong"));
        alert = waitForAlert(db.window, QStringLiteral("FamilySearchLoginFailedAlert"));
        QVERIFY(alert);
        QVERIFY2(
            alert->informativeText().contains(QStringLiteral("The user name or password is not correct.")),
            qPrintable(alert->informativeText()));
        keepScreenshot(alert, QStringLiteral("familysearch-login-failed"));
        // After a refusal the form can be used again, unlike during a running login.
        QVERIFY(pane->loginButton()->isEnabled());
        alert->done(0);

        // Without the application key the login has to stop inside the program, with a message
        // that leads to the preferences.
        defaults()->removeObjectForKey(QLatin1String(K::ApplicationKeyKey));
        // The refused login may have reached the server, so the comparison below is with this
        // count and not with zero.
        const int sent = int(server->requests().size());
        typeAndLogIn(pane, account, password);
        alert = waitForAlert(db.window, QStringLiteral("FamilySearchLoginFailedAlert"));
        QVERIFY(alert);
        QVERIFY2(alert->informativeText().contains(QStringLiteral("Preferences ▸ FamilySearch")),
            qPrintable(alert->informativeText()));
        QCOMPARE(int(server->requests().size()), sent);
        alert->done(0);
        QVERIFY(!db.document->familySearchCoordinator()->isLoggedIn());
        // The same object as at the start: none of the failures has replaced or rebuilt the form.
        QVERIFY(db.pane<FamilySearchLoginPane>() == pane);

        BrowserStandIn browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        QTest::mouseClick(pane->createAccountButton(), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(browser.opened.size(), 1);
        // Only the path is compared, so the test does not depend on the host.
        QCOMPARE(browser.opened.first().path(), QStringLiteral("/register/"));
    }

    // Ticked, the tree logs in by itself when it opens again, and its FamilySearch function shows
    // the dashboard at once.
    void treeLogsInWhenItOpensAgain()
    {
        const QString tree = QStringLiteral("AutoLogin");
        {
            // The inner block ends the life of this first window before the same tree is opened
            // again below.
            EditorPaneTestDatabase db(tree, fillOnePerson);
            FamilySearchLoginPane *pane = openLoginPane(db);
            QVERIFY(pane);
            QVERIFY(!pane->autoLoginCheckbox()->isChecked());
            // A check box reacts only on its box and text. A click in the middle of a wide one
            // could miss both, so it goes 8 pixels from the left edge.
            QTest::mouseClick(pane->autoLoginCheckbox(), Qt::LeftButton, {},
                QPoint(8, pane->autoLoginCheckbox()->height() / 2));
            // The choice is stored with the tick itself and does not wait for a successful login.
            QVERIFY(FamilySearchCoordinator::isAutoLoginEnabledForTreeName(tree));
            typeAndLogIn(pane, account, password);
            QMessageBox *question =
                waitForAlert(db.window, QStringLiteral("FamilySearchStorePasswordQuestion"));
            QVERIFY(question);
            QTest::mouseClick(buttonTitled(question, QStringLiteral("OK")), Qt::LeftButton);
            QVERIFY(EditorPaneTestDatabase::waitUntil([&db] { return showsStartPane(db); }));
            db.document->close();
        }
        // Counted after the first login, so that exactly one more token request shows that the
        // tree logged in once and not repeatedly.
        const int tokens = server->requestCount("POST", QStringLiteral("/cis-web/oauth2/v3/token"));
        EditorPaneTestDatabase db(tree, fillOnePerson);
        QVERIFY(db.document);
        // Nobody types here. The login runs after the tree has opened, so the state is polled.
        QTRY_VERIFY(db.document->familySearchCoordinator()->isLoggedIn());
        QCOMPARE(server->requestCount("POST", QStringLiteral("/cis-web/oauth2/v3/token")), tokens + 1);
        QVERIFY(db.openFunction(QStringLiteral("FamilySearchIntegration")));
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] { return showsStartPane(db); }));
        // A database that turns read-only has no use for the session.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        QTRY_VERIFY(!db.document->familySearchCoordinator()->isLoggedIn());
    }

    // A 401 in one window logs that tree out and closes the FamilySearch sheets of every window;
    // switching FamilySearch off in the preferences logs out every tree.
    void logoutsReachEveryWindow()
    {
        EditorPaneTestDatabase first(QStringLiteral("FirstTree"), fillOnePerson);
        const QString secondPath =
            QFileInfo(first.path).absolutePath() + QStringLiteral("/SecondTree.kwvpkg");
        // The package is created only when it is not there yet, with one person like the first
        // tree.
        if (!QFileInfo::exists(secondPath)) {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(secondPath);
            QVERIFY(package->open());
            fillOnePerson(package->managedObjectContext());
            QVERIFY(package->save());
            // The controller was needed only to write the package. It is removed so that the
            // document below opens the path anew.
            CoreDataPackageController::removePackageController(package);
        }
        first.fixture.controller->openDocumentWithContentsOfURL(secondPath, true, {});
        QPointer<MyDocument> second = first.fixture.controller->documentForURL(secondPath);
        QVERIFY(second);
        FamilySearchCoordinator *one = first.document->familySearchCoordinator();
        FamilySearchCoordinator *two = second->familySearchCoordinator();
        // The logins finish later than the calls that start them, so the delegate must outlive
        // those calls. As a local of the test it lives until the end.
        struct Login : FamilySearchLoginDelegate
        {
            QString loginUserName() const override { return account; }
            QString loginPassword() const override { return password; }
        } login;
        one->loginWithDelegate(&login);
        QTRY_VERIFY(one->isLoggedIn());
        two->loginWithDelegate(&login);
        QTRY_VERIFY(two->isLoggedIn());

        // release() gives up the test's own hold once the sheet is open, so a closed sheet may be
        // deleted. The QPointer then turns null, which is why the checks below accept either null
        // or not open.
        QPointer<SessionSheet> sheetOne = new SessionSheet;
        sheetOne->openAsSheetModalForWindow(first.window);
        sheetOne->release();
        QPointer<SessionSheet> sheetTwo = new SessionSheet;
        sheetTwo->openAsSheetModalForWindow(second->mainWindow());
        sheetTwo->release();
        QTRY_VERIFY(sheetOne->sheet()->isVisible() && sheetTwo->sheet()->isVisible());

        // The next request for persons is answered with 401, as for a session that has run out.
        server->queueResponse("GET", QStringLiteral("/platform/tree/persons"),
            {401, R"({"errors":[{"code":401,"message":"The session has expired."}]})",
                "application/x-fs-v1+json", {}});
        // The job is finished by the server's reply, so it has to stay in scope while the lines
        // below wait.
        FamilySearchPersonsReadJob job(nullptr);
        job.setPersonIDs({QStringLiteral("KWCB-HZV")});
        one->addJobToQueAndStartWhenReady(&job);
        QTRY_VERIFY(!one->isLoggedIn());
        QTRY_VERIFY(!sheetOne || !sheetOne->isOpen());
        // This sheet belongs to the other window, whose own session goes on. It closes all the
        // same.
        QTRY_VERIFY(!sheetTwo || !sheetTwo->isOpen());
        QMessageBox *told = waitForAlert(first.window, QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(told);
        QVERIFY(told->informativeText().contains(QStringLiteral("The session has expired.")));
        told->done(0);
        // The 401 ended only the session it was sent to.
        QVERIFY(two->isLoggedIn());

        // Logged in again, so that switching FamilySearch off has two sessions to end.
        one->loginWithDelegate(&login);
        QTRY_VERIFY(one->isLoggedIn());
        // Edit ▸ Preferences ▸ FamilySearch, as the user opens it once the program has launched.
        first.fixture.launch();
        ResponderChain::sendAction(QLatin1String(MainMenu::showPreferencesAction), nullptr);
        BRPreferenceWindowController &preferenceWindow = first.fixture.preferences;
        QVERIFY(preferenceWindow.window());
        // The toolbar makes its own button for an action, so the button is looked up through the
        // action to be clicked like a user does.
        auto *tab = qobject_cast<QToolButton *>(preferenceWindow.toolbar()->widgetForAction(
            preferenceWindow.toolbarItem(QStringLiteral("PreferencePaneFamilySearch"))));
        QVERIFY(tab);
        QTest::mouseClick(tab, Qt::LeftButton);
        auto *preferences = qobject_cast<PreferencePaneFamilySearch *>(preferenceWindow.currentPane());
        QVERIFY(preferences);
        QWidget *page = preferences->contentView();
        QVERIFY(page && page->isVisible());
        auto *address = page->findChild<QLineEdit *>(QStringLiteral("apiAddressField"));
        QVERIFY(address);
        // The page shows the values in use, here the address of the fake server.
        QCOMPARE(address->text(), server->address().toString());
        QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("applicationKeyField"))->text(),
            QStringLiteral("TEST-KEY-1234"));
        // The background tasks registered at launch are on.
        QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("taskMatchCheckbox"))->isChecked());
        keepScreenshot(preferenceWindow.window(), QStringLiteral("familysearch-preferences"));
        auto *use = preferences->useFamilySearchCheckbox();
        QVERIFY(use && use->isChecked());
        // Near the left edge for the same reason as the automatic login box: the middle may lie
        // outside the part that reacts.
        QTest::mouseClick(use, Qt::LeftButton, {}, QPoint(8, use->height() / 2));
        QVERIFY(!defaults()->boolForKey(QLatin1String(K::UseFamilySearchKey)));
        // The setting changes with the click, while the logouts may take a moment, so only they
        // are polled.
        QTRY_VERIFY(!one->isLoggedIn() && !two->isLoggedIn());
        QVERIFY(!page->findChild<QLineEdit *>(QStringLiteral("apiAddressField"))->isEnabled());
        preferenceWindow.window()->close();
        // The test opened this document itself, so it also closes it.
        second->close();
    }
};

KW_TEST_MAIN(TestFamilySearchLogin)
#include "tst_familysearchlogin.moc"
