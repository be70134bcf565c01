/*
 * Answers scripted HTTP requests on the loopback address so that tests can exercise a network
 * client. Both ways of starting end in one listening step, and each accepted socket gets a byte
 * buffer from which complete requests are cut. A request within the limits is recorded, announced
 * by signal, matched to an answer and written back at once, after a delay or when held answers are
 * released. All of this runs on signals and timers without a thread of its own, so a test must let
 * the event loop run.
 */
#include "tests/support/LoopbackHttpServer.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

// Queued answers and routes share this key, such as "GET /tiles/1.png". The query is left out, so
// requests that differ only there match the same entry.
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// A file that cannot be opened gives empty data, which becomes a null certificate or key instead
// of an error here.
QByteArray tlsFixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("tls/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A request head larger than this is refused rather than buffered without end.
constexpr qsizetype MaximumHeadSize = 64 * 1024;

} // namespace

QHash<QString, QString> LoopbackHttpServer::Request::form() const
{
    // Form bodies write blanks as "+" and everything reserved escaped.
    QHash<QString, QString> fields;
    for (QByteArray pair : body.split('&')) {
        // Plus signs have to go before the escapes are decoded, or an escaped plus would turn into
        // a blank: "a+b=1%2B1" gives the field "a b" with the value "1+1".
        pair.replace('+', ' ');
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0)
            fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::listenOn(QTcpServer *server)
{
    m_server = server;
    // One signal may stand for several waiting connections, hence the loop. On the encrypted
    // server it comes after the handshake, so serve reads decrypted bytes.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    m_started.start();
    return m_server->listen(QHostAddress::LocalHost);
}

bool LoopbackHttpServer::start()
{
    return listenOn(new QTcpServer(this));
}

bool LoopbackHttpServer::startEncrypted(const QSslCertificate &certificate, const QSslKey &key)
{
    auto *server = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    // A client that refuses the certificate ends the handshake; the server just drops the socket.
    connect(server, &QSslServer::errorOccurred, this,
        [](QSslSocket *socket, QAbstractSocket::SocketError) { socket->deleteLater(); });
    m_encrypted = true;
    return listenOn(server);
}

QUrl LoopbackHttpServer::address() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_encrypted ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port()));
}

quint16 LoopbackHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void LoopbackHttpServer::setLimits(int maxRequests, int maxSeconds)
{
    // Both limits are read again for each request, so they can change while the server runs. The
    // clock started by listenOn is not reset.
    m_maxRequests = maxRequests;
    m_maxSeconds = maxSeconds;
}

void LoopbackHttpServer::route(const QByteArray &method, const QString &path, const Response &response)
{
    m_routes.insert(routeKey(method, path), response);
}

void LoopbackHttpServer::queueResponse(
    const QByteArray &method, const QString &path, const Response &response)
{
    m_queued[routeKey(method, path)].append(response);
}

int LoopbackHttpServer::requestCount(const QByteArray &method, const QString &path) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

LoopbackHttpServer::Request LoopbackHttpServer::lastRequest(
    const QByteArray &method, const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->method == method && it->path == path)
            return *it;
    }
    return Request();
}

LoopbackHttpServer::Response LoopbackHttpServer::text(
    int status, const QByteArray &body, const QByteArray &contentType)
{
    Response response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    return response;
}

QByteArray LoopbackHttpServer::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QSslCertificate LoopbackHttpServer::testCertificate()
{
    return QSslCertificate(tlsFixture(QStringLiteral("localhost.crt")), QSsl::Pem);
}

QSslKey LoopbackHttpServer::testKey()
{
    return QSslKey(tlsFixture(QStringLiteral("localhost.key")), QSsl::Rsa, QSsl::Pem);
}

LoopbackHttpServer::Response LoopbackHttpServer::defaultAnswer(const Request &)
{
    return text(404, "No such resource.");
}

LoopbackHttpServer::Response LoopbackHttpServer::answer(const Request &request)
{
    const QString key = routeKey(request.method, request.path);
    auto queued = m_queued.find(key);
    // A used-up queue stays in the hash as an empty list, so finding the key is not enough. From
    // then on the route for that key answers.
    if (queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    const auto routed = m_routes.constFind(key);
    if (routed != m_routes.constEnd())
        return *routed;
    if (m_handler) {
        if (const std::optional<Response> response = m_handler(request))
            return *response;
    }
    return defaultAnswer(request);
}

void LoopbackHttpServer::reply(QTcpSocket *socket, const Request &request, const Response &response)
{
    const bool head = request.method == "HEAD";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
        + "\r\nContent-Type: " + response.contentType + "\r\nContent-Length: "
        + QByteArray::number(head ? 0 : response.body.size()) + "\r\nConnection: keep-alive\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    // The connection stays open, so a body after a HEAD answer would be read as the start of the
    // next answer.
    if (!head)
        out += response.body;
    // The finished bytes are stored, so later changes to the routes do not alter a held answer. An
    // empty prefix matches every path.
    if (m_holding && request.path.startsWith(m_holdingPrefix))
        m_held.append({QPointer<QTcpSocket>(socket), out});
    else
        socket->write(out);
}

void LoopbackHttpServer::releaseHeldAnswers()
{
    m_holding = false;
    // The list is emptied before the writing starts. An entry whose socket has been destroyed
    // meanwhile holds a null pointer and is skipped.
    for (const auto &[socket, out] : std::exchange(m_held, {})) {
        if (socket)
            socket->write(out);
    }
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The pointer serves only as a key here. Without the removal, a new socket at the same address
    // would inherit the old bytes.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // One read may bring part of a request or several at once. The loop takes them one by one,
        // and an incomplete rest stays in the buffer for the next read.
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffer.size() > MaximumHeadSize)
                    socket->abort();
                return;
            }
            Request request;
            // Splitting at the line feed leaves a carriage return on the lines, which trimmed
            // removes. For a malformed first line value gives empty strings, so method or target
            // is empty rather than out of range.
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            const QUrl target = QUrl::fromEncoded(request.target);
            request.path = target.path();
            request.query = QUrlQuery(target);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
                const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
                request.headers.insert(name, value);
                if (name == "content-length")
                    length = value.toLongLong();
            }
            // The 4 is the length of the blank-line mark. With the mark at 80 and a body of 11
            // bytes, 95 are needed; until then nothing is removed and the head is parsed again on
            // the next read.
            if (buffer.size() < end + 4 + length)
                return;
            request.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            // With a limit of 2 the third request is refused, and it is not recorded. The count is
            // the size of the list, so clearRequests also restarts it.
            if (m_requests.size() >= m_maxRequests || m_started.elapsed() > qint64(m_maxSeconds) * 1000) {
                // Past its bounds the server stops serving: a looping client ends instead of hanging.
                reply(socket, request, text(503, "The test server has served all it may."));
                socket->disconnectFromHost();
                m_server->close();
                return;
            }
            m_requests.append(request);
            // The signal comes after the recording and before the lookup, so a directly connected
            // slot finds the request in the list and can still queue its answer.
            emit requestReceived(request);
            const Response response = answer(request);
            if (response.delayMilliseconds > 0) {
                QTimer::singleShot(response.delayMilliseconds, socket,
                    [this, socket = QPointer<QTcpSocket>(socket), request, response] {
                        if (!socket)
                            return;
                        reply(socket, request, response);
                        // Requests already in the buffer bring no new data to trigger a read, so
                        // the signal is raised by hand to resume the parsing.
                        if (m_buffers.value(socket).contains("\r\n\r\n"))
                            emit socket->readyRead();
                    });
                // Later requests on this connection wait their turn behind the slow one.
                return;
            }
            reply(socket, request, response);
        }
    });
}
