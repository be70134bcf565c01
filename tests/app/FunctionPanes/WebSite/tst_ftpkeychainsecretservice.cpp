#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Publish/WebSite/WebSiteExportFTPKeyChain.h"

#include "platform/SecretStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The FTP password through a real secret service: the test runs itself again inside a session bus
// of its own (dbus-run-session) with a keyring daemon of its own, so nothing reaches the user's.
class TestFTPKeychainSecretService : public QObject
{
    Q_OBJECT
private slots:
    void thePasswordMakesARoundTripThroughTheSecretService()
    {
        if (qEnvironmentVariable("KW_FTP_KEYCHAIN_SESSION") != QLatin1String("inside")) {
            const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
            if (session.isEmpty()
                || QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
                QSKIP("dbus-run-session or gnome-keyring-daemon is missing: run scripts/setup");
            QTemporaryDir home;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("KW_FTP_KEYCHAIN_SESSION"), QStringLiteral("inside"));
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
            environment.remove(QStringLiteral("KW_SECRET_STORE"));
            QProcess inside;
            inside.setProcessEnvironment(environment);
            inside.setProcessChannelMode(QProcess::MergedChannels);
            inside.start(session,
                {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                    QStringLiteral("thePasswordMakesARoundTripThroughTheSecretService")});
            QVERIFY(inside.waitForStarted(10000));
            if (!inside.waitForFinished(90000))
                inside.kill();
            const QString said = QString::fromLocal8Bit(inside.readAll());
            QVERIFY2(inside.exitStatus() == QProcess::NormalExit && inside.exitCode() == 0, qPrintable(said));
            // The run inside really went through the secret service, not past it.
            QVERIFY2(
                said.contains(QStringLiteral(
                    "PASS   : "
                    "TestFTPKeychainSecretService::thePasswordMakesARoundTripThroughTheSecretService()")),
                qPrintable(said));
            return;
        }
        // Inside the session: a keyring daemon unlocked with a password of this test.
        QProcess daemon;
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--daemonize"), QStringLiteral("--unlock"),
                QStringLiteral("--components=secrets")});
        QVERIFY(daemon.waitForStarted(10000));
        daemon.write("keyring-of-the-test");
        daemon.closeWriteChannel();
        // Its starter ends once the login keyring is unlocked; asked before, the bus
        // would start a second daemon of its own that has none. It ends with the session's bus.
        QVERIFY(daemon.waitForFinished(20000));
        QCOMPARE(daemon.exitCode(), 0);
        SecretStore::setUsesMemoryStore(false);
        QVERIFY(QTest::qWaitFor([] { return SecretStore::isAvailable(); }, 20000));
        const QString server = QStringLiteral("ftp.example.org");
        const QString user = QStringLiteral("webmaster");
        QCOMPARE(WebSiteExportFTPKeyChain::setPassword(QStringLiteral("first secret"), server, user),
            SecretStore::Status::Ok);
        QCOMPARE(WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(server, user),
            QStringLiteral("first secret"));
        QCOMPARE(WebSiteExportFTPKeyChain::setPassword(QStringLiteral("second secret"), server, user),
            SecretStore::Status::Ok);
        QCOMPARE(WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(server, user),
            QStringLiteral("second secret"));
        QVERIFY(WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(
            server, QStringLiteral("other"))
                    .isEmpty());
        QVERIFY(SecretStore::remove(WebSiteExportFTPKeyChain::serviceName(),
            WebSiteExportFTPKeyChain::accountKeyForFTPServer(server, user))
                    .ok());
    }
};

KW_TEST_MAIN(TestFTPKeychainSecretService)
#include "tst_ftpkeychainsecretservice.moc"
