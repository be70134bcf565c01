/*
 * Runs the coordinator against a fake HTTP server in the same process and checks logging in, the
 * job queue, and the handling of refusals. Before each test, init() starts a server, writes its
 * address into the settings and builds a coordinator; cleanup() takes them down again. Outcomes
 * arrive through callbacks while the event loop runs: Login records how a login ended, Reports
 * what the jobs told their delegate, and the fixture's lists the notifications and errors. The
 * tests wait for such an outcome, then compare it with the requests the server received.
 */
#include "tests/support/FakeFamilySearchServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QSslConfiguration>

namespace K = FamilySearchKeys;

namespace {

// Every line the program logs while a test runs.
QStringList &logLines()
{
    // Shared through a static because the message handler is a plain function and cannot capture
    // the test object.
    static QStringList lines;
    return lines;
}

// Drops the type and the context and keeps the text, which is what gets searched for secrets.
void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines().append(message);
}

// Plays the login dialog: it supplies the name and password when asked and notes which of the
// three outcomes was reported. It is passed by pointer, so it has to stay alive while a login is
// running.
struct Login : FamilySearchLoginDelegate
{
    QString name;
    QString password;
    bool completed = false;
    bool canceled = false;
    std::optional<Message> failure;
    QString loginUserName() const override { return name; }
    QString loginPassword() const override { return password; }
    void loginDidComplete() override { completed = true; }
    void loginFailed(const Message &error) override { failure = error; }
    void loginCanceled() override { canceled = true; }
    // Waiting for any outcome, not just success, lets a refused login end the wait at once instead
    // of running into the timeout.
    bool ended() const { return completed || canceled || failure.has_value(); }
};

// Records what each job reported, in order.
struct Reports : FamilySearchJobDelegate
{
    QStringList events;
    // readJob() uses the person's ID as the object name, so an event reads like "KWCB-HZV done".
    static QString name(FamilySearchJob *job) { return job->objectName(); }
    void familySearchJobCompleted(FamilySearchJob *job) override
    {
        events.append(name(job) + QStringLiteral(" done"));
    }
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override
    {
        events.append(name(job) + QStringLiteral(" failed ") + error.key());
    }
    void familySearchJobDidFoundCacheResponse(FamilySearchJob *job) override
    {
        events.append(name(job) + QStringLiteral(" cached"));
    }
};

// A change sent to the service, which may refuse it.
class WriteJob : public FamilySearchJob
{
public:
    using FamilySearchJob::FamilySearchJob;
    Request request() const override
    {
        Request request;
        request.method = "POST";
        request.path = QStringLiteral("/platform/tree/persons");
        request.contentType = "application/x-gedcomx-v1+json";
        request.body = "{\"persons\":[]}";
        // Marks the request as a change. refusedWriteStopsUploads() relies on this job to show
        // that a refusal ends the offer of uploads.
        request.isWrite = true;
        return request;
    }
    // Accepts any answer, as these tests look only at how the request itself is treated.
    bool readResponse(const QByteArray &, Message *) override { return true; }
};

// The job becomes a child of the owner and is deleted with it. Callers declare their Reports
// before the owner: locals are destroyed in reverse order, so the jobs are gone before the
// delegate they point to.
FamilySearchPersonsReadJob *readJob(Reports *reports, const QString &id, QObject *owner)
{
    auto *job = new FamilySearchPersonsReadJob(reports);
    job->setParent(owner);
    job->setObjectName(id);
    job->setPersonIDs({id});
    return job;
}

} // namespace

class TestFamilySearchCoordinator : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;
    ManagedObjectContext *context = nullptr;
    FamilySearchCoordinator *coordinator = nullptr;
    // Names of the observed notifications, in the order they were posted. The observers are
    // registered once for the whole run, so init() empties the list.
    QStringList posted;
    QList<Message> presented;

    // Sends both the API and the identity requests to one server. The settings outlive a test, and
    // loginFailuresNameTheirReason() changes some of them; init() comes through here each time,
    // which puts the four values back before the next test or data row.
    void pointAt(const QUrl &address)
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setObjectForKey(address.toString(), QLatin1String(K::APIAddressKey));
        defaults->setObjectForKey(address.toString(), QLatin1String(K::IdentityAddressKey));
        defaults->setObjectForKey(QStringLiteral("TEST-KEY-1234"), QLatin1String(K::ApplicationKeyKey));
        defaults->setBoolForKey(true, QLatin1String(K::UseFamilySearchKey));
    }

    bool logIn(Login &login)
    {
        login.name = QStringLiteral("ann.kinweave");
        // The characters &, + and = have a meaning of their own in a form body. Sent without
        // encoding, this password would be split at the & and its + read as a space.
        login.password = QStringLiteral("p&ss+w=rd");
        coordinator->loginWithDelegate(&login);
        // Runs the event loop for up to five seconds until the login has ended. A refused or
        // cancelled login gives false, just as a timeout does.
        return QTest::qWaitFor([&login] { return login.ended(); }, 5000) && login.completed;
    }

private slots:
    void initTestCase()
    {
        // Switched before any test runs, so the password stored in
        // accountsAndPasswordsAreRemembered() goes to memory.
        SecretStore::setUsesMemoryStore(true);
        FamilySearchCoordinator::setErrorPresenter(
            [this](FamilySearchCoordinator *, const Message &error, QObject *, std::function<void()> done) {
                // Stands in for the message shown to the user. The error is kept, and the
                // continuation is called at once, as if the message had been dismissed; otherwise
                // whatever waits for it would stand still.
                presented.append(error);
                // An empty std::function throws when called, so it is tested first.
                if (done)
                    done();
            });
        for (const char *name :
            {K::FamilySearchDidLogInNotificationName, K::FamilySearchDidLogOutNotificationName,
                K::CurrentPersonDidChangeNotificationName, K::OrdinanceAccessDidChangeNotificationName}) {
            NotificationCenter::defaultCenter()->addObserver(
                this, QLatin1String(name), [this](const Notification &n) { posted.append(n.name); });
        }
    }

    void init()
    {
        // The server has to be running before its address is written to the settings, and the
        // settings have to be in place before a login reads them.
        server = new FakeFamilySearchServer(this);
        QVERIFY(server->start());
        pointAt(server->address());
        context = new ManagedObjectContext;
        coordinator = new FamilySearchCoordinator(context);
        // Cleared last, so that whatever was recorded during the previous cleanup or while
        // building the coordinator is not counted against the test.
        posted.clear();
        presented.clear();
        logLines().clear();
    }

    void cleanup()
    {
        // The coordinator was built on the context and goes before it. The server goes last, so it
        // is still there while the coordinator is taken down.
        delete coordinator;
        delete context;
        delete server;
    }

    // The password grant with name, password and key; then the user and their person. The token and
    // the password stay out of the settings and the log.
    void loginReadsTheUserAndKeepsItsSecretsToItself()
    {
        qInstallMessageHandler(keepLogLine);
        Login login;
        const bool loggedIn = logIn(login);
        // The handler is taken out before the first check: a failing QVERIFY leaves the function
        // at once and would leave it installed for the tests that follow. That is why the result
        // of the login is kept in a variable.
        qInstallMessageHandler(nullptr);
        QVERIFY(loggedIn);
        QVERIFY(coordinator->isLoggedIn());
        QVERIFY(coordinator->supportsUploadingOfInformation());

        const FakeFamilySearchServer::Request token =
            server->lastRequest("POST", QStringLiteral("/cis-web/oauth2/v3/token"));
        const QHash<QString, QString> form = token.form();
        // The values are compared after the form was decoded, so the password with its special
        // characters must have survived the encoding unchanged.
        QCOMPARE(form.value(QStringLiteral("grant_type")), QStringLiteral("password"));
        QCOMPARE(form.value(QStringLiteral("username")), QStringLiteral("ann.kinweave"));
        QCOMPARE(form.value(QStringLiteral("password")), QStringLiteral("p&ss+w=rd"));
        QCOMPARE(form.value(QStringLiteral("client_id")), QStringLiteral("TEST-KEY-1234"));
        QCOMPARE(token.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const FakeFamilySearchServer::Request user =
            server->lastRequest("GET", QStringLiteral("/platform/users/current"));
        // The token handed out in the first answer must come back as the bearer of the next
        // request.
        QCOMPARE(user.headers.value("authorization"), "Bearer " + server->token());
        QCOMPARE(user.headers.value("accept"), QByteArray("application/x-fs-v1+json"));

        QVERIFY(coordinator->currentUserEntry());
        QCOMPARE(coordinator->currentUserEntry()->userID, QStringLiteral("cis.MMM.RX9"));
        QVERIFY(coordinator->currentPerson());
        QCOMPARE(coordinator->currentPerson()->displayFullName(), QStringLiteral("Ann Kinweave"));
        QVERIFY(!coordinator->ordinancesEnabled());
        // The whole list is compared: the login is announced before the person, each once, and the
        // change of ordinance access, also observed, is not posted.
        QCOMPARE(posted,
            QStringList({QLatin1String(K::FamilySearchDidLogInNotificationName),
                QLatin1String(K::CurrentPersonDidChangeNotificationName)}));

        // The settings are synchronised first, so that the file searched below holds what the
        // login may have put there.
        UserDefaults::standardUserDefaults()->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll();
        // The password is looked for both as typed and in its encoded form, p%26ss%2Bw%3Drd, since
        // a stored request body would hold the second.
        QVERIFY(!stored.contains("p&ss+w=rd")
            && !stored.contains(QUrl::toPercentEncoding(QStringLiteral("p&ss+w=rd"))));
        QVERIFY(!stored.contains(server->token()));
        const QString log = logLines().join(QLatin1Char('\n'));
        // Shows that the log really caught the login. Without it, the search for secrets below
        // would also succeed on an empty log.
        QVERIFY2(log.contains(QStringLiteral("POST /cis-web/oauth2/v3/token")), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("p&ss")) && !log.contains(QString::fromLatin1(server->token())));

        posted.clear();
        coordinator->logout();
        QVERIFY(
            !coordinator->isLoggedIn() && !coordinator->currentUserEntry() && !coordinator->currentPerson());
        // Only the last notification is compared, so others may come before it, but the logout
        // must close the list.
        QCOMPARE(posted.last(), QLatin1String(K::FamilySearchDidLogOutNotificationName));
    }

    // Each row changes at most one setting and names the expected error key, a piece of its text,
    // and whether a request may reach the server. The reasons found before sending must leave the
    // server untouched.
    void loginFailuresNameTheirReason_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sent");
        // An empty setting name leaves the settings as init() wrote them, so only the password is
        // wrong.
        QTest::newRow("refused password") << QString() << QString() << "wrong"
                                          << "_FamilySearch_Error_LoginRefused"
                                          << "The user name or password is not correct." << true;
        // Gives the same error key as a wrong password; the text tells the two apart.
        QTest::newRow("unknown key") << QString(K::ApplicationKeyKey) << "OTHER-KEY"
                                     << "p&ss+w=rd"
                                     << "_FamilySearch_Error_LoginRefused"
                                     << "The application key is not known." << true;
        QTest::newRow("no key") << QString(K::ApplicationKeyKey) << QString() << "p&ss+w=rd"
                                << "_FamilySearch_Error_NoApplicationKey"
                                << "Preferences ▸ FamilySearch" << false;
        QTest::newRow("plain address to another computer")
            << QString(K::IdentityAddressKey) << "http://ident.example.org"
            << "p&ss+w=rd"
            << "_FamilySearch_Error_AddressRefused"
            << "http://ident.example.org" << false;
        // The value is not used in this row: the test sees which setting it is and stores a
        // boolean false.
        QTest::newRow("switched off") << QString(K::UseFamilySearchKey) << "false"
                                      << "p&ss+w=rd"
                                      << "_FamilySearch_Error_Disabled"
                                      << "Preferences ▸ FamilySearch" << false;
    }

    void loginFailuresNameTheirReason()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, password);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(bool, sent);
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        // This setting is a boolean and takes its own setter. The coordinator already exists at
        // this point, so these rows also show that a change of settings counts for the next login
        // without building a new one.
        if (setting == QLatin1String(K::UseFamilySearchKey))
            defaults->setBoolForKey(false, setting);
        else if (!setting.isEmpty())
            defaults->setObjectForKey(value, setting);
        Login login;
        login.name = QStringLiteral("ann.kinweave");
        login.password = password;
        coordinator->loginWithDelegate(&login);
        QTRY_VERIFY(login.ended());
        QVERIFY(login.failure.has_value());
        QCOMPARE(login.failure->key(), key);
        QVERIFY2(login.failure->text().contains(shown), qPrintable(login.failure->text()));
        QVERIFY(!coordinator->isLoggedIn());
        // Both sides are true when nothing was to be sent, and both false when a request was. It
        // catches a request that slips out as well as one that never came.
        QCOMPARE(server->requests().isEmpty(), !sent);
        QVERIFY(!posted.contains(QLatin1String(K::FamilySearchDidLogInNotificationName)));
    }

    // A throttled request is sent again once the wait the service named is over.
    void throttledRequestIsSentAgainAfterTheWait()
    {
        FakeFamilySearchServer::Response busy;
        busy.status = 429;
        busy.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", "1"));
        // The queued answer is used up by the first token request; the second gets the server's
        // usual answer.
        server->queueResponse("POST", QStringLiteral("/cis-web/oauth2/v3/token"), busy);
        Login login;
        // The named wait is one second, well within the five that logIn() allows. The 429 must not
        // be reported to the delegate as a failure, as that would end the login.
        QVERIFY(logIn(login));
        // One request answered with 429 and one that succeeded. A third would mean that the wait
        // was not kept or the retry was doubled.
        QCOMPARE(server->requestCount("POST", QStringLiteral("/cis-web/oauth2/v3/token")), 2);
    }

    // Jobs run in the order they came; a cancelled one is neither sent nor heard of; an answer kept
    // from an identical request comes first, then the fresh one.
    void jobsRunInOrderAndCancelSilencesAJob()
    {
        Login login;
        QVERIFY(logIn(login));
        Reports reports;
        QObject owner;
        FamilySearchPersonsReadJob *first = readJob(&reports, QStringLiteral("KWCB-HZV"), &owner);
        FamilySearchPersonsReadJob *second = readJob(&reports, QStringLiteral("KWCB-HZW"), &owner);
        FamilySearchPersonsReadJob *third = readJob(&reports, QStringLiteral("KWZP-8K5"), &owner);
        coordinator->addJobToQueAndStartWhenReady(first);
        coordinator->addJobToQueAndStartWhenReady(second);
        coordinator->addJobToQueAndStartWhenReady(third);
        // Cancelled before the event loop runs again, while the job still stands behind the first
        // one in the queue.
        second->cancel();
        // Jobs run in order, so once the third has finished, the turn of the second has passed and
        // the missing report is final.
        QTRY_VERIFY(third->isFinished());
        QCOMPARE(
            reports.events, QStringList({QStringLiteral("KWCB-HZV done"), QStringLiteral("KWZP-8K5 done")}));
        // A cancelled job does not become finished, so waiting for isFinished() on it would not
        // end.
        QVERIFY(!second->isFinished());
        QStringList asked;
        for (const FakeFamilySearchServer::Request &request : server->requests()) {
            // The login's own requests are on record too, so only those for persons are picked
            // out.
            if (request.path == QLatin1String("/platform/tree/persons"))
                asked.append(request.query.queryItemValue(QStringLiteral("pids")));
        }
        QCOMPARE(asked, QStringList({QStringLiteral("KWCB-HZV"), QStringLiteral("KWZP-8K5")}));
        QVERIFY(first->personEntryForPersonID(QStringLiteral("KWCB-HZV")));

        reports.events.clear();
        // The same ID makes the same request as the first job, for which an answer has been kept.
        FamilySearchPersonsReadJob *again = readJob(&reports, QStringLiteral("KWCB-HZV"), &owner);
        int completions = 0;
        again->setDidCompleteSelector([&completions](FamilySearchJob *) { ++completions; });
        coordinator->addJobToQueAndStartWhenReady(again);
        // Compared without waiting: the kept answer is reported while the job is being added,
        // before the event loop can bring the fresh one.
        QCOMPARE(reports.events, QStringList({QStringLiteral("KWCB-HZV cached")}));
        QTRY_COMPARE(completions, 1);
        // The selector took the delegate's place.
        QCOMPARE(reports.events.size(), 1);
    }

    // A job asked of a coordinator nobody logged in to fails with a reason instead of waiting.
    void jobWithoutLoginFails()
    {
        Reports reports;
        QObject owner;
        coordinator->addJobToQueAndStartWhenReady(readJob(&reports, QStringLiteral("KWCB-HZV"), &owner));
        // The failure has to reach the delegate, which would otherwise wait for an answer that
        // cannot come.
        QTRY_COMPARE(
            reports.events, QStringList({QStringLiteral("KWCB-HZV failed _FamilySearch_Error_NotLoggedIn")}));
        QVERIFY(server->requests().isEmpty());
    }

    // A 401 on a job ends the session: the job fails, the document logs out, the user is told.
    void refusedSessionLogsOut()
    {
        Login login;
        QVERIFY(logIn(login));
        // Queued after the login, for the path that the read job asks for, so the refusal meets a
        // session that was working.
        server->queueResponse("GET", QStringLiteral("/platform/tree/persons"),
            {401, R"({"errors":[{"code":401,"message":"The session has expired."}]})",
                "application/x-fs-v1+json", {}});
        Reports reports;
        QObject owner;
        FamilySearchPersonsReadJob *job = readJob(&reports, QStringLiteral("KWCB-HZV"), &owner);
        coordinator->addJobToQueAndStartWhenReady(job);
        QTRY_VERIFY(job->isFinished());
        // The job carries the reason itself, so its delegate learns of the ended session apart
        // from the message to the user.
        QCOMPARE(job->error().key(), QStringLiteral("_FamilySearch_Error_SessionEnded"));
        QVERIFY(!coordinator->isLoggedIn());
        QVERIFY(posted.contains(QLatin1String(K::FamilySearchDidLogOutNotificationName)));
        // Exactly one message, and it contains the words the service sent with the refusal.
        QCOMPARE(presented.size(), 1);
        QVERIFY(presented.first().text().contains(QStringLiteral("The session has expired.")));
    }

    // A write the service refuses stops the offer of writes for the session.
    void refusedWriteStopsUploads()
    {
        Login login;
        QVERIFY(logIn(login));
        server->queueResponse("POST", QStringLiteral("/platform/tree/persons"),
            {403, R"({"errors":[{"code":403,"message":"This user may not change the tree."}]})",
                "application/x-fs-v1+json", {}});
        Reports reports;
        // A local without a parent. It is declared after reports and so destroyed before it.
        WriteJob job(&reports);
        job.setObjectName(QStringLiteral("write"));
        coordinator->addJobToQueAndStartWhenReady(&job);
        QTRY_VERIFY(job.isFinished());
        QCOMPARE(job.error().key(), QStringLiteral("_FamilySearch_Error_WriteRefused"));
        QVERIFY(job.error().text().contains(QStringLiteral("This user may not change the tree.")));
        // A 403 concerns the one request, unlike the 401 above: the session goes on and only the
        // offer of uploads is withdrawn. Right after a login, supportsUploadingOfInformation() is
        // true.
        QVERIFY(coordinator->isLoggedIn());
        QVERIFY(!coordinator->supportsUploadingOfInformation());
    }

    // Certificates are checked: one the system does not trust fails the login; trusted, it works.
    void serviceCertificateIsVerified()
    {
        const QSslCertificate certificate = FakeFamilySearchServer::testCertificate();
        // Without a certificate the login would fail as well, but for the wrong reason, so this is
        // ruled out first.
        QVERIFY(!certificate.isNull());
        FakeFamilySearchServer encrypted;
        QVERIFY(encrypted.startEncrypted(certificate, FakeFamilySearchServer::testKey()));
        // Replaces the address of the server from init(). The existing coordinator is used for the
        // first login and has to follow the new address.
        pointAt(encrypted.address());
        {
            Login login;
            login.name = QStringLiteral("ann.kinweave");
            login.password = QStringLiteral("p&ss+w=rd");
            coordinator->loginWithDelegate(&login);
            QTRY_VERIFY_WITH_TIMEOUT(login.ended(), 10000);
            QVERIFY(login.failure.has_value());
            QCOMPARE(login.failure->key(), QStringLiteral("_FamilySearch_Error_Unreachable"));
            // The connection is given up during the handshake, so no request, and with it no
            // password, has been received.
            QVERIFY(encrypted.requests().isEmpty());
        }
        // The default configuration belongs to the whole process. It is kept so that the added
        // trust can be taken back.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        // Built after the certificate was added, so the second login does not depend on the
        // coordinator that was refused.
        FamilySearchCoordinator fresh(context);
        Login login;
        login.name = QStringLiteral("ann.kinweave");
        login.password = QStringLiteral("p&ss+w=rd");
        fresh.loginWithDelegate(&login);
        QTRY_VERIFY_WITH_TIMEOUT(login.ended(), 10000);
        // Put back before the checks below, which leave the function when they fail and would pass
        // the added trust on to later tests.
        QSslConfiguration::setDefaultConfiguration(before);
        QVERIFY2(login.completed, login.failure ? qPrintable(login.failure->text()) : "");
        QVERIFY(fresh.isLoggedIn());
    }

    // Accounts and stored passwords per tree: the password only in the secret store.
    void accountsAndPasswordsAreRemembered()
    {
        FamilySearchCoordinator::setLastUsedAccountName(QStringLiteral("ann"), QStringLiteral("Millers"));
        // Without a tree name this sets the general account. It must not replace the one
        // remembered for Millers.
        FamilySearchCoordinator::setLastUsedAccountName(QStringLiteral("bob"));
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountNameForTreeName(QStringLiteral("Millers")),
            QStringLiteral("ann"));
        // A tree with no account of its own gives an empty name and does not fall back to the
        // general one, bob.
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountNameForTreeName(QStringLiteral("Dales")), QString());
        QCOMPARE(FamilySearchCoordinator::lastUsedAccountName(), QStringLiteral("bob"));
        // An account without a stored password gives an empty string, so the value read further
        // down must come from setPassword().
        QVERIFY(
            FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(QStringLiteral("ann")).isEmpty());
        QVERIFY(FamilySearchCoordinator::setPassword(QStringLiteral("s3cret"), QStringLiteral("ann")));
        QCOMPARE(FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(QStringLiteral("ann")),
            QStringLiteral("s3cret"));
        FamilySearchCoordinator::setIsAutoLoginEnabled(true, QStringLiteral("Millers"));
        QVERIFY(FamilySearchCoordinator::isAutoLoginEnabledForTreeName(QStringLiteral("Millers")));
        // Automatic login is kept for each tree: switching it on for Millers leaves Dales off.
        QVERIFY(!FamilySearchCoordinator::isAutoLoginEnabledForTreeName(QStringLiteral("Dales")));
        UserDefaults::standardUserDefaults()->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The same check on the settings file as for the login, now with a password that was
        // stored on purpose.
        QVERIFY(!settings.readAll().contains("s3cret"));
        // init() does not reset this setting, so it is switched off here and does not stay on for
        // later tests.
        FamilySearchCoordinator::setIsAutoLoginEnabled(false, QStringLiteral("Millers"));
    }
};

KW_TEST_MAIN(TestFamilySearchCoordinator)
#include "tst_familysearchcoordinator.moc"
