/*
 * Keeps one CouchDB account signed in and holds the list of its trees, which is stored in the
 * account's own user document. CouchClient carries the requests, and the replies update the zones,
 * roles and account error that the other methods read. Changes to the list go through
 * changeUserDocument, which reads, edits and writes the document and starts over on a conflict.
 * Each opened package gets one database handler that does the syncing. A session from start or
 * signIn has to exist first: downloads, removals and invitations answer with an error without one.
 */
#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDelegate.h"
#include "KinweaveCore/CloudKit/CloudKitLogging.h"
#include "KinweaveCore/CloudKit/CloudKitMessages.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

using namespace CloudKitMessages;

namespace {
// Being a guarded pointer, a replacement that is destroyed drops out by itself and the shared
// coordinator is handed out again.
QPointer<CloudKitCoordinator> g_replacement;

// Answers a completion as a service would: later, on the main thread, once.
void answerLater(QObject *context, CloudKitCoordinator::Completion completion, const Message &error)
{
    if (!completion)
        return;
    // The timer is bound to context, so the completion is dropped if that object is destroyed
    // first. Otherwise it runs from the event loop, after the calling method has had the chance to
    // return.
    QTimer::singleShot(0, context, [completion = std::move(completion), error] { completion(error); });
}

void postDatabasesChanged()
{
    NotificationCenter::defaultCenter()->post(
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
}
// The account's list of trees without the one of that zone.
QJsonArray treesWithout(const QJsonObject &document, const QString &zonePrefix)
{
    QJsonArray trees = document.value(QLatin1String(CloudKitKeys::CloudKitTreesField)).toArray();
    // Going backwards keeps the indexes still to be visited right after a removal. Several entries
    // of the same zone all go.
    for (int i = int(trees.size()) - 1; i >= 0; --i) {
        if (trees.at(i)[QStringLiteral("zone")].toString() == zonePrefix)
            trees.removeAt(i);
    }
    return trees;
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

CloudKitCoordinator::CloudKitCoordinator(QObject *parent, bool keepsAccountInSettings)
    : QObject(parent)
    , m_keepsAccountInSettings(keepsAccountInSettings)
    , m_client(new CouchClient(this))
{
}

CloudKitCoordinator::~CloudKitCoordinator() = default;

QString CloudKitCoordinator::databaseNameForZonePrefix(const QString &zonePrefix)
{
    // CouchDB allows no capitals in database names, so the prefix is lowered here: a zone AB12
    // gives a name ending in ab12.
    return QLatin1String(CloudKitKeys::CloudKitDatabasePrefix) + zonePrefix.toLower();
}

QString CloudKitCoordinator::secretAccount() const
{
    // The key under which the password is kept. It is built from the current user and address, so
    // both must be set before the secret is read, written or removed.
    return m_userName + QLatin1Char('@') + ServiceAddress::loggable(m_address);
}

void CloudKitCoordinator::start()
{
    if (m_started)
        return;
    // A second start does nothing until teardown has cleared this flag.
    m_started = true;
    if (!m_keepsAccountInSettings)
        return;
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QUrl address(defaults->stringForKey(QLatin1String(CloudKitKeys::CloudKitServerAddressKey)));
    const QString user = defaults->stringForKey(QLatin1String(CloudKitKeys::CloudKitUserNameKey));
    if (address.isEmpty() || user.isEmpty())
        return;
    // Both are set before renewSession, which looks up the password under a key made from them.
    m_address = address;
    m_userName = user;
    renewSession({});
}

void CloudKitCoordinator::teardown()
{
    m_started = false;
    m_client->cancelAll();
}

bool CloudKitCoordinator::isCloudKitAvailable() const
{
    return m_client->hasSession();
}

QString CloudKitCoordinator::notAvailableReasonToDisplayToUser() const
{
    if (isCloudKitAvailable())
        return QString();
    // An error from the last attempt to sign in is more telling than the general text, so it comes
    // first.
    if (!m_accountError.isEmpty())
        return m_accountError.text();
    return L("CoreCloudKit", "_CloudKit_NotSignedIn");
}

Message CloudKitCoordinator::notAvailableError() const
{
    return m_accountError.isEmpty() ? message("_CloudKit_NotSignedIn") : m_accountError;
}

bool CloudKitCoordinator::canCreateDatabases() const
{
    // CouchDB gives the role _admin to its server administrators, and by default only they may
    // create databases.
    return m_client->roles().contains(QLatin1String("_admin"));
}

QStringList CloudKitCoordinator::roles() const
{
    return m_client->roles();
}

// MARK: account

void CloudKitCoordinator::signIn(const QUrl &address, const QString &userName, const QString &password,
    std::function<void(const Message &error)> completion)
{
    const ServiceAddress::Verdict verdict = ServiceAddress::check(address);
    // Nothing of the current account has been touched at this point, so a refused address or a
    // missing name leaves an existing session as it is.
    if (verdict != ServiceAddress::Verdict::Permitted || userName.isEmpty()) {
        const Message error = userName.isEmpty()
            ? message("_CloudKit_UserNameMissing")
            : message("_CloudKit_AddressRefused", ServiceAddress::loggable(address));
        answerLater(this, std::move(completion), error);
        return;
    }
    // A coordinator that keeps its account needs somewhere to put the password. renewSession
    // switches the flag off for its call, so this check does not apply there.
    if (m_keepsAccountInSettings && !SecretStore::isAvailable()) {
        answerLater(this, std::move(completion), message("_CloudKit_NoSecretStore"));
        return;
    }
    // The old session ends before the client is given the new server and user, so it is not
    // carried over to them.
    m_client->signOut();
    m_address = address;
    m_userName = userName;
    m_client->setServer(address);
    m_client->setUserName(userName);
    // The flag is set before the listeners are told, so they can already see that a sign-in is
    // under way.
    m_signingIn = true;
    tellAccountStatusChanged();
    const QPointer<CloudKitCoordinator> self(this);
    // The password travels along in the callback because it is stored only after the server has
    // accepted it. The guarded pointer covers a coordinator destroyed while the request is
    // running.
    m_client->signIn(password, [self, password, completion](const CouchClient::Reply &reply) {
        if (!self)
            return;
        self->m_signingIn = false;
        Message error;
        if (reply.ok()) {
            self->m_accountError = Message();
            if (self->m_keepsAccountInSettings) {
                const SecretStore::Result stored = SecretStore::write(
                    QLatin1String(CloudKitKeys::CloudKitSecretService), self->secretAccount(), password);
                // A failure to store the password does not undo the sign-in. The address and user
                // are still saved, so the next start finds them, but renewSession then ends with
                // the message that nobody is signed in.
                if (!stored.ok())
                    qCWarning(lcCloudKit).noquote() << "The password could not be kept:" << stored.detail;
                UserDefaults *defaults = UserDefaults::standardUserDefaults();
                defaults->setObjectForKey(
                    self->m_address.toString(), QLatin1String(CloudKitKeys::CloudKitServerAddressKey));
                defaults->setObjectForKey(self->m_userName, QLatin1String(CloudKitKeys::CloudKitUserNameKey));
            }
            qCInfo(lcCloudKit).noquote()
                << "Signed in to" << ServiceAddress::loggable(self->m_address) << "as" << self->m_userName;
            self->refreshZones();
        } else {
            // A server that could not be reached and one that refused the account get different
            // messages. The error is also kept, because notAvailableError hands it out until a
            // later attempt changes it.
            error = reply.networkFailed ? message("_CloudKit_ServerUnreachable", reply.reason)
                                        : message("_CloudKit_SignInRefused", reply.reason);
            self->m_accountError = error;
        }
        // Told only after the error and the session are settled, so listeners that ask back get
        // the new state.
        self->tellAccountStatusChanged();
        if (completion)
            completion(error);
    });
}

void CloudKitCoordinator::renewSession(std::function<void(const Message &error)> completion)
{
    QString password;
    // A coordinator that keeps nothing in the settings looks for a password only if its client
    // already has a user from an earlier sign-in.
    if (m_keepsAccountInSettings || !m_client->userName().isEmpty()) {
        const SecretStore::Result secret =
            SecretStore::read(QLatin1String(CloudKitKeys::CloudKitSecretService), secretAccount());
        if (secret.ok())
            password = secret.secret;
    }
    if (password.isEmpty() || m_address.isEmpty()) {
        m_accountError = message("_CloudKit_NotSignedIn");
        answerLater(this, std::move(completion), m_accountError);
        return;
    }
    const bool keeps = m_keepsAccountInSettings;
    m_keepsAccountInSettings = false; // what is kept stays as it is
    // The completion puts the flag back, whether signIn refuses early or the server answers. While
    // it is off, signIn writes neither the password nor the settings again. Both ways of answering
    // depend on this object being alive, so the plain this can be captured.
    signIn(m_address, m_userName, password, [this, keeps, completion](const Message &error) {
        m_keepsAccountInSettings = keeps;
        if (completion)
            completion(error);
    });
}

void CloudKitCoordinator::signOut()
{
    // The secret goes first, while the user name it is filed under is still known. Name and
    // address themselves stay set.
    if (!m_userName.isEmpty())
        SecretStore::remove(QLatin1String(CloudKitKeys::CloudKitSecretService), secretAccount());
    m_client->signOut();
    m_zones.clear();
    // An empty list after signing out means not asked yet, which differs from an account that was
    // asked and has no trees.
    m_zonesQueried = false;
    m_accountError = Message();
    tellAccountStatusChanged();
    tellZonesChanged();
}

// MARK: the account's trees

void CloudKitCoordinator::updateZonesFromUserDocument(const QJsonObject &document)
{
    QList<CloudKitZone> zones;
    for (const QJsonValue &value :
        document.value(QLatin1String(CloudKitKeys::CloudKitTreesField)).toArray()) {
        const QJsonObject tree = value.toObject();
        CloudKitZone zone;
        zone.zonePrefix = tree.value(QStringLiteral("zone")).toString();
        zone.name = tree.value(QStringLiteral("name")).toString();
        zone.modificationDate =
            QDateTime::fromString(tree.value(QStringLiteral("modified")).toString(), Qt::ISODateWithMs);
        zone.owner = tree.value(QStringLiteral("owner")).toString();
        // An entry without a zone could not be matched to a database, so it is skipped.
        if (!zone.zonePrefix.isEmpty())
            zones.append(zone);
    }
    m_zonesQueried = true;
    m_zonesFailed = false;
    QStringList roles;
    for (const QJsonValue &role : document.value(QStringLiteral("roles")).toArray())
        roles.append(role.toString());
    const bool rolesChanged = roles != m_accountRoles;
    // The new roles are stored before the handlers are told, so a handler that asks during the
    // signal gets the new ones. The lists are compared in order, so a mere reordering counts as a
    // change too.
    m_accountRoles = roles;
    if (rolesChanged) {
        // Whether a shared tree may be written follows the roles.
        for (CloudKitCoordinatorDatabaseHandler *handler : databaseHandlers())
            emit handler->stateChanged();
    }
    // Listeners hear of the list only when it differs, so a refresh that finds the same trees
    // stays quiet.
    if (zones != m_zones) {
        m_zones = zones;
        tellZonesChanged();
    }
}

void CloudKitCoordinator::refreshZones(std::function<void(const Message &error)> completion)
{
    if (!isCloudKitAvailable()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    const QPointer<CloudKitCoordinator> self(this);
    m_client->get(
        CouchClient::userDocumentPath(m_userName), [self, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            Message error;
            // A 404 counts as an answer: the account has no user document yet, and so no trees.
            // Other failures leave the known zones in place and only mark the query as failed.
            if (reply.ok() || reply.status == 404) {
                self->updateZonesFromUserDocument(reply.object());
            } else {
                self->m_zonesFailed = true;
                error = replyError(reply);
            }
            if (completion)
                completion(error);
        });
}

void CloudKitCoordinator::changeUserDocumentOfAccount(
    const QString &userName, std::function<void(QJsonObject &document)> change, Completion completion)
{
    if (!isCloudKitAvailable()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    // Three retries follow the first try, so at most four writes are attempted.
    changeUserDocument(userName, std::move(change), std::move(completion), 3);
}

void CloudKitCoordinator::changeUserDocument(const QString &userName,
    std::function<void(QJsonObject &document)> change, Completion completion, int attempts)
{
    // CouchDB accepts a write only if it carries the document's latest revision, which is why each
    // round starts with a fresh read. The change function can therefore run several times, each
    // time on a newly read document, and must not build on the result of an earlier run.
    const QPointer<CloudKitCoordinator> self(this);
    const QString path = CouchClient::userDocumentPath(userName);
    m_client->get(
        path, [self, userName, path, change, completion, attempts](const CouchClient::Reply &reply) {
            if (!self)
                return;
            const bool own = userName == self->m_userName;
            // An account of the server's administrators may have no user document yet; another account
            // must have one.
            if (!reply.ok() && !(reply.status == 404 && own)) {
                if (completion)
                    completion(replyError(reply));
                return;
            }
            // The new document carries the fields CouchDB requires of a user document: the id with
            // its fixed prefix, the name, the type and the roles. Having no revision, it can only
            // create, so a document made meanwhile by someone else shows up as a conflict.
            QJsonObject document = reply.ok()
                ? reply.object()
                : QJsonObject {{QStringLiteral("_id"), QStringLiteral("org.couchdb.user:") + userName},
                    {QStringLiteral("name"), userName}, {QStringLiteral("type"), QStringLiteral("user")},
                    {QStringLiteral("roles"), QJsonArray {}}};
            change(document);
            self->m_client->put(path, QJsonDocument(document),
                [self, userName, own, document, change, completion, attempts](
                    const CouchClient::Reply &answer) {
                    if (!self)
                        return;
                    // Status 409 means that the document was changed between the read and the
                    // write. The counter goes 3, 2, 1, 0, and a conflict at 0 is passed to the
                    // completion as an error.
                    if (answer.status == 409 && attempts > 0) {
                        self->changeUserDocument(userName, change, completion, attempts - 1);
                        return;
                    }
                    // What was just written is used directly, which saves another read. The
                    // document of another account must not end up as this account's list of trees.
                    if (answer.ok() && own)
                        self->updateZonesFromUserDocument(document);
                    if (completion)
                        completion(answer.ok() ? Message() : replyError(answer));
                });
        });
}

void CloudKitCoordinator::addZoneToAccount(
    const CloudKitZone &zone, std::function<void(const Message &error)> completion)
{
    changeUserDocument(
        m_userName,
        [zone](QJsonObject &document) {
            // An entry already there for the zone is taken out first, so adding again updates it
            // instead of listing the tree twice. It moves to the end of the list.
            QJsonArray trees = treesWithout(document, zone.zonePrefix);
            QJsonObject tree {{QStringLiteral("zone"), zone.zonePrefix}, {QStringLiteral("name"), zone.name},
                {QStringLiteral("modified"), zone.modificationDate.toUTC().toString(Qt::ISODateWithMs)}};
            // The owner is written only for a tree shared by another account. Its absence marks an
            // own tree, and removal later decides by that whether the database itself is deleted.
            if (!zone.owner.isEmpty())
                tree.insert(QStringLiteral("owner"), zone.owner);
            trees.append(tree);
            document.insert(QLatin1String(CloudKitKeys::CloudKitTreesField), trees);
        },
        std::move(completion), 3);
}

void CloudKitCoordinator::removeZoneFromAccount(
    const QString &zonePrefix, std::function<void(const Message &error)> completion)
{
    changeUserDocument(
        m_userName,
        [zonePrefix](QJsonObject &document) {
            document.insert(
                QLatin1String(CloudKitKeys::CloudKitTreesField), treesWithout(document, zonePrefix));
        },
        std::move(completion), 3);
}

const CloudKitZone *CloudKitCoordinator::zoneWithPrefix(const QString &zonePrefix) const
{
    // The pointer returned leads into m_zones and is good only until the list is replaced, so it
    // should not be kept across a refresh.
    for (const CloudKitZone &zone : m_zones) {
        if (zone.zonePrefix == zonePrefix)
            return &zone;
    }
    return nullptr;
}

QString CloudKitCoordinator::writerRoleForZonePrefix(const QString &zonePrefix)
{
    // Unlike in the database name, the prefix keeps its capitals here: AB12 gives
    // kinweave.AB12.writer.
    return QStringLiteral("kinweave.") + zonePrefix + QStringLiteral(".writer");
}

// MARK: handlers

QList<CloudKitCoordinatorDatabaseHandler *> CloudKitCoordinator::databaseHandlers() const
{
    // The list is built anew on each call, so a loop over it is not disturbed when a handler is
    // added meanwhile.
    QList<CloudKitCoordinatorDatabaseHandler *> handlers;
    for (const QPointer<CloudKitCoordinatorDatabaseHandler> &handler : m_handlers) {
        if (handler)
            handlers.append(handler);
    }
    return handlers;
}

bool CloudKitCoordinator::isAnyDatabaseHandlerSyncing() const
{
    for (CloudKitCoordinatorDatabaseHandler *handler : databaseHandlers()) {
        if (handler->isCurrentlySyncing())
            return true;
    }
    return false;
}

bool CloudKitCoordinator::isAnyDatabaseHandlerSyncingOrMarkedToSyncAgain() const
{
    return isAnyDatabaseHandlerSyncing();
}

CloudKitCoordinatorDatabaseHandler *CloudKitCoordinator::documentsHasBeenOpenedForCoreDataPackageController(
    CoreDataPackageController *package)
{
    if (!package)
        return nullptr;
    // One package has one handler, so opening it again returns the handler it already has and
    // starts no second sync.
    if (CloudKitCoordinatorDatabaseHandler *handler = package->cloudKitCoordinatorDatabaseHandler())
        return handler;
    auto *handler = new CloudKitCoordinatorDatabaseHandler(this, package, package);
    package->setCloudKitCoordinatorDatabaseHandler(handler);
    // Handlers destroyed since the last call have become null and are cleared out before the new
    // one joins.
    m_handlers.removeAll(nullptr);
    m_handlers.append(handler);
    // The first sync waits for the event loop, so the caller gets the handler before it starts
    // working. Bound to the handler, it is dropped if that goes away first.
    if (handler->isCloudKitSyncEnabled() && isCloudKitAvailable())
        QTimer::singleShot(0, handler, [handler] { handler->sync(); });
    return handler;
}

void CloudKitCoordinator::documentsHasBeenSavedForCoreDataPackageController(CoreDataPackageController *)
{
    // The handler follows its package's saves itself.
}

void CloudKitCoordinator::startInitialUploadAndEnableCloudKitForCoreDataPackageControllerAtURL(
    const QString &path, Completion completion)
{
    // Only a package controller that already exists is used. Without one there is no handler, and
    // the request ends with the error below.
    CoreDataPackageController *package = CoreDataPackageController::getPackageControllerForURL(path);
    CloudKitCoordinatorDatabaseHandler *handler = documentsHasBeenOpenedForCoreDataPackageController(package);
    if (!handler || !handler->canEnableCloudKitSync()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    handler->enableCloudKitSync();
    // The answer is the handler's last error as it stands right after enabling; this method waits
    // for no later result.
    answerLater(this, std::move(completion), handler->lastError());
}

void CloudKitCoordinator::detachCloudKitForCoreDataPackageControllerAtURL(
    const QString &path, Completion completion)
{
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    // A package that is not open is opened first, since detaching goes through its handler. If
    // opening fails, nothing is detached and the error reaches the completion.
    if (package && (package->isOpen() || package->open(&error))) {
        if (CloudKitCoordinatorDatabaseHandler *handler =
                documentsHasBeenOpenedForCoreDataPackageController(package))
            handler->detachFromCloudKit();
    }
    // The controller is given back whether detaching took place or not.
    if (package)
        CoreDataPackageController::removePackageController(package);
    postDatabasesChanged();
    answerLater(this, std::move(completion), error);
}

void CloudKitCoordinator::startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
    const QString &zonePrefix, Completion completion, const QString &path)
{
    if (!isCloudKitAvailable()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    // A second request for a zone being loaded is answered without an error and starts nothing, so
    // its completion does not mean that the first download is done.
    if (m_downloads.contains(zonePrefix)) {
        answerLater(this, std::move(completion), Message());
        return;
    }
    QString target = path;
    if (target.isEmpty()) {
        QString name = zonePrefix;
        for (const CloudKitZone &zone : std::as_const(m_zones)) {
            if (zone.zonePrefix == zonePrefix && !zone.name.isEmpty())
                name = zone.name;
        }
        DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
        QString candidate = name;
        // Counting starts at 2: if Family and Family 2 are taken, the target becomes Family 3.
        for (int i = 2; manager->isDatabaseNameAlreadyInUse(candidate); ++i)
            candidate = name + QStringLiteral(" ") + QString::number(i);
        target = manager->urlForLocalDatabaseName(candidate);
    }
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(target);
    Message error;
    if (!package || !package->open(&error)) {
        if (package)
            CoreDataPackageController::removePackageController(package);
        answerLater(this, std::move(completion), error);
        return;
    }
    // Noted only once the package is open, so a failure before this leaves no entry that would
    // block a later attempt.
    m_downloads.append(zonePrefix);
    postDatabasesChanged();
    CloudKitCoordinatorDatabaseHandler *handler = documentsHasBeenOpenedForCoreDataPackageController(package);
    const QPointer<CloudKitCoordinator> self(this);
    // The package pointer stays usable in the callback because the controller is given back only
    // by the timer started in there.
    handler->startInitialDownload(
        zonePrefix, [self, package, zonePrefix, target, completion](const Message &error) {
            Message result = error;
            // The mark for a finished download is set only after success and saved at once. If
            // saving fails, that error takes over and the download counts as failed.
            if (result.isEmpty()) {
                package->setMetadataValue(true,
                    QLatin1String(
                        PackageKeys::coreDataPackageController_MetadataCloudKitInitialDownloadDone));
                package->save(&result);
            }
            const bool failed = !result.isEmpty();
            // The package is given back once the handler's answer has returned.
            QTimer::singleShot(0, [package, failed, target] {
                // A failed download leaves no half-filled package behind. This timer has no
                // context object, so the clean-up happens even if the coordinator is gone by then.
                if (failed)
                    package->deletePackage();
                CoreDataPackageController::removePackageController(package);
                postDatabasesChanged();
            });
            if (self)
                self->m_downloads.removeAll(zonePrefix);
            // Runs before the timer above fires, so the package still exists while the completion
            // looks at the result.
            if (completion)
                completion(result);
        });
}

void CloudKitCoordinator::removeCloudKitDatabaseOnCloudKitWithZonePrefix(
    const QString &zonePrefix, Completion completion)
{
    // An empty prefix would leave only the common beginning as the database name, so no request is
    // sent for it.
    if (!isCloudKitAvailable() || zonePrefix.isEmpty()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    // A tree another account shares with this one is left, not deleted: it is the owner's.
    if (const CloudKitZone *zone = zoneWithPrefix(zonePrefix); zone && !zone->owner.isEmpty()) {
        removeZoneFromAccount(zonePrefix, [completion](const Message &error) {
            postDatabasesChanged();
            if (completion)
                completion(error);
        });
        return;
    }
    const QPointer<CloudKitCoordinator> self(this);
    // The database goes first and the list entry after it. If the server refuses, the tree stays
    // listed and the removal can be tried again.
    m_client->remove(QLatin1Char('/') + CouchClient::segment(databaseNameForZonePrefix(zonePrefix)),
        [self, zonePrefix, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            // A database that is already gone counts as removed, so a removal that stopped halfway
            // can still clear the list entry.
            if (!reply.ok() && reply.status != 404) {
                if (completion)
                    completion(replyError(reply));
                return;
            }
            self->removeZoneFromAccount(zonePrefix, [self, completion](const Message &error) {
                if (self) {
                    // All handlers with sync switched on are asked to sync, not only the one of
                    // the removed tree.
                    for (CloudKitCoordinatorDatabaseHandler *handler : self->databaseHandlers()) {
                        if (handler->isCloudKitSyncEnabled())
                            handler->sync();
                    }
                }
                postDatabasesChanged();
                if (completion)
                    completion(error);
            });
        });
}

void CloudKitCoordinator::acceptCKShareWithCKShareMetadatas(
    const QList<QVariantMap> &metadatas, Completion completion)
{
    if (!isCloudKitAvailable()) {
        answerLater(this, std::move(completion), notAvailableError());
        return;
    }
    QStringList zonePrefixes;
    // All links are checked before anything is changed, so a single bad one refuses the whole
    // group.
    for (const QVariantMap &metadata : metadatas) {
        const QUrl server(metadata.value(QStringLiteral("server")).toString());
        if (!server.isValid() || server.host().isEmpty()
            || metadata.value(QStringLiteral("zone")).toString().isEmpty()) {
            answerLater(this, std::move(completion), message("_CloudKit_InvalidShareLink"));
            return;
        }
        // An invitation lives on one server: the account must be signed in to that one.
        if (server.scheme() != m_address.scheme()
            || server.host().compare(m_address.host(), Qt::CaseInsensitive)
            || server.port(0) != m_address.port(0)) {
            answerLater(this, std::move(completion),
                message("_CloudKit_ShareOnOtherServer", ServiceAddress::loggable(server)));
            return;
        }
        zonePrefixes.append(metadata.value(QStringLiteral("zone")).toString());
    }
    // Shared by the change and the completion, which run later and apart: the first fills it, the
    // second reads it.
    auto missing = std::make_shared<QStringList>();
    const QString field = QLatin1String(CloudKitKeys::CloudKitInvitationsField);
    changeUserDocument(
        m_userName,
        [zonePrefixes, missing, field](QJsonObject &document) {
            QJsonArray invitations = document.value(field).toArray();
            QJsonArray trees = document.value(QLatin1String(CloudKitKeys::CloudKitTreesField)).toArray();
            // The change runs again after a conflict, so names noted in an earlier round have to
            // go first.
            missing->clear();
            for (const QString &zonePrefix : zonePrefixes) {
                bool found = false;
                // Every invitation for the zone is taken off the list, but only the last one, met
                // first when going backwards, becomes the tree.
                for (int i = int(invitations.size()) - 1; i >= 0; --i) {
                    QJsonObject invitation = invitations.at(i).toObject();
                    if (invitation.value(QStringLiteral("zone")).toString() != zonePrefix)
                        continue;
                    invitations.removeAt(i);
                    if (!found) {
                        // The invitation itself becomes the tree entry, keeping its other fields,
                        // with the present time as its date.
                        invitation.insert(QStringLiteral("modified"),
                            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
                        // A tree already listed for the zone gives way to the new entry, so
                        // accepting twice does not double it.
                        for (int t = int(trees.size()) - 1; t >= 0; --t) {
                            if (trees.at(t)[QStringLiteral("zone")].toString() == zonePrefix)
                                trees.removeAt(t);
                        }
                        trees.append(invitation);
                    }
                    found = true;
                }
                if (!found)
                    missing->append(zonePrefix);
            }
            // Both lists are in the same document and are written together, so an invitation
            // cannot vanish without its tree appearing.
            document.insert(field, invitations);
            document.insert(QLatin1String(CloudKitKeys::CloudKitTreesField), trees);
        },
        [self = QPointer<CloudKitCoordinator>(this), missing, completion](const Message &error) {
            // The invitations that were found are accepted even if others are missing. With zones
            // a and b asked for and only a invited, a becomes a tree and the completion still
            // reports the missing invitation.
            Message result = error;
            // An invitation that was taken back (or never made) is no tree of the account.
            if (result.isEmpty() && !missing->isEmpty() && self)
                result = message("_CloudKit_NoInvitationForAccount", self->m_userName);
            if (completion)
                completion(result);
        },
        3);
}

void CloudKitCoordinator::hardResetCloudKitWithCompletionHandler(Completion completion)
{
    // A copy, because the removals replace m_zones as their answers come in.
    const QList<CloudKitZone> zones = m_zones;
    if (!isCloudKitAvailable() || zones.isEmpty()) {
        answerLater(this, std::move(completion), isCloudKitAvailable() ? Message() : notAvailableError());
        return;
    }
    // The counter holds the full number before the first removal starts, so the completion runs
    // once, after the last answer. With three zones it goes 2, 1, 0.
    auto remaining = std::make_shared<int>(int(zones.size()));
    auto firstError = std::make_shared<Message>();
    for (const CloudKitZone &zone : zones) {
        removeCloudKitDatabaseOnCloudKitWithZonePrefix(
            zone.zonePrefix, [remaining, firstError, completion](const Message &error) {
                // The first error is the one reported; the other removals go on regardless.
                if (!error.isEmpty() && firstError->isEmpty())
                    *firstError = error;
                if (--*remaining == 0 && completion)
                    completion(*firstError);
            });
    }
}

Message CloudKitCoordinator::migrateDatabaseFromiCloudToCloudKit(const QString &path, QString *newPath)
{
    if (newPath)
        newPath->clear();
    // Out of the drive into the databases folder first; an open package then turns sync on.
    Message error;
    QString moved;
    // If the move fails, nothing else happens and newPath stays empty.
    if (!DatabasesManager::sharedDatabasesManager()->moveDatabaseAtURLFromiCloud(path, &moved, &error))
        return error;
    if (newPath)
        *newPath = moved;
    // The result returned covers the move alone. An error from turning on sync comes later,
    // through the signal for fatal errors.
    if (CoreDataPackageController::getPackageControllerForURL(moved))
        startInitialUploadAndEnableCloudKitForCoreDataPackageControllerAtURL(moved, [this](const Message &e) {
            if (!e.isEmpty())
                handleFatalCloudKitError(e, nullptr);
        });
    return Message();
}

void CloudKitCoordinator::handleFatalCloudKitError(const Message &error, CloudKitCoordinatorDatabaseHandler *)
{
    if (error.isEmpty())
        return;
    qCWarning(lcCloudKit).noquote() << "Cloud synchronisation failed:" << error.logLine();
    emit fatalCloudKitErrorOccurred(error);
}

// MARK: delegates

void CloudKitCoordinator::addDelegate(CloudKitCoordinatorDelegate *delegate)
{
    // The list holds plain pointers, so a delegate has to be removed before it is destroyed.
    // Adding it twice has no effect, which keeps it from being told twice.
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void CloudKitCoordinator::removeDelegate(CloudKitCoordinatorDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

void CloudKitCoordinator::tellAccountStatusChanged()
{
    emit accountStatusChanged();
    // The loop runs over a copy because a delegate may add or remove others while it is being
    // told. Asking m_delegates again before each call skips one removed in the meantime, whose
    // pointer may no longer be valid.
    const QList<CloudKitCoordinatorDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitAccountStatusHasChanged();
    }
}

void CloudKitCoordinator::tellZonesChanged()
{
    emit zonesChanged();
    const QList<CloudKitCoordinatorDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitZonesHaveChanged();
    }
    // The list of available databases includes what the account offers, so its listeners are told
    // as well.
    postDatabasesChanged();
}

void CloudKitCoordinator::tellDidStartSyncing(CloudKitCoordinatorDatabaseHandler *handler)
{
    const QList<CloudKitCoordinatorDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitDatabaseHandlerDidStartSyncing(handler);
    }
}

void CloudKitCoordinator::tellDidFinishSyncing(
    CloudKitCoordinatorDatabaseHandler *handler, const QString &error)
{
    const QList<CloudKitCoordinatorDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitDatabaseHandlerDidFinishSyncing(handler, error);
    }
}
