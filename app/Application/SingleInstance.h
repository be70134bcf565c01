#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One program per login session and display: the first start listens on a local socket in the
// session's private runtime folder; a later start on the same display hands it its files (none for
// a bare start) and ends, so two programs never share the databases and the temporary folder.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // Files are absolute paths; an empty list is a bare start (show the program). Called from the
    // event loop after the files arrived.
    using Handler = std::function<void(const QStringList &files)>;
    static constexpr int maximumMessageBytes = 1 << 20;

    explicit SingleInstance(const QString &serverName = standardServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString standardServerName();

    // Hands the files to a running program; answers whether one took them.
    bool sendToRunningInstance(const QStringList &files, int timeoutMilliseconds = 2000);
    // Starts listening; answers false when that is impossible (the program then runs on its own).
    bool listen(Handler handler);
    bool isListening() const;

private:
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QPointer<QLocalServer> m_server;
    Handler m_handler;
};
