#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class CloudKitCoordinator;
class CloudKitCoordinatorDatabaseHandler;
class CoreDataPackageController;

// One account a tree is shared with (or its owner), as the share lists it.
struct CloudKitShareParticipant
{
    enum Permission : int {
        PermissionUnknown = 0,
        PermissionNone = 1,
        PermissionReadOnly = 2,
        PermissionReadWrite = 3
    };
    enum AcceptanceStatus : int {
        StatusUnknown = 0,
        StatusPending = 1,
        StatusAccepted = 2,
        StatusRemoved = 3
    };

    QString userName; // the account's name on the server
    QString fullName; // the name its user document gives, if any
    QString emailAddress;
    QString phoneNumber;
    int permission = PermissionUnknown;
    int acceptanceStatus = StatusUnknown;
    bool isOwner = false;
    bool operator==(const CloudKitShareParticipant &) const = default;
};

// The sharing of one synchronised tree with other accounts of the same document server.
//
// The tree's database names its owner (the account that made it) as administrator and the accounts
// it is shared with as members; an account writes only with the tree's writer role in its user
// document, which only the server's administrators may set. Inviting puts the tree into the invited
// account's user document, whose own user moves it into his trees by accepting the link; whether he
// did so is read from there. Every operation answers once, on the main thread.
class CloudKitManageShareController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State : int { Busy = 1, CanEnable = 2, TooLargeToShare = 3, NoParticipants = 4, Participants = 5 };
    using Completion = std::function<void(const Message &error)>;
    using LookupCompletion =
        std::function<void(const Message &error, const CloudKitShareParticipant &participant)>;

    // A controller for the tree of the package at that path (taken from the registry of open
    // packages, or opened, and given back at the end). The shared coordinator serves unless one is
    // given.
    explicit CloudKitManageShareController(
        const QString &packagePath, CloudKitCoordinator *coordinator = nullptr, QObject *parent = nullptr);
    ~CloudKitManageShareController() override;

    // Works out the first state and announces it; stop ends the work under way (its completions
    // are not called); teardown gives the package back.
    void start();
    void stop();
    void teardown();

    int state() const { return m_state; }
    QString busyReasonString() const { return m_busyReason; }
    // The owner first, then the others in the order they were invited.
    QList<CloudKitShareParticipant> allParticipants() const { return m_participants; }
    bool canManageShareParticipants() const;
    bool canDisableSharing() const;
    bool isCurrentParticipant(const CloudKitShareParticipant &participant) const;
    bool canRemoveParticipant(const CloudKitShareParticipant &participant) const;
    bool canDisplayPermissionForParticipant(const CloudKitShareParticipant &participant) const;
    bool canAlternatePermissionForParticipant(const CloudKitShareParticipant &participant) const;
    QString localizedParticipantAcceptanceStatusForParticipant(
        const CloudKitShareParticipant &participant) const;
    CloudKitCoordinatorDatabaseHandler *cloudKitDatabaseHandler() const;
    // The link that accepts the share ("kinweave://share?server=…&zone=…").
    QUrl representatitiveShareURL() const;
    QString subjectToUseForSharingService() const;
    QVariantList itemsToUseForSharingService() const;

    void enableSharingWithCompletionHandler(Completion completion);
    // Takes every participant away; the owner keeps the tree.
    void disableSharingWithCompletionHandler(Completion completion);
    void setPermissionOfParticipant(
        const CloudKitShareParticipant &participant, int permission, Completion completion);
    void removeParticipant(const CloudKitShareParticipant &participant, Completion completion);
    void lookupParticipantForEmail(const QString &address, LookupCompletion completion);
    void lookupParticipantForPhoneNumber(const QString &number, LookupCompletion completion);
    // Makes the account a member (writer when its permission is read and write) and invites it.
    void addParticipant(const CloudKitShareParticipant &participant, Completion completion);

    // The link's server and zone ("server", "zone"), or nothing when the link is none of ours or
    // names a server the program may not talk to.
    static QVariantMap shareMetadataFromURL(const QUrl &url);
    static QUrl shareURL(const QUrl &server, const QString &zonePrefix);

signals:
    void stateChanged();

private:
    QString databasePath() const;
    QString zonePrefix() const;
    QString currentUserName() const;
    void setState(int state, const QString &busyReason = QString());
    void setBusy(const QString &reason);
    // Reads the share again and settles the state; done gets what failed.
    void reload(Completion done);
    void lookup(const QString &field, const QString &value, LookupCompletion completion);
    void changeSecurity(std::function<void(QJsonObject &security)> change, Completion done);
    void changeDesign(std::function<void(QJsonObject &design)> change, Completion done, int attempts = 2);
    void changeParticipantDocument(
        const QString &userName, std::function<void(QJsonObject &document)> change, Completion done);
    // Runs the completion unless the controller stopped; a failure first brings the last settled
    // state back.
    Completion finishing(Completion completion);
    void removeNextParticipant(QList<CloudKitShareParticipant> remaining, Completion done);

    QPointer<CoreDataPackageController> m_package;
    QPointer<CloudKitCoordinator> m_coordinator;
    int m_state = 0;
    int m_settledState = 0;
    QString m_busyReason;
    QString m_owner;
    bool m_sharingOn = false;
    bool m_tooLarge = false;
    int m_participantLimit = 0;
    QList<CloudKitShareParticipant> m_participants;
    int m_generation = 0;
    bool m_started = false;
};
