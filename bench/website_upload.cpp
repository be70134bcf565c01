// The family web site of a generated 10,000-person database (or N persons) uploaded to a WebDAV
// web space on this computer (Apache httpd with mod_dav, as the tests start it): staging folder,
// every file, the tree's description and the move onto the tree. Also the same site protected by a
// password (key derivation and sealing of every file included).
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"
#include "tests/support/DavTestServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Waits for the one answer each request gives.
struct Waiter : WebSiteExportKWVServerControllerDelegateProtocol
{
    // Turns the callback-driven server into step-by-step calls: the caller sends a request, then
    // this loop runs inside wait() and a callback ends it through done().
    QEventLoop loop;
    // The outcome of the latest answer, handed back by wait(). The error text is empty after a
    // success, because done() defaults it to an empty string.
    bool ok = false;
    QString error;
    void done(bool success, const QString &why = QString())
    {
        // Stored before quit(), so the outcome is in place when exec() returns in wait().
        ok = success;
        error = why;
        loop.quit();
    }
    bool wait()
    {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        return ok;
    }
    void fail(const WebSiteExportKWVError &e) { done(false, e.localizedDescription); }
    void loginFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void loggedInUser(const QString &, const QString &) override { done(true); }
    void getTreesFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void downloadedTrees(const QList<WebSiteExportKWVTreeObject *> &) override { done(true); }
    void registerNewUserFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void registeredNewUser(const QString &, const QString &, const QString &) override { done(true); }
    void getUserProfileFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void downloadedUserProfile(const QVariantMap &) override { done(true); }
    void editUserFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void editedUser(const QString &, const QString &, const QString &) override { done(true); }
    void deleteTreeFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void deletedTree(const QString &) override { done(true); }
    void registerNewTreeFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void registeredNewTree(const QString &, const QString &, bool) override { done(true); }
    void editTreeFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    void editedTree(const QString &) override { done(true); }
    void uploadFailedWithError(const WebSiteExportKWVError &e) override { fail(e); }
    // Progress reports are not answers: ending the loop here would stop the wait in the middle of
    // an upload.
    void uploadDidReachLevel(float) override { }
    void uploadDidBeginLongTask() override { }
    void uploadDidEndLongTask() override { }
    void uploadDidReachProgressInformativeText(const QString &) override { }
    void uploadDidReachProgressTextUnderIndicator(const QString &) override { }
    void uploadedTree(const QString &) override { done(true); }
    // These errors name no particular request, so they end whichever wait is running.
    void receivedServerError(const WebSiteExportKWVError &e) override { fail(e); }
    void receivedClientError(const WebSiteExportKWVError &e) override { fail(e); }
    void receivedUnknownError(const WebSiteExportKWVError &e) override { fail(e); }
    void receivedConnectionError(const WebSiteExportKWVError &e) override { fail(e); }
    QString packageDatabaseIdentifier() const override { return QStringLiteral("bench"); }
};

// Registers the tree, exports the site to a temporary folder and times the upload alone. Answers
// -1 if one of these three steps fails. The file count is set once the export has succeeded, so it
// keeps its old value after an earlier failure.
double uploadMilliseconds(WebSiteExportKWVServerController &server, Waiter &waiter,
    WebSiteExportController &site, const QString &tree, const QString &password, int *files)
{
    server.registerNewTree(tree, password, password, false, QStringLiteral("bench"));
    if (!waiter.wait()) {
        fprintf(stderr, "registering failed: %s\n", qPrintable(waiter.error));
        return -1;
    }
    // Deleted with its contents when this function returns, so it has to live until the upload has
    // answered.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/site");
    if (!site.startExportTo(path))
        return -1;
    *files = int(site.writtenFiles().size());
    // Started after registration and export, so neither counts, while everything uploadTree() does
    // before it sends a file does.
    QElapsedTimer timer;
    timer.start();
    server.uploadTree(tree, path, site.personsToExport());
    if (!waiter.wait()) {
        fprintf(stderr, "upload failed: %s\n", qPrintable(waiter.error));
        return -1;
    }
    // Nanoseconds to milliseconds: 2,500,000,000 ns gives 2500.
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    // Settings go to a temporary folder and secrets to a memory store, both chosen before the
    // controllers are built, to keep a run apart from the user's own.
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    SecretStore::setUsesMemoryStore(true);
    // At least 1000 persons: "20000" gives 20000, "50" gives 1000, and so does a word, which
    // atoi() reads as 0.
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    DavTestServer dav({{QStringLiteral("bench"), QStringLiteral("bench-password")}}, 600);
    if (!dav.isRunning()) {
        fprintf(stderr, "no WebDAV server: %s\n", qPrintable(dav.errorText()));
        return 1;
    }
    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    WebSiteExportController site(&context);
    // Declared before the server, so it is destroyed after it and the delegate pointer stays valid
    // for the server's whole life.
    Waiter waiter;
    WebSiteExportKWVServerController server;
    // Set before the login, whose answer already comes through the delegate.
    server.setWebSiteExportKWVServerControllerDelegate(&waiter);
    server.setServerAddress(dav.davURL(QStringLiteral("bench")).toString());
    server.loginUser(QStringLiteral("bench"), QStringLiteral("bench-password"));
    if (!waiter.wait())
        return 1;
    int files = 0;
    // The empty password sets this run apart from the protected one below.
    const double open = uploadMilliseconds(server, waiter, site, QStringLiteral("Open"), QString(), &files);
    figure("website_upload_persons", context.personCountInContext(), "persons");
    // Reported before the second run, which overwrites the count. It is 0 if the first run failed
    // before its export was done.
    figure("website_upload_files", files, "files");
    // A failed upload gives -1, which lies below the limit, so the sign is tested as well.
    bool ok = figureWithin("website_upload", open, 10000, "ms") && open >= 0;
    const double sealed =
        uploadMilliseconds(server, waiter, site, QStringLiteral("Sealed"), QStringLiteral("pw"), &files);
    // The earlier result stands last: with it in front, && would skip reporting this figure after
    // a failed first run.
    ok = figureWithin("website_upload_protected", sealed, 15000, "ms") && sealed >= 0 && ok;
    return ok ? 0 : 1;
}
