#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDelegate.h"

#include "platform/Localization.h"

CloudKitCoordinator *CloudKitCoordinator::sharedCloudKitCoordinator()
{
    static CloudKitCoordinator *shared = new CloudKitCoordinator;
    return shared;
}

CloudKitCoordinator::CloudKitCoordinator(QObject *parent)
    : QObject(parent)
{
}

CloudKitCoordinator::~CloudKitCoordinator() = default;

void CloudKitCoordinator::start()
{
    m_started = true;
}

void CloudKitCoordinator::teardown()
{
    m_started = false;
}

QString CloudKitCoordinator::notAvailableReasonToDisplayToUser() const
{
    return L("CoreCloudKit", "_CloudKit_NotAvailableOnThisSystem");
}

void CloudKitCoordinator::addDelegate(CloudKitCoordinatorDelegate *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void CloudKitCoordinator::removeDelegate(CloudKitCoordinatorDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}
