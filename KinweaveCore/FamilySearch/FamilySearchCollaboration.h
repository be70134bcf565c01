#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchJob.h"
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FamilySearchCoordinator;
class FamilySearchSourcesRequestJob;

// One change of a person's history on the service: what was changed (title, the changed values as
// text), when, by whom and why; restorable when the service offers to undo it.
struct FamilySearchPersonChangesReadJobResult
{
    QString familySearchID;
    QString title;
    QString date; // ISO date and time
    QString displayDate;
    QString contributorNames;
    QString aggregatedContent;
    QString reason;
    QString agentID;
    bool restorable = false;
    // What the change is about, for the filter: the service's type of the changed object
    // ("http://gedcomx.org/Birth"), its kind as the program's changes name it ("fact", "name",
    // "gender", "relationship", "merge", "not-a-match") and the changed object's identifier.
    QString objectType;
    QString objectKind;
    QString objectID;
    qint64 updated = 0; // ms since 1970
};

// A contributor of the service; each field empty where the service gives none.
struct AgentFamilySearchEntry
{
    QString familySearchID;
    QString displayName;
    QString displayAccount;
    QString displayEmailAddress;
    QString displayAddress;
    QString displayPhoneNumber;
};

// The change history of a person, the whole feed: the job asks for page after page until the
// service names no next one.
class FamilySearchPersonChangesReadJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setFamilySearchID(const QString &id) { m_familySearchID = id; }
    QString familySearchID() const { return m_familySearchID; }
    const QList<FamilySearchPersonChangesReadJobResult> &changes() const { return m_changes; }

    // The changes of one of the given object types (a service type or a kind) and about one of the
    // given objects; an empty set does not filter.
    static QList<FamilySearchPersonChangesReadJobResult> filterChangesReadJobResults(
        const QList<FamilySearchPersonChangesReadJobResult> &changes, const QStringList &byObjectTypes,
        const QStringList &andObjectIDs);
    // The changes of one page of the feed (the service's JSON), and the query of the next page.
    static QList<FamilySearchPersonChangesReadJobResult> readFeed(
        const QByteArray &body, QUrlQuery *next, bool *readable);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;
    bool wantsAnotherRequest() const override { return m_hasNextPage; }

    static constexpr int changesPerPage = 50;

private:
    QString m_familySearchID;
    QList<FamilySearchPersonChangesReadJobResult> m_changes;
    QUrlQuery m_nextQuery;
    bool m_hasNextPage = false;
};

// Restores one change of the tree (the service undoes it).
class FamilySearchChangeRestoreJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setChangeFamilySearchID(const QString &id) { m_changeID = id; }
    QString changeFamilySearchID() const { return m_changeID; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_changeID;
};

// Reads one contributor.
class FamilySearchAgentReadJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setFamilySearchAgentID(const QString &id) { m_agentID = id; }
    QString familySearchAgentID() const { return m_agentID; }
    const AgentFamilySearchEntry &agentEntry() const { return m_entry; }

    static AgentFamilySearchEntry readAgent(const QJsonObject &agent);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_agentID;
    AgentFamilySearchEntry m_entry;
};

struct DiscussionCommentFamilySearchEntry
{
    QString familySearchID;
    QString text;
    QString contributorID;
    qint64 created = 0;
    QString userReadableCreatedTime() const;
};

struct DiscussionFamilySearchEntry
{
    QString familySearchID;
    QString title;
    QString details;
    QString contributorID;
    int numberOfComments = 0;
    qint64 modified = 0;
    QList<DiscussionCommentFamilySearchEntry> commentEntries;
    QString userReadableUpdatedTime() const;
};

class FamilySearchDiscussionsController;

class FamilySearchDiscussionsControllerDelegate
{
public:
    virtual ~FamilySearchDiscussionsControllerDelegate() = default;
    virtual void familySearchDiscussionsControllerDidChangeState(FamilySearchDiscussionsController *) = 0;
    // A comment the service accepted (the list is read again after it).
    virtual void familySearchDiscussionsControllerDidPostComment(
        FamilySearchDiscussionsController *, const QString &discussionID)
    {
        Q_UNUSED(discussionID);
    }
    // A post or deletion the service refused: nothing changed there, the list stays.
    virtual void familySearchDiscussionsControllerChangeFailed(
        FamilySearchDiscussionsController *, const Message &error)
    {
        Q_UNUSED(error);
    }
};

class FamilySearchDiscussionsControllerDiscussionCreateDelegate
{
public:
    virtual ~FamilySearchDiscussionsControllerDiscussionCreateDelegate() = default;
    virtual void familySearchDiscussionController(
        FamilySearchDiscussionsController *, const QString &didCreateDiscussion) = 0;
    virtual void familySearchDiscussionControllerFailedToCreateDiscussion(
        FamilySearchDiscussionsController *, const Message &error) = 0;
};

// The discussions of one person of the tree with their comments and their contributors' names.
// A load reads the person's discussion references, each discussion and its comments, then the
// names of contributors not known yet; every change (a comment, a new discussion, a deletion) ends
// in a new load. The delegate hears every change of state.
class FamilySearchDiscussionsController : public QObject
{
    Q_OBJECT
public:
    enum State { Loading = 0, Failed = 1, Loaded = 2 };

    FamilySearchDiscussionsController(const QString &personID, FamilySearchCoordinator *coordinator,
        FamilySearchDiscussionsControllerDelegate *delegate, QObject *parent = nullptr);
    ~FamilySearchDiscussionsController() override;

    void setDelegate(FamilySearchDiscussionsControllerDelegate *delegate) { m_delegate = delegate; }
    void start();
    void stop();

    int state() const { return m_state; }
    const Message &error() const { return m_error; }
    const QList<DiscussionFamilySearchEntry> &discussions() const { return m_discussions; }
    const DiscussionFamilySearchEntry *discussionWithFamilySearchID(const QString &id) const;
    QString personFamilySearchID() const { return m_personID; }
    FamilySearchCoordinator *familySearchCoordinator() const { return m_coordinator; }

    // Only what the signed-in user wrote may be deleted.
    bool canDeleteDiscussion(const DiscussionFamilySearchEntry &discussion) const;
    bool canDeleteComment(const DiscussionCommentFamilySearchEntry &comment,
        const DiscussionFamilySearchEntry &discussion) const;
    void deleteDiscussion(const DiscussionFamilySearchEntry &discussion);
    void deleteComment(
        const DiscussionCommentFamilySearchEntry &comment, const DiscussionFamilySearchEntry &discussion);
    void postComment(const QString &text, const QString &indDiscussionWithFamilySearchID);
    bool isPostingComment() const { return m_postingComment; }
    // Creates the discussion and links it to the person; the create delegate hears once.
    void createDiscussionWithTitle(const QString &title, const QString &details,
        FamilySearchDiscussionsControllerDiscussionCreateDelegate *withDelegate);

    // The contributor's name, or the identifier while no name is known.
    QString displayNameOfContributorToDiscussionOrComment(const QString &contributorID) const;
    QString displayNameOfContributorToDiscussionOrComment(const DiscussionFamilySearchEntry &entry) const
    {
        return displayNameOfContributorToDiscussionOrComment(entry.contributorID);
    }
    QString displayNameOfContributorToDiscussionOrComment(
        const DiscussionCommentFamilySearchEntry &entry) const
    {
        return displayNameOfContributorToDiscussionOrComment(entry.contributorID);
    }

private:
    using Answered = std::function<void(FamilySearchSourcesRequestJob *)>;
    using Refused = std::function<void(const Message &)>;
    void send(const FamilySearchJob::Request &request, Answered answered, Refused refused);
    void setState(int state);
    void reload();
    void readDiscussions(QStringList ids, QList<DiscussionFamilySearchEntry> read);
    void readNames(QStringList ids);
    void loadFailed(const Message &error);
    void changeFailed(const Message &error);

    QString m_personID;
    QPointer<FamilySearchCoordinator> m_coordinator;
    FamilySearchDiscussionsControllerDelegate *m_delegate;
    int m_state = Loading;
    Message m_error;
    QList<DiscussionFamilySearchEntry> m_discussions;
    QHash<QString, QString> m_names;
    FamilySearchSourcesRequests m_requests;
    bool m_postingComment = false;
};
