#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDelegate.h"

#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/Localization.h"

#include <QPointer>
#include <QTimer>

namespace {
QPointer<CloudKitCoordinator> g_replacement;

// Answers a completion as a service would: later, on the main thread, once.
void answerLater(QObject *context, CloudKitCoordinator::Completion completion, const Message &error)
{
    if (!completion)
        return;
    QTimer::singleShot(0, context, [completion = std::move(completion), error] { completion(error); });
}
} // namespace

CloudKitCoordinator *CloudKitCoordinator::sharedCloudKitCoordinator()
{
    if (g_replacement)
        return g_replacement;
    static CloudKitCoordinator *shared = new CloudKitCoordinator;
    return shared;
}

void CloudKitCoordinator::setSharedCloudKitCoordinator(CloudKitCoordinator *coordinator)
{
    g_replacement = coordinator;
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

Message CloudKitCoordinator::notAvailableError() const
{
    return Message::make("CoreCloudKit", "_CloudKit_NotAvailableOnThisSystem");
}

void CloudKitCoordinator::acceptCKShareWithCKShareMetadatas(const QList<QVariantMap> &, Completion completion)
{
    answerLater(this, std::move(completion), notAvailableError());
}

void CloudKitCoordinator::hardResetCloudKitWithCompletionHandler(Completion completion)
{
    answerLater(this, std::move(completion), notAvailableError());
}

Message CloudKitCoordinator::migrateDatabaseFromiCloudToCloudKit(const QString &, QString *newPath)
{
    if (newPath)
        newPath->clear();
    return notAvailableError();
}

void CloudKitCoordinator::handleFatalCloudKitError(const Message &error, CloudKitCoordinatorDatabaseHandler *)
{
    if (error.isEmpty())
        return;
    qCWarning(lcPackages).noquote() << "Cloud synchronisation failed:" << error.logLine();
    emit fatalCloudKitErrorOccurred(error);
}
