#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class OSMTileLoadingController;
class QNetworkAccessManager;
class QNetworkReply;

// One tile being had: read at once from the program's resources, asked of the tile server, or
// drawn from the offline world map. A load from the server collects the answer's bytes and hands
// them to the controller when the transfer ends; a failure, a timeout or any status but 200 hands
// over no bytes.
class OSMMapLoadingDelegate : public QObject
{
    Q_OBJECT
public:
    enum class Source { Resources, Server, OfflineMap };
    static constexpr int transferTimeoutMs = 60'000;

    // Starts reading at once: from the resources synchronously (no bytes when the file is missing),
    // from the server through the controller's network access.
    OSMMapLoadingDelegate(const QUrl &tileURL, const QString &tileKey, OSMTileLoadingController *controller,
        Source source, QNetworkAccessManager *network = nullptr);
    ~OSMMapLoadingDelegate() override;

    QUrl tileURL() const { return m_tileURL; }
    QString tileKey() const { return m_tileKey; }
    Source source() const { return m_source; }
    const QByteArray &imageData() const { return m_imageData; }
    // The HTTP status of the server's answer (0 before it or without one).
    int statusCode() const { return m_statusCode; }
    // Stops a transfer in flight; nothing is handed over afterwards.
    void cancel();

    // What the program sends as its User-Agent.
    static QByteArray userAgent();

private:
    void start(QNetworkAccessManager *network);
    void didFinish();

    QUrl m_tileURL;
    QPointer<QNetworkReply> m_connection;
    QByteArray m_imageData;
    QPointer<OSMTileLoadingController> m_tileLoadingController;
    QString m_tileKey;
    Source m_source;
    int m_statusCode = 0;
    bool m_cancelled = false;
};
