#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// A client of a document server that speaks the documented HTTP interface of CouchDB: sessions,
// databases, documents, bulk writes and the changes feed. Answers are JSON; every request ends once,
// on the main thread, with a Reply (a refused connection and a timeout included). The session cookie
// lives only in this object's memory; the password is handed in for a sign-in and never kept.
class CouchClient : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 0; // the HTTP status; 0 when no answer came
        QJsonDocument body; // the answer, when it was JSON
        QByteArray data; // the answer's bytes (an attachment's content)
        QString error; // the server's "error" (conflict, not_found, unauthorized, forbidden …)
        QString reason; // the server's "reason", or what the network said
        bool networkFailed = false; // no answer: refused, unreachable, timed out
        bool cancelled = false;
        bool ok() const { return status >= 200 && status < 300; }
        QJsonObject object() const { return body.object(); }
    };
    using Handler = std::function<void(const Reply &reply)>;

    explicit CouchClient(QObject *parent = nullptr);
    ~CouchClient() override;

    // The server's address (checked by the owner against the address rule) and the account.
    void setServer(const QUrl &server) { m_server = server; }
    QUrl server() const { return m_server; }
    void setUserName(const QString &name) { m_userName = name; }
    QString userName() const { return m_userName; }
    // Milliseconds without an answer after which a request ends as failed (0: never).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // Starts a session (POST /_session); the answer's body holds "roles".
    void signIn(const QString &password, Handler handler);
    void signOut();
    bool hasSession() const { return m_hasSession; }
    QStringList roles() const { return m_roles; }

    // A request on a path below the server (segments already encoded where they need it).
    QNetworkReply *request(const QByteArray &verb, const QString &path, const QUrlQuery &query,
        const QJsonDocument &body, Handler handler, int timeout = -1);
    // The same with a body of bytes of the given type (an attachment); answers larger than
    // maximumAnswer bytes end the request as failed, so a server cannot fill the memory.
    QNetworkReply *requestData(const QByteArray &verb, const QString &path, const QUrlQuery &query,
        const QByteArray &data, const QString &contentType, Handler handler, qint64 maximumAnswer = -1);
    QNetworkReply *get(const QString &path, Handler handler, const QUrlQuery &query = {})
    {
        return request("GET", path, query, {}, std::move(handler));
    }
    QNetworkReply *put(const QString &path, const QJsonDocument &body, Handler handler)
    {
        return request("PUT", path, {}, body, std::move(handler));
    }
    QNetworkReply *post(const QString &path, const QJsonDocument &body, Handler handler)
    {
        return request("POST", path, {}, body, std::move(handler));
    }
    // A POST of a body already written as JSON whose successful answer the handler reads itself
    // from Reply::data (body stays empty then): for bulk writes, where building and parsing
    // documents costs more than sending them. A refusal is parsed as always.
    QNetworkReply *postJson(const QString &path, const QByteArray &json, Handler handler);
    // A GET whose successful answer the handler reads itself from Reply::data, the same way.
    QNetworkReply *getRaw(const QString &path, Handler handler, const QUrlQuery &query);
    QNetworkReply *remove(const QString &path, Handler handler, const QUrlQuery &query = {})
    {
        return request("DELETE", path, query, {}, std::move(handler));
    }

    // Ends every request under way; each answers with cancelled set.
    void cancelAll();
    int requestsUnderWay() const { return int(m_replies.size()); }

    // A document identifier or database name as one path segment.
    static QString segment(const QString &text);
    // The user document's path of an account.
    static QString userDocumentPath(const QString &userName);

private:
    QNetworkReply *send(const QByteArray &verb, const QString &path, const QUrlQuery &query,
        const QByteArray &data, const QString &contentType, const Handler &handler, int timeout);
    void finished(QNetworkReply *reply, const Handler &handler);

    QNetworkAccessManager *m_network = nullptr;
    QUrl m_server;
    QString m_userName;
    int m_timeout = 30000;
    bool m_hasSession = false;
    QStringList m_roles;
    QSet<QNetworkReply *> m_replies;
};
