#pragma once

#include <QString>

#include <functional>

class QObject;

// Delayed calls that coalesce: a call is keyed by its owner and a name, and posting it again while it
// is pending cancels the pending one and starts the delay anew, so a burst of requests runs the work
// once, a delay after the last request.
//
// Pending calls die with their owner. A call that is running is no longer pending, so it may post
// itself again. Main thread only; the calls run from the event loop.
class Deferred
{
public:
    static void call(QObject *owner, const QString &name, int delayMs, std::function<void()> function);
    // Answers whether a call was pending.
    static bool cancel(QObject *owner, const QString &name);
    static void cancelAll(QObject *owner);
    static bool isPending(QObject *owner, const QString &name);
    static int pendingCount(QObject *owner);
};
