#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class CloudKitCoordinatorDatabaseHandler;
class Message;
class CloudKitCoordinatorDelegate;

namespace CloudKitKeys {
inline constexpr char AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName[] =
    "AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName";
} // namespace CloudKitKeys

// The coordinator of cloud synchronisation and sharing of databases.
//
// This system has no cloud service to synchronise with, so the coordinator answers honestly that
// synchronisation is not available: no database handler exists, nothing syncs, and no operation
// starts any work; an operation with a completion answers it, later and on the main thread, with
// the message that the service is not available. Its life cycle and delegates work as the callers
// expect, so the application starts it at launch and tears it down at the end like any service.
class CloudKitCoordinator : public QObject
{
    Q_OBJECT
public:
    static CloudKitCoordinator *sharedCloudKitCoordinator();
    // Puts another coordinator in the place of the shared one (none: the standard one again). The
    // caller keeps ownership.
    static void setSharedCloudKitCoordinator(CloudKitCoordinator *coordinator);

    // The coordinator's own constructor is for the shared object and for tests.
    explicit CloudKitCoordinator(QObject *parent = nullptr);
    ~CloudKitCoordinator() override;

    virtual void start();
    // Stops everything the coordinator runs; harmless when it is not started.
    virtual void teardown();
    bool isStarted() const { return m_started; }

    // Whether this system can run the cloud service at all (no: there is none here).
    virtual bool systemVersionIsCompatible() const { return false; }
    virtual bool isCloudKitAvailable() const { return false; }
    bool isUpdatingCloudKitAccountStatus() const { return false; }
    // Whether the list of the cloud's databases has been fetched, or fetching it failed.
    virtual bool zoneGroupsHaveBeenSuccessfullyQueried() const { return false; }
    virtual bool zoneGroupsHaveBeenFailedToQueried() const { return false; }
    // The text that tells the user why synchronisation cannot be used.
    virtual QString notAvailableReasonToDisplayToUser() const;

    // The database handlers (one per package taking part in synchronisation): none here.
    virtual QList<CloudKitCoordinatorDatabaseHandler *> databaseHandlers() const { return {}; }
    virtual bool isAnyDatabaseHandlerSyncing() const { return false; }
    virtual bool isAnyDatabaseHandlerSyncingOrMarkedToSyncAgain() const { return false; }

    // A remote notice of changes; there is no service that sends any, so it is ignored.
    virtual void handleRemoteNotificationWithUserInfo(const QVariantMap &) { }

    // Completions get an empty message on success. Each is called once, on the main thread.
    using Completion = std::function<void(const Message &error)>;
    // Accepts the shares the user was invited to (each share's metadata as the service gave it).
    virtual void acceptCKShareWithCKShareMetadatas(
        const QList<QVariantMap> &metadatas, Completion completion);
    // Removes every database of the user from the cloud.
    virtual void hardResetCloudKitWithCompletionHandler(Completion completion);
    // Moves the package at path from the shared drive to cloud synchronisation; newPath (may be
    // null) gets where it is then. Answers an empty message on success.
    virtual Message migrateDatabaseFromiCloudToCloudKit(const QString &path, QString *newPath);
    // An error no caller can mend: logged and handed to whoever presents such errors (the
    // application), through fatalCloudKitErrorOccurred. handler may be none.
    virtual void handleFatalCloudKitError(const Message &error, CloudKitCoordinatorDatabaseHandler *handler);
    // The message every operation answers while the service is not available.
    Message notAvailableError() const;

    // Delegates are not owned; each removes itself before it goes away.
    void addDelegate(CloudKitCoordinatorDelegate *delegate);
    void removeDelegate(CloudKitCoordinatorDelegate *delegate);
    QList<CloudKitCoordinatorDelegate *> delegates() const { return m_delegates; }

signals:
    void fatalCloudKitErrorOccurred(const Message &error);

private:
    bool m_started = false;
    QList<CloudKitCoordinatorDelegate *> m_delegates;
};
