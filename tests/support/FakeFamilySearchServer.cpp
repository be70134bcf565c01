#include "tests/support/FakeFamilySearchServer.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray reasonPhrase(int status)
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
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    default:
        return "Status";
    }
}

FakeFamilySearchServer::Response json(
    int status, const QByteArray &body, const QByteArray &type = "application/json")
{
    FakeFamilySearchServer::Response response;
    response.status = status;
    response.body = body;
    response.contentType = type;
    return response;
}

// The service's own form of a refusal.
FakeFamilySearchServer::Response refusal(int status, const QString &message)
{
    const QJsonObject error {{QStringLiteral("code"), status},
        {QStringLiteral("label"), QString::fromLatin1(reasonPhrase(status))},
        {QStringLiteral("message"), message}};
    return json(status, QJsonDocument(QJsonObject {{QStringLiteral("errors"), QJsonArray {error}}}).toJson(),
        "application/x-fs-v1+json");
}

} // namespace

QByteArray FakeFamilySearchServer::personsDocument(const QStringList &ids) const
{
    const QJsonObject all = QJsonDocument::fromJson(fixture(QStringLiteral("persons.json"))).object();
    QJsonArray persons;
    for (const QJsonValue &value : all.value(QLatin1String("persons")).toArray()) {
        QJsonObject person = value.toObject();
        const QString id = person.value(QLatin1String("id")).toString();
        if (!ids.contains(id))
            continue;
        if (m_modified.contains(id))
            person.insert(QStringLiteral("attribution"),
                QJsonObject {{QStringLiteral("modified"), double(m_modified.value(id))}});
        persons.append(person);
    }
    QJsonObject answer {{QStringLiteral("persons"), persons}};
    answer.insert(QStringLiteral("relationships"), all.value(QLatin1String("relationships")));
    answer.insert(QStringLiteral("childAndParentsRelationships"),
        all.value(QLatin1String("childAndParentsRelationships")));
    return persons.isEmpty() ? QByteArray() : QJsonDocument(answer).toJson();
}

// The service's feed of match results: one entry per person, with its score.
QByteArray FakeFamilySearchServer::matchesFeed(const QList<std::pair<QString, double>> &matches) const
{
    QJsonArray entries;
    for (const auto &[id, score] : matches) {
        const QJsonObject document = QJsonDocument::fromJson(personsDocument({id})).object();
        entries.append(QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("score"), score},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonObject {{QStringLiteral("persons"), document.value(QLatin1String("persons"))}}}}}});
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson();
}

QHash<QString, QString> FakeFamilySearchServer::Request::form() const
{
    // Form bodies write blanks as "+" and everything reserved escaped.
    QHash<QString, QString> fields;
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0)
            fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

FakeFamilySearchServer::FakeFamilySearchServer(QObject *parent)
    : QObject(parent)
{
}

FakeFamilySearchServer::~FakeFamilySearchServer() = default;

bool FakeFamilySearchServer::start()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return m_server->listen(QHostAddress::LocalHost);
}

bool FakeFamilySearchServer::startEncrypted(const QSslCertificate &certificate, const QSslKey &key)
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
    m_server = server;
    m_encrypted = true;
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return m_server->listen(QHostAddress::LocalHost);
}

QUrl FakeFamilySearchServer::address() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_encrypted ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_server ? m_server->serverPort() : 0));
}

void FakeFamilySearchServer::setAccount(
    const QString &userName, const QString &password, const QString &applicationKey)
{
    m_userName = userName;
    m_password = password;
    m_applicationKey = applicationKey;
}

void FakeFamilySearchServer::queueResponse(
    const QByteArray &method, const QString &path, const Response &response)
{
    m_queued[QString::fromLatin1(method) + QLatin1Char(' ') + path].append(response);
}

int FakeFamilySearchServer::requestCount(const QByteArray &method, const QString &path) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

FakeFamilySearchServer::Request FakeFamilySearchServer::lastRequest(
    const QByteArray &method, const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->method == method && it->path == path)
            return *it;
    }
    return Request();
}

QByteArray FakeFamilySearchServer::fixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("familysearch/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate FakeFamilySearchServer::testCertificate()
{
    return LoopbackHttpServer::testCertificate();
}

QSslKey FakeFamilySearchServer::testKey()
{
    return LoopbackHttpServer::testKey();
}

void FakeFamilySearchServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            const QUrl target(QString::fromLatin1(first.value(1)));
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
            if (buffer.size() < end + 4 + length)
                return;
            request.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            m_requests.append(request);
            const Response response = answer(request);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                + reasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType
                + "\r\nContent-Length: "
                + QByteArray::number(request.method == "HEAD" ? 0 : response.body.size())
                + "\r\nConnection: keep-alive\r\n";
            for (const auto &[name, value] : response.headers)
                out += name + ": " + value + "\r\n";
            out += "\r\n";
            if (request.method != "HEAD")
                out += response.body;
            if (m_holding && request.path.startsWith(m_holdingPrefix))
                m_held.append({QPointer<QTcpSocket>(socket), out});
            else
                socket->write(out);
        }
    });
}

void FakeFamilySearchServer::releaseHeldAnswers()
{
    m_holding = false;
    for (const auto &[socket, out] : std::exchange(m_held, {})) {
        if (socket)
            socket->write(out);
    }
}

FakeFamilySearchServer::Response FakeFamilySearchServer::answer(const Request &request)
{
    auto queued = m_queued.find(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    if (queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    if (m_handler) {
        if (const std::optional<Response> response = m_handler(request))
            return *response;
    }
    return documentedAnswer(request);
}

FakeFamilySearchServer::Response FakeFamilySearchServer::documentedAnswer(const Request &request)
{
    if (request.path == QLatin1String("/cis-web/oauth2/v3/token") && request.method == "POST") {
        const QHash<QString, QString> form = request.form();
        const auto field = [&form](const char *name) {
            return form.value(QLatin1String(name));
        };
        if (field("grant_type") != QLatin1String("password"))
            return json(400, fixture(QStringLiteral("token-unsupported-grant.json")));
        if (field("client_id") != m_applicationKey)
            return json(401, fixture(QStringLiteral("token-invalid-client.json")));
        if (field("username") != m_userName || field("password") != m_password)
            return json(400, fixture(QStringLiteral("token-invalid-grant.json")));
        QJsonObject token = QJsonDocument::fromJson(fixture(QStringLiteral("token.json"))).object();
        token.insert(QStringLiteral("access_token"), QString::fromLatin1(m_token));
        return json(200, QJsonDocument(token).toJson());
    }
    if (request.headers.value("authorization") != "Bearer " + m_token)
        return refusal(401, QStringLiteral("Unable to read the session: the access token is not valid."));
    if (request.path == QLatin1String("/platform/users/current") && request.method == "GET")
        return json(200, fixture(QStringLiteral("current-user.json")), "application/x-fs-v1+json");
    if (request.path == QLatin1String("/platform/ordinances/persons/ordinances") && request.method == "HEAD")
        return m_ordinanceAccess ? json(200, QByteArray(), "application/x-gedcomx-v1+json")
                                 : refusal(403, QStringLiteral("Forbidden"));
    if (request.path == QLatin1String("/platform/tree/persons") && request.method == "GET") {
        const QByteArray body =
            personsDocument(request.query.queryItemValue(QStringLiteral("pids")).split(QLatin1Char(',')));
        return body.isEmpty() ? json(204, QByteArray()) : json(200, body, "application/x-fs-v1+json");
    }
    if (request.path == QLatin1String("/platform/tree/persons") && request.method == "POST") {
        Response created = json(201, QByteArray(), "application/x-gedcomx-v1+json");
        created.headers.append({"Location",
            (address().toString() + QStringLiteral("/platform/tree/persons/") + m_nextCreatedID).toUtf8()});
        created.headers.append({"X-ENTITY-ID", m_nextCreatedID.toUtf8()});
        return created;
    }
    if (request.path == QLatin1String("/platform/tree/matches") && request.method == "GET") {
        // The query names the given name as givenName:Name (or in quotes with blanks).
        const QString query = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        for (auto it = m_matches.cbegin(); it != m_matches.cend(); ++it) {
            if (query.contains(QStringLiteral("givenName:") + it.key())
                || query.contains(QStringLiteral("givenName:\"") + it.key()))
                return json(200, matchesFeed(it.value()), "application/x-gedcomx-atom+json");
        }
        return json(204, QByteArray());
    }
    const QString personPrefix = QStringLiteral("/platform/tree/persons/");
    if (request.path.startsWith(personPrefix) && request.method == "GET") {
        const QString rest = request.path.mid(personPrefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QString id = slash < 0 ? rest : rest.left(slash);
        if (m_merged.contains(id)) {
            Response moved = json(301, QByteArray());
            moved.headers.append(
                {"Location", (address().toString() + personPrefix + m_merged.value(id)).toUtf8()});
            return moved;
        }
        if (slash >= 0) {
            QString resource = rest.mid(slash + 1);
            if (resource == QLatin1String("matches")
                && request.query.hasQueryItem(QStringLiteral("collection")))
                resource = QStringLiteral("matches?records");
            const auto body = m_resources.constFind(id + QLatin1Char('/') + resource);
            return body == m_resources.constEnd() ? json(204, QByteArray())
                                                  : json(200, *body, "application/x-gedcomx-v1+json");
        }
        const QByteArray body = personsDocument({id});
        return body.isEmpty() ? refusal(404, QStringLiteral("Person not found."))
                              : json(200, body, "application/x-gedcomx-v1+json");
    }
    return refusal(404, QStringLiteral("No such resource."));
}
