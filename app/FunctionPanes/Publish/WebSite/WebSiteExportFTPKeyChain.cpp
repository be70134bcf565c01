/*
 * Reads and writes the FTP password in the secret store under an account key made of server and
 * user. Both directions do nothing when server or user is empty, so no entry with half a key comes
 * about.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportFTPKeyChain.h"

QString WebSiteExportFTPKeyChain::accountKeyForFTPServer(const QString &server, const QString &user)
{
    return server + QLatin1Char('-') + user;
}

QString WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(
    const QString &server, const QString &user)
{
    if (server.isEmpty() || user.isEmpty())
        return QString();
    const SecretStore::Result result = SecretStore::read(serviceName(), accountKeyForFTPServer(server, user));
    return result.ok() ? result.secret : QString();
}

SecretStore::Status WebSiteExportFTPKeyChain::setPassword(
    const QString &password, const QString &server, const QString &user)
{
    // Nothing to keep counts as Ok, so a caller need not treat empty fields as a failure.
    if (server.isEmpty() || user.isEmpty() || password.isEmpty())
        return SecretStore::Status::Ok;
    const QString account = accountKeyForFTPServer(server, user);
    const SecretStore::Result stored = SecretStore::read(serviceName(), account);
    if (stored.ok() && stored.secret == password)
        return SecretStore::Status::Ok;
    // Without a secret service a write is not tried. Another failed read, such as a missing entry,
    // goes on to the write.
    if (stored.status == SecretStore::Status::Unavailable)
        return SecretStore::Status::Unavailable;
    return SecretStore::write(serviceName(), account, password).status;
}
