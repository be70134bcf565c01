#include "KinweaveCore/Support/NonRetainingTimer.h"

#include <QMetaObject>

#include <algorithm>

namespace {
int intervalForRate(int framesPerSecond)
{
    return std::max(1, 1000 / std::max(1, framesPerSecond));
}
} // namespace

NonRetainingTimer::NonRetainingTimer(const char *selector, QObject *object)
    : m_target(object)
    , m_selector(selector)
{
    // Frames want their period, not the coarse timer's five per cent of slack.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalForRate(m_framesPerSecond));
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
}

NonRetainingTimer::~NonRetainingTimer() = default;

void NonRetainingTimer::startTimer()
{
    if (!m_timer.isActive() && m_target)
        m_timer.start();
}

void NonRetainingTimer::stopTimer()
{
    m_timer.stop();
}

void NonRetainingTimer::setNewFrameRate(int framesPerSecond)
{
    m_framesPerSecond = std::max(1, framesPerSecond);
    // A running timer is restarted by the new interval; a stopped one keeps it for its next start.
    m_timer.setInterval(intervalForRate(m_framesPerSecond));
}

void NonRetainingTimer::fire()
{
    if (!m_target) {
        m_timer.stop();
        return;
    }
    QMetaObject::invokeMethod(m_target.data(), m_selector.constData(), Qt::DirectConnection);
}
