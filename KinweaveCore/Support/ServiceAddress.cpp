/*
 * Sorts addresses into verdicts by the URL's text alone, without a name lookup, taking the first
 * test in check that fits, and strips addresses for logging.
 */
#include "KinweaveCore/Support/ServiceAddress.h"

#include <QHostAddress>

namespace ServiceAddress {

bool isLoopbackHost(const QString &host)
{
    QString name = host.trimmed().toLower();
    // The rooted form "localhost." names the same host as "localhost".
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    // QHostAddress parses only the bare form of an IPv6 address, so [::1] becomes ::1 first.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    QHostAddress address;
    if (!address.setAddress(name))
        return false;
    return address.isLoopback();
}

Verdict check(const QUrl &address, const Schemes &schemes)
{
    if (!address.isValid() || address.isRelative() || address.host().isEmpty())
        return Verdict::Invalid;
    if (!address.userInfo().isEmpty())
        return Verdict::CarriesCredentials;
    const QString scheme = address.scheme().toLower();
    // The encrypted list goes first, so a scheme in both lists is permitted to any host.
    if (schemes.encrypted.contains(scheme, Qt::CaseInsensitive))
        return Verdict::Permitted;
    if (schemes.plain.contains(scheme, Qt::CaseInsensitive))
        return isLoopbackHost(address.host()) ? Verdict::Permitted : Verdict::PlainToRemoteHost;
    return Verdict::UnsupportedScheme;
}

QString loggable(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

} // namespace ServiceAddress
