#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>

// Follows the login manager's PrepareForSleep signal on the system bus, which it sends with true
// before the machine sleeps and with false once it woke. While awake it holds a delay lock, so the
// machine waits (a few seconds at most) until the handler ran and the lock is given back. Without
// a login manager it does nothing.
class SystemSleepWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SystemSleepWatcher(std::function<void()> willSleep);
    ~SystemSleepWatcher() override;

    bool isConnected() const { return m_connected; }

public slots:
    void prepareForSleep(bool start);

private:
    void takeDelayLock();

    std::function<void()> m_willSleep;
    QDBusUnixFileDescriptor m_delayLock;
    bool m_connected = false;
};
