#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The one rule for every address an online-service client of ours talks to: encrypted schemes
// (https by default) go anywhere, their plain counterparts (http) only to this computer, where a test
// or a server of the user's own runs. An address never carries a user name or password: those go
// through the secret store, so that they cannot end up in the settings or a log line.
namespace ServiceAddress {

enum class Verdict {
    Permitted,
    Invalid, // not an absolute address with a host
    UnsupportedScheme,
    PlainToRemoteHost, // a plain scheme to a host other than this computer
    CarriesCredentials,
};

struct Schemes
{
    QStringList encrypted {QStringLiteral("https")};
    QStringList plain {QStringLiteral("http")};
};

// Whether host names this computer: "localhost" (and names under it), 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString &host);

Verdict check(const QUrl &address, const Schemes &schemes = {});
inline bool isPermitted(const QUrl &address, const Schemes &schemes = {})
{
    return check(address, schemes) == Verdict::Permitted;
}

// The address as it may appear in a log line: scheme, host, port and path, without query or
// fragment (where tokens travel) and without credentials.
QString loggable(const QUrl &address);

} // namespace ServiceAddress
