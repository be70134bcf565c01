/*
 * Checks LoopbackHttpServer by sending it real requests through QNetworkAccessManager. Each test
 * starts a server of its own, sets up its answers and calls fetch(), which waits for the reply and
 * returns status, body and error together. The tests cover the precedence of answers, the recorded
 * requests, the request limit, certificate checking and delayed answers.
 */
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace {

// The outcome of one request, copied out of the reply so that it outlives it. The status is 0 when
// no HTTP answer arrived, as after a failed handshake.
struct Answer
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Sends a request and waits in a local event loop until it is finished. The server runs in the
// same process, and events continue to be handled during the wait.
Answer fetch(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body = {},
    const QByteArray &method = "GET")
{
    // A timeout of 0 means none was set; 5 seconds then keep a silent server from hanging the
    // test. A timeout the caller has set stays as it is.
    if (request.transferTimeout() == 0)
        request.setTransferTimeout(5000);
    // The default body is a null array, which sends no body at all; an empty but non-null array
    // would take the second form.
    QNetworkReply *reply = body.isNull() ? manager.sendCustomRequest(request, method)
                                         : manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Braced initialisers are evaluated from left to right, and the body is read before the reply
    // is handed over for deletion.
    Answer answer {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
        reply->error()};
    reply->deleteLater();
    return answer;
}

} // namespace

// The one loopback server the network clients' tests start: what it answers, what it records, and
// that it stops serving past its bounds.
class TestLoopbackHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void answersQueuedThenRoutedThenHandledThenNotFound()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        QCOMPARE(server.address().host(), QStringLiteral("127.0.0.1"));
        server.route("GET", QStringLiteral("/a b"), LoopbackHttpServer::text(200, "routed"));
        // Queued after the route was set, yet expected first: the first fetch gets 429, and the
        // second falls back to the route because the queued answer is used up.
        server.queueResponse("GET", QStringLiteral("/a b"), LoopbackHttpServer::text(429, "later"));
        server.setHandler([](const LoopbackHttpServer::Request &request) -> std::optional<LoopbackHttpServer::Response> {
            if (request.path == QLatin1String("/handled"))
                return LoopbackHttpServer::text(201, request.body);
            // No value means that the handler declines the request, which leads to the 404
            // expected for /missing.
            return std::nullopt;
        });
        QNetworkAccessManager manager;
        QUrl a = server.address();
        a.setPath(QStringLiteral("/a b"));
        // %26 is an ampersand inside the value. It has to stay encoded on the wire, or the query
        // would split into two items.
        a.setQuery(QStringLiteral("q=x%26y"));
        QCOMPARE(fetch(manager, QNetworkRequest(a)).status, 429);
        QCOMPARE(fetch(manager, QNetworkRequest(a)).body, QByteArray("routed"));
        QUrl handled = server.address();
        handled.setPath(QStringLiteral("/handled"));
        QNetworkRequest post(handled);
        post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        const Answer posted = fetch(manager, post, "name=Anna+Maria&city=New%20York", "POST");
        QCOMPARE(posted.status, 201);
        QUrl missing = server.address();
        missing.setPath(QStringLiteral("/missing"));
        QCOMPARE(fetch(manager, QNetworkRequest(missing)).status, 404);

        // Counted by decoded path, the queued and the routed answer together.
        QCOMPARE(server.requestCount("GET", QStringLiteral("/a b")), 2);
        const LoopbackHttpServer::Request first = server.requests().first();
        // The target is kept as sent, with the space as %20, while the query item below is read
        // decoded as x&y.
        QCOMPARE(first.target, QByteArray("/a%20b?q=x%26y"));
        QCOMPARE(first.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("x&y"));
        const LoopbackHttpServer::Request form = server.lastRequest("POST", QStringLiteral("/handled"));
        // 15 bytes for name=Anna+Maria, 1 for the ampersand and 15 for city=New%20York make 31.
        QCOMPARE(form.headers.value("content-length"), QByteArray("31"));
        // Form decoding has to accept both spellings of a space, the plus sign here and %20 in the
        // city.
        QCOMPARE(form.form().value(QStringLiteral("name")), QStringLiteral("Anna Maria"));
        QCOMPARE(form.form().value(QStringLiteral("city")), QStringLiteral("New York"));
    }

    void stopsServingPastItsBound()
    {
        LoopbackHttpServer server;
        // The first limit is the number of requests served: two get 200, the third gets 503 and is
        // not recorded.
        server.setLimits(2, 30);
        QVERIFY(server.start());
        server.route("GET", QStringLiteral("/"), LoopbackHttpServer::text(200, "ok"));
        QNetworkAccessManager manager;
        QCOMPARE(fetch(manager, QNetworkRequest(server.address())).status, 200);
        QCOMPARE(fetch(manager, QNetworkRequest(server.address())).status, 200);
        QCOMPARE(fetch(manager, QNetworkRequest(server.address())).status, 503);
        QCOMPARE(server.requests().size(), 2);
    }

    void aClientThatDoesNotTrustTheCertificateGetsNothing()
    {
        LoopbackHttpServer server;
        QVERIFY(server.startEncrypted());
        server.route("GET", QStringLiteral("/"), LoopbackHttpServer::text(200, "secret"));
        QNetworkAccessManager manager;
        const Answer refused = fetch(manager, QNetworkRequest(server.address()));
        // The handshake fails before any HTTP is exchanged, so the body has to be empty as well.
        QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(refused.body.isEmpty());

        QNetworkRequest trusting(server.address());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Adding the test certificate as an authority for this one request lets the same server be
        // accepted; the process-wide default configuration is left unchanged.
        configuration.addCaCertificate(LoopbackHttpServer::testCertificate());
        trusting.setSslConfiguration(configuration);
        QNetworkAccessManager fresh; // the refused connection is not reused
        QCOMPARE(fetch(fresh, trusting).body, QByteArray("secret"));
    }

    void aSlowAnswerComesLate()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        LoopbackHttpServer::Response slow = LoopbackHttpServer::text(200, "slow");
        slow.delayMilliseconds = 300;
        server.route("GET", QStringLiteral("/"), slow);
        QNetworkAccessManager manager;
        QNetworkRequest request(server.address());
        // Shorter than the server's delay of 300 ms, so the client gives up first. Qt reports an
        // expired transfer timeout as a cancelled operation.
        request.setTransferTimeout(100);
        QCOMPARE(fetch(manager, request).error, QNetworkReply::OperationCanceledError);
    }
};

// The macro creates the private home before QApplication. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
KW_TEST_MAIN(TestLoopbackHttpServer)
#include "tst_loopbackhttpserver.moc"
