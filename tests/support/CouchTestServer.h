#pragma once

// A document server for the cloud sync tests and the bench: the npm package in tests/servers/couch
// (installed by scripts/setup), started per test on 127.0.0.1 and a free port, in memory, with a
// settings file of its own, and ended with the object. Its life is bounded: it is killed after
// lifetimeSeconds whatever happens, and every call here waits a bounded time.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

class CouchTestServer
{
public:
    static constexpr char adminName[] = "admin";
    static constexpr char adminPassword[] = "admin-secret";

    explicit CouchTestServer(int lifetimeSeconds = 240)
    {
        const QString script =
            QStringLiteral(KW_COUCH_SERVER_DIR "/node_modules/pouchdb-server/bin/pouchdb-server");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty() || !QFileInfo::exists(script)) {
            m_problem = QStringLiteral("node or the test server is missing: run scripts/setup");
            return;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_problem = QStringLiteral("no free port");
            return;
        }
        m_port = probe.serverPort();
        probe.close();
        m_process = std::make_unique<QProcess>();
        m_process->setWorkingDirectory(m_dir.path());
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")));
        // Without the flag, one refused request (a promise nobody awaits) ends the server.
        m_process->start(node,
            {QStringLiteral("--unhandled-rejections=warn"), script, QStringLiteral("--in-memory"),
                QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                QString::number(m_port), QStringLiteral("--config"),
                m_dir.filePath(QStringLiteral("config.json")), QStringLiteral("--no-stdout-logs")});
        if (!m_process->waitForStarted(10000)) {
            m_problem = QStringLiteral("the test server did not start");
            return;
        }
        m_killer.setSingleShot(true);
        QObject::connect(&m_killer, &QTimer::timeout, [this] { m_process->kill(); });
        m_killer.start(lifetimeSeconds * 1000);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (call("GET", QStringLiteral("/"), {}, false).first == 200)
                break;
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (call("PUT", QStringLiteral("/_config/admins/") + QLatin1String(adminName),
                QByteArray("\"") + adminPassword + "\"", false)
                .first
            != 200)
            m_problem = QStringLiteral("the test server did not answer");
    }

    ~CouchTestServer()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        // KW_COUCH_LOG keeps the server's log of the last test for a look after a failure.
        if (!qEnvironmentVariableIsEmpty("KW_COUCH_LOG")) {
            QFile::remove(qEnvironmentVariable("KW_COUCH_LOG"));
            QFile::copy(m_dir.filePath(QStringLiteral("log.txt")), qEnvironmentVariable("KW_COUCH_LOG"));
        }
    }

    bool isRunning() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    quint16 port() const { return m_port; }

    // Makes a user of the server (roles such as "_admin" are the server's administrators').
    bool createUser(const QString &name, const QString &password, const QStringList &roles = {})
    {
        if (roles.contains(QStringLiteral("_admin")))
            return call("PUT", QStringLiteral("/_config/admins/") + name, "\"" + password.toUtf8() + "\"")
                       .first
                == 200
                && createUser(name, password, {});
        QJsonObject user {{QStringLiteral("name"), name}, {QStringLiteral("password"), password},
            {QStringLiteral("type"), QStringLiteral("user")},
            {QStringLiteral("roles"), QJsonArray::fromStringList(roles)}};
        const int status = call("PUT", QStringLiteral("/_users/org.couchdb.user:") + name,
            QJsonDocument(user).toJson(QJsonDocument::Compact))
                               .first;
        return status == 201 || status == 200 || status == 409;
    }

    // A request as the server's administrator; answers the status and the body.
    std::pair<int, QJsonDocument> call(
        const QByteArray &verb, const QString &path, const QByteArray &body = {}, bool asAdmin = true)
    {
        const auto [status, bytes] = rawCall(verb, path, body, asAdmin);
        return {status, QJsonDocument::fromJson(bytes)};
    }

    // The same, answering the body's bytes (an attachment).
    std::pair<int, QByteArray> rawCall(
        const QByteArray &verb, const QString &path, const QByteArray &body = {}, bool asAdmin = true)
    {
        QNetworkRequest request(QUrl(url().toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (asAdmin)
            request.setRawHeader(
                "Authorization", "Basic " + (QByteArray(adminName) + ':' + adminPassword).toBase64());
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        reply->abort();
        reply->deleteLater();
        return {status, bytes};
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QTimer m_killer;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
    QString m_problem;
};
