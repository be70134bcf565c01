#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A WebDAV web space for the tests: Debian's Apache httpd with mod_dav, started from a generated
// configuration on 127.0.0.1 at a free port. Each account has a folder of its own that only its user
// may change (Basic authentication), served to visitors without a password under /sites. The server
// stops when the object goes, and after maxSeconds in any case.
class DavTestServer
{
public:
    struct Account
    {
        QString user;
        QString password;
    };
    explicit DavTestServer(const QList<Account> &accounts, int maxSeconds = 300);
    ~DavTestServer();

    static bool isAvailable();
    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }
    int port() const { return m_port; }
    // The account's WebDAV folder and where visitors see it.
    QUrl davURL(const QString &user) const;
    QUrl publicURL(const QString &user) const;
    // The account's folder on disk.
    QString folder(const QString &user) const;
    // Every file below the account's folder, relative, sorted.
    QStringList filesOf(const QString &user) const;
    void stop();

private:
    // In the system's /tmp: the test's own temporary folder is closed to the server's user.
    QTemporaryDir m_dir {QStringLiteral("/tmp/kinweave-dav-XXXXXX")};
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};
