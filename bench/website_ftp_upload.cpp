// The FTP upload of a generated web site of N files (default 2,000, in 20 folders, 2 to 20 KB each)
// to the loopback FTP server the tests start (tests/servers/ftp, Debian's pyftpdlib): wall time of
// the whole upload over one reused connection, the throughput, and the processor time of this
// program (the client) in it.
#include "KinweaveCore/WebSite/FTPUploadController.h"
#include "KinweaveCore/WebSite/FTPUploadControllerDelegateProtocol.h"

#include "bench/BenchSupport.h"
#include "tests/support/FTPTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
struct Waiter : FTPUploadControllerDelegateProtocol
{
    bool done = false;
    bool ok = false;
    QString failure;
    void uploadedBytes(quint64, quint64) override { }
    void continueUploadForServerWithNotTrustedCertificate(
        const QString &, std::function<void(bool)> answer) override
    {
        answer(false);
    }
    void resumeUploadAfterError(const Message &error, std::function<void(bool)> answer) override
    {
        failure = error.logLine();
        answer(false);
    }
    void uploadFinishedIn(double) override { done = ok = true; }
    void uploadCanceled() override { done = true; }
    void uploadFailedWithError(const Message &error) override
    {
        failure = error.logLine();
        done = true;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir site;
    quint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString folder = site.filePath(QStringLiteral("f%1").arg(i % 20));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/page%1.html").arg(i));
        file.open(QIODevice::WriteOnly);
        const QByteArray body(2048 + (i * 977) % 18432, char('a' + i % 26));
        file.write(body);
        bytes += quint64(body.size());
    }
    FTPTestServer server({.lifetimeSeconds = 600});
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
        return 1;
    }
    FTPUploadController controller;
    Waiter waiter;
    controller.setFtpUploadControllerDelegate(&waiter);
    controller.setUser(QLatin1String(FTPTestServer::user));
    controller.setPassword(QLatin1String(FTPTestServer::password));
    controller.setUseTLS(false);
    controller.setFtpServer(
        FTPUploadController::serverAddress(QStringLiteral("127.0.0.1"), QString::number(server.port())));
    controller.setRelativePath(QStringLiteral("site"));
    QElapsedTimer clock;
    clock.start();
    const double processorBefore = processorMilliseconds();
    controller.uploadFilesAtURL(site.path());
    QTest::qWaitFor([&] { return waiter.done; }, 600000);
    const double seconds = double(clock.elapsed()) / 1000.0;
    if (!waiter.ok) {
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(waiter.failure));
        return 1;
    }
    std::printf("files %d\n", count);
    figureWithin("website_ftp_upload_seconds", seconds, 10.0, "s");
    figure("website_ftp_upload_throughput", double(bytes) / 1048576.0 / seconds, "MB/s");
    // This program's own share; the rest of the wall time is the server's and the loopback's.
    figure("website_ftp_upload_client_processor", processorMilliseconds() - processorBefore, "ms");
    return 0;
}
