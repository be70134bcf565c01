/*
 * Turns the stored link text into either a web address or a mail address, with an invalid QUrl as
 * the answer for text that does not fit. The member versions pass the stored url to the static
 * ones, which work on any string.
 */
#include "KinweaveCore/Model/Entities/MediaURL.h"

#include <QRegularExpression>

KW_MANAGED_OBJECT_CLASS(MediaURL)

QUrl MediaURL::validWebsiteURL() const
{
    return validWebsiteURLForString(url());
}

QUrl MediaURL::mailToURL() const
{
    return mailToURLForString(url());
}

QUrl MediaURL::validWebsiteURLForString(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return QUrl();
    QString candidate = text;
    if (!text.contains(QStringLiteral("://"))) {
        // "mailto:", "javascript:", "data:" and their kind name a scheme; "host:8080" names a port.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
        // A mail address is no host with a user in front of it.
        if (scheme.match(text).hasMatch() || text.contains(QLatin1Char('@')))
            return QUrl();
        candidate = QStringLiteral("https://") + text;
    }
    const QUrl url(candidate, QUrl::StrictMode);
    const QString kind = url.scheme().toLower();
    if (!url.isValid() || (kind != QLatin1String("http") && kind != QLatin1String("https"))
        || url.host().isEmpty())
        return QUrl();
    return url;
}

QUrl MediaURL::mailToURLForString(const QString &link)
{
    QString address = link.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    static const QRegularExpression mail(QStringLiteral("^[^@\\s:/?#]+@[^@\\s:/?#]+$"));
    if (!mail.match(address).hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url.isValid() ? url : QUrl();
}

void MediaURL::registerDerivedKeys() { }
