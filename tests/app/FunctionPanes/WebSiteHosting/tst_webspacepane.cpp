/*
 * Drives the hosting pane through its own buttons, sheets and alerts, and then checks the result
 * on the server's disk, in the pane's state and, where Chromium is found, in a real page. Most
 * scenarios talk to a local Apache WebDAV server; those that need a failure or a slow answer use a
 * scripted loopback server instead. WebSpace holds the document, stores the server addresses and
 * offers the user's steps (log in, start a tree, answer an alert), which the tests put together in
 * order. Log lines are collected from the first test to the last and searched for passwords at the
 * end.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/DavTestServer.h"
#include "tests/support/LoopbackHttpServer.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVPane.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVSheets.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVTreeObject.h"
#include "KinweaveCore/WebSite/WebSiteProtector.h"

#include "platform/Localization.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

#include <unistd.h>

namespace {

using State = WebSiteExportKWVPane::ContentState;
// Searched for in the settings file and in each recorded log line, so it must be a text that
// cannot turn up there for another reason.
const QString alicePassword = QStringLiteral("alice-Secret-1");

// Expected alert and error texts are looked up by key, so the tests compare which message is shown
// and do not repeat its wording.
QString text(const char *key)
{
    return L("CoreWebSiteExport", key);
}

// The sample family and one person of today (no dates, so living).
void importSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    Message error;
    importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
    // The publishing test needs at least one living person whose full name must not be found in
    // the uploaded bytes; this one makes sure of that whatever the sample holds.
    Person *living = context->createNewPerson();
    living->setFirstName(QStringLiteral("Livia"));
    living->setLastName(QStringLiteral("Quellmann"));
}

// Keeps the event loop running while it polls, so network replies and timers go on. On timeout it
// returns false and does not fail the test, so callers wrap it in QVERIFY.
bool waitLong(const std::function<bool()> &condition, int milliseconds = 60000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// Empty when Chromium is not on the search path; the tests then leave out the visitor's part and
// keep the rest.
QString browser()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// The page in headless Chromium once the expression holds (waited for in real time: the unlock
// page derives its key after the load event). With a name, a screenshot is taken, kept in
// KW_SCREENSHOT_DIR when set; shot tells whether it was drawn.
QString browse(
    const QUrl &page, const QString &expression, const QString &name = QString(), bool *shot = nullptr)
{
    // Removed with its contents on return, so a screenshot that is not kept must be examined
    // before this function ends.
    QTemporaryDir folder;
    const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR");
    // Without a name the path stays empty, and the script still gets an empty last argument in its
    // place.
    const QString png = name.isEmpty() ? QString()
                                       : (shots.isEmpty() ? folder.path() : QString::fromLocal8Bit(shots))
            + QLatin1Char('/') + name + QStringLiteral(".png");
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
        {testDataPath(QStringLiteral("../tools/browse-page.mjs")), browser(),
            page.toString(QUrl::FullyEncoded), expression, png});
    // This blocks without running this thread's event loop, so the page must come from a server
    // that does not depend on it, as Apache in its own process does. After 90 seconds the process
    // is killed and waited for again, so that it has ended before the QProcess object is
    // destroyed.
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
    }
    // A missing or unreadable file loads as a null image of width 0, so shot becomes true only for
    // a picture that was really written, 1280 pixels wide. It is set on each call, so one variable
    // can serve several calls.
    if (shot)
        *shot = !png.isEmpty() && QImage(png).width() == 1280;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every byte the web space holds for the account.
QByteArray everythingUploaded(const DavTestServer &server, const QString &user)
{
    // The contents are joined in the order filesOf gives, without names or separators. One search
    // then covers the whole account, and two results can be compared to see whether any content
    // changed.
    QByteArray all;
    for (const QString &file : server.filesOf(user)) {
        QFile in(server.folder(user) + QLatin1Char('/') + file);
        in.open(QIODevice::ReadOnly);
        all += in.readAll();
    }
    return all;
}

// Reads the description from the server's disk, past the client. A missing or malformed file gives
// an empty object, in which a number reads as 0 and a flag as false.
QJsonObject treeDescription(const DavTestServer &server, const QString &user, const QString &folder)
{
    QFile file(server.folder(user) + QLatin1Char('/') + folder + QStringLiteral("/kinweave-tree.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Trimming removes the joining space when one part is missing: "Ada" with no last name gives
// "Ada", and a person with neither gives an empty string.
QString fullName(const Person *person)
{
    return (person->firstName() + QLatin1Char(' ') + person->lastName()).trimmed();
}

// Every line logged while a test runs, so none can be seen to hold a password.
QStringList &loggedLines()
{
    // A local static is built on first use, so the message handler can append whenever the first
    // line arrives.
    static QStringList lines;
    return lines;
}

// Set when the recorder is installed and used both to pass lines on and to put the old handler
// back.
QtMessageHandler previousHandler = nullptr;

// Stores the line and hands it on to the handler that was there before, so the normal test output
// still appears.
void recordLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    loggedLines().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// A test document together with the two addresses of a web space: server is where the client
// writes, shown is where visitors read. Its helpers either return false or null for the test to
// check, or use QVERIFY themselves.
struct WebSpace : EditorPaneTestDatabase
{
    WebSpace(const QString &name, const QUrl &server, const QUrl &shown,
        const std::function<void(ManagedObjectContext *)> &fill = importSampleTree)
        : EditorPaneTestDatabase(name, fill)
    {
        // Both addresses must be stored before open() brings up the pane. The log-in sheet shows
        // the first in its server field, and the addresses of the trees are built on the second.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            server.toString(), QLatin1String(WebSiteExportKWVKeys::ServerURL));
        UserDefaults::standardUserDefaults()->setObjectForKey(
            shown.toString(), QLatin1String(WebSiteExportKWVKeys::PublicURL));
    }
    // Looked up anew at each call, because New Tree and Replace switch between the hosting pane
    // and the web-site pane. After a switch, wait until it is not null before using it.
    WebSiteExportKWVPane *space() const { return pane<WebSiteExportKWVPane>(); }
    WebSiteExportPreviewPane *site() const { return pane<WebSiteExportPreviewPane>(); }
    bool settled() const { return !controller()->areAnyPaneAnimationsInProgress(); }
    // The function is called WebSitePreview, but the pane waited for is the hosting one. It counts
    // as open only when the pane is there and its animation has ended.
    bool open() const
    {
        return openFunction(QStringLiteral("WebSitePreview"))
            && waitUntil([this] { return space() && settled(); });
    }
    // Finds a sheet by its class name and gives null when none becomes visible within ten seconds.
    // The tests use it both to get a sheet and to see that one has closed.
    static QDialog *sheet(const char *className)
    {
        return waitForVisible<QDialog>(QLatin1String(className), 10000);
    }
    // Clears first, because key clicks add to what the field holds. Real key events are sent so
    // that the field reacts as it does to a user. A failed check here marks the test as failed but
    // returns from this helper only.
    static void type(QDialog *sheet, const char *field, const QString &value)
    {
        auto *edit = sheet->findChild<QLineEdit *>(QLatin1String(field));
        QVERIFY2(edit, field);
        edit->clear();
        QTest::keyClicks(edit, value);
    }
    // The sheets give their sending button the same object name, so one helper serves them all.
    static void press(QDialog *sheet)
    {
        auto *button = sheet->findChild<QPushButton *>(QStringLiteral("actionButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void click(const char *button) const
    {
        // A pane that is still moving could carry the button away from under the click, so the
        // animation must be over first.
        QVERIFY(waitUntil([this] { return settled(); }));
        ButtonBarButton *found = space()->bottomButtonNamed(QLatin1String(button));
        // A click on a hidden or disabled button would simply do nothing and the test would fail
        // later for no clear reason; this check stops at the cause and names the button.
        QVERIFY2(found && found->isVisible() && found->isEnabled(), button);
        QTest::mouseClick(found, Qt::LeftButton);
    }
    // The log-in sheet opened from the pane, filled in and sent; null when it did not open.
    QDialog *sendLogIn(const QString &user, const QString &password) const
    {
        QTest::mouseClick(space()->loginView()->findChild<QPushButton *>(QStringLiteral("loginUserButton")),
            Qt::LeftButton);
        QDialog *login = sheet("WebSiteExportKWVLoginSheet");
        if (!login)
            return nullptr;
        type(login, "userNameTextField", user);
        type(login, "passwordSecureTextField", password);
        // Returns without waiting for the server, so a caller can look at the sheet, or cancel it,
        // while the request is still in flight.
        press(login);
        return login;
    }
    // Succeeds only when the list has been fetched, with or without trees. The Loading state does
    // not count, and a refused log-in stays logged out, so it gives false after 15 seconds.
    bool logIn(const QString &user, const QString &password) const
    {
        if (!sendLogIn(user, password))
            return false;
        return waitLong(
            [this] {
                return space()->contentState() == State::List || space()->contentState() == State::NoTrees;
            },
            15000);
    }
    // New Tree: the web-site pane in upload mode, whose start button comes back here with the
    // register-tree sheet.
    QDialog *startNewTree(const std::function<void(WebSiteExportPreviewPane *)> &design) const
    {
        click("newTreeButton");
        // The pane, the end of its animation and its start button are awaited together, because
        // the button is used right after.
        if (!waitUntil([this] { return site() && settled() && site()->startButton(); }))
            return nullptr;
        // Mode 1 is the upload of a new tree; replacing a hosted one shows mode 2. Any other mode
        // here means that the wrong flow was opened.
        if (site()->previewPaneMode() != 1)
            return nullptr;
        // Options must be set before the start button is pressed, since that click ends the stay
        // in this pane.
        design(site());
        QTest::mouseClick(site()->startButton(), Qt::LeftButton);
        if (!waitUntil([this] { return space() && settled(); }))
            return nullptr;
        return sheet("WebSiteExportKWVRegisterNewTreeSheet");
    }
    // Waits for the alert that ends an export and accepts only the success text. Another alert is
    // left open and gives false, so a failure cannot be clicked away as a success.
    bool answerSuccess() const
    {
        QMessageBox *box = waitForVisible<QMessageBox>(QStringLiteral("webSpaceAlert"), 60000);
        if (!box || box->text() != text("_WebSiteExport_KWVExport_Successful"))
            return false;
        box->button(QMessageBox::NoButton);
        QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        // Closing the alert is not enough: tests select a row next, so the list must be back and
        // hold a tree.
        return waitLong(
            [this] { return space()->contentState() == State::List && !space()->trees().isEmpty(); });
    }
    // Column 0 holds the tree's name and column 1 its status. The match is exact, and -1 means not
    // listed, which the tests also use to wait for a name to appear.
    int rowOf(const QString &tree) const
    {
        QTableWidget *table = space()->treesTableView();
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == tree)
                return row;
        return -1;
    }
    // The buttons for replacing, editing, deleting and opening act on the selected row, so tests
    // call this before they click one of them.
    void select(const QString &tree) const
    {
        const int row = rowOf(tree);
        QVERIFY2(row >= 0, qPrintable(tree));
        space()->treesTableView()->selectRow(row);
    }
    // The alert now showing, answered with the button at index.
    static QString answerAlert(int index)
    {
        // With no alert in time the result is an empty string, which then fails the caller's
        // comparison with the expected text.
        QMessageBox *box = waitForVisible<QMessageBox>(QStringLiteral("webSpaceAlert"), 60000);
        if (!box)
            return QString();
        // Read before the click, because the box may be gone once it is answered.
        const QString title = box->text();
        QTest::mouseClick(box->buttons().at(index), Qt::LeftButton);
        // Gives the event loop a moment to carry out what the answer set off before the caller
        // looks at the result.
        QTest::qWait(50);
        return title;
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared. Each test starts its own server, so no
// hosted tree carries over to the next. Where a WebSpace is used it is declared after the server
// and therefore destroyed before it.
class TestWebSpacePane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, also those that need only the
        // loopback server.
        if (!DavTestServer::isAvailable())
            QSKIP("Apache httpd (apache2-bin, apache2-utils) is not installed");
        // Passwords are kept in memory for the run, so it must be set before the first log-in.
        SecretStore::setUsesMemoryStore(true);
        // Installed before any test runs, so that the lines of the first log-in are recorded too.
        previousHandler = qInstallMessageHandler(recordLine);
    }

    void cleanupTestCase()
    {
        // The old handler is put back first: a line logged during the loop would otherwise be
        // appended to the very list being walked.
        qInstallMessageHandler(previousHandler);
        for (const QString &line : loggedLines())
            QVERIFY2(!line.contains(alicePassword) && !line.contains(QStringLiteral("open sesame")),
                qPrintable(line));
    }

    // The server as the client relies on it: each account reaches its own folder only.
    void eachAccountChangesItsOwnFolderOnly()
    {
        // Two accounts are needed so that one can try its valid password on the other's folder.
        DavTestServer server(
            {{QStringLiteral("alice"), alicePassword}, {QStringLiteral("bob"), QStringLiteral("bob-pw")}});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QNetworkAccessManager network;
        // Sends one request as the given user and returns the HTTP status. With no answer in ten
        // seconds the status reads as 0, which none of the comparisons expects.
        const auto ask = [&](const QByteArray &verb, const QUrl &url, const QString &user,
                             const QString &password) {
            QNetworkRequest request(url);
            // The credentials go out with the request itself, so a wrong pair shows directly as
            // the status of that request.
            request.setRawHeader(
                "Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
            // Depth 0 asks about the folder itself and not about what it contains.
            request.setRawHeader("Depth", "0");
            QNetworkReply *reply =
                network.sendCustomRequest(request, verb, verb == "PUT" ? QByteArray("x") : QByteArray());
            QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
            // Deletion is put off until the event loop runs again, so the status can still be read
            // in the next statement.
            reply->deleteLater();
            return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        };
        const QUrl alice = server.davURL(QStringLiteral("alice"));
        // The codes are those of WebDAV and HTTP: 207 for a PROPFIND that succeeded, 401 for
        // refused credentials and 201 for a file newly created by PUT.
        QCOMPARE(ask("PROPFIND", alice, QStringLiteral("alice"), alicePassword), 207);
        QCOMPARE(ask("PROPFIND", alice, QStringLiteral("alice"), QStringLiteral("wrong")), 401);
        QCOMPARE(ask("PUT", alice.resolved(QUrl(QStringLiteral("x.html"))), QStringLiteral("bob"),
                     QStringLiteral("bob-pw")),
            401);
        // The owner's upload must come before the DELETE below, so that there is a file which the
        // other account could have removed.
        QCOMPARE(ask("PUT", alice.resolved(QUrl(QStringLiteral("x.html"))), QStringLiteral("alice"),
                     alicePassword),
            201);
        QCOMPARE(ask("DELETE", alice.resolved(QUrl(QStringLiteral("x.html"))), QStringLiteral("bob"),
                     QStringLiteral("bob-pw")),
            401);
        // Looks at the disk as well, since the status alone does not show that the file survived.
        QVERIFY(QFile::exists(server.folder(QStringLiteral("alice")) + QStringLiteral("/x.html")));
    }

    // One long session in which each step starts from the state the one before it left: refused
    // log-in, log-in, upload, visit, profile change, deletion, log-out and connecting again.
    // Moving a step means checking what the later ones expect.
    void theUserPublishesANewTreeWithoutTheLivingAndVisitorsSeeIt()
    {
        DavTestServer server({{QStringLiteral("alice"), alicePassword}});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        WebSpace db(QStringLiteral("WebSpacePublish"), server.davURL(QStringLiteral("alice")),
            server.publicURL(QStringLiteral("alice")));
        QVERIFY(db.open());
        QCOMPARE(db.space()->contentState(), State::LoggedOut);
        QVERIFY(!db.space()->bottomButtonNamed(QStringLiteral("newTreeButton"))->isVisible());
        db.grab(QStringLiteral("webspace-logged-out"));

        // A wrong password is refused in the sheet, which keeps what was typed.
        QTest::mouseClick(
            db.space()->loginView()->findChild<QPushButton *>(QStringLiteral("loginUserButton")),
            Qt::LeftButton);
        QDialog *login = WebSpace::sheet("WebSiteExportKWVLoginSheet");
        QVERIFY(login);
        QCOMPARE(login->findChild<QLineEdit *>(QStringLiteral("serverTextField"))->text(),
            server.davURL(QStringLiteral("alice")).toString());
        WebSpace::type(login, "userNameTextField", QStringLiteral("alice"));
        WebSpace::type(login, "passwordSecureTextField", QStringLiteral("not-it"));
        WebSpace::press(login);
        auto *error = login->findChild<QLabel *>(QStringLiteral("errorTextField"));
        QVERIFY(waitLong([&] { return error->isVisible(); }, 10000));
        QCOMPARE(error->text(), text("_WebSiteExport_KWVExport_Error_WrongLogin"));
        EditorPaneTestDatabase::saveScreenshot(login, QStringLiteral("webspace-sheet-login"));
        // Only the password is typed again. The log-in can succeed only if the sheet still holds
        // the server and the user name from the refused attempt.
        WebSpace::type(login, "passwordSecureTextField", alicePassword);
        WebSpace::press(login);
        // The account's folder is still empty, so the log-in ends in NoTrees and not in List.
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::NoTrees; }, 15000));
        QVERIFY(db.space()->bottomButtonNamed(QStringLiteral("newTreeButton"))->isEnabled());
        // Replacing and opening need a selected tree, so both stay disabled here while New Tree is
        // already offered.
        QVERIFY(!db.space()->bottomButtonNamed(QStringLiteral("replaceTreeButton"))->isEnabled());
        QVERIFY(!db.space()->bottomButtonNamed(QStringLiteral("openInBrowserButton"))->isEnabled());
        db.grab(QStringLiteral("webspace-no-trees"));
        // The password is in the secret store only, never in the settings.
        UserDefaults::standardUserDefaults()->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains(alicePassword.toUtf8()));

        QDialog *registration = db.startNewTree([](WebSiteExportPreviewPane *site) {
            // The spaces, the exclamation mark and the parentheses are there to be dropped when
            // the sheet suggests a tree name from the title.
            site->webSiteTitleTextField()->setText(QStringLiteral("The Sample Family! (online)"));
            site->checkBoxForKey(QLatin1String(WebSiteExportPreviewPaneKeys::HideLivingPersonDetails))
                ->setChecked(true);
        });
        QVERIFY(registration);
        // Only the characters a tree name may hold are left of the title.
        QCOMPARE(registration->findChild<QLineEdit *>(QStringLiteral("treeNameTextField"))->text(),
            QStringLiteral("TheSampleFamilyonline"));
        EditorPaneTestDatabase::saveScreenshot(registration, QStringLiteral("webspace-sheet-register-tree"));
        WebSpace::press(registration);
        QVERIFY(db.answerSuccess());
        QCOMPARE(db.space()->treesTableView()->item(0, 1)->text(), text("_WebSiteExport_KWVTrees_Online"));
        db.select(QStringLiteral("TheSampleFamilyonline"));
        QVERIFY(db.space()->bottomButtonNamed(QStringLiteral("openInBrowserButton"))->isEnabled());
        db.grab(QStringLiteral("webspace-list"));

        const QStringList files = server.filesOf(QStringLiteral("alice"));
        QVERIFY(files.contains(QStringLiteral("TheSampleFamilyonline/index.html")));
        // Once success is reported, no path containing ".upload-" may be left in the account.
        QVERIFY(!files.join(QLatin1Char('\n')).contains(QStringLiteral(".upload-")));
        // Status 1 in the description goes with the Online text in the list; a tree whose site has
        // been taken down has 0.
        QCOMPARE(treeDescription(server, QStringLiteral("alice"), QStringLiteral("TheSampleFamilyonline"))
                     .value(QStringLiteral("status"))
                     .toInt(),
            1);
        const QByteArray uploaded = everythingUploaded(server, QStringLiteral("alice"));
        QStringList dead;
        int living = 0;
        for (Person *person : db.context()->allPersonsInContext()) {
            const QString name = fullName(person);
            // The full name is searched for as UTF-8 bytes across all uploaded files. Each living
            // person here needs a name, because an empty search text is found in any data.
            if (person->isLiving()) {
                ++living;
                QVERIFY2(!uploaded.contains(name.toUtf8()), qPrintable(name));
            } else if (!name.isEmpty()) {
                // People without a name are left out, so the first entry can be looked for in the
                // visitor's page below.
                dead.append(name);
            }
        }
        // Without a living person the loop would have checked nothing and still passed.
        QVERIFY(living > 0);

        // Visitors see the site at the tree's address.
        const QUrl address =
            db.space()->KWVServerController()->URLForTree(QStringLiteral("TheSampleFamilyonline"));
        // resolved() replaces whatever follows the last slash, so the public address has to end in
        // one for the tree's folder to be added to it.
        QCOMPARE(address,
            server.publicURL(QStringLiteral("alice"))
                .resolved(QUrl(QStringLiteral("TheSampleFamilyonline/index.html"))));
        if (!browser().isEmpty()) {
            bool drawn = false;
            // The expression "true" holds at once, so nothing more than the loaded page is waited
            // for.
            const QString page =
                browse(address, QStringLiteral("true"), QStringLiteral("webspace-visitor"), &drawn);
            QVERIFY(drawn);
            // Section -1 is the last word of the name: "Anna Maria Berg" is looked for as "Berg",
            // so the order of first and last name on the page does not matter.
            QVERIFY2(
                page.contains(dead.constFirst().section(QLatin1Char(' '), -1)), qPrintable(page.left(300)));
        }

        // The sheets of the account, as they show.
        db.click("editUserButton");
        QDialog *account = WebSpace::sheet("WebSiteExportKWVEditUserSheet");
        QVERIFY(account);
        QCOMPARE(account->findChild<QLineEdit *>(QStringLiteral("userTextField"))->text(),
            QStringLiteral("alice"));
        // The password is never shown again.
        QVERIFY(account->findChild<QLineEdit *>(QStringLiteral("passwordSecureTextField"))->text().isEmpty());
        EditorPaneTestDatabase::saveScreenshot(account, QStringLiteral("webspace-sheet-edit-user"));
        WebSpace::type(account, "emailTextField", QStringLiteral("alice@example.org"));
        WebSpace::press(account);
        // The profile is read only after the sheet has closed, because until then its request may
        // still be under way.
        QVERIFY(waitLong([] { return !WebSpace::sheet("WebSiteExportKWVEditUserSheet"); }, 10000));
        QFile profile(server.folder(QStringLiteral("alice")) + QStringLiteral("/kinweave-profile.json"));
        QVERIFY(profile.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(profile.readAll())
                     .object()
                     .value(QStringLiteral("emailaddress"))
                     .toString(),
            QStringLiteral("alice@example.org"));

        // Delete asks first, then the tree is gone from the web space.
        db.select(QStringLiteral("TheSampleFamilyonline"));
        db.click("deleteTreeButton");
        // The first button confirms. The returned text shows that this was the question about
        // deleting and not another alert.
        QCOMPARE(WebSpace::answerAlert(0), text("_WebSiteExport_KWVExport_Delete_Tree"));
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::NoTrees; }, 10000));
        // exists() is true for folders too, so this shows that the tree's folder itself is gone
        // and not only its files.
        QVERIFY(!QFile::exists(
            server.folder(QStringLiteral("alice")) + QStringLiteral("/TheSampleFamilyonline")));

        db.click("logoutButton");
        QCOMPARE(db.space()->contentState(), State::LoggedOut);
        QVERIFY(!db.space()->KWVServerController()->loggedIn());
        QTest::mouseClick(
            db.space()->loginView()->findChild<QPushButton *>(QStringLiteral("registerNewUserButton")),
            Qt::LeftButton);
        QDialog *connect = WebSpace::sheet("WebSiteExportKWVRegisterNewUserSheet");
        QVERIFY(connect);
        EditorPaneTestDatabase::saveScreenshot(connect, QStringLiteral("webspace-sheet-register-user"));
        WebSpace::type(connect, "userTextField", QStringLiteral("alice"));
        WebSpace::type(connect, "passwordSecureTextField", alicePassword);
        // The two passwords differ on purpose, which the sheet must report; afterwards only the
        // confirmation is typed again and the same sheet is sent once more.
        WebSpace::type(connect, "confirmPasswordSecureTextField", QStringLiteral("typo"));
        WebSpace::press(connect);
        auto *connectError = connect->findChild<QLabel *>(QStringLiteral("errorTextField"));
        QVERIFY(waitLong([&] { return connectError->isVisible(); }, 5000));
        QCOMPARE(connectError->text(), text("_WebSiteExport_KWVExport_Error_Password_Mismatch"));
        WebSpace::type(connect, "confirmPasswordSecureTextField", alicePassword);
        WebSpace::press(connect);
        // The account exists already and its only tree was deleted above, so connecting ends in
        // NoTrees.
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::NoTrees; }, 15000));
    }

    // A site that fails to be written never reaches the web space: the hosted one stays.
    void aFailedGenerationLeavesTheHostedSite()
    {
        DavTestServer server({{QStringLiteral("alice"), alicePassword}});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        WebSpace db(QStringLiteral("WebSpaceReplace"), server.davURL(QStringLiteral("alice")),
            server.publicURL(QStringLiteral("alice")));
        QVERIFY(db.open());
        QVERIFY(db.logIn(QStringLiteral("alice"), alicePassword));
        QDialog *registration = db.startNewTree([](WebSiteExportPreviewPane *) {});
        QVERIFY(registration);
        WebSpace::type(registration, "treeNameTextField", QStringLiteral("Family"));
        WebSpace::press(registration);
        QVERIFY(db.answerSuccess());
        // The hosted bytes before the attempt, compared with those after it.
        const QByteArray before = everythingUploaded(server, QStringLiteral("alice"));

        db.select(QStringLiteral("Family"));
        db.click("replaceTreeButton");
        // The first button confirms the replacement and leads to the web-site pane, this time in
        // mode 2.
        QCOMPARE(WebSpace::answerAlert(0), text("_WebSiteExport_KWVExport_Replace_Tree"));
        QVERIFY(db.waitUntil([&] { return db.site() && db.settled() && db.site()->startButton(); }));
        QCOMPARE(db.site()->previewPaneMode(), 2);
        // The title is the tree's and cannot be changed here.
        QCOMPARE(db.site()->webSiteTitleTextField()->text(), QStringLiteral("Family"));
        QVERIFY(!db.site()->webSiteTitleTextField()->isEnabled());
        QTest::mouseClick(db.site()->startButton(), Qt::LeftButton);
        // The wait ends as soon as the controller is there, which leaves time to change its theme
        // before the site is written. A further pause between this line and the next would let the
        // real theme be used.
        QVERIFY(
            waitLong([&] { return db.space() && db.space()->configuredWebSiteExportController(); }, 5000));
        // The theme goes missing before the site is written (0.1 s after the pane is back).
        db.space()->configuredWebSiteExportController()->setTheme(QStringLiteral("NoSuchTheme"));
        QCOMPARE(WebSpace::answerAlert(0), text("_WebSiteExport_KWVExport_Export_Failed"));
        // Byte for byte the same content shows that nothing of the failed site was uploaded and
        // nothing of the old one removed.
        QCOMPARE(everythingUploaded(server, QStringLiteral("alice")), before);
        QVERIFY(!server.filesOf(QStringLiteral("alice"))
                     .join(QLatin1Char('\n'))
                     .contains(QStringLiteral(".upload-")));
    }

    // Follows a tree that is both hidden and protected by a password, first in the files on the
    // server, then through WebSiteProtector and last in a browser.
    void aProtectedTreeOpensOnlyWithItsPassword()
    {
        DavTestServer server({{QStringLiteral("alice"), alicePassword}});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        WebSpace db(QStringLiteral("WebSpaceProtected"), server.davURL(QStringLiteral("alice")),
            server.publicURL(QStringLiteral("alice")));
        QVERIFY(db.open());
        QVERIFY(db.logIn(QStringLiteral("alice"), alicePassword));
        QDialog *registration = db.startNewTree([](WebSiteExportPreviewPane *) {});
        QVERIFY(registration);
        WebSpace::type(registration, "treeNameTextField", QStringLiteral("Private"));
        // The box is ticked before the password is typed, because the password field goes with it;
        // the edit sheet shows that field disabled while the box is off.
        registration->findChild<QCheckBox *>(QStringLiteral("usePasswordCheckBoxButton"))->click();
        registration->findChild<QCheckBox *>(QStringLiteral("hideTreeCheckBoxButton"))->click();
        WebSpace::type(registration, "passwordSecureTextField", QStringLiteral("open sesame"));
        WebSpace::type(registration, "confirmPasswordSecureTextField", QStringLiteral("open sesame"));
        WebSpace::press(registration);
        QVERIFY(db.answerSuccess());

        // Hidden: the folder is 16 random letters, not the name.
        WebSiteExportKWVTreeObject *tree = db.space()->trees().constFirst();
        QCOMPARE(tree->treeName(), QStringLiteral("Private"));
        QVERIFY(!tree->isPublic());
        QVERIFY(!tree->treePassword().isNull());
        // The anchors make this the whole folder name: exactly 16 lower-case letters, with nothing
        // of the tree's name in it.
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z]{16}$")).match(tree->folderName()).hasMatch());
        const QByteArray uploaded = everythingUploaded(server, QStringLiteral("alice"));
        QStringList names;
        // Unlike the publishing test this covers the dead as well as the living, as the whole site
        // is sealed. Names of up to six characters are passed over, since so short a text could
        // turn up by chance in other data; "Livia Quellmann" has 15 and is searched for.
        for (Person *person : db.context()->allPersonsInContext())
            if (const QString name = fullName(person); name.size() > 6) {
                names.append(name);
                QVERIFY2(!uploaded.contains(name.toUtf8()), qPrintable(name));
            }
        QVERIFY(!names.isEmpty());
        // The page opens with the password, and only with it.
        QFile index(server.folder(QStringLiteral("alice")) + QLatin1Char('/') + tree->folderName()
            + QStringLiteral("/index.html"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QByteArray salt;
        QByteArray sealed;
        // The unlock page carries the salt and the sealed content, and both are needed to try a
        // password without a browser.
        QVERIFY(WebSiteProtector::readUnlockPage(index.readAll(), &salt, &sealed));
        bool opened = false;
        // The key is derived from the password and the salt. With a wrong password the call
        // reports through opened that the content did not open.
        WebSiteProtector::open(sealed, WebSiteProtector::deriveKey(QStringLiteral("wrong"), salt), &opened);
        QVERIFY(!opened);

        // The checks from here on need a browser; those on the stored files have already been
        // made.
        if (browser().isEmpty())
            return;
        const QUrl address = db.space()->KWVServerController()->URLForTree(QStringLiteral("Private"));
        bool drawn = false;
        // The expression holds once the password field exists, so the page is taken while it is
        // still locked.
        const QString locked = browse(address, QStringLiteral("document.getElementById('kw-password')"),
            QStringLiteral("webspace-visitor-locked"), &drawn);
        QVERIFY(drawn);
        QVERIFY(locked.contains(QStringLiteral("kw-password")));
        QUrl withPassword = address;
        // A browser keeps the fragment to itself and does not send it to the server, so the
        // password reaches only the page's script. The space is written as %20 because it stands
        // in an address.
        withPassword.setFragment(QStringLiteral("password=open%20sesame"), QUrl::TolerantMode);
        // Waits for the password field to go away, which happens only after the key has been
        // derived and the content opened.
        const QString open = browse(withPassword, QStringLiteral("!document.getElementById('kw-password')"),
            QStringLiteral("webspace-visitor-protected"), &drawn);
        QVERIFY(drawn);
        QVERIFY2(!open.contains(QStringLiteral("kw-password")), qPrintable(open.left(300)));
        int shown = 0;
        // Counts the people whose last name is on the opened page. One is enough, since the first
        // page need not name everybody.
        for (Person *person : db.context()->allPersonsInContext())
            shown += fullName(person).size() > 6 && open.contains(person->lastName()) ? 1 : 0;
        QVERIFY(shown > 0);
        // The password left the address once used.
        QVERIFY(!open.contains(QStringLiteral("open sesame")));
    }

    // What the tree sheets send: the edit sheet keeps a name that differs by white space only,
    // refuses an empty password with the box on, and the box off removes the protection.
    void theTreeSheetsRules()
    {
        DavTestServer server({{QStringLiteral("alice"), alicePassword}});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        WebSpace db(QStringLiteral("WebSpaceSheets"), server.davURL(QStringLiteral("alice")),
            server.publicURL(QStringLiteral("alice")));
        QVERIFY(db.open());
        QVERIFY(db.logIn(QStringLiteral("alice"), alicePassword));
        // Registering with the box off: an open tree (no password kept).
        QDialog *registration = db.startNewTree([](WebSiteExportPreviewPane *) {});
        QVERIFY(registration);
        WebSpace::type(registration, "treeNameTextField", QStringLiteral("  Open-Tree "));
        // Typed with the box off, so it must have no effect: the description below has to say that
        // the tree is not protected.
        WebSpace::type(registration, "passwordSecureTextField", QStringLiteral("ignored"));
        WebSpace::press(registration);
        QVERIFY(db.answerSuccess());
        QVERIFY(!treeDescription(server, QStringLiteral("alice"), QStringLiteral("Open-Tree"))
                     .value(QStringLiteral("protected"))
                     .toBool());
        // The list of paths as first uploaded, compared again after the edit that should change
        // nothing.
        const QStringList hosted = server.filesOf(QStringLiteral("alice"));

        db.select(QStringLiteral("Open-Tree"));
        db.click("editTreeButton");
        QDialog *edit = WebSpace::sheet("WebSiteExportKWVEditTreeSheet");
        QVERIFY(edit);
        auto *usePassword = edit->findChild<QCheckBox *>(QStringLiteral("usePasswordCheckBoxButton"));
        QVERIFY(!usePassword->isChecked());
        QVERIFY(!edit->findChild<QLineEdit *>(QStringLiteral("passwordSecureTextField"))->isEnabled());
        EditorPaneTestDatabase::saveScreenshot(edit, QStringLiteral("webspace-sheet-edit-tree"));
        // Box on, password empty: refused in the sheet.
        usePassword->click();
        WebSpace::press(edit);
        auto *error = edit->findChild<QLabel *>(QStringLiteral("errorTextField"));
        // Checked without waiting: the sheet refuses an empty password by itself, so the error is
        // there as soon as the click returns.
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), text("_WebSiteExport_KWVExport_Error_Password_Empty"));
        // The button must be usable again after the refusal, as the same sheet is sent once more
        // below.
        QVERIFY(edit->findChild<QPushButton *>(QStringLiteral("actionButton"))->isEnabled());
        // Box off again, name only padded: nothing changes on the web space.
        usePassword->click();
        QVERIFY(edit->findChild<QLineEdit *>(QStringLiteral("passwordSecureTextField"))->text().isEmpty());
        WebSpace::type(edit, "treeNameTextField", QStringLiteral("  Open-Tree\t"));
        WebSpace::press(edit);
        QVERIFY(waitLong([] { return !WebSpace::sheet("WebSiteExportKWVEditTreeSheet"); }, 10000));
        QVERIFY(waitLong([&] { return db.rowOf(QStringLiteral("Open-Tree")) >= 0; }, 10000));
        // The same paths show that the folder was neither renamed nor emptied when the name
        // differed only by white space.
        QCOMPARE(server.filesOf(QStringLiteral("alice")), hosted);

        // A double click asks what to do; its fourth button edits the tree. A rename moves the
        // folder; the site stays online.
        db.select(QStringLiteral("Open-Tree"));
        // The signal is emitted directly in place of a mouse double click. The alert is answered
        // only after the emit returns, so the slot must show it without waiting for its result.
        emit db.space()->treesTableView()->cellDoubleClicked(db.rowOf(QStringLiteral("Open-Tree")), 0);
        QCOMPARE(WebSpace::answerAlert(3),
            text("_WebSiteExport_KWVExport_Double_Action").arg(QStringLiteral("Open-Tree")));
        edit = WebSpace::sheet("WebSiteExportKWVEditTreeSheet");
        QVERIFY(edit);
        WebSpace::type(edit, "treeNameTextField", QStringLiteral("Renamed"));
        WebSpace::press(edit);
        QVERIFY(waitLong([&] { return db.rowOf(QStringLiteral("Renamed")) >= 0; }, 10000));
        // The index page in the new folder shows that the files moved along with the name.
        QVERIFY(
            QFile::exists(server.folder(QStringLiteral("alice")) + QStringLiteral("/Renamed/index.html")));
        QCOMPARE(treeDescription(server, QStringLiteral("alice"), QStringLiteral("Renamed"))
                     .value(QStringLiteral("status"))
                     .toInt(),
            1);

        // Setting a password takes the open site down and offers to upload it again.
        db.select(QStringLiteral("Renamed"));
        db.click("editTreeButton");
        edit = WebSpace::sheet("WebSiteExportKWVEditTreeSheet");
        QVERIFY(edit);
        edit->findChild<QCheckBox *>(QStringLiteral("usePasswordCheckBoxButton"))->click();
        WebSpace::type(edit, "passwordSecureTextField", QStringLiteral("pw"));
        WebSpace::type(edit, "confirmPasswordSecureTextField", QStringLiteral("pw"));
        WebSpace::press(edit);
        // Answered with the second button, after which the site stays down, as the checks below
        // show.
        QCOMPARE(WebSpace::answerAlert(1), text("_WebSiteExport_KWVExport_Upload_Again"));
        QVERIFY(
            !QFile::exists(server.folder(QStringLiteral("alice")) + QStringLiteral("/Renamed/index.html")));
        const QJsonObject now = treeDescription(server, QStringLiteral("alice"), QStringLiteral("Renamed"));
        // A missing description would read as false, so this also shows that the file is there
        // before its status is compared with 0.
        QVERIFY(now.value(QStringLiteral("protected")).toBool());
        QCOMPARE(now.value(QStringLiteral("status")).toInt(), 0);
    }

    // Failures that end the session: every sheet closes, the alert names the failure, OK logs out.
    void failuresEndTheSession_data()
    {
        // A row's failure is either a status code that the handler sends as it stands, or a word
        // ("garbage", "refused") that the test treats separately.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("alert");
        QTest::newRow("server error") << "500" << text("_WebSiteExport_KWVExport_Server_Error");
        QTest::newRow("bad request") << "400" << text("_WebSiteExport_KWVExport_Client_Error");
        QTest::newRow("garbage") << "garbage" << text("_WebSiteExport_KWVExport_Unknown_Error");
        QTest::newRow("refused connection") << "refused" << text("_WebSiteExport_KWVExport_Connection_Error");
    }
    void failuresEndTheSession()
    {
        QFETCH(QString, failure);
        QFETCH(QString, alert);
        // Held by pointer so that the last row can destroy the server in the middle of the test
        // and free its port.
        auto server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->start());
        // Off during log-in and switched on once the account sheet is open; the handler sees the
        // change because it captures by reference.
        bool failing = false;
        server->setHandler([&](const LoopbackHttpServer::Request &request)
                               -> std::optional<LoopbackHttpServer::Response> {
            // A listing with a single entry, the folder itself, so the client finds no trees and
            // ends in NoTrees.
            const QByteArray folder =
                "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/dav/</D:href>"
                "<D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat>"
                "</D:response></D:multistatus>";
            // Even while failing, a PROPFIND about the folder alone is answered normally; only the
            // one with depth 1, which lists the contents, gets the failure.
            if (request.method == "PROPFIND" && !(failing && request.headers.value("depth") == "1"))
                return LoopbackHttpServer::text(207, folder, "application/xml");
            // Files asked for do not exist on this server; this answer is the same before and
            // after the failure is switched on.
            if (request.method == "GET")
                return LoopbackHttpServer::text(404, "");
            // The status is that of a success, so it is the unreadable body and not the code that
            // the client has to notice.
            if (failure == QLatin1String("garbage"))
                return LoopbackHttpServer::text(207, "<<< not xml at all", "application/xml");
            return LoopbackHttpServer::text(failure.toInt(), "refused by the test");
        });
        WebSpace db(QStringLiteral("WebSpaceFailures"),
            server->address().resolved(QUrl(QStringLiteral("/dav/"))), QUrl());
        QVERIFY(db.open());
        // The handler does not look at credentials, so any name and password will do.
        QVERIFY(db.logIn(QStringLiteral("alice"), QStringLiteral("pw")));
        QCOMPARE(db.space()->contentState(), State::NoTrees);
        // The account sheet is open when the failure comes.
        db.click("editUserButton");
        QDialog *account = WebSpace::sheet("WebSiteExportKWVEditUserSheet");
        QVERIFY(account);
        failing = true;
        if (failure == QLatin1String("refused"))
            server.reset();
        // Garbage and a refused connection are met by asking for the list directly. The two status
        // codes are met by sending the account sheet, whose request falls through to the handler's
        // last line.
        if (failure == QLatin1String("garbage") || failure == QLatin1String("refused"))
            db.space()->KWVServerController()->getTrees();
        else {
            WebSpace::type(account, "emailTextField", QStringLiteral("a@b.c"));
            WebSpace::press(account);
        }
        QMessageBox *box = waitForVisible<QMessageBox>(QStringLiteral("webSpaceAlert"), 15000);
        QVERIFY(box);
        QCOMPARE(box->text(), alert);
        // The server's reason is shown where it gave one.
        if (failure == QLatin1String("500") || failure == QLatin1String("400"))
            QVERIFY2(box->informativeText().contains(failure), qPrintable(box->informativeText()));
        // The sheet may already be deleted. The pointer taken earlier is used only if a sheet of
        // that class is still found.
        QVERIFY(!WebSpace::sheet("WebSiteExportKWVEditUserSheet") || !account->isVisible());
        QVERIFY(!db.space()->editUserSheet());
        if (failure == QLatin1String("500"))
            db.grab(QStringLiteral("webspace-server-error"));
        // Answering the alert is what ends the session; the log-out is checked only after this
        // click.
        QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::LoggedOut; }, 5000));
        QVERIFY(!db.space()->KWVServerController()->loggedIn());
    }

    // Cancel drops the request in flight: its answer changes nothing when it comes.
    void cancellingALogInLeavesNoAnswerToArrive()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        server.setHandler(
            [](const LoopbackHttpServer::Request &) -> std::optional<LoopbackHttpServer::Response> {
                // A 401 would normally bring up an error in the sheet. It is held back for 600 ms
                // so that the cancel click comes first.
                LoopbackHttpServer::Response answer = LoopbackHttpServer::text(401, "no");
                answer.delayMilliseconds = 600;
                return answer;
            });
        WebSpace db(QStringLiteral("WebSpaceCancel"),
            server.address().resolved(QUrl(QStringLiteral("/dav/"))), QUrl());
        QVERIFY(db.open());
        QDialog *login = db.sendLogIn(QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(login);
        // The sending button is disabled while the request is in flight, which shows that the
        // cancel below really interrupts one.
        QVERIFY(!login->findChild<QPushButton *>(QStringLiteral("actionButton"))->isEnabled());
        auto *cancel = login->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(waitLong([&] { return !db.space()->loginSheet(); }, 2000));
        // Twice the delay of the answer, so it would have arrived by now had the request not been
        // dropped.
        QTest::qWait(1200);
        QCOMPARE(db.space()->contentState(), State::LoggedOut);
        QVERIFY(!visibleMessageBox(QStringLiteral("webSpaceAlert")));
    }

    void theListShowsWhileItLoads()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        server.setHandler([](const LoopbackHttpServer::Request &request)
                              -> std::optional<LoopbackHttpServer::Response> {
            LoopbackHttpServer::Response answer = LoopbackHttpServer::text(207,
                "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/dav/</D:href>"
                "<D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat>"
                "</D:response></D:multistatus>",
                "application/xml");
            // Only the listing with depth 1 is slowed down. The check of the folder itself is
            // answered at once, so log-in passes quickly and the Loading state lasts about 1.5
            // seconds, long enough to be seen and captured.
            if (request.headers.value("depth") == "1")
                answer.delayMilliseconds = 1500;
            return answer;
        });
        WebSpace db(QStringLiteral("WebSpaceLoading"),
            server.address().resolved(QUrl(QStringLiteral("/dav/"))), QUrl());
        QVERIFY(db.open());
        QDialog *login = db.sendLogIn(QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(login);
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::Loading; }, 5000));
        QVERIFY(db.space()->bottomButtonNamed(QStringLiteral("logoutButton"))->isVisible());
        db.grab(QStringLiteral("webspace-loading"));
        // The limit of 5 seconds leaves room for the 1.5 seconds the listing is held back.
        QVERIFY(waitLong([&] { return db.space()->contentState() == State::NoTrees; }, 5000));
    }
};

// The test class with its Q_OBJECT macro is defined in this source file and not in a header, so
// the generated moc code has to be included here after it.
KW_TEST_MAIN(TestWebSpacePane)
#include "tst_webspacepane.moc"
