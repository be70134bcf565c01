#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CloudKitCoordinatorDatabaseHandlerDelegate;
class CoreDataPackageController;

// The cloud side of one database package: its sync state, syncing and sharing.
//
// This system has no cloud service, so the coordinator makes no handler and a handler answers as
// one that cannot do anything: it never syncs, has nothing to cancel and shares nothing. Its
// delegates and answers work as the callers expect, so that a handler of a real service (or of a
// test) can take its place behind the same interface. Answers and delegate calls come on the main
// thread.
class CloudKitCoordinatorDatabaseHandler : public QObject
{
    Q_OBJECT
public:
    explicit CloudKitCoordinatorDatabaseHandler(
        CoreDataPackageController *packageController = nullptr, QObject *parent = nullptr);
    ~CloudKitCoordinatorDatabaseHandler() override;

    CoreDataPackageController *coreDataPackageController() const;

    virtual bool isCloudKitSyncEnabled() const { return false; }
    virtual bool isCurrentlySyncing() const { return false; }
    virtual bool canSync() const { return false; }
    virtual bool canCancelSync() const { return false; }
    virtual void sync() { }
    virtual void cancelSync() { }
    virtual bool sharingIsEnabled() const { return false; }
    // Whether the shared database has grown past what sharing allows; answered once, later, on the
    // main thread (never by a handler that shares nothing).
    virtual void shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
        std::function<void(bool)> completion);

    // Delegates are not owned; each removes itself before it goes away.
    void addDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate);
    void removeDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate);
    QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates() const { return m_delegates; }

protected:
    // For the handler of a service: tells every delegate that a sync began.
    void tellDelegatesDidStartToSync();

private:
    QPointer<CoreDataPackageController> m_packageController;
    QList<CloudKitCoordinatorDatabaseHandlerDelegate *> m_delegates;
};
