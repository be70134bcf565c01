#pragma once

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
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
