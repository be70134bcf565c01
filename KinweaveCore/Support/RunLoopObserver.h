#pragma once

#include <functional>

class QObject;

// One-shot callbacks run when the main event loop is about to wait for new events: everything already
// posted (paint requests included) has been handled, so what is on screen is current.
//
// A handle names a pending callback; cancelling an empty handle does nothing and cancelling clears
// the handle. A callback whose owner went away is dropped. Main thread only.
class RunLoopObserver
{
public:
    using Handle = int;

    // Answers the handle of the new callback (never 0).
    static Handle addObserver(QObject *owner, std::function<void()> callback);
    // Removes the pending callback of handle, if any, and sets handle to 0.
    static void invalidateAndRemoveObserver(Handle &handle);
    static bool isPending(Handle handle);
};
