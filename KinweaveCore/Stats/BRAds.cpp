/*
 * Picks out the announcements due for a delegate from a JSON document and hands them over one at a
 * time. A check reads the source setting, then either loads a local file at once or starts a web
 * fetch whose end arrives in fetchFinished. Both paths meet in showAnnouncements, which filters
 * the document through pendingAnnouncementsInData, presents what is left and stores the
 * identifiers as shown. The running reply and its delegate are members, so one fetch runs at a
 * time, and a delegate that goes away during it has to be taken out with removeDelegate.
 */
#include "KinweaveCore/Stats/BRAds.h"

#include "KinweaveCore/Stats/BRAdsDelegateProtocol.h"
#include "KinweaveCore/Stats/StatsLogging.h"

#include "platform/UserDefaults.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QVersionNumber>

namespace {
// The identifiers kept of announcements shown; older ones are forgotten beyond this.
constexpr int kMaximumShownIdentifiers = 500;

// An empty list matches any language. A wanted "en" accepts "en", "en-GB" and "en_GB" but not
// "eng", since a longer code must go on with a separator; a wanted "en-GB" does not accept plain
// "en".
bool languageMatches(const QStringList &languages, const QString &language)
{
    if (languages.isEmpty())
        return true;
    for (const QString &wanted : languages) {
        if (language.compare(wanted, Qt::CaseInsensitive) == 0
            || language.startsWith(wanted + QLatin1Char('-'), Qt::CaseInsensitive)
            || language.startsWith(wanted + QLatin1Char('_'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Versions compare number by number, not as text, so "2.10" is above "2.9", and "3.4.1" is already
// beyond a maximum of "3.4". An empty limit is no limit. An empty version has no segments and so
// falls below a minimum such as "1.0", while a maximum alone lets it through.
bool versionInRange(const QString &version, const QString &minimum, const QString &maximum)
{
    const QVersionNumber current = QVersionNumber::fromString(version);
    if (!minimum.isEmpty() && QVersionNumber::compare(current, QVersionNumber::fromString(minimum)) < 0)
        return false;
    if (!maximum.isEmpty() && QVersionNumber::compare(current, QVersionNumber::fromString(maximum)) > 0)
        return false;
    return true;
}
} // namespace

BRAds *BRAds::sharedAds()
{
    // Made on the first call and not deleted, so the pointer stays valid until the process ends.
    static BRAds *shared = new BRAds;
    return shared;
}

BRAds::BRAds(QObject *parent)
    : QObject(parent)
{
}

// Stores nothing: an announcement returned here stays due until showAnnouncements records it.
QList<BRAdsAnnouncement> BRAds::pendingAnnouncementsInData(
    const QByteArray &data, BRAdsDelegateProtocol *delegate)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(lcStats).noquote() << "The announcements cannot be read:" << parseError.errorString();
        return {};
    }
    // An object without the array, or with another type under that key, gives an empty list and so
    // nothing due.
    const QJsonArray entries = document.isArray()
        ? document.array()
        : document.object().value(QLatin1String("announcements")).toArray();
    // Without a delegate these stay empty, so entries that name an application are skipped.
    const QString application = delegate ? delegate->applicationIdentifierForAds(this) : QString();
    const QString version = delegate ? delegate->applicationVersionForAds(this) : QString();
    const QString language = delegate ? delegate->applicationLanguageIdentifierForAds(this) : QString();
    const QStringList shown =
        UserDefaults::standardUserDefaults()->stringArrayForKey(QLatin1String(shownAnnouncementsKey));

    QList<BRAdsAnnouncement> due;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        BRAdsAnnouncement announcement;
        announcement.identifier = entry.value(QLatin1String("identifier")).toString();
        announcement.title = entry.value(QLatin1String("title")).toString();
        announcement.message = entry.value(QLatin1String("message")).toString();
        // A missing or non-text value reads as empty, so an entry that is no object, or lacks its
        // identifier or message, ends here. A missing title is accepted.
        if (announcement.identifier.isEmpty() || announcement.message.isEmpty()
            || shown.contains(announcement.identifier))
            continue;
        const QString wantedApplication = entry.value(QLatin1String("application")).toString();
        if (!wantedApplication.isEmpty() && wantedApplication != application)
            continue;
        // A limit must be a JSON string: a number such as 2.5 reads as empty and sets no limit.
        if (!versionInRange(version, entry.value(QLatin1String("minimumVersion")).toString(),
                entry.value(QLatin1String("maximumVersion")).toString()))
            continue;
        QStringList languages;
        for (const QJsonValue &l : entry.value(QLatin1String("languages")).toArray())
            languages.append(l.toString());
        if (!languageMatches(languages, language))
            continue;
        // Only web pages are offered as links: never a local file or a program.
        const QUrl link(entry.value(QLatin1String("link")).toString());
        // A refused link does not hold back its announcement, which is then delivered with an
        // empty link.
        if (link.isValid()
            && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http")))
            announcement.link = link.toString();
        due.append(announcement);
    }
    return due;
}

void BRAds::showAnnouncements(const QByteArray &data, BRAdsDelegateProtocol *delegate)
{
    // Presenting to nobody would still mark the announcements as shown; returning here keeps them
    // due for a later check.
    if (!delegate)
        return;
    auto *defaults = UserDefaults::standardUserDefaults();
    for (const BRAdsAnnouncement &announcement : pendingAnnouncementsInData(data, delegate)) {
        delegate->presentAnnouncementForAds(this, announcement);
        // Read again and stored after each presentation, so identifiers stored meanwhile are kept
        // and an early end of the program does not lose those already presented.
        QStringList shown = defaults->stringArrayForKey(QLatin1String(shownAnnouncementsKey));
        shown.append(announcement.identifier);
        // With 500 stored, adding one makes 501 and the oldest goes. A dropped identifier is due
        // again if the source still lists it.
        while (shown.size() > kMaximumShownIdentifiers)
            shown.removeFirst();
        defaults->setObjectForKey(shown, QLatin1String(shownAnnouncementsKey));
    }
}

void BRAds::checkAndShowAdsWithDelegate(BRAdsDelegateProtocol *delegate)
{
    // A call during a fetch is dropped: its delegate is not remembered and no checkFinished is
    // emitted for it.
    if (m_reply)
        return;
    const QString source =
        UserDefaults::standardUserDefaults()->stringForKey(QLatin1String(sourceKey)).trimmed();
    if (source.isEmpty()) {
        // Emitted before this method returns, as for a local file, so a listener must connect
        // before calling.
        emit checkFinished();
        return;
    }
    // An absolute path is a file; anything else must be a URL with its scheme.
    const QUrl url =
        source.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(source) : QUrl(source, QUrl::StrictMode);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        if (!m_network)
            m_network = new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        // In milliseconds, and for a stalled transfer: it runs out when no data moves for that
        // long, not after a fixed total time.
        request.setTransferTimeout(15000);
        m_fetchDelegate = delegate;
        m_reply = m_network->get(request);
        // Stops an oversized download while it is still arriving. The abort also emits finished,
        // so fetchFinished cleans up and reports it as an error.
        connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > maximumSourceSize && m_reply)
                m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::finished, this, &BRAds::fetchFinished);
        return;
    }
    if (!url.isLocalFile()) {
        qCWarning(lcStats).noquote() << "The announcements source is neither a file nor a web address:"
                                     << source;
        emit checkFinished();
        return;
    }
    QFile file(url.toLocalFile());
    // A file of exactly 262144 bytes is still read; one byte more is refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumSourceSize) {
        qCWarning(lcStats).noquote() << "The announcements file cannot be read:" << file.fileName();
        emit checkFinished();
        return;
    }
    showAnnouncements(file.readAll(), delegate);
    emit checkFinished();
}

void BRAds::fetchFinished()
{
    // The members are cleared before anything is presented or emitted, so code called from here
    // can already start a new check.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    BRAdsDelegateProtocol *delegate = m_fetchDelegate;
    m_fetchDelegate = nullptr;
    if (!reply)
        return;
    // This runs inside a signal of the reply, so deleting it directly would destroy the sender
    // during its own emission.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcStats).noquote() << "The announcements cannot be fetched:" << reply->errorString();
    } else {
        // The one extra byte tells a document of exactly the limit, which is accepted, from a
        // longer one.
        const QByteArray data = reply->read(maximumSourceSize + 1);
        if (data.size() > maximumSourceSize)
            qCWarning(lcStats).noquote() << "The announcements document is too large.";
        else
            showAnnouncements(data, delegate);
    }
    emit checkFinished();
}

// The fetch itself goes on. Its result then meets a null delegate, so nothing is marked as shown,
// and checkFinished is still emitted.
void BRAds::removeDelegate(BRAdsDelegateProtocol *delegate)
{
    if (m_fetchDelegate == delegate)
        m_fetchDelegate = nullptr;
}
