#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// A loopback stand-in of the FamilySearch service for tests, speaking the documented JSON: the OAuth
// 2 password grant at /cis-web/oauth2/v3/token, the current user, persons (from the fixtures in
// tests/data/familysearch/), and the ordinance access check. It listens on 127.0.0.1 only, plain or
// with TLS, and records every request it was sent.
//
// One account is known (name, password, application key); a test may queue answers of its own for a
// method and path (a 429 before the real answer, a 401 in the middle of a job), which go first.
class FakeFamilySearchServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QHash<QString, QString> form() const; // the fields of a form post
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    explicit FakeFamilySearchServer(QObject *parent = nullptr);
    ~FakeFamilySearchServer() override;

    bool start();
    bool startEncrypted(const QSslCertificate &certificate, const QSslKey &key);
    // "http://127.0.0.1:port" (https when encrypted).
    QUrl address() const;

    // The one account and the application key the service accepts.
    void setAccount(const QString &userName, const QString &password, const QString &applicationKey);
    QByteArray token() const { return m_token; }
    void setOrdinanceAccess(bool allowed) { m_ordinanceAccess = allowed; }

    // Answered once, before the documented answer, to the next request of that method and path.
    void queueResponse(const QByteArray &method, const QString &path, const Response &response);
    // A test of its own answers every request it does not pass on (nullopt).
    void setHandler(std::function<std::optional<Response>(const Request &)> handler)
    {
        m_handler = std::move(handler);
    }

    const QList<Request> &requests() const { return m_requests; }
    int requestCount(const QByteArray &method, const QString &path) const;
    // The most recent request of that method and path; a null method when none came.
    Request lastRequest(const QByteArray &method, const QString &path) const;

    // A fixture file of tests/data/familysearch.
    static QByteArray fixture(const QString &name);
    // A certificate and key for 127.0.0.1 and localhost from the fixtures.
    static QSslCertificate testCertificate();
    static QSslKey testKey();

private:
    void serve(QTcpSocket *socket);
    Response answer(const Request &request);
    Response documentedAnswer(const Request &request);

    QTcpServer *m_server = nullptr;
    bool m_encrypted = false;
    QString m_userName = QStringLiteral("ann.kinweave");
    QString m_password = QStringLiteral("p&ss+w=rd");
    QString m_applicationKey = QStringLiteral("TEST-KEY-1234");
    QByteArray m_token = "fake-token-5a7e1c";
    bool m_ordinanceAccess = false;
    QHash<QString, QList<Response>> m_queued;
    std::function<std::optional<Response>(const Request &)> m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
