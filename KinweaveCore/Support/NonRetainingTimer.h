#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTimer>

// A repeating timer on the main event loop that calls one method of its target by name (a slot or
// an invokable method without arguments) and does not keep the target alive: once the target is
// gone the timer stops by itself. It runs at 50 frames a second until told another rate. Starting
// a running timer or stopping a stopped one does nothing.
class NonRetainingTimer
{
public:
    static constexpr int initialFramesPerSecond = 50;

    NonRetainingTimer(const char *selector, QObject *object);
    ~NonRetainingTimer();
    NonRetainingTimer(const NonRetainingTimer &) = delete;
    NonRetainingTimer &operator=(const NonRetainingTimer &) = delete;

    void startTimer();
    void stopTimer();
    bool isRunning() const { return m_timer.isActive(); }
    // Frames per second, at least 1; a running timer goes on at the new rate at once.
    void setNewFrameRate(int framesPerSecond);
    int frameRate() const { return m_framesPerSecond; }

private:
    void fire();

    QTimer m_timer;
    QPointer<QObject> m_target;
    QByteArray m_selector;
    int m_framesPerSecond = initialFramesPerSecond;
};
