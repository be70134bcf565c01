/*
 * Changes a window or view and then runs a nested event loop, so that the pending events can be
 * handled before the call returns. Null widgets return at once without running the loop.
 */
#include "app/Controls/WindowDisplayAdditions.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

void WindowDisplayAdditions::instantlyMakeKeyAndOrderFront(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    top->show();
    top->raise();
    top->activateWindow();
    runEventLoopBriefly();
}

void WindowDisplayAdditions::instantlyClose(QWidget *window)
{
    if (!window)
        return;
    window->window()->close();
    runEventLoopBriefly();
}

void WindowDisplayAdditions::instantlyRedisplaySubview(QWidget *view)
{
    if (!view)
        return;
    view->update();
    runEventLoopBriefly();
}

void WindowDisplayAdditions::runEventLoopBriefly()
{
    for (int turn = 0; turn < 2; ++turn) {
        QEventLoop loop;
        // The loop is the timer's receiver and quits after 10 ms; the second turn can handle what
        // the first one set off.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
