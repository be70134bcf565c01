#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// One small HTTP/1.1 server for every test of a network client: it listens on 127.0.0.1 only (port
// chosen by the system), plain or with the test certificate of tests/data/tls, answers by method and
// path through routes, queued answers or a handler, and records every request it was sent.
//
// It is bounded: after `maxRequests` requests, or once `maxSeconds` have passed since it started, it
// answers 503 and closes, so a client that loops cannot keep a test running.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path; // decoded path of the target
        QByteArray target; // the target as sent, escapes kept
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QHash<QString, QString> form() const; // the fields of a form post
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Milliseconds to wait before answering (a slow server); 0 answers at once.
        int delayMilliseconds = 0;
    };
    using Handler = std::function<std::optional<Response>(const Request &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool start();
    bool startEncrypted(
        const QSslCertificate &certificate = testCertificate(), const QSslKey &key = testKey());
    // "http://127.0.0.1:port" (https when encrypted).
    QUrl address() const;
    quint16 port() const;

    void setLimits(int maxRequests, int maxSeconds);

    // A fixed answer to every request of that method and path ("GET", "/tiles/1.png").
    void route(const QByteArray &method, const QString &path, const Response &response);
    // Answered once, before any route, to the next request of that method and path.
    void queueResponse(const QByteArray &method, const QString &path, const Response &response);
    // Asked after queued answers and routes; nullopt passes the request on to `defaultAnswer`.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // While held, answers to the requests whose path starts with the prefix wait, in order, until
    // released: a test sees what shows while the server is asked.
    void holdAnswers(const QString &pathPrefix = QString())
    {
        m_holding = true;
        m_holdingPrefix = pathPrefix;
    }
    void releaseHeldAnswers();
    int heldAnswerCount() const { return int(m_held.size()); }

    const QList<Request> &requests() const { return m_requests; }
    int requestCount(const QByteArray &method, const QString &path) const;
    // The most recent request of that method and path; a null method when none came.
    Request lastRequest(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    static Response text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    static QByteArray reasonPhrase(int status);

    // The self-signed certificate and key for 127.0.0.1 and localhost of tests/data/tls.
    static QSslCertificate testCertificate();
    static QSslKey testKey();

signals:
    void requestReceived(const LoopbackHttpServer::Request &request);

protected:
    // What a request gets that nothing queued, routed or handled answered: 404 here.
    virtual Response defaultAnswer(const Request &request);

private:
    bool listenOn(QTcpServer *server);
    void serve(QTcpSocket *socket);
    Response answer(const Request &request);
    void reply(QTcpSocket *socket, const Request &request, const Response &response);

    QTcpServer *m_server = nullptr;
    bool m_encrypted = false;
    int m_maxRequests = 1000;
    int m_maxSeconds = 60;
    QElapsedTimer m_started;
    QHash<QString, QList<Response>> m_queued;
    QHash<QString, Response> m_routes;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    bool m_holding = false;
    QString m_holdingPrefix;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
};
