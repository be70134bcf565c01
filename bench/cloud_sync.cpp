// The cloud synchronisation against the loopback document server (tests/servers/couch, installed by
// scripts/setup): the first upload of a tree of N persons (default 100,000), with this program's own
// processor time apart from the wall time the server takes, and how long one edit takes to reach a
// second computer of the account.
#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/CloudBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"
#include "tests/support/CouchTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {
// The machine's load (1, 5, 15 minutes): the server and other programs share the processors, so
// the figures are read beside it.
void printLoad(const char *when)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    const QByteArray load = file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray("?");
    std::printf("load_average %s: %s\n", when, load.constData());
}

// With KW_PERF_CONTROL naming the control FIFO of a profiler started paused ("perf record
// --control=fifo:FIFO -D -1"), only the upload is sampled.
void profiling(const char *command)
{
    const QByteArray fifo = qgetenv("KW_PERF_CONTROL");
    if (fifo.isEmpty())
        return;
    QFile control(QString::fromLocal8Bit(fifo));
    if (control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        control.write(QByteArray(command) + '\n');
}

bool settled(CloudKitCoordinatorDatabaseHandler *handler)
{
    return !handler->isCurrentlySyncing()
        && handler->state() == CloudKitCoordinatorDatabaseHandler::Synchronised;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    qputenv("KW_SECRET_STORE", "memory");
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    // "upload" after the count: only the first upload and its echo (to profile them quickly).
    const bool uploadOnly = argc > 2 && qstrcmp(argv[2], "upload") == 0;
    std::printf("goal: 100,000 persons uploaded with under 5 s of this program's processor time (the "
                "server's time apart); one edit reaches the other computer in under 500 ms\n");
    std::printf("persons %d\n", personCount);
    printLoad("at start");
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    CouchTestServer server(1200);
    if (!server.isRunning()
        || !server.createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")})) {
        std::fprintf(stderr, "no test server: %s\n", qPrintable(server.problem()));
        return 1;
    }

    CoreDataPackageController *packageA =
        savedGeneratedPackage(dir.path() + QStringLiteral("/A.kwvpkg"), personCount);
    if (!packageA)
        return 1;
    ManagedObjectContext *context = packageA->managedObjectContext();
    int objects = 0;
    for (const EntityDescription *entity : context->model().concreteEntities())
        objects += context->countForEntity(entity->name());
    figure("objects", objects, "count");

    CloudKitCoordinator a(nullptr, false);
    if (!signInAsAlice(a, server.url()))
        return 1;
    CloudKitCoordinatorDatabaseHandler *handlerA =
        a.documentsHasBeenOpenedForCoreDataPackageController(packageA);
    // The upload is the first sync after turning on; it ends at the handler's word, measured there.
    struct UploadEnd : CloudKitCoordinatorDatabaseHandlerDelegate
    {
        double cpu = -1;
        qint64 wall = -1;
        QElapsedTimer *clock = nullptr;
        void cloudKitCoordinatorDatabaseHandlerDidFinishSync(CloudKitCoordinatorDatabaseHandler *) override
        {
            if (cpu < 0) {
                cpu = processorMilliseconds();
                wall = clock->elapsed();
            }
        }
    } uploadEnd;
    QElapsedTimer wall;
    uploadEnd.clock = &wall;
    handlerA->addDelegate(&uploadEnd);
    const double cpuBefore = processorMilliseconds();
    wall.start();
    profiling("enable");
    handlerA->enableCloudKitSync();
    if (!waitFor([&] { return uploadEnd.cpu >= 0; }, 1100000, 200)
        || handlerA->state() == CloudKitCoordinatorDatabaseHandler::FirstUploadPending) {
        std::fprintf(stderr, "upload did not finish: %s\n", qPrintable(handlerA->lastError().logLine()));
        return 1;
    }
    profiling("disable");
    const double clientSeconds = (uploadEnd.cpu - cpuBefore) / 1000.0;
    const double wallSeconds = uploadEnd.wall / 1000.0;
    // Then the changes feed brings this computer's own writes back once; they are recognised by
    // their revisions.
    const double cpuBeforeEcho = processorMilliseconds();
    if (!waitFor([&] { return settled(handlerA); }, 1100000, 200))
        return 1;
    handlerA->removeDelegate(&uploadEnd);
    printLoad("after the upload");
    bool ok = figureWithin("upload_client_cpu", clientSeconds, 5, "s");
    // The goal is for 100,000 persons; a smaller tree's figure scaled to that many, to compare.
    figure("upload_client_cpu_per_record", clientSeconds * 1e6 / std::max(1, objects), "us");
    if (personCount != 100000)
        figure("upload_client_cpu_scaled_to_100000_persons", clientSeconds * 100000 / personCount, "s");
    figure("upload_wall", wallSeconds, "s");
    // What is left of the wall time is the server's (and the machine's other load).
    figure("upload_server_and_waiting", std::max(0.0, wallSeconds - clientSeconds), "s");
    figure("own_writes_back_client_cpu", (processorMilliseconds() - cpuBeforeEcho) / 1000.0, "s");
    if (uploadOnly) {
        CoreDataPackageController::removePackageController(packageA);
        return ok ? 0 : 2;
    }

    // A second computer downloads it, then one edit at A reaches it.
    CloudKitCoordinator b(nullptr, false);
    if (!signInAsAlice(b, server.url()))
        return 1;
    const QString pathB = dir.path() + QStringLiteral("/B.kwvpkg");
    bool downloaded = false;
    wall.start();
    b.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
        handlerA->zoneGroup().zonePrefix, [&](const Message &error) { downloaded = error.isEmpty(); }, pathB);
    if (!waitFor([&] { return downloaded; }, 1100000))
        return 1;
    figure("download_wall", wall.elapsed() / 1000.0, "s");
    QCoreApplication::processEvents();
    CoreDataPackageController *packageB =
        CoreDataPackageController::getOrCreatePackageControllerForURL(pathB);
    if (!packageB->open())
        return 1;
    CloudKitCoordinatorDatabaseHandler *handlerB =
        b.documentsHasBeenOpenedForCoreDataPackageController(packageB);
    if (!waitFor([&] { return settled(handlerB) && settled(handlerA); }, 600000))
        return 1;
    Person *person = context->allPersonsInContext().first();
    const QUuid id = person->uniqueUuid();
    Person *there = nullptr;
    for (Person *candidate : packageB->managedObjectContext()->allPersonsInContext()) {
        if (candidate->uniqueUuid() == id)
            there = candidate;
    }
    if (!there)
        return 1;
    // Both wait on the changes feed now.
    waitFor([] { return false; }, 500);
    wall.start();
    person->setLastName(QStringLiteral("Edited once"));
    packageA->save();
    if (!waitFor([&] { return there->lastName() == QLatin1String("Edited once"); }, 30000))
        return 1;
    ok = figureWithin("edit_reaches_other", wall.elapsed(), 500, "ms") && ok;
    printLoad("at the end");
    CoreDataPackageController::removePackageController(packageB);
    CoreDataPackageController::removePackageController(packageA);
    return ok ? 0 : 2;
}
