/*
 * Sends HTTP requests to one server and hands each outcome to a callback as a Reply. The public
 * request functions all end in send(), which builds and checks the address, starts the transfer
 * and arms an idle timer; finished() later reads the network reply, sorts out the outcome and
 * calls the handler. What a wrapper or timer knows about a request travels to finished() as a
 * dynamic property on the network reply, such as kwRawAnswer or kwTimedOut. The set of running
 * replies is filled by one and emptied by the other, so that cancelAll() can abort what is left.
 * The server and user name must be set before signIn(), which reads both.
 */
#include "KinweaveCore/CloudKit/CouchClient.h"

#include "KinweaveCore/CloudKit/CloudKitLogging.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

CouchClient::CouchClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The cookie jar is the manager's own, in memory: the session never reaches a file.
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
    // Redirects are followed, but not from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

CouchClient::~CouchClient()
{
    // abort() makes a reply emit finished() at once, so outstanding handlers run here, while the
    // members are still intact.
    cancelAll();
}

QString CouchClient::segment(const QString &text)
{
    // Encodes everything but letters, digits and - . _ ~, so a slash in an identifier cannot split
    // the path: "a/b" becomes "a%2Fb", and "org.couchdb.user:ann" becomes
    // "org.couchdb.user%3Aann".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString CouchClient::userDocumentPath(const QString &userName)
{
    return QStringLiteral("/_users/") + segment(QStringLiteral("org.couchdb.user:") + userName);
}

void CouchClient::signIn(const QString &password, Handler handler)
{
    // The old session is forgotten before the request goes out, so a refused sign-in leaves the
    // client without a session or roles. The new jar keeps a former session's cookie out of this
    // request.
    m_hasSession = false;
    m_roles.clear();
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
    const QJsonDocument body(
        QJsonObject {{QStringLiteral("name"), m_userName}, {QStringLiteral("password"), password}});
    const QPointer<CouchClient> self(this);
    request("POST", QStringLiteral("/_session"), {}, body, [self, handler](const Reply &reply) {
        if (self && reply.ok()) {
            self->m_hasSession = true;
            for (const QJsonValue &role : reply.object().value(QStringLiteral("roles")).toArray())
                self->m_roles.append(role.toString());
        }
        if (handler)
            handler(reply);
    });
}

void CouchClient::signOut()
{
    cancelAll();
    // Sent before the jar is replaced below, because the server needs the session cookie to know
    // which session to end. It also has to follow cancelAll(), which would abort it.
    if (m_hasSession)
        request("DELETE", QStringLiteral("/_session"), {}, {}, {});
    m_hasSession = false;
    m_roles.clear();
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
}

QNetworkReply *CouchClient::request(const QByteArray &verb, const QString &path, const QUrlQuery &query,
    const QJsonDocument &body, Handler handler, int timeout)
{
    QNetworkReply *reply =
        send(verb, path, query, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact),
            QStringLiteral("application/json"), handler, timeout);
    return reply;
}

QNetworkReply *CouchClient::postJson(const QString &path, const QByteArray &json, Handler handler)
{
    QNetworkReply *reply = send("POST", path, {}, json, QStringLiteral("application/json"), handler, -1);
    // Setting this after send() is early enough, since finished() reads it only when the reply
    // ends. The pointer is null when the address was refused.
    if (reply)
        reply->setProperty("kwRawAnswer", true);
    return reply;
}

QNetworkReply *CouchClient::getRaw(const QString &path, Handler handler, const QUrlQuery &query)
{
    QNetworkReply *reply =
        send("GET", path, query, QByteArray(), QStringLiteral("application/json"), handler, -1);
    if (reply)
        reply->setProperty("kwRawAnswer", true);
    return reply;
}

QNetworkReply *CouchClient::requestData(const QByteArray &verb, const QString &path, const QUrlQuery &query,
    const QByteArray &data, const QString &contentType, Handler handler, qint64 maximumAnswer)
{
    QNetworkReply *reply = send(verb, path, query, data, contentType, handler, -1);
    if (reply && maximumAnswer >= 0) {
        connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, maximumAnswer](qint64 received, qint64 total) {
                // total is -1 while the server has announced no length, so the bytes received are
                // checked too. An announced length over the limit ends the request at the first
                // progress signal; an answer of exactly maximumAnswer bytes passes.
                if (received > maximumAnswer || total > maximumAnswer) {
                    reply->setProperty("kwTooLarge", true);
                    reply->abort();
                }
            });
    }
    return reply;
}

QNetworkReply *CouchClient::send(const QByteArray &verb, const QString &path, const QUrlQuery &query,
    const QByteArray &data, const QString &contentType, const Handler &handler, int timeout)
{
    QUrl url = m_server;
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // With a server path of "/couch/" the slash is dropped and "/_session" gives
    // "/couch/_session". TolerantMode keeps the %XX sequences made by segment(); DecodedMode would
    // take their percent signs literally and encode them again.
    url.setPath(base + path, QUrl::TolerantMode);
    url.setQuery(query);
    if (!ServiceAddress::isPermitted(url)) {
        // Refused before anything is sent; answered later like any request.
        Reply refused;
        refused.networkFailed = true;
        refused.reason = QStringLiteral("address refused");
        QTimer::singleShot(0, this, [handler, refused] {
            if (handler)
                handler(refused);
        });
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, data);
    m_replies.insert(reply);
    // A negative timeout takes the client's default, 0 sets no timer, and a positive one replaces
    // the default for this request.
    const int limit = timeout < 0 ? m_timeout : timeout;
    if (limit > 0) {
        // Without any answer for so long the request ends; one that is still receiving goes on.
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [reply] {
            // The mark must come before abort(), which runs finished() before it returns.
            reply->setProperty("kwTimedOut", true);
            reply->abort();
        });
        connect(reply, &QNetworkReply::downloadProgress, timer, [timer, limit] { timer->start(limit); });
        connect(reply, &QNetworkReply::uploadProgress, timer, [timer, limit] { timer->start(limit); });
        timer->start(limit);
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply, handler] { finished(reply, handler); });
    return reply;
}

void CouchClient::finished(QNetworkReply *reply, const Handler &handler)
{
    // Taken out first, so a handler that calls cancelAll() does not abort this reply again.
    m_replies.remove(reply);
    reply->deleteLater();
    Reply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.data = reply->isOpen() ? reply->readAll() : QByteArray();
    // Answers are JSON, but for an attachment's bytes, which come with the attachment's own type.
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // Only a successful answer is left unparsed. A refusal to a raw request is still read as JSON,
    // so that error and reason get filled in.
    const bool raw = answer.ok() && reply->property("kwRawAnswer").toBool();
    if (!answer.data.isEmpty() && !raw
        && (type.isEmpty() || type.contains(QLatin1String("json"))
            || type.startsWith(QLatin1String("text/plain"))))
        answer.body = QJsonDocument::fromJson(answer.data);
    const QJsonObject object = answer.body.object();
    answer.error = object.value(QStringLiteral("error")).toString();
    answer.reason = object.value(QStringLiteral("reason")).toString();
    // A status of 0 means no HTTP answer arrived. The timer and cancelAll() both end a reply with
    // OperationCanceledError; kwTimedOut tells them apart, so that a timeout does not count as
    // cancelled.
    if (answer.status == 0) {
        answer.networkFailed = true;
        answer.cancelled = reply->error() == QNetworkReply::OperationCanceledError
            && !reply->property("kwTimedOut").toBool();
        if (answer.reason.isEmpty())
            answer.reason =
                reply->property("kwTimedOut").toBool() ? QStringLiteral("timed out") : reply->errorString();
    }
    if (reply->property("kwTooLarge").toBool()) {
        answer.networkFailed = true;
        answer.cancelled = false;
        answer.reason = QStringLiteral("answer too large");
    }
    if (!answer.ok() && !answer.cancelled && !reply->property("kwQuiet").toBool())
        qCInfo(lcCloudKit).noquote()
            << reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray()
            << ServiceAddress::loggable(reply->url()) << "answered" << answer.status << answer.error
            << answer.reason;
    if (handler)
        handler(answer);
}

void CouchClient::cancelAll()
{
    // Works on a copy, because each abort() leads to finished(), which removes the reply from
    // m_replies during the loop.
    const QSet<QNetworkReply *> replies = m_replies;
    for (QNetworkReply *reply : replies)
        reply->abort();
}
