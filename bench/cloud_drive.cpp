// A whole tree moved into the cloud drive against the loopback document server (tests/servers/couch,
// installed by scripts/setup): a package of N persons (default 100,000) moved in and sent, with this
// program's own processor time apart from the wall time the server takes; then one more save that
// sends only the store, the package's other files staying stubs.
#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CloudDrive.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/CloudBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"
#include "tests/support/CouchTestServer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {
qint64 bytesOf(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    qputenv("KW_SECRET_STORE", "memory");
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    std::printf("goal: a 100,000-person tree moved into the cloud drive with under 5 s of this program's "
                "processor time (the server's time apart)\n");
    std::printf("persons %d\n", personCount);
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    CouchTestServer server(1200);
    if (!server.isRunning()
        || !server.createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")})) {
        std::fprintf(stderr, "no test server: %s\n", qPrintable(server.problem()));
        return 1;
    }
    const QString path = dir.path() + QStringLiteral("/Family.kwvpkg");
    CoreDataPackageController *package = savedGeneratedPackage(path, personCount);
    if (!package)
        return 1;
    figure("package_bytes", double(bytesOf(path)), "B");

    CloudKitCoordinator coordinator(nullptr, false);
    if (!signInAsAlice(coordinator, server.url()))
        return 1;
    CloudDrive drive(&coordinator, dir.path() + QStringLiteral("/Cloud Drive"), QStringLiteral("Bench"));
    bool connected = false;
    drive.connectAccount([&](const Message &) { connected = true; });
    if (!waitFor([&] { return connected; }, 20000) || !drive.isAvailable()) {
        std::fprintf(stderr, "no drive: %s\n", qPrintable(drive.notAvailableReason()));
        return 1;
    }

    // Moved in: the package moves on the disk, then its files go up in one document.
    QElapsedTimer wall;
    const double cpuBefore = processorMilliseconds();
    wall.start();
    QString moved;
    Message error;
    if (!drive.moveIn(path, &moved, &error)) {
        std::fprintf(stderr, "not moved: %s\n", qPrintable(error.logLine()));
        return 1;
    }
    if (!waitFor([&] { return !drive.isUploading(moved); }, 1100000, 50))
        return 1;
    const double clientSeconds = (processorMilliseconds() - cpuBefore) / 1000.0;
    const double wallSeconds = wall.elapsed() / 1000.0;
    const bool sent = drive.currentVersion(moved).savingComputer == QStringLiteral("Bench")
        && server
                .call("GET",
                    QStringLiteral("/") + drive.databaseName() + QStringLiteral("/package%3AFamily.kwvpkg"))
                .first
            == 200;
    if (!sent) {
        std::fprintf(stderr, "the server has no copy\n");
        return 1;
    }
    bool ok = figureWithin("move_in_client_cpu", clientSeconds, 5, "s");
    if (personCount != 100000)
        figure("move_in_client_cpu_scaled_to_100000_persons", clientSeconds * 100000 / personCount, "s");
    figure("move_in_wall", wallSeconds, "s");
    figure("move_in_server_and_waiting", std::max(0.0, wallSeconds - clientSeconds), "s");

    // One more person saved: the store goes up again, the other files stay stubs.
    package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("One More"));
    const double cpuBeforeSave = processorMilliseconds();
    wall.start();
    if (!package->save())
        return 1;
    QCoreApplication::processEvents();
    if (!waitFor([&] { return !drive.isUploading(moved); }, 1100000, 50))
        return 1;
    figure("save_sent_client_cpu", (processorMilliseconds() - cpuBeforeSave) / 1000.0, "s");
    figure("save_sent_wall", wall.elapsed() / 1000.0, "s");
    CoreDataPackageController::removePackageController(package);
    return ok ? 0 : 2;
}
