#pragma once

class CloudKitCoordinatorDatabaseHandler;
class Message;

// What a package's cloud database handler tells the objects that follow it (several may). Every
// operation is optional: the defaults do nothing or answer no.
class CloudKitCoordinatorDatabaseHandlerDelegate
{
public:
    virtual ~CloudKitCoordinatorDatabaseHandlerDelegate() = default;
    virtual void cloudKitCoordinatorDatabaseHandlerDidStartToSync(CloudKitCoordinatorDatabaseHandler *) { }
    virtual void cloudKitCoordinatorDatabaseHandlerDidChangeState(CloudKitCoordinatorDatabaseHandler *) { }
    virtual void cloudKitCoordinatorDatabaseHandlerDidFinishSync(CloudKitCoordinatorDatabaseHandler *) { }
    virtual void cloudKitCoordinatorDatabaseHandlerDidNotFinishSync(
        CloudKitCoordinatorDatabaseHandler *, const Message &)
    {
    }
    virtual bool cloudKitCoordinatorDatabaseHandlerShouldPresentErrorAndConflictUserInterface(
        CloudKitCoordinatorDatabaseHandler *)
    {
        return false;
    }
};
