#pragma once

class QWidget;

// Forcing a window change onto the screen while the caller keeps the main thread busy: each runs
// the event loop for two short turns of 10 ms afterwards. Timers, deferred calls and drawing may run
// inside them.
class WindowDisplayAdditions
{
public:
    WindowDisplayAdditions() = delete;

    static void instantlyMakeKeyAndOrderFront(QWidget *window);
    static void instantlyClose(QWidget *window);
    static void instantlyRedisplaySubview(QWidget *view);
    static void runEventLoopBriefly();
};
