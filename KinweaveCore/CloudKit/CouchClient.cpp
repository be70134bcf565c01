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
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

CouchClient::~CouchClient()
{
    cancelAll();
}

QString CouchClient::segment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString CouchClient::userDocumentPath(const QString &userName)
{
    return QStringLiteral("/_users/") + segment(QStringLiteral("org.couchdb.user:") + userName);
}

void CouchClient::signIn(const QString &password, Handler handler)
{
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
    if (m_hasSession)
        request("DELETE", QStringLiteral("/_session"), {}, {}, {});
    m_hasSession = false;
    m_roles.clear();
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
}

QNetworkReply *CouchClient::request(const QByteArray &verb, const QString &path, const QUrlQuery &query,
    const QJsonDocument &body, Handler handler, int timeout)
{
    QUrl url = m_server;
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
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
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    const QByteArray data = body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, data);
    m_replies.insert(reply);
    const int limit = timeout < 0 ? m_timeout : timeout;
    if (limit > 0) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [reply] {
            reply->setProperty("kwTimedOut", true);
            reply->abort();
        });
        timer->start(limit);
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply, handler] { finished(reply, handler); });
    return reply;
}

void CouchClient::finished(QNetworkReply *reply, const Handler &handler)
{
    m_replies.remove(reply);
    reply->deleteLater();
    Reply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!data.isEmpty())
        answer.body = QJsonDocument::fromJson(data);
    const QJsonObject object = answer.body.object();
    answer.error = object.value(QStringLiteral("error")).toString();
    answer.reason = object.value(QStringLiteral("reason")).toString();
    if (answer.status == 0) {
        answer.networkFailed = true;
        answer.cancelled = reply->error() == QNetworkReply::OperationCanceledError
            && !reply->property("kwTimedOut").toBool();
        if (answer.reason.isEmpty())
            answer.reason =
                reply->property("kwTimedOut").toBool() ? QStringLiteral("timed out") : reply->errorString();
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
    const QSet<QNetworkReply *> replies = m_replies;
    for (QNetworkReply *reply : replies)
        reply->abort();
}
