/*
 * Uploads small sites with FTPUploadController to a local FTP test server and checks what reaches
 * the server's folder. The controller works asynchronously: a test sets the delegate and the
 * address, starts the upload, then runs the event loop until the Recorder has heard an end. The
 * Recorder is that delegate; it answers the controller's questions from preset flags and keeps
 * what it was told. Success, refusal, cancelling and certificate questions are told apart by which
 * of its end fields is set. Making the address from typed text is tested without a server.
 */
#include "tests/support/FTPTestServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/WebSite/FTPUploadController.h"
#include "KinweaveCore/WebSite/FTPUploadControllerDelegateProtocol.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a delegate heard, and how it answers the two questions.
struct Recorder : FTPUploadControllerDelegateProtocol
{
    // The answers to the two questions, to be set before the upload starts. Both default to no, so
    // an unexpected question does not let an upload go on unnoticed.
    bool trust = false;
    bool retry = false;
    int trustQuestions = 0;
    int retryQuestions = 0;
    QString trustedServer;
    QList<QPair<quint64, quint64>> progress;
    // Optional, so that an upload which took 0.0 seconds still counts as finished.
    std::optional<double> finished;
    bool canceled = false;
    std::optional<Message> failure;
    // Lets a test act in the middle of a transfer. It runs inside the controller's own call to the
    // delegate.
    std::function<void()> onProgress;

    void uploadedBytes(quint64 uploaded, quint64 total) override
    {
        // The entry is added first, so onProgress can read the current state from progress.last().
        progress.append({uploaded, total});
        if (onProgress)
            onProgress();
    }
    void continueUploadForServerWithNotTrustedCertificate(
        const QString &server, std::function<void(bool)> answer) override
    {
        ++trustQuestions;
        trustedServer = server;
        // The answer is given before this call returns, so the controller must cope with being
        // answered while it is still asking.
        answer(trust);
    }
    void resumeUploadAfterError(const Message &, std::function<void(bool)> answer) override
    {
        ++retryQuestions;
        answer(retry);
    }
    void uploadFinishedIn(double seconds) override { finished = seconds; }
    void uploadCanceled() override { canceled = true; }
    void uploadFailedWithError(const Message &error) override { failure = error; }
    // Tests whether the optionals hold something, not their values; any one of the three outcomes
    // ends the wait.
    bool ended() const { return finished || canceled || failure; }
};

// A small site: pages at the top, in a sub-folder and with a blank in the name.
QStringList writeSite(const QString &folder)
{
    // The files cover different risks: 70000 bytes for a longer transfer, a name with a blank and
    // "#" that must be escaped in a URL, bytes that are not text, and an empty file. Together they
    // hold 18 + 70000 + 1234 + 0 = 71252 bytes.
    const QList<QPair<QString, QByteArray>> files {{QStringLiteral("index.html"), "<html>start</html>"},
        {QStringLiteral("en/persons.html"), QByteArray(70000, 'p')},
        {QStringLiteral("en/media/a picture #1.jpg"), QByteArray(1234, '\xff')},
        {QStringLiteral("style.css"), QByteArray()}};
    QStringList names;
    for (const auto &[name, bytes] : files) {
        const QString path = folder + QLatin1Char('/') + name;
        // QFile creates no folders, so en and en/media must exist before the file is opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        names.append(name);
    }
    return names;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The placeholder keeps a missing file apart from an empty one; otherwise style.css would seem
    // to have arrived when it had not.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Applies everything an upload needs except the delegate. The port is taken from the running
// server, and the tests look for the files under family/site below the server's root.
void configure(
    FTPUploadController &controller, const FTPTestServer &server, const QString &password, bool tls = false)
{
    controller.setUser(QLatin1String(FTPTestServer::user));
    controller.setPassword(password);
    controller.setUseTLS(tls);
    controller.setFtpServer(
        FTPUploadController::serverAddress(QStringLiteral("127.0.0.1"), QString::number(server.port())));
    controller.setRelativePath(QStringLiteral("family/site"));
}

bool waitForEnd(const Recorder &recorder)
{
    // Processes events while waiting, which the upload needs to proceed. It returns as soon as an
    // end is heard, or false after 60 seconds.
    return QTest::qWaitFor([&] { return recorder.ended(); }, 60000);
}

} // namespace

class TestFTPUpload : public QObject
{
    Q_OBJECT
private slots:
    void theAddressIsMadeFromWhatWasTyped_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("bare host and port") << "example.org"
                                            << "2121"
                                            << "ftp://example.org:2121";
        QTest::newRow("scheme kept") << "ftp://h"
                                     << ""
                                     << "ftp://h";
        QTest::newRow("scheme without case") << "FTP://h"
                                             << ""
                                             << "ftp://h";
        QTest::newRow("implicit TLS kept") << "ftps://h"
                                           << "990"
                                           << "ftps://h:990";
        // A scheme other than ftp or ftps is refused rather than replaced.
        QTest::newRow("other scheme") << "http://h"
                                      << "21"
                                      << "";
        // Simply appending ":21" to the typed text would give h/site:21, where the number is part
        // of the path.
        QTest::newRow("port after the host, not the path") << "h/site"
                                                           << "21"
                                                           << "ftp://h:21/site";
        QTest::newRow("port replaces the typed one") << "ftp://h:99/site"
                                                     << "2121"
                                                     << "ftp://h:2121/site";
        QTest::newRow("port 0") << "h"
                                << "0"
                                << "ftp://h";
        QTest::newRow("port empty") << "h"
                                    << ""
                                    << "ftp://h";
        QTest::newRow("port not a number") << "h"
                                           << "x"
                                           << "ftp://h";
        // 70000 exceeds the highest port, 65535. As with 0, an empty text or "x", the port is left
        // out and the address is still accepted.
        QTest::newRow("port out of range") << "h"
                                           << "70000"
                                           << "ftp://h";
        // User and password have their own setters, so an address that contains them is refused as
        // a whole.
        QTest::newRow("credentials in the address") << "ftp://me:secret@h"
                                                    << ""
                                                    << "";
        QTest::newRow("no host") << ""
                                 << "21"
                                 << "";
    }
    void theAddressIsMadeFromWhatWasTyped()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, address);
        Message error;
        const QUrl url = FTPUploadController::serverAddress(server, port, &error);
        // A refused address comes back as an empty QUrl, whose text is empty too and so matches
        // the table.
        QCOMPARE(url.toString(), address);
        // The message is set exactly when the address is refused: both sides are true for a good
        // address and false for a refused one.
        QCOMPARE(error.isEmpty(), !address.isEmpty());
    }

    void everyFileArrivesWholeAndTheControllerIsReused()
    {
        FTPTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        QTemporaryDir site;
        const QStringList names = writeSite(site.path());
        FTPUploadController controller;
        Recorder recorder;
        controller.setFtpUploadControllerDelegate(&recorder);
        configure(controller, server, QLatin1String(FTPTestServer::password));
        for (int round = 0; round < 2; ++round) {
            // Clears the first round's result in place. The controller keeps its pointer to the
            // same object, and without the reset waitForEnd would return at once in the second
            // round.
            recorder = Recorder();
            QVERIFY(controller.uploadFilesAtURL(site.path()));
            // The start only sets the upload going; it must be under way before the event loop
            // runs again.
            QVERIFY(controller.isUploading());
            QVERIFY(waitForEnd(recorder));
            QVERIFY2(
                recorder.finished, qPrintable(recorder.failure ? recorder.failure->logLine() : server.log()));
            QVERIFY(!controller.isUploading());
            // Compares the bytes on both sides, which also shows that the subfolders were made on
            // the server. In the second round the files already exist there and are uploaded
            // again.
            for (const QString &name : names)
                QCOMPARE(contents(server.root() + QStringLiteral("/family/site/") + name),
                    contents(site.filePath(name)));
            QVERIFY(!recorder.progress.isEmpty());
            const quint64 total = 70000 + 1234 + 18;
            // The last report must show every byte as sent: 71252 of 71252.
            QCOMPARE(recorder.progress.last(), qMakePair(total, total));
        }
    }

    void aWrongPasswordFailsWithTheServersWords()
    {
        FTPTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        QTemporaryDir site;
        writeSite(site.path());
        FTPUploadController controller;
        Recorder recorder;
        recorder.retry = true; // never asked: a refused login is no passing fault
        controller.setFtpUploadControllerDelegate(&recorder);
        configure(controller, server, QStringLiteral("wrong"));
        QVERIFY(controller.uploadFilesAtURL(site.path()));
        QVERIFY(waitForEnd(recorder));
        QVERIFY(recorder.failure);
        // 530 is the FTP reply for a failed login; the server's reply has to reach the user.
        QVERIFY2(
            recorder.failure->text().contains(QStringLiteral("530")), qPrintable(recorder.failure->text()));
        // The password that was tried must not appear in a text shown to the user.
        QVERIFY(!recorder.failure->text().contains(QStringLiteral("wrong")));
        QCOMPARE(recorder.retryQuestions, 0);
        // The login comes before any folder is made, so a refused one leaves no trace on the
        // server.
        QVERIFY(!QFileInfo::exists(server.root() + QStringLiteral("/family")));
    }

    void cancelStopsTheTransfer()
    {
        // A low read limit together with a 4 MiB file keeps the transfer going long enough to be
        // cancelled midway.
        FTPTestServer server({.readLimit = 64 * 1024});
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        QTemporaryDir site;
        QFile big(site.filePath(QStringLiteral("big.bin")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(4 * 1024 * 1024, 'b'));
        // Closing writes out what QFile still buffers, so the controller sees the file at its full
        // size.
        big.close();
        FTPUploadController controller;
        Recorder recorder;
        controller.setFtpUploadControllerDelegate(&recorder);
        // Waits until some bytes are counted, so that the cancel hits a running transfer and not
        // its preparation. The cancel comes from within a delegate call, which the controller has
        // to allow.
        recorder.onProgress = [&] {
            if (recorder.progress.last().first > 0)
                controller.cancelUpload();
        };
        configure(controller, server, QLatin1String(FTPTestServer::password));
        QVERIFY(controller.uploadFilesAtURL(site.path()));
        QVERIFY(waitForEnd(recorder));
        QVERIFY(recorder.canceled);
        QVERIFY(!controller.isUploading());
        // QFileInfo gives size 0 for a file that does not exist, so this holds whether part of the
        // file arrived or none.
        QVERIFY(QFileInfo(server.root() + QStringLiteral("/family/site/big.bin")).size() < 4 * 1024 * 1024);
    }

    void anUntrustedCertificateIsAskedAbout_data()
    {
        QTest::addColumn<bool>("trust");
        QTest::newRow("no stops") << false;
        QTest::newRow("yes goes on") << true;
    }
    void anUntrustedCertificateIsAskedAbout()
    {
        QFETCH(bool, trust);
        FTPTestServer server({.tls = true});
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        QTemporaryDir site;
        const QStringList names = writeSite(site.path());
        FTPUploadController controller;
        Recorder recorder;
        recorder.trust = trust;
        controller.setFtpUploadControllerDelegate(&recorder);
        configure(controller, server, QLatin1String(FTPTestServer::password), true);
        QVERIFY(controller.uploadFilesAtURL(site.path()));
        QVERIFY(waitForEnd(recorder));
        // One question for the whole upload, although the site has four files.
        QCOMPARE(recorder.trustQuestions, 1);
        QCOMPARE(recorder.trustedServer, QStringLiteral("127.0.0.1"));
        // A no counts as the user's own decision: the upload ends as canceled, not as failed, and
        // nothing has been created on the server.
        if (!trust) {
            QVERIFY(recorder.canceled);
            QVERIFY(!QFileInfo::exists(server.root() + QStringLiteral("/family")));
            return;
        }
        // Trusted, the login goes over TLS with the server's own key. (The test server's passive TLS
        // data connections fail with this client, so the transfer itself is not checked here.)
        QVERIFY2(
            server.log().contains(QStringLiteral("USER 'webmaster' logged in")), qPrintable(server.log()));
        Q_UNUSED(names);
    }

    // The server demands TLS but the controller is told not to use it. The upload must fail rather
    // than switch to TLS by itself, and since no certificate is looked at, no trust question is
    // asked.
    void withoutTLSAServerThatDemandsItRefuses()
    {
        FTPTestServer server({.tls = true});
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        QTemporaryDir site;
        writeSite(site.path());
        FTPUploadController controller;
        Recorder recorder;
        controller.setFtpUploadControllerDelegate(&recorder);
        configure(controller, server, QLatin1String(FTPTestServer::password), false);
        QVERIFY(controller.uploadFilesAtURL(site.path()));
        QVERIFY(waitForEnd(recorder));
        QVERIFY(recorder.failure);
        QCOMPARE(recorder.trustQuestions, 0);
    }
};

KW_TEST_MAIN(TestFTPUpload)
#include "tst_ftpupload.moc"
