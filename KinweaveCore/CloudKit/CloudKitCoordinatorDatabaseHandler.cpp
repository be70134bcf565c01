#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QTimer>

CloudKitCoordinatorDatabaseHandler::CloudKitCoordinatorDatabaseHandler(
    CoreDataPackageController *packageController, QObject *parent)
    : QObject(parent)
    , m_packageController(packageController)
{
}

CloudKitCoordinatorDatabaseHandler::~CloudKitCoordinatorDatabaseHandler() = default;

CoreDataPackageController *CloudKitCoordinatorDatabaseHandler::coreDataPackageController() const
{
    return m_packageController;
}

void CloudKitCoordinatorDatabaseHandler::
    shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
        std::function<void(bool)> completion)
{
    if (!completion)
        return;
    // Later, as a service would answer, so callers never depend on an answer inside the call.
    QTimer::singleShot(0, this, [completion = std::move(completion)] { completion(false); });
}

void CloudKitCoordinatorDatabaseHandler::addDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void CloudKitCoordinatorDatabaseHandler::removeDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

void CloudKitCoordinatorDatabaseHandler::tellDelegatesDidStartToSync()
{
    // A delegate may remove itself while being told.
    const QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDatabaseHandlerDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitCoordinatorDatabaseHandlerDidStartToSync(this);
    }
}
