// Downloads a pedigree of 1,023 persons (ten generations of ancestors) from the loopback stand-in of
// the FamilySearch service into a new database, as the download sheet does: one undo group, the
// recursive job on a signed-in coordinator. Prints the time from the first request to the last
// person made, and the requests it took.
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchRecursiveCreateLocalPersonsJob.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "tests/support/FakeFamilySearchServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Signs in with one fixed account. The password holds &, + and =, which have a meaning of their
// own in URL-encoded forms, so it survives such a form only if it is escaped.
class Login : public FamilySearchLoginDelegate
{
public:
    QString loginUserName() const override { return QStringLiteral("ann.kinweave"); }
    QString loginPassword() const override { return QStringLiteral("p&ss+w=rd"); }
};

// Pads the number to seven digits and puts a hyphen after the third: 1 becomes K000-0001 and 1023
// becomes K000-1023. Numbers up to 9,999,999 keep this length.
QString idOf(int number)
{
    // Ahnentafel numbers as identifiers of the service's form: 1 is the root.
    const QString digits = QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
    return QStringLiteral("K") + digits.left(3) + QLatin1Char('-') + digits.mid(3);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own, as the tests have: the settings and databases of the run stay in it.
    TestEnvironment environment;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    SecretStore::setUsesMemoryStore(true);
    const int generations = 10;
    // Each generation doubles the one before: 1 + 2 + 4 up to 512 gives 1023.
    const int persons = (1 << generations) - 1;

    FakeFamilySearchServer server;
    server.setLimits(100000, 600);
    if (!server.start())
        return 1;
    server.pointSettingsHere();
    for (int number = 1; number <= persons; ++number) {
        // Father 2n and mother 2n + 1 share Surname n, as the division drops the remainder. 31 -
        // clz is the position of the highest set bit, which is the generation: person 1 gets 2000,
        // persons 2 and 3 get 1975, and 512 to 1023 get 2000 - 25 * 9 = 1775. clz is undefined for
        // 0, so the numbers have to start at 1.
        server.addPerson(
            FakeFamilySearchServer::personObject(idOf(number), QStringLiteral("Given%1").arg(number),
                QStringLiteral("Surname%1").arg(number / 2), number % 2 == 1 && number > 1,
                QStringLiteral("%1").arg(2000 - 25 * (31 - __builtin_clz(number)))));
        // The last generation, 512 to 1023, gets no parents: the mother of 511 is 1023, the last
        // person.
        if (2 * number + 1 <= persons)
            server.addChildAndParents(idOf(number), idOf(2 * number), idOf(2 * number + 1));
    }

    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(
        dir.path() + QStringLiteral("/Download.kwvpkg"));
    if (!package->open())
        return 1;
    ManagedObjectContext *context = package->managedObjectContext();
    FamilySearchCoordinator coordinator(context);
    Login login;
    QEventLoop loop;
    coordinator.loginWithDelegate(&login);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The login moves on through events, so they are processed here until it has either succeeded
    // or stopped trying; the check below tells which.
    while (!coordinator.isLoggedIn() && coordinator.isLoggingIn())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!coordinator.isLoggedIn()) {
        std::fprintf(stderr, "the login failed\n");
        return 1;
    }

    // Drops the requests of the login, so that the count printed below is the download's alone.
    server.clearRequests();
    context->undoManager()->beginUndoGrouping();
    auto *job = new FamilySearchRecursiveCreateLocalPersonsJob(nullptr);
    job->setManagedObjectContext(context);
    job->setFamilySearchIDOfRootPerson(idOf(1));
    job->setMode(FamilySearchRecursiveCreateLocalPersonsJob::Ancestors);
    job->setGenerationsToTraverse(generations);
    bool done = false;
    bool failed = false;
    job->setDidCompleteSelector([&done](FamilySearchJob *) { done = true; });
    // Sets done on failure too, or the wait below would never end; failed tells the two outcomes
    // apart.
    job->setDidFailSelector([&done, &failed](FamilySearchJob *, const Message &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        done = failed = true;
    });
    QElapsedTimer timer;
    timer.start();
    coordinator.addJobToQueAndStartWhenReady(job);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Processes what is still pending while the group is open, so that the single undo() below
    // covers it as well. The clock is read after both calls, so their cost is part of the download
    // time.
    context->processPendingChanges();
    context->undoManager()->endUndoGrouping();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (failed)
        return 1;
    figure("familysearch_download_persons", context->personCountInContext(), "count");
    figure("familysearch_download_families", context->familyCountInContext(), "count");
    figure("familysearch_download_requests", server.requests().size(), "count");
    figure("familysearch_download_time", seconds, "s");
    QElapsedTimer undo;
    undo.start();
    context->undoManager()->undo();
    context->processPendingChanges();
    figure("familysearch_download_undo", undo.nsecsElapsed() / 1e9, "s");
    figure("familysearch_download_persons_after_undo", context->personCountInContext(), "count");
    delete job;
    return 0;
}
