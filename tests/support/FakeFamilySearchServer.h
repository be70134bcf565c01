#pragma once

#include <QByteArray>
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

// A loopback stand-in of the FamilySearch service for tests, speaking the documented JSON: the OAuth
// 2 password grant at /cis-web/oauth2/v3/token, the current user, persons (from the fixtures in
// tests/data/familysearch/), the ordinance access check, the tree's match query and a person's
// possible duplicates (Atom feeds with scores), what hangs on a person (record hints, discussion
// references, sources, changes, ordinances), merged persons (a move to the survivor) and new
// persons (201 naming the new identifier). It listens on 127.0.0.1 only, plain or with TLS, and
// records every request it was sent.
//
// One account is known (name, password, application key); a test may queue answers of its own for a
// method and path (a 429 before the real answer, a 401 in the middle of a job), which go first, or
// hold answers until it has looked at what shows meanwhile.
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

    // The persons of the tree: when the service last changed one (its "attribution"), one merged
    // into another (read with a move to the survivor), and the matches a query for a given name
    // finds (persons of the fixtures, with their scores).
    void setPersonModified(const QString &id, qint64 modified) { m_modified.insert(id, modified); }
    void setMergedPerson(const QString &id, const QString &survivorID) { m_merged.insert(id, survivorID); }
    void setMatches(const QString &givenName, const QList<std::pair<QString, double>> &matches)
    {
        m_matches.insert(givenName, matches);
    }
    // The answer (a JSON body) below a person: "matches" (possible duplicates), "matches?records"
    // (record hints), "discussion-references", "sources", "changes", "ordinances". None is No Content.
    void setPersonResource(const QString &id, const QString &resource, const QByteArray &body)
    {
        m_resources.insert(id + QLatin1Char('/') + resource, body);
    }
    // The identifier the next person added to the tree gets.
    void setNextCreatedPersonID(const QString &id) { m_nextCreatedID = id; }

    // While held, answers (to the requests whose path starts with the prefix) wait, in order, until
    // released: a test sees what shows while the service is asked.
    void holdAnswers(const QString &pathPrefix = QString())
    {
        m_holding = true;
        m_holdingPrefix = pathPrefix;
    }
    void releaseHeldAnswers();
    int heldAnswerCount() const { return int(m_held.size()); }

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
    bool m_holding = false;
    QString m_holdingPrefix;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
    QHash<QString, qint64> m_modified;
    QHash<QString, QString> m_merged;
    QHash<QString, QList<std::pair<QString, double>>> m_matches;
    QHash<QString, QByteArray> m_resources;
    QString m_nextCreatedID = QStringLiteral("KWNW-NEW");
    QByteArray personsDocument(const QStringList &ids) const;
    QByteArray matchesFeed(const QList<std::pair<QString, double>> &matches) const;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
