/*
 * Runs a private Apache with WebDAV on the loopback address for tests of uploading. The
 * constructor picks a port, builds folders, a password file and a configuration inside a temporary
 * directory, starts the server and waits until it accepts connections; it ends with either
 * m_running set or a text in m_error. Each account has one folder, reached under /dav with its
 * password and under /sites without one, and folder() and filesOf() look at the same files
 * directly on disk.
 */
#include "tests/support/DavTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {
QString apache()
{
    // With a list of paths given, findExecutable looks only there and not in PATH.
    return QStandardPaths::findExecutable(QStringLiteral("apache2"), {QStringLiteral("/usr/sbin")});
}
QString htpasswd()
{
    return QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
}
} // namespace

bool DavTestServer::isAvailable()
{
    return !apache().isEmpty() && !htpasswd().isEmpty();
}

DavTestServer::DavTestServer(const QList<Account> &accounts, int maxSeconds)
{
    if (!isAvailable() || !m_dir.isValid()) {
        m_error = QStringLiteral("apache2 or htpasswd missing");
        return;
    }
    {
        // Port 0 lets the system choose a free port. The probe closes at the end of this block,
        // which leaves the port for Apache to bind.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    const QString root = m_dir.path();
    QDir().mkpath(root + QStringLiteral("/www"));
    QDir().mkpath(root + QStringLiteral("/run"));
    const bool asRoot = geteuid() == 0;
    // Both aliases lead to the same folder, but only /dav gets the login and the Dav switch, in
    // the Location blocks added per account below.
    QString config = QStringLiteral(R"(ServerRoot "/usr/lib/apache2"
ServerName 127.0.0.1
Listen 127.0.0.1:%1
PidFile "%2/run/httpd.pid"
ErrorLog "%2/error.log"
LogLevel warn
Timeout 20
KeepAlive On
LoadModule mpm_event_module modules/mod_mpm_event.so
LoadModule authn_core_module modules/mod_authn_core.so
LoadModule authn_file_module modules/mod_authn_file.so
LoadModule authz_core_module modules/mod_authz_core.so
LoadModule authz_user_module modules/mod_authz_user.so
LoadModule auth_basic_module modules/mod_auth_basic.so
LoadModule alias_module modules/mod_alias.so
LoadModule mime_module modules/mod_mime.so
LoadModule dir_module modules/mod_dir.so
LoadModule dav_module modules/mod_dav.so
LoadModule dav_fs_module modules/mod_dav_fs.so
TypesConfig /etc/mime.types
DAVLockDB "%2/run/davlock"
DocumentRoot "%2/www"
Alias /dav "%2/www"
Alias /sites "%2/www"
<Directory "%2/www">
  Require all granted
  DirectoryIndex index.html
</Directory>
)")
                         .arg(m_port)
                         .arg(root);
    if (asRoot)
        config += QStringLiteral("User nobody\nGroup nogroup\n");
    bool first = true;
    for (const Account &account : accounts) {
        QDir().mkpath(root + QStringLiteral("/www/") + account.user);
        // The option -c creates the password file anew, so only the first account may use it; with
        // it on the second, the first login would be lost.
        QProcess::execute(htpasswd(),
            {first ? QStringLiteral("-cb") : QStringLiteral("-b"), root + QStringLiteral("/passwords"),
                account.user, account.password});
        first = false;
        // Without DirectoryIndex disabled a folder that holds index.html answers MOVE with 405.
        config += QStringLiteral(R"(<Location /dav/%1/>
  Dav On
  AuthType Basic
  AuthName "web space"
  AuthUserFile "%2/passwords"
  Require user %1
  DirectoryIndex disabled
</Location>
)")
                      .arg(account.user, root);
    }
    // Started as root, Apache serves requests as nobody, who could not enter the temporary
    // directory or write uploads without owning it. This comes after the folders and passwords
    // exist, so that -R reaches them.
    if (asRoot)
        QProcess::execute(
            QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), root});
    QFile file(root + QStringLiteral("/httpd.conf"));
    file.open(QIODevice::WriteOnly);
    file.write(config.toUtf8());
    file.close();
    // timeout bounds the server's life whatever becomes of the test.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // FOREGROUND keeps Apache from detaching; otherwise the process would end at once and
    // m_process could neither watch nor stop the server.
    m_process.start(QStringLiteral("timeout"),
        {QString::number(maxSeconds), apache(), QStringLiteral("-f"), file.fileName(),
            QStringLiteral("-DFOREGROUND")});
    QElapsedTimer timer;
    timer.start();
    // Tries to connect for up to 10 s, but gives up early when the process has ended, as it does
    // on a configuration error.
    while (timer.elapsed() < 10000 && m_process.state() != QProcess::NotRunning) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200)) {
            m_running = true;
            return;
        }
        QThread::msleep(50);
    }
    QFile log(root + QStringLiteral("/error.log"));
    log.open(QIODevice::ReadOnly);
    // Errors found before Apache opens its log appear only in the process output, so both are
    // joined.
    m_error = QString::fromUtf8(m_process.readAll() + log.readAll());
}

DavTestServer::~DavTestServer()
{
    stop();
}

void DavTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The server gets up to 5 s to shut down in order before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    m_running = false;
}

QUrl DavTestServer::davURL(const QString &user) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/dav/%2/").arg(m_port).arg(user));
}

QUrl DavTestServer::publicURL(const QString &user) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/sites/%2/").arg(m_port).arg(user));
}

QString DavTestServer::folder(const QString &user) const
{
    return m_dir.path() + QStringLiteral("/www/") + user;
}

QStringList DavTestServer::filesOf(const QString &user) const
{
    QStringList files;
    const QDir root(folder(user));
    // Hidden files are left out unless asked for, and the iterator promises no order, hence the
    // sorting. Paths are relative to the account's folder: www/ann/img/a.png is listed as
    // img/a.png for ann.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    files.sort();
    return files;
}
