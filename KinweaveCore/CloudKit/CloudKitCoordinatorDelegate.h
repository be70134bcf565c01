#pragma once

#include <QString>

class CloudKitCoordinatorDatabaseHandler;

// What the CloudKit coordinator tells the objects that follow it (several may). Every operation
// is optional: the defaults do nothing.
class CloudKitCoordinatorDelegate
{
public:
    virtual ~CloudKitCoordinatorDelegate() = default;
    virtual void cloudKitDatabaseHandlerDidStartSyncing(CloudKitCoordinatorDatabaseHandler *) { }
    // error is empty when the sync succeeded.
    virtual void cloudKitDatabaseHandlerDidFinishSyncing(
        CloudKitCoordinatorDatabaseHandler *, const QString &)
    {
    }
    virtual void cloudKitAccountStatusHasChanged() { }
    virtual void cloudKitZonesHaveChanged() { }
};
