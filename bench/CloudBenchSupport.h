#pragma once

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "bench/ModelGenerator.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <functional>

// Runs the event loop until done (checked every interval ms) or the time is up; it sleeps meanwhile,
// so the processor time measured is the work's (processEvents with a time spins instead). Long
// waits check seldom: a check every 10 ms through minutes of the server's work would add its own
// wake-ups to the program's time.
inline bool waitFor(const std::function<bool()> &done, int milliseconds, int interval = 10)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(interval);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Signs the coordinator in as alice, the admin the cloud benches make on the server.
inline bool signInAsAlice(CloudKitCoordinator &coordinator, const QUrl &server)
{
    bool done = false;
    bool ok = false;
    coordinator.signIn(
        server, QStringLiteral("alice"), QStringLiteral("alice-pw"), [&](const Message &error) {
            ok = error.isEmpty();
            done = true;
        });
    return waitFor([&] { return done; }, 15000) && ok;
}

// A package at path holding a generated tree of persons, saved; none when it cannot be opened or
// saved.
inline CoreDataPackageController *savedGeneratedPackage(const QString &path, int persons)
{
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    if (!package->open())
        return nullptr;
    ManagedObjectContext *context = package->managedObjectContext();
    context->setUndoManager(nullptr);
    context->beginBulkChanges();
    BenchTree::generate(context, persons);
    context->endBulkChanges();
    return package->save() ? package : nullptr;
}
