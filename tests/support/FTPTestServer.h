#pragma once

// An FTP server for the upload tests and the bench: tests/servers/ftp/ftpserver.py run by Debian's
// own /usr/bin/python3 (a python3 earlier on PATH may lack Debian's pyftpdlib), on 127.0.0.1 at a
// free port, with a temporary home folder. Its life is bounded: it is killed after
// lifetimeSeconds whatever happens.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

struct FTPTestServerOptions
{
    bool tls = false;
    int readLimit = 0; // bytes a second of an upload; 0 unlimited
    int lifetimeSeconds = 120;
};

class FTPTestServer
{
public:
    using Options = FTPTestServerOptions;
    static constexpr char user[] = "webmaster";
    static constexpr char password[] = "site-secret";

    explicit FTPTestServer(const Options &options = {})
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo::exists(python)) {
            m_problem = QStringLiteral("no /usr/bin/python3: run scripts/setup");
            return;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        QStringList arguments {QStringLiteral(KW_TEST_DATA_DIR "/../servers/ftp/ftpserver.py"),
            QStringLiteral("--root"), root(), QStringLiteral("--user"), QLatin1String(user),
            QStringLiteral("--password"), QLatin1String(password)};
        if (options.tls)
            arguments.append(QStringLiteral("--tls"));
        if (options.readLimit > 0)
            arguments << QStringLiteral("--read-limit") << QString::number(options.readLimit);
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
        m_process->start(python, arguments);
        if (!m_process->waitForStarted(10000)) {
            m_problem = QStringLiteral("the FTP server did not start");
            return;
        }
        m_killer.setSingleShot(true);
        QObject::connect(&m_killer, &QTimer::timeout, [this] { m_process->kill(); });
        m_killer.start(options.lifetimeSeconds * 1000);
        QElapsedTimer waited;
        waited.start();
        QByteArray said;
        while (waited.elapsed() < 20000 && !said.contains('\n')) {
            if (!m_process->waitForReadyRead(500) && m_process->state() == QProcess::NotRunning)
                break;
            said += m_process->readAllStandardOutput();
        }
        if (said.startsWith("PORT "))
            m_port = quint16(said.mid(5).trimmed().toUInt());
        if (m_port == 0)
            m_problem = QStringLiteral("the FTP server did not listen: ") + log();
    }

    ~FTPTestServer()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }

    bool isRunning() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    quint16 port() const { return m_port; }
    // The user's home folder on the server: what arrives lands here.
    QString root() const { return m_dir.filePath(QStringLiteral("home")); }
    QString log() const
    {
        QFile file(m_dir.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QTimer m_killer;
    quint16 m_port = 0;
    QString m_problem;
};
