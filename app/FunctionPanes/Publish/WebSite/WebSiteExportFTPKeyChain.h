#pragma once

#include "platform/SecretStore.h"

#include <QString>

// The FTP upload's password in the desktop's secret store, one entry per server and user.
class WebSiteExportFTPKeyChain
{
public:
    static QString serviceName() { return QStringLiteral("Kinweave FTP Upload"); }
    static QString accountKeyForFTPServer(const QString &server, const QString &user);
    // The stored password; empty when there is none or it cannot be read.
    static QString passwordForFTPAccountFromKeychainForServer(const QString &server, const QString &user);
    // Keeps the password when server, user and password are all given and it differs from the
    // stored one. Unavailable: no secret service runs, and nothing was kept anywhere.
    static SecretStore::Status setPassword(
        const QString &password, const QString &server, const QString &user);
};
