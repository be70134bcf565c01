#pragma once

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include <QTest>
#include <QUrl>

// Signs coordinator in and waits up to 15 s for the server's answer: false when it comes late or
// refuses, and then error (when given) holds the refusal.
inline bool signInAndWait(CloudKitCoordinator *coordinator, const QUrl &server, const QString &user,
    const QString &password, Message *error = nullptr)
{
    bool done = false;
    Message result;
    coordinator->signIn(server, user, password, [&](const Message &e) {
        result = e;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return false;
    if (error)
        *error = result;
    return result.isEmpty();
}

// One computer of a cloud test: its coordinator and the packages it opened, closed when it goes.
struct CloudTestComputer
{
    CloudKitCoordinator coordinator {nullptr, false};
    QList<CoreDataPackageController *> packages;

    CloudTestComputer() = default;
    CloudTestComputer(const CloudTestComputer &) = delete;
    CloudTestComputer &operator=(const CloudTestComputer &) = delete;
    ~CloudTestComputer()
    {
        for (CoreDataPackageController *package : packages)
            CoreDataPackageController::removePackageController(package);
    }

    bool signIn(const QUrl &server, const QString &user, const QString &password, Message *error = nullptr)
    {
        return signInAndWait(&coordinator, server, user, password, error);
    }

    // Opens the package at path and tells the coordinator, as the program does for a window.
    CoreDataPackageController *open(const QString &path)
    {
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        if (!package->isOpen() && !package->open())
            return nullptr;
        packages.append(package);
        coordinator.documentsHasBeenOpenedForCoreDataPackageController(package);
        return package;
    }
};
