/*
 * Reads and changes who may use one package's cloud database. Its facts live on the server: the
 * names in `_security`, a sharing flag and limits in a design document, and roles, invitations and
 * trees in user documents. reload() gathers them into m_owner, m_participants and m_state, from
 * which the permission questions are answered. An operation that changes the share wraps its
 * completion in finishing(), turns Busy, runs its requests one after another and ends in reload(),
 * so the views show what the server holds. Raising m_generation in stop() makes answers still on
 * their way count for nothing.
 */
#include "KinweaveCore/CloudKit/CloudKitManageShareController.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitMessages.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/Localization.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace CloudKitMessages;

namespace {
// The next step of a chain once this one succeeded: a refusal ends the chain with it, and nothing
// runs once the controller is gone.
CloudKitManageShareController::Completion afterSuccess(const QPointer<CloudKitManageShareController> &self,
    const CloudKitManageShareController::Completion &done, std::function<void()> next)
{
    return [self, done, next = std::move(next)](const Message &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            done(error);
            return;
        }
        next();
    };
}

// Serves two kinds of list: plain strings, as in a user document's roles, and objects with a
// "zone" key, as in its invitations and trees. For roles the second argument is therefore a role
// name, not a zone. Each match goes, so duplicates vanish too.
QJsonArray without(QJsonArray entries, const QString &zonePrefix)
{
    // Runs from the end because removeAt() moves the later entries down. Going forward through [a,
    // b, b] to drop b, removing index 1 would put the second b there and the loop would step past
    // it.
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const QJsonValue entry = entries.at(i);
        if (entry.isString() ? entry.toString() == zonePrefix
                             : entry[QStringLiteral("zone")].toString() == zonePrefix)
            entries.removeAt(i);
    }
    return entries;
}

// Looks at object entries only. An entry that is no object or has no "zone" reads as an empty
// string, so the caller must pass a zone prefix that is not empty.
bool holdsZone(const QJsonArray &entries, const QString &zonePrefix)
{
    for (const QJsonValue &entry : entries) {
        if (entry[QStringLiteral("zone")].toString() == zonePrefix)
            return true;
    }
    return false;
}

// A missing group or a missing "names" array gives an empty list, since reading through an
// undefined JSON value yields an empty array. Callers need no check of their own.
QStringList names(const QJsonObject &security, const char *group)
{
    QStringList list;
    for (const QJsonValue &name : security[QLatin1String(group)][QStringLiteral("names")].toArray())
        list.append(name.toString());
    return list;
}

// Replaces just the names of one group and puts the group back, because toObject() hands out a
// copy. Roles already in the group stay; an empty array is added where there is none, so the group
// is written with both keys.
void setNames(QJsonObject &security, const char *group, const QStringList &list)
{
    QJsonObject part = security.value(QLatin1String(group)).toObject();
    part.insert(QStringLiteral("names"), QJsonArray::fromStringList(list));
    if (!part.contains(QStringLiteral("roles")))
        part.insert(QStringLiteral("roles"), QJsonArray {});
    security.insert(QLatin1String(group), part);
}

// Takes the role out first and adds it again only if it is to be held, so it never stands there
// twice. With roles [x, w], holding w gives [x, w] and dropping it gives [x]; other roles are
// kept.
void setRole(QJsonObject &document, const QString &role, bool held)
{
    QJsonArray roles = without(document.value(QStringLiteral("roles")).toArray(), role);
    if (held)
        roles.append(role);
    document.insert(QStringLiteral("roles"), roles);
}

// Fills in the identity only. Permission and acceptance status keep their defaults, because they
// depend on a zone this function does not know; reload() works them out itself. Absent fields
// become empty strings.
CloudKitShareParticipant participantFromDocument(const QJsonObject &document)
{
    CloudKitShareParticipant participant;
    participant.userName = document.value(QStringLiteral("name")).toString();
    participant.fullName = document.value(QStringLiteral("fullname")).toString();
    participant.emailAddress = document.value(QStringLiteral("email")).toString();
    participant.phoneNumber = document.value(QStringLiteral("phone")).toString();
    return participant;
}
} // namespace

// Without a coordinator the shared one is used. The package controller obtained here is given back
// in teardown().
CloudKitManageShareController::CloudKitManageShareController(
    const QString &packagePath, CloudKitCoordinator *coordinator, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator ? coordinator : CloudKitCoordinator::sharedCloudKitCoordinator())
{
    m_package = CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
}

// The generation is raised before the package is released: guarded pointers to this object stay
// valid until the QObject base is destroyed, so the generation is what stops an answer that comes
// in during teardown().
CloudKitManageShareController::~CloudKitManageShareController()
{
    stop();
    teardown();
}

// Success needs no handling here, as reload() announces the new state through stateChanged(). A
// failure goes to the coordinator, by which time finishing() has already brought back the last
// settled state.
void CloudKitManageShareController::start()
{
    m_started = true;
    setBusy(text("_CloudKitManageShareController_BusyReading"));
    const QPointer<CloudKitManageShareController> self(this);
    reload([self](const Message &error) {
        if (self && !error.isEmpty() && self->m_coordinator)
            self->m_coordinator->handleFatalCloudKitError(error, self->cloudKitDatabaseHandler());
    });
}

// Cancels no request. It makes the generation differ from the one that finishing(), lookup() and
// the readers in reload() remembered, so their late answers are dropped and those completions are
// not called.
void CloudKitManageShareController::stop()
{
    m_started = false;
    ++m_generation;
}

// m_package is cleared before the removal, so code that runs because of it already finds no
// package here. A second call does nothing, which lets the destructor call this after an earlier
// explicit teardown.
void CloudKitManageShareController::teardown()
{
    if (m_package) {
        CoreDataPackageController *package = m_package;
        m_package = nullptr;
        CoreDataPackageController::removePackageController(package);
    }
}

// Asks the coordinator on each call instead of keeping a pointer. Null once the package is
// released or the coordinator is gone; zonePrefix() is then empty, and reload() tests that before
// it uses the handler.
CloudKitCoordinatorDatabaseHandler *CloudKitManageShareController::cloudKitDatabaseHandler() const
{
    return m_package && m_coordinator
        ? m_coordinator->documentsHasBeenOpenedForCoreDataPackageController(m_package)
        : nullptr;
}

QString CloudKitManageShareController::zonePrefix() const
{
    CloudKitCoordinatorDatabaseHandler *handler = cloudKitDatabaseHandler();
    return handler ? handler->zoneGroup().zonePrefix : QString();
}

// Path of the database with a leading slash and no trailing one; callers append the rest, such as
// "/_security".
QString CloudKitManageShareController::databasePath() const
{
    return QLatin1Char('/')
        + CouchClient::segment(CloudKitCoordinator::databaseNameForZonePrefix(zonePrefix()));
}

QString CloudKitManageShareController::currentUserName() const
{
    return m_coordinator ? m_coordinator->userName() : QString();
}

// MARK: state

void CloudKitManageShareController::setState(int state, const QString &busyReason)
{
    // The reason is compared as well as the state, so going from one Busy text to another still
    // emits the signal, while repeating the same pair does not.
    if (state == m_state && busyReason == m_busyReason)
        return;
    m_state = state;
    m_busyReason = busyReason;
    // Busy is never remembered here, so finishing() can go back to the last state that was not
    // Busy when an operation fails.
    if (state != Busy)
        m_settledState = state;
    emit stateChanged();
}

void CloudKitManageShareController::setBusy(const QString &reason)
{
    setState(Busy, reason);
}

// Ties a completion to the current generation; after stop() or destruction it is silently dropped.
// The state is put right before the completion runs, so a view asking from inside it no longer
// sees Busy. Wrappers may be nested, as when an operation passes its own to reload(): the inner
// one has left Busy, so the outer one changes nothing more.
CloudKitManageShareController::Completion CloudKitManageShareController::finishing(Completion completion)
{
    const int generation = m_generation;
    const QPointer<CloudKitManageShareController> self(this);
    return [self, generation, completion](const Message &error) {
        if (!self || generation != self->m_generation)
            return;
        // Back to what was shown before; nothing when the share could not be read at all.
        if (!error.isEmpty() && self->m_state == Busy)
            self->setState(self->m_settledState);
        if (completion)
            completion(error);
    };
}

// Works in two rounds. The security object and the limits are asked for at the same time; when
// both have answered, the user documents this account may read are fetched, and the last of them
// triggers settle.
void CloudKitManageShareController::reload(Completion done)
{
    done = finishing(std::move(done));
    if (!m_coordinator || !m_coordinator->isCloudKitAvailable() || zonePrefix().isEmpty()) {
        const Message error = m_coordinator ? m_coordinator->notAvailableError() : Message();
        // Answers from the event loop, so the caller's completion does not run before this call
        // has returned. Bound to this, the timer is dropped if the controller is destroyed first.
        QTimer::singleShot(0, this, [done, error] { done(error); });
        return;
    }
    // Collects the answers of one reload and lives as long as a callback still holds it. Apart
    // from m_owner, values reach the controller only in settle, so the views keep the previous
    // list until the new one is complete.
    struct Reading
    {
        QJsonObject security;
        bool limitReached = false;
        int participantLimit = 0;
        // Counts the answers of the first round, up to 2.
        int answers = 0;
        Message failure;
        QList<CloudKitShareParticipant> participants;
        // Participants of the second round whose document is still to be read or passed over;
        // settle runs when it reaches 0.
        int documentsMissing = 0;
    };
    auto reading = std::make_shared<Reading>();
    const QPointer<CloudKitManageShareController> self(this);
    const int generation = m_generation;
    auto settle = [self, reading, done] {
        if (!self)
            return;
        if (!reading->failure.isEmpty()) {
            done(reading->failure);
            return;
        }
        CloudKitCoordinatorDatabaseHandler *handler = self->cloudKitDatabaseHandler();
        self->m_sharingOn = handler && handler->sharingIsEnabled();
        self->m_tooLarge = reading->limitReached;
        self->m_participantLimit = reading->participantLimit;
        self->m_participants = reading->participants;
        const bool owner = self->m_owner == self->currentUserName();
        // Only an owner whose sharing is off gets CanEnable or TooLargeToShare. Otherwise the list
        // decides, and the owner is always in it: the owner with two members makes 3, more than 1,
        // so Participants; the owner alone makes 1, so NoParticipants.
        int next = CanEnable;
        if (!owner || self->m_sharingOn)
            next = self->m_participants.size() > 1 ? Participants : NoParticipants;
        else if (self->m_tooLarge)
            next = TooLargeToShare;
        self->setState(next);
        done(Message());
    };
    auto readParticipants = [self, reading, settle, generation] {
        if (!self || generation != self->m_generation)
            return;
        // The first administrator name counts as the owner. If `_security` could not be read, this
        // is empty and canManageShareParticipants() answers no until a later reload succeeds.
        self->m_owner = names(reading->security, "admins").value(0);
        CloudKitShareParticipant owner;
        owner.userName = self->m_owner;
        owner.isOwner = true;
        owner.permission = CloudKitShareParticipant::PermissionReadWrite;
        owner.acceptanceStatus = CloudKitShareParticipant::StatusAccepted;
        // The owner must stay at index 0: the loop below passes over that entry by its index and
        // never asks for its document.
        reading->participants = {owner};
        for (const QString &name : names(reading->security, "members")) {
            // An owner who is also named among the members would otherwise be listed twice.
            if (name == self->m_owner)
                continue;
            CloudKitShareParticipant participant;
            participant.userName = name;
            reading->participants.append(participant);
        }
        // The owner (the server's administrator) reads every user document; a participant only his
        // own, and sees the others by name.
        const bool isOwner = self->m_owner == self->currentUserName();
        const QString zone = self->zonePrefix();
        const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(zone);
        // Starts at the full number and drops by one for each entry skipped or answered. For a
        // participant who sees [owner, self, other], 3 falls to 2 and then 1 through the two
        // skips, and the answer to the one request takes it to 0.
        reading->documentsMissing = int(reading->participants.size());
        for (int i = 0; i < reading->participants.size(); ++i) {
            const QString name = reading->participants.at(i).userName;
            if (i == 0 || (!isOwner && name != self->currentUserName())) {
                --reading->documentsMissing;
                continue;
            }
            self->m_coordinator->client()->get(CouchClient::userDocumentPath(name),
                [self, reading, settle, generation, i, zone, writer](const CouchClient::Reply &reply) {
                    if (!self || generation != self->m_generation)
                        return;
                    // A document that cannot be read does not fail the reload. The participant
                    // stays in the list by name with default values, and the count below still
                    // goes down, or settle would never run.
                    if (reply.ok()) {
                        const QJsonObject document = reply.object();
                        // The index stays valid because the list no longer grows or shrinks once
                        // the requests are sent.
                        CloudKitShareParticipant &participant = reading->participants[i];
                        const CloudKitShareParticipant found = participantFromDocument(document);
                        // Fields are copied one at a time, so the user name from `_security` stays
                        // even if the document has none.
                        participant.fullName = found.fullName;
                        participant.emailAddress = found.emailAddress;
                        participant.phoneNumber = found.phoneNumber;
                        participant.permission =
                            document.value(QStringLiteral("roles")).toArray().contains(writer)
                            ? CloudKitShareParticipant::PermissionReadWrite
                            : CloudKitShareParticipant::PermissionReadOnly;
                        // The trees are looked at first, so a zone that is in both lists counts as
                        // accepted. A member with the zone in neither list is shown as having
                        // left, although the name is still in `_security`.
                        if (holdsZone(
                                document.value(QLatin1String(CloudKitKeys::CloudKitTreesField)).toArray(),
                                zone))
                            participant.acceptanceStatus = CloudKitShareParticipant::StatusAccepted;
                        else if (holdsZone(
                                     document.value(QLatin1String(CloudKitKeys::CloudKitInvitationsField))
                                         .toArray(),
                                     zone))
                            participant.acceptanceStatus = CloudKitShareParticipant::StatusPending;
                        else
                            participant.acceptanceStatus = CloudKitShareParticipant::StatusRemoved;
                    }
                    if (--reading->documentsMissing == 0)
                        settle();
                });
        }
        // Needed when every entry was skipped and no reply will come to call settle, as for an
        // owner without members.
        if (reading->documentsMissing == 0)
            settle();
    };
    auto answered = [reading, readParticipants] {
        // The two requests may finish in either order; only the second answer goes on.
        if (++reading->answers == 2) {
            if (!reading->failure.isEmpty()) {
                reading->documentsMissing = 0;
                // A failure comes from `_security` alone, so there are no members. The only entry
                // is the owner, who is skipped, and the count is 0 at once without a request.
                readParticipants(); // settles with the failure
                return;
            }
            readParticipants();
        }
    };
    m_coordinator->client()->get(databasePath() + QStringLiteral("/_security"),
        [self, reading, answered, generation](const CouchClient::Reply &reply) {
            if (!self || generation != self->m_generation)
                return;
            if (reply.ok())
                reading->security = reply.object();
            else if (reading->failure.isEmpty())
                reading->failure = replyError(reply);
            answered();
        });
    // The handler exists here: an empty zone prefix, which is what a missing handler gives, was
    // turned away at the top.
    cloudKitDatabaseHandler()->evalulateSharingLimitsWithCompletionHandler(
        [self, reading, answered, generation](
            bool reached, const QList<QVariantMap> &usages, double, const QString &, const QString &) {
            if (!self || generation != self->m_generation)
                return;
            // If no usage has the key "participants", the limit stays 0, which addParticipant()
            // takes as no limit.
            reading->limitReached = reached;
            for (const QVariantMap &usage : usages) {
                if (usage.value(QStringLiteral("key")) == QLatin1String("participants"))
                    reading->participantLimit = usage.value(QStringLiteral("limit")).toInt();
            }
            answered();
        });
}

// MARK: questions of the views

bool CloudKitManageShareController::canManageShareParticipants() const
{
    // Answers from the last reload, not from the server. The empty owner is ruled out first,
    // because with nobody signed in both names could be empty and would compare equal.
    return !m_owner.isEmpty() && m_owner == currentUserName() && m_sharingOn;
}

bool CloudKitManageShareController::canDisableSharing() const
{
    return canManageShareParticipants();
}

bool CloudKitManageShareController::isCurrentParticipant(const CloudKitShareParticipant &participant) const
{
    return participant.userName == currentUserName();
}

bool CloudKitManageShareController::canRemoveParticipant(const CloudKitShareParticipant &participant) const
{
    return canManageShareParticipants() && !participant.isOwner;
}

bool CloudKitManageShareController::canDisplayPermissionForParticipant(
    const CloudKitShareParticipant &participant) const
{
    // The owner's permission is not offered for display, nor is one that reload() could not find
    // out.
    return !participant.isOwner && participant.permission != CloudKitShareParticipant::PermissionUnknown;
}

bool CloudKitManageShareController::canAlternatePermissionForParticipant(
    const CloudKitShareParticipant &participant) const
{
    // Same rule as for removal: only the managing owner may, and not on the owner's own entry.
    return canRemoveParticipant(participant);
}

QString CloudKitManageShareController::localizedParticipantAcceptanceStatusForParticipant(
    const CloudKitShareParticipant &participant) const
{
    // Comes before the switch because reload() gives the owner StatusAccepted, which would
    // otherwise show the text for an accepted participant.
    if (participant.isOwner)
        return text("_CloudKitManageShareController_StatusOwner");
    switch (participant.acceptanceStatus) {
    case CloudKitShareParticipant::StatusPending:
        return text("_CloudKitManageShareController_StatusInvited");
    case CloudKitShareParticipant::StatusAccepted:
        return text("_CloudKitManageShareController_StatusAccepted");
    case CloudKitShareParticipant::StatusRemoved:
        return text("_CloudKitManageShareController_StatusLeft");
    default:
        return QString();
    }
}

// Builds the link that shareMetadataFromURL() takes apart. User info is cut from the server
// address so that no name or password travels with the link. The address is percent-encoded before
// it becomes a query value, ':' turning into %3A and '/' into %2F, so its own characters cannot be
// read as part of the query.
QUrl CloudKitManageShareController::shareURL(const QUrl &server, const QString &zonePrefix)
{
    QUrl url;
    url.setScheme(QStringLiteral("kinweave"));
    url.setHost(QStringLiteral("share"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("server"),
        QString::fromUtf8(QUrl::toPercentEncoding(
            server.adjusted(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash).toString())));
    query.addQueryItem(QStringLiteral("zone"), zonePrefix);
    url.setQuery(query);
    return url;
}

// An empty map means the link is not accepted; callers get either both keys or none. Links come
// from outside the program, so each part is checked before it is passed on.
QVariantMap CloudKitManageShareController::shareMetadataFromURL(const QUrl &url)
{
    if (url.scheme() != QLatin1String("kinweave") || url.host() != QLatin1String("share"))
        return {};
    const QUrlQuery query(url);
    const QUrl server(query.queryItemValue(QStringLiteral("server"), QUrl::FullyDecoded));
    const QString zone = query.queryItemValue(QStringLiteral("zone"), QUrl::FullyDecoded);
    // A zone is a generated identifier; the server must pass the program's address rule.
    static const QRegularExpression zonePattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    if (!zonePattern.match(zone).hasMatch() || !server.isValid() || !server.userInfo().isEmpty()
        || !ServiceAddress::isPermitted(server))
        return {};
    return {{QStringLiteral("server"), server.toString()}, {QStringLiteral("zone"), zone}};
}

QUrl CloudKitManageShareController::representatitiveShareURL() const
{
    return m_coordinator ? shareURL(m_coordinator->serverAddress(), zonePrefix()) : QUrl();
}

QString CloudKitManageShareController::subjectToUseForSharingService() const
{
    // completeBaseName() drops only the last suffix, so a package named "Family.2.ext" gives
    // "Family.2".
    const QString name = m_package ? QFileInfo(m_package->url()).completeBaseName() : QString();
    return Message::make("CoreCloudKit", "_CloudKitManageShareController_SharingSubject", name).text();
}

QVariantList CloudKitManageShareController::itemsToUseForSharingService() const
{
    return {representatitiveShareURL()};
}

// MARK: operations

void CloudKitManageShareController::changeSecurity(
    std::function<void(QJsonObject &security)> change, Completion done)
{
    // Reads the whole object, lets change edit it and writes it all back, because the PUT replaces
    // everything; administrators and keys that change does not touch survive this way. CouchDB
    // keeps no revision for `_security`, so there is no conflict to retry as in changeDesign().
    const QString path = databasePath() + QStringLiteral("/_security");
    CouchClient *client = m_coordinator->client();
    client->get(path, [client, path, change, done](const CouchClient::Reply &reply) {
        if (!reply.ok()) {
            done(replyError(reply));
            return;
        }
        QJsonObject security = reply.object();
        change(security);
        client->put(path, QJsonDocument(security),
            [done](const CouchClient::Reply &answer) { done(answer.ok() ? Message() : replyError(answer)); });
    });
}

void CloudKitManageShareController::changeDesign(
    std::function<void(QJsonObject &design)> change, Completion done, int attempts)
{
    // Reads, edits and writes the design document. attempts is the number of retries after a
    // conflict: 2 allows up to three writes. As change is run again on a freshly read document
    // each time, it must give the right result when repeated.
    const QString path = databasePath() + QStringLiteral("/_design/kinweave");
    const QPointer<CloudKitManageShareController> self(this);
    CouchClient *client = m_coordinator->client();
    client->get(path, [self, client, path, change, done, attempts](const CouchClient::Reply &reply) {
        // A 404 is no error here: the document does not exist yet, and change starts from an empty
        // object.
        if (!reply.ok() && reply.status != 404) {
            done(replyError(reply));
            return;
        }
        QJsonObject design = reply.ok() ? reply.object() : QJsonObject();
        change(design);
        client->put(
            path, QJsonDocument(design), [self, change, done, attempts](const CouchClient::Reply &answer) {
                // The revision that was read goes back with the document, and the server answers
                // 409 if someone has written in between. Only reading again gives a revision it
                // will take.
                if (answer.status == 409 && attempts > 0 && self) {
                    self->changeDesign(change, done, attempts - 1);
                    return;
                }
                done(answer.ok() ? Message() : replyError(answer));
            });
    });
}

void CloudKitManageShareController::changeParticipantDocument(
    const QString &userName, std::function<void(QJsonObject &document)> change, Completion done)
{
    m_coordinator->changeUserDocumentOfAccount(userName, std::move(change), std::move(done));
}

void CloudKitManageShareController::enableSharingWithCompletionHandler(Completion completion)
{
    Completion done = finishing(std::move(completion));
    // Compares the owner directly because canManageShareParticipants() also requires sharing to be
    // on, which it is not yet.
    if (m_owner != currentUserName() || !m_coordinator || !m_coordinator->isCloudKitAvailable()) {
        QTimer::singleShot(0, this, [done] { done(message("_CloudKitManageShareController_OnlyOwner")); });
        return;
    }
    setBusy(text("_CloudKitManageShareController_BusyEnabling"));
    const QString zone = zonePrefix();
    const QPointer<CloudKitManageShareController> self(this);
    // The validation function and the sharing flag go out in one write, so the flag is not set on
    // the server without the function. The function is written anew each time, while limits
    // already present are kept.
    changeDesign(
        [zone](QJsonObject &design) {
            design.insert(QStringLiteral("_id"), QStringLiteral("_design/kinweave"));
            design.insert(QStringLiteral("validate_doc_update"),
                CloudKitCoordinatorDatabaseHandler::validationFunctionForZonePrefix(zone));
            if (!design.value(QStringLiteral("limits")).isObject())
                design.insert(
                    QStringLiteral("limits"), CloudKitCoordinatorDatabaseHandler::defaultSharingLimits());
            design.insert(QStringLiteral("sharing"), true);
        },
        afterSuccess(self, done, [self, done] {
            // Set only after the server took the change, and before reload(), whose settle step
            // reads this flag from the handler to choose the next state.
            self->cloudKitDatabaseHandler()->setSharingIsEnabled(true);
            self->reload(done);
        }));
}

void CloudKitManageShareController::disableSharingWithCompletionHandler(Completion completion)
{
    Completion done = finishing(std::move(completion));
    if (!canDisableSharing()) {
        QTimer::singleShot(0, this, [done] { done(message("_CloudKitManageShareController_OnlyOwner")); });
        return;
    }
    setBusy(text("_CloudKitManageShareController_BusyDisabling"));
    // Works on a copy, since a reload replaces m_participants. The owner is left out and keeps
    // access.
    QList<CloudKitShareParticipant> others = m_participants;
    others.removeIf([](const CloudKitShareParticipant &participant) { return participant.isOwner; });
    const QPointer<CloudKitManageShareController> self(this);
    removeNextParticipant(others, [self, done](const Message &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            // Some participants may be gone already, so the list is read again, but the caller
            // gets the error that stopped the removal and not the outcome of the reload.
            self->reload([done, error](const Message &) { done(error); });
            return;
        }
        // Changes the flag alone; limits and validation function stay in the design document for
        // the next time sharing is enabled.
        self->changeDesign([](QJsonObject &design) { design.insert(QStringLiteral("sharing"), false); },
            [self, done](const Message &error) {
                if (!self)
                    return;
                if (error.isEmpty())
                    self->cloudKitDatabaseHandler()->setSharingIsEnabled(false);
                self->reload([done, error](const Message &reloadError) {
                    done(error.isEmpty() ? reloadError : error);
                });
            });
    });
}

void CloudKitManageShareController::removeNextParticipant(
    QList<CloudKitShareParticipant> remaining, Completion done)
{
    // Takes one participant per round and calls itself from the last callback. For [a, b]: a's
    // membership, a's document, then the same for b, then the empty list reports success. Run side
    // by side, the rounds would each rewrite the same `_security` object and could undo one
    // another. The first real error ends the chain with the rest untouched.
    if (remaining.isEmpty()) {
        done(Message());
        return;
    }
    const CloudKitShareParticipant participant = remaining.takeFirst();
    const QString zone = zonePrefix();
    const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(zone);
    const QPointer<CloudKitManageShareController> self(this);
    // Membership goes first: it alone ends the access.
    changeSecurity(
        [participant](QJsonObject &security) {
            QStringList members = names(security, "members");
            members.removeAll(participant.userName);
            setNames(security, "members", members);
        },
        afterSuccess(self, done, [self, done, participant, zone, writer, remaining] {
            self->changeParticipantDocument(
                participant.userName,
                [zone, writer](QJsonObject &document) {
                    // Clears the role and both lists, since the zone is among the invitations or
                    // the trees depending on whether it was accepted.
                    setRole(document, writer, false);
                    for (const char *field :
                        {CloudKitKeys::CloudKitInvitationsField, CloudKitKeys::CloudKitTreesField})
                        document.insert(QLatin1String(field),
                            without(document.value(QLatin1String(field)).toArray(), zone));
                },
                [self, remaining, done](const Message &error) {
                    if (!self)
                        return;
                    // An account deleted meanwhile has nothing left to take away.
                    if (!error.isEmpty() && error.arguments().value(0).toString() != QLatin1String("missing")
                        && error.arguments().value(0).toString() != QLatin1String("deleted")) {
                        done(error);
                        return;
                    }
                    self->removeNextParticipant(remaining, done);
                });
        }));
}

void CloudKitManageShareController::setPermissionOfParticipant(
    const CloudKitShareParticipant &participant, int permission, Completion completion)
{
    Completion done = finishing(std::move(completion));
    if (!canAlternatePermissionForParticipant(participant)) {
        QTimer::singleShot(0, this, [done] { done(message("_CloudKitManageShareController_OnlyOwner")); });
        return;
    }
    setBusy(text("_CloudKitManageShareController_BusyChanging"));
    const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(zonePrefix());
    const QPointer<CloudKitManageShareController> self(this);
    // Only the writing role changes; membership and lists stay. A permission other than
    // PermissionReadWrite takes the role away.
    changeParticipantDocument(
        participant.userName,
        [writer, permission](QJsonObject &document) {
            setRole(document, writer, permission == CloudKitShareParticipant::PermissionReadWrite);
        },
        afterSuccess(self, done, [self, done] { self->reload(done); }));
}

void CloudKitManageShareController::removeParticipant(
    const CloudKitShareParticipant &participant, Completion completion)
{
    Completion done = finishing(std::move(completion));
    if (!canRemoveParticipant(participant)) {
        QTimer::singleShot(0, this, [done] { done(message("_CloudKitManageShareController_OnlyOwner")); });
        return;
    }
    setBusy(text("_CloudKitManageShareController_BusyRemoving"));
    const QPointer<CloudKitManageShareController> self(this);
    // Uses the same chain as disabling, with a list of one. The reload follows a failure too,
    // because membership may have been removed before the document step failed; the removal's
    // error comes before one from the reload.
    removeNextParticipant({participant}, [self, done](const Message &error) {
        if (!self)
            return;
        self->reload(
            [done, error](const Message &reloadError) { done(error.isEmpty() ? reloadError : error); });
    });
}

void CloudKitManageShareController::lookupParticipantForEmail(
    const QString &address, LookupCompletion completion)
{
    lookup(QStringLiteral("email"), address.trimmed(), std::move(completion));
}

void CloudKitManageShareController::lookupParticipantForPhoneNumber(
    const QString &number, LookupCompletion completion)
{
    lookup(QStringLiteral("phone"), number.trimmed(), std::move(completion));
}

void CloudKitManageShareController::lookup(
    const QString &field, const QString &value, LookupCompletion completion)
{
    // Checks the generation itself instead of using finishing(), because a lookup never turns Busy
    // and has no state to restore.
    const int generation = m_generation;
    const QPointer<CloudKitManageShareController> self(this);
    auto answer = [self, generation, completion](
                      const Message &error, const CloudKitShareParticipant &found) {
        if (self && generation == self->m_generation && completion)
            completion(error, found);
    };
    if (!m_coordinator || !m_coordinator->isCloudKitAvailable()) {
        const Message error = m_coordinator ? m_coordinator->notAvailableError() : Message();
        QTimer::singleShot(0, this, [answer, error] { answer(error, {}); });
        return;
    }
    const QString server = m_coordinator->serverAddress().host();
    // The user documents are the server's administrators' to search; the value goes in as data.
    const QJsonObject query {
        {QStringLiteral("selector"),
            QJsonObject {{field, value}, {QStringLiteral("type"), QStringLiteral("user")}}},
        {QStringLiteral("limit"), 2}};
    m_coordinator->client()->post(QStringLiteral("/_users/_find"), QJsonDocument(query),
        [answer, server, value](const CouchClient::Reply &reply) {
            if (!reply.ok()) {
                answer(replyError(reply), {});
                return;
            }
            const QJsonArray docs = reply.object().value(QStringLiteral("docs")).toArray();
            if (docs.isEmpty()) {
                answer(message("_CloudKitManageShareController_NoAccount", server), {});
                return;
            }
            // The result identifies the account but says nothing about its permission.
            // addParticipant() grants the writing role only if PermissionReadWrite has been set on
            // it.
            answer(Message(), participantFromDocument(docs.first().toObject()));
        });
}

void CloudKitManageShareController::addParticipant(
    const CloudKitShareParticipant &participant, Completion completion)
{
    Completion done = finishing(std::move(completion));
    // Refusals are decided before Busy is set and before anything is written. The owner does not
    // count towards the limit: with a limit of 5, a list of 6 gives 6 - 1 = 5 and is refused,
    // while a list of 5 gives 4 and passes.
    Message refusal;
    if (!canManageShareParticipants())
        refusal = message("_CloudKitManageShareController_OnlyOwner");
    else if (participant.userName.isEmpty() || participant.userName == m_owner)
        refusal = message("_CloudKitManageShareController_CannotInviteOwner");
    else if (m_participantLimit > 0 && m_participants.size() - 1 >= m_participantLimit)
        refusal = message(
            "_CloudKitManageShareController_TooManyParticipants", QString::number(m_participantLimit));
    if (!refusal.isEmpty()) {
        QTimer::singleShot(0, this, [done, refusal] { done(refusal); });
        return;
    }
    setBusy(text("_CloudKitManageShareController_BusyAdding"));
    const QString zone = zonePrefix();
    const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(zone);
    const QJsonObject invitation {{QStringLiteral("zone"), zone},
        {QStringLiteral("name"), m_package ? QFileInfo(m_package->url()).completeBaseName() : QString()},
        {QStringLiteral("owner"), m_owner},
        {QStringLiteral("modified"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    const QPointer<CloudKitManageShareController> self(this);
    // Membership is written first, then the user document. A name already present is not added
    // again, so inviting the same person twice is harmless and can serve to change the role.
    changeSecurity(
        [participant](QJsonObject &security) {
            QStringList members = names(security, "members");
            if (!members.contains(participant.userName))
                members.append(participant.userName);
            setNames(security, "members", members);
        },
        afterSuccess(self, done, [self, done, participant, zone, writer, invitation] {
            self->changeParticipantDocument(
                participant.userName,
                [participant, zone, writer, invitation](QJsonObject &document) {
                    setRole(document, writer,
                        participant.permission == CloudKitShareParticipant::PermissionReadWrite);
                    const QString field = QLatin1String(CloudKitKeys::CloudKitInvitationsField);
                    // One who holds the tree already keeps it; the others find it among their invitations.
                    if (!holdsZone(document.value(QLatin1String(CloudKitKeys::CloudKitTreesField)).toArray(),
                            zone)) {
                        // An earlier invitation to this zone is dropped before the new one is
                        // added, so a repeated invitation leaves a single entry with the current
                        // name and time.
                        QJsonArray invitations = without(document.value(field).toArray(), zone);
                        invitations.append(invitation);
                        document.insert(field, invitations);
                    }
                },
                [self, done](const Message &error) {
                    if (!self)
                        return;
                    // Reloads even after an error: the name is in `_security` by now, and the list
                    // has to show it although the document could not be changed.
                    self->reload([done, error](const Message &reloadError) {
                        done(error.isEmpty() ? reloadError : error);
                    });
                });
        }));
}
