#pragma once

#include "KinweaveCore/Stats/BRAdsAnnouncement.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

class BRAdsDelegateProtocol;
class QNetworkAccessManager;

// Announcements to the user, read from a source the user or the installation configured: the
// setting "BRAdsSource" holds a local file path, a file URL or an http(s) URL of a JSON document.
// No source is configured by default, so by default nothing is read, nothing is fetched and
// nothing is shown. Each announcement is shown once; the identifiers shown are kept in the settings.
//
// The document is an object with an "announcements" array (or that array alone); each entry has
// "identifier" and "message", and optionally "title", "link" (http or https), "application" (the
// delegate's application identifier it is meant for), "minimumVersion" and "maximumVersion" (of the
// application, inclusive) and "languages" (language codes; "en" also matches "en-GB").
class BRAds : public QObject
{
    Q_OBJECT
public:
    static constexpr char sourceKey[] = "BRAdsSource";
    static constexpr char shownAnnouncementsKey[] = "BRAdsShownAnnouncements";
    // Larger documents are not announcements: they are refused.
    static constexpr qint64 maximumSourceSize = 256 * 1024;

    static BRAds *sharedAds();

    // Reads the configured source and hands every announcement not shown yet that is meant for the
    // delegate's application, version and language to the delegate, in the source's order. A local
    // source is read at once; a web source is fetched in the background and handled when it arrives
    // (on the main thread). Does nothing without a source or while a fetch is running.
    void checkAndShowAdsWithDelegate(BRAdsDelegateProtocol *delegate);
    // Forgets delegate for a fetch still running (its owner goes away).
    void removeDelegate(BRAdsDelegateProtocol *delegate);
    bool isFetching() const { return m_reply != nullptr; }

    // The announcements of a source document that are due for delegate (not shown yet, meant for
    // it). Malformed documents and entries are skipped.
    QList<BRAdsAnnouncement> pendingAnnouncementsInData(
        const QByteArray &data, BRAdsDelegateProtocol *delegate);

signals:
    // A check has finished (at once for a local source, after the fetch for a web source).
    void checkFinished();

private:
    explicit BRAds(QObject *parent = nullptr);
    void showAnnouncements(const QByteArray &data, BRAdsDelegateProtocol *delegate);
    void fetchFinished();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    BRAdsDelegateProtocol *m_fetchDelegate = nullptr;
};
