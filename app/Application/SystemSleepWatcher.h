#pragma once

#include <QObject>

#include <functional>

// Follows the login manager's PrepareForSleep signal on the system bus, which it sends with true
// before the machine sleeps and with false once it woke. Without a login manager it does nothing.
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
    std::function<void()> m_willSleep;
    bool m_connected = false;
};
