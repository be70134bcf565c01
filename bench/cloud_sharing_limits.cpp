// The sharing of a synchronised tree against the loopback document server (tests/servers/couch,
// installed by scripts/setup): how long the sharing limits take to evaluate when the tree's package
// holds N media files (default 20,000; the server of the tests gives no sizes, so they are counted
// here), and how long the share controller takes to read a share of P participants (default 20).
#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitManageShareController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include "resources/Resources.h"
#include "tests/support/CouchTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {
// Keeps the event loop turning so that network replies and callbacks can arrive while the program
// waits. The condition is asked once more at the end, so one that came true in the last round
// still counts. Where a caller ignores the result, a wait that ran out shows only as a figure
// close to its limit.
bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    kwInitResources();
    // Text that is not a number gives 0 here: no media files are then written, and with 0
    // participants the share is read without any relatives added.
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int participants = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    CouchTestServer server(600);
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
        return 1;
    }
    server.createUser(QStringLiteral("olga"), QStringLiteral("olga-pw"), {QStringLiteral("_admin")});
    CloudKitCoordinator coordinator(nullptr, false);
    bool signedIn = false;
    // Only an empty error sets the flag, so a refused sign-in waits out the full 15 seconds before
    // the program ends with 1.
    coordinator.signIn(server.url(), QStringLiteral("olga"), QStringLiteral("olga-pw"),
        [&](const Message &error) { signedIn = error.isEmpty(); });
    if (!waitFor([&] { return signedIn; }, 15000))
        return 1;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Bench.kwvpkg"));
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    if (!package->open())
        return 1;
    for (int i = 0; i < 100; ++i)
        package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("P%1").arg(i));
    package->save();
    CloudKitCoordinatorDatabaseHandler *handler =
        coordinator.documentsHasBeenOpenedForCoreDataPackageController(package);
    handler->enableCloudKitSync();
    // Both conditions have to hold: the state alone could be reached while a sync is still
    // running. The media files are written after this wait, so the first synchronisation does not
    // include them.
    if (!waitFor(
            [&] {
                return !handler->isCurrentlySyncing()
                    && handler->state() == CloudKitCoordinatorDatabaseHandler::Synchronised;
            },
            60000))
        return 1;
    QDir().mkpath(package->mediaFolderPath());
    // Each file holds 2,048 bytes, so the default 20,000 files come to 40,960,000 bytes, about 39
    // MiB.
    const QByteArray content(2048, 'x');
    for (int i = 0; i < files; ++i) {
        QFile file(package->mediaFolderPath() + QStringLiteral("/file-%1.jpg").arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QElapsedTimer timer;
    timer.start();
    bool evaluated = false;
    // The answer itself is dropped; only the moment the handler gives it matters. The callback
    // writes to a local variable of main, which outlives the wait.
    handler->evalulateSharingLimitsWithCompletionHandler(
        [&](bool, const QList<QVariantMap> &, double, const QString &, const QString &) {
            evaluated = true;
        });
    waitFor([&] { return evaluated; }, 60000);
    std::printf("cloud_sharing_limits_%d_files %lld ms\n", files, qlonglong(timer.elapsed()));

    // A share of P participants, each with its user document.
    CloudKitManageShareController share(path, &coordinator);
    // Sharing is turned on only after the controller has reported that it can be, and participants
    // are added only after that has completed.
    share.start();
    waitFor([&] { return share.state() == CloudKitManageShareController::CanEnable; }, 30000);
    bool enabled = false;
    share.enableSharingWithCompletionHandler([&](const Message &) { enabled = true; });
    waitFor([&] { return enabled; }, 30000);
    for (int i = 0; i < participants; ++i) {
        const QString name = QStringLiteral("relative%1").arg(i);
        // The account is created before its name is added to the share. Each addition is waited
        // for, so no two run at once.
        server.createUser(name, QStringLiteral("pw"));
        CloudKitShareParticipant participant;
        participant.userName = name;
        participant.permission = CloudKitShareParticipant::PermissionReadOnly;
        bool added = false;
        share.addParticipant(participant, [&](const Message &) { added = true; });
        waitFor([&] { return added; }, 30000);
    }
    // A second controller on the same package starts from nothing, so the time covers reading the
    // whole share and not what the first one gathered while adding.
    CloudKitManageShareController reading(path, &coordinator);
    timer.restart();
    reading.start();
    waitFor([&] { return reading.state() == CloudKitManageShareController::Participants; }, 30000);
    std::printf("cloud_share_read_%d_participants %lld ms\n", participants, qlonglong(timer.elapsed()));
    // Taken down in the reverse order of creation: both share controllers use the coordinator, so
    // it goes last.
    reading.teardown();
    share.teardown();
    CoreDataPackageController::removePackageController(package);
    coordinator.teardown();
    return 0;
}
