#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class CloudKitCoordinatorDatabaseHandler;
class CloudKitCoordinatorDelegate;

namespace CloudKitKeys {
inline constexpr char AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName[] =
    "AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName";
} // namespace CloudKitKeys

// The coordinator of cloud synchronisation and sharing of databases.
//
// This system has no cloud service to synchronise with, so the coordinator answers honestly that
// synchronisation is not available: no database handler exists, nothing syncs, and no operation
// starts any work. Its life cycle and delegates work as the callers expect, so the application
// starts it at launch and tears it down at the end like any service.
class CloudKitCoordinator : public QObject
{
    Q_OBJECT
public:
    static CloudKitCoordinator *sharedCloudKitCoordinator();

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

    // Delegates are not owned; each removes itself before it goes away.
    void addDelegate(CloudKitCoordinatorDelegate *delegate);
    void removeDelegate(CloudKitCoordinatorDelegate *delegate);
    QList<CloudKitCoordinatorDelegate *> delegates() const { return m_delegates; }

private:
    bool m_started = false;
    QList<CloudKitCoordinatorDelegate *> m_delegates;
};
