/*
 * Fetches the bytes of one map tile as soon as the object is made, from a resource file at once or
 * from the server over the network. A server load runs from start through the reply's finished
 * signal to didFinish, which stores the bytes and calls the controller. Resource and offline loads
 * make no such call, so whoever creates them must look at the object itself.
 */
#include "app/FunctionPanes/View/Globe/OSMMapLoadingDelegate.h"

#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "KinweaveCore/Support/ServiceAddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

OSMMapLoadingDelegate::OSMMapLoadingDelegate(const QUrl &tileURL, const QString &tileKey,
    OSMTileLoadingController *controller, Source source, QNetworkAccessManager *network)
    : m_tileURL(tileURL)
    , m_tileLoadingController(controller)
    , m_tileKey(tileKey)
    , m_source(source)
{
    start(network);
}

OSMMapLoadingDelegate::~OSMMapLoadingDelegate()
{
    cancel();
}

QByteArray OSMMapLoadingDelegate::userAgent()
{
    return QStringLiteral("Kinweave/%1 (map tiles of the globe)")
        .arg(QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1")
                                                              : QCoreApplication::applicationVersion())
        .toUtf8();
}

void OSMMapLoadingDelegate::start(QNetworkAccessManager *network)
{
    switch (m_source) {
    case Source::Resources: {
        // QFile knows resources by a leading colon: qrc:/a/b.png becomes :/a/b.png.
        QFile file(m_tileURL.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + m_tileURL.path()
                                                              : m_tileURL.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            m_imageData = file.readAll();
        return;
    }
    case Source::OfflineMap:
        return;
    case Source::Server:
        break;
    }
    if (!network)
        return;
    QNetworkRequest request(m_tileURL);
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // A redirection is followed only to an address the address rule permits (no plain http away
    // from this computer, whatever the server says).
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_connection = network->get(request);
    QNetworkReply *reply = m_connection;
    // An abort here still ends in finished, so didFinish reports the tile to the controller
    // without bytes.
    connect(reply, &QNetworkReply::redirected, this, [reply](const QUrl &target) {
        if (ServiceAddress::isPermitted(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // A certificate that cannot be verified ends the transfer with an error; it is never ignored.
    connect(m_connection, &QNetworkReply::finished, this, &OSMMapLoadingDelegate::didFinish);
}

void OSMMapLoadingDelegate::didFinish()
{
    QNetworkReply *reply = m_connection;
    if (!reply || m_cancelled)
        return;
    m_statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && m_statusCode == 200)
        m_imageData = reply->readAll();
    else
        m_imageData.clear();
    // Cleared before the controller is told, so that a delegate destroyed in that call has no
    // transfer left to cancel. The reply is still emitting its signal, hence the deferred
    // deletion.
    m_connection = nullptr;
    reply->deleteLater();
    if (m_tileLoadingController)
        m_tileLoadingController->finishedLoadingTileData(this);
}

void OSMMapLoadingDelegate::cancel()
{
    m_cancelled = true;
    if (QNetworkReply *reply = m_connection) {
        m_connection = nullptr;
        // abort can emit finished at once; without the disconnect and the cleared pointer
        // didFinish would run in the middle of cancelling.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}
