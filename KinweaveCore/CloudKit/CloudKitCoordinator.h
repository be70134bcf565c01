#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class CloudKitCoordinatorDatabaseHandler;
class CloudKitCoordinatorDelegate;
class CoreDataPackageController;
class CouchClient;
class Message;

namespace CloudKitKeys {
inline constexpr char AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName[] =
    "AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName";
// The account in the settings: the server's address and the user's name. The password is kept
// only in the secret store, under the service below and the account "user@address".
inline constexpr char CloudKitServerAddressKey[] = "CloudKitServerAddress";
inline constexpr char CloudKitUserNameKey[] = "CloudKitUserName";
inline constexpr char CloudKitSecretService[] = "Kinweave CouchDB";
// The account's list of its trees, in its user document.
inline constexpr char CloudKitTreesField[] = "kinweave_trees";
// The trees others shared with the account and it has not accepted yet, in its user document.
inline constexpr char CloudKitInvitationsField[] = "kinweave_invitations";
// A tree's database on the server is this prefix and its zone prefix.
inline constexpr char CloudKitDatabasePrefix[] = "kinweave-";
} // namespace CloudKitKeys

// One tree of the account on the server.
struct CloudKitZone
{
    QString zonePrefix;
    QString name;
    QDateTime modificationDate;
    QString owner; // the account that shares the tree with this one; empty for its own trees
    bool operator==(const CloudKitZone &) const = default;
};

// The coordinator of cloud synchronisation: the account on a document server that speaks
// CouchDB's documented interface (the user's own, a relative's or a rented one), the account's
// trees on it, and one database handler per open package.
//
// The account is the address and the user's name (in the settings) and the password (in the secret
// store only); signing in makes a session whose cookie lives in memory. Without a session nothing
// syncs: the handlers pause, keeping their changes, and go on once the user signs in again.
// Completions and delegate calls come once, on the main thread.
class CloudKitCoordinator : public QObject
{
    Q_OBJECT
public:
    static CloudKitCoordinator *sharedCloudKitCoordinator();
    // Puts another coordinator in the place of the shared one (none: the standard one again). The
    // caller keeps ownership.
    static void setSharedCloudKitCoordinator(CloudKitCoordinator *coordinator);

    // keepsAccountInSettings: the shared coordinator reads and writes the account in the settings;
    // a second one (a test, a bench) keeps it in memory.
    explicit CloudKitCoordinator(QObject *parent = nullptr, bool keepsAccountInSettings = true);
    ~CloudKitCoordinator() override;

    // Signs in with the account of the settings when its password is in the secret store.
    virtual void start();
    // Stops everything the coordinator runs; harmless when it is not started.
    virtual void teardown();
    bool isStarted() const { return m_started; }

    virtual bool systemVersionIsCompatible() const { return true; }
    // Whether a session with the server is open.
    virtual bool isCloudKitAvailable() const;
    bool isUpdatingCloudKitAccountStatus() const { return m_signingIn; }
    virtual bool zoneGroupsHaveBeenSuccessfullyQueried() const { return m_zonesQueried; }
    virtual bool zoneGroupsHaveBeenFailedToQueried() const { return m_zonesFailed; }
    // Why synchronisation cannot be used now; empty while it can.
    virtual QString notAvailableReasonToDisplayToUser() const;
    bool canRemove() const { return isCloudKitAvailable(); }

    // The account.
    QUrl serverAddress() const { return m_address; }
    QString userName() const { return m_userName; }
    // Checks the address, opens a session and, on success, keeps the password in the secret store
    // (and the address and name in the settings). A failure leaves the previous account signed out.
    void signIn(const QUrl &address, const QString &userName, const QString &password,
        std::function<void(const Message &error)> completion);
    // Ends the session and forgets the password.
    void signOut();
    // Whether the account may create databases on the server (only its administrators may).
    bool canCreateDatabases() const;
    QStringList roles() const;
    CouchClient *client() const { return m_client; }
    // Renews the session with the kept password (after the server forgot it); error when it cannot.
    void renewSession(std::function<void(const Message &error)> completion);

    // The account's trees on the server, as its user document lists them.
    QList<CloudKitZone> zones() const { return m_zones; }
    void refreshZones(std::function<void(const Message &error)> completion = {});
    void addZoneToAccount(const CloudKitZone &zone, std::function<void(const Message &error)> completion);
    void removeZoneFromAccount(
        const QString &zonePrefix, std::function<void(const Message &error)> completion);
    static QString databaseNameForZonePrefix(const QString &zonePrefix);
    // The role an account's user document holds to write the tree (only administrators set roles).
    static QString writerRoleForZonePrefix(const QString &zonePrefix);
    // The roles of the account's user document as last read (the session's may be older).
    QStringList accountRoles() const { return m_accountRoles; }
    // The tree of the account's list with that zone, if any.
    const CloudKitZone *zoneWithPrefix(const QString &zonePrefix) const;
    // Reads, changes and writes the user document of an account (another one's needs the server's
    // administrator), again after a concurrent change.
    void changeUserDocumentOfAccount(const QString &userName,
        std::function<void(QJsonObject &document)> change,
        std::function<void(const Message &error)> completion);

    // The database handlers (one per open package).
    virtual QList<CloudKitCoordinatorDatabaseHandler *> databaseHandlers() const;
    virtual bool isAnyDatabaseHandlerSyncing() const;
    virtual bool isAnyDatabaseHandlerSyncingOrMarkedToSyncAgain() const;
    // The package's handler, made on first call (the package owns it).
    CloudKitCoordinatorDatabaseHandler *documentsHasBeenOpenedForCoreDataPackageController(
        CoreDataPackageController *package);
    void documentsHasBeenSavedForCoreDataPackageController(CoreDataPackageController *package);

    // A remote notice of changes: the handlers follow the changes feed themselves.
    virtual void handleRemoteNotificationWithUserInfo(const QVariantMap &) { }

    // Completions get an empty message on success. Each is called once, on the main thread.
    using Completion = std::function<void(const Message &error)>;
    // Accepts invitations to trees others share with this account: each metadata names the
    // "server" and the "zone" (as the share link does); the tree moves from the account's
    // invitations into its trees, and shows in the welcome window.
    virtual void acceptCKShareWithCKShareMetadatas(
        const QList<QVariantMap> &metadatas, Completion completion);
    // Removes every tree of the account from the server.
    virtual void hardResetCloudKitWithCompletionHandler(Completion completion);
    // Moves a package out of the cloud drive and, when it is open, turns sync on for it.
    virtual Message migrateDatabaseFromiCloudToCloudKit(const QString &path, QString *newPath);
    // An error no caller can mend: logged and handed to whoever presents such errors (the
    // application), through fatalCloudKitErrorOccurred. handler may be none.
    virtual void handleFatalCloudKitError(const Message &error, CloudKitCoordinatorDatabaseHandler *handler);
    // The message an operation answers while there is no session.
    Message notAvailableError() const;

    // Turns synchronisation on for an open package (its handler does the work).
    void startInitialUploadAndEnableCloudKitForCoreDataPackageControllerAtURL(
        const QString &path, Completion completion);
    void detachCloudKitForCoreDataPackageControllerAtURL(const QString &path, Completion completion);
    // Downloads a tree of the account into a new package of the databases folder (or at path when
    // one is given); the start completion comes once the download ended.
    void startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
        const QString &zonePrefix, Completion completion, const QString &path = QString());
    bool isDownloadingZone(const QString &zonePrefix) const { return m_downloads.contains(zonePrefix); }
    // Deletes the tree's database on the server and takes it off the account's list. A database
    // already gone counts as deleted.
    virtual void removeCloudKitDatabaseOnCloudKitWithZonePrefix(
        const QString &zonePrefix, Completion completion);

    // Delegates are not owned; each removes itself before it goes away.
    void addDelegate(CloudKitCoordinatorDelegate *delegate);
    void removeDelegate(CloudKitCoordinatorDelegate *delegate);
    QList<CloudKitCoordinatorDelegate *> delegates() const { return m_delegates; }

    // For the handlers: tell the coordinator's delegates.
    void tellDidStartSyncing(CloudKitCoordinatorDatabaseHandler *handler);
    void tellDidFinishSyncing(CloudKitCoordinatorDatabaseHandler *handler, const QString &error);

signals:
    void fatalCloudKitErrorOccurred(const Message &error);
    void accountStatusChanged();
    void zonesChanged();

private:
    void tellAccountStatusChanged();
    void tellZonesChanged();
    void updateZonesFromUserDocument(const QJsonObject &document);
    QString secretAccount() const;
    void changeUserDocument(const QString &userName, std::function<void(QJsonObject &document)> change,
        Completion completion, int attempts);

    bool m_started = false;
    bool m_keepsAccountInSettings = true;
    bool m_signingIn = false;
    bool m_zonesQueried = false;
    bool m_zonesFailed = false;
    Message m_accountError;
    QUrl m_address;
    QString m_userName;
    CouchClient *m_client = nullptr;
    QList<CloudKitZone> m_zones;
    QStringList m_accountRoles;
    QList<QPointer<CloudKitCoordinatorDatabaseHandler>> m_handlers;
    QStringList m_downloads;
    QList<CloudKitCoordinatorDelegate *> m_delegates;
};
