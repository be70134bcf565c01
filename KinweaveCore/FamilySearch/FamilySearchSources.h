#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchJob.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FamilySearchCoordinator;
class Source;
class SourceContainer;
class SourceRelation;

namespace FamilySearchSourceTypes {
// The service's type of a source reference, as change histories name it.
inline constexpr char SourceReferenceTypeIdentifier[] = "http://gedcomx.org/SourceReference";
} // namespace FamilySearchSourceTypes

// One collection of the user's source box; the default collection has no title of its own.
struct SourceBoxFamilySearchUserDefinedCollectionEntry
{
    QString familySearchID;
    QString title;
    bool isDefaultCollection = false;
    int size = 0;
    // The title, or the default collection's name.
    QString displayTitle() const;
    bool operator==(const SourceBoxFamilySearchUserDefinedCollectionEntry &other) const = default;
};

// A source description of the service; no identifier while it is not on the service yet.
struct SourceDescriptionFamilySearchEntry
{
    QString familySearchID;
    QString title;
    QString about; // a web-page address as the service holds it: anything, never trusted
    QString citation;
    QString note;
    QString contributorID;
    bool operator==(const SourceDescriptionFamilySearchEntry &other) const = default;
};

// A link from a person to a source description, with the facts it supports as tag bits
// (FamilySearchSourceReferenceTags) and the reason given with its latest change.
struct SourceReferenceFamilySearchEntry
{
    QString familySearchID;
    QString sourceFamilySearchID;
    int tagsBitMask = 0;
    QString changeMessage;
    QString displayTagsString() const;
    bool operator==(const SourceReferenceFamilySearchEntry &other) const = default;
};

namespace FamilySearchSourcesJSON {
QList<SourceDescriptionFamilySearchEntry> readDescriptions(const QByteArray &body, QString *error);
QByteArray descriptionsDocument(const QList<SourceDescriptionFamilySearchEntry> &descriptions);
// The identifier of a description address (".../descriptions/SD1"), or the text itself.
QString lastSegment(const QString &address);
QString tagType(int tag);
int tagForType(const QString &type);
} // namespace FamilySearchSourcesJSON

namespace FamilySearchLocalSources {
// What a local source says as a description (title, the citation made of its facts, its text).
SourceDescriptionFamilySearchEntry descriptionForLocalSource(const Source *source);
// A new local source from a description; undoable as the caller groups it.
Source *createLocalSource(ManagedObjectContext *context, const SourceDescriptionFamilySearchEntry &entry);
} // namespace FamilySearchLocalSources

// One request of the source views: the answer's body and, for a creation, the new identifier.
class FamilySearchSourcesRequestJob : public FamilySearchJob
{
    Q_OBJECT
public:
    FamilySearchSourcesRequestJob(const Request &request);
    Request request() const override { return m_request; }
    void readHeaders(int status, const QHash<QByteArray, QByteArray> &headers) override;
    bool readResponse(const QByteArray &body, Message *error) override;
    const QByteArray &body() const { return m_body; }
    QString createdID() const { return m_createdID; }

private:
    Request m_request;
    QByteArray m_body;
    QString m_createdID;
};

// The requests a controller has under way. cancelAll() drops them and every answer still on its
// way, so that a stale answer never replaces a newer picture.
class FamilySearchSourcesRequests
{
public:
    using Answered = std::function<void(FamilySearchSourcesRequestJob *)>;
    using Refused = std::function<void(const Message &)>;
    // The job is owned by owner; answered or refused runs only if nothing was cancelled since.
    void send(QObject *owner, FamilySearchCoordinator *coordinator, const FamilySearchJob::Request &request,
        Answered answered, Refused refused);
    void cancelAll();
    bool isEmpty() const { return m_jobs.isEmpty(); }

private:
    QList<QPointer<FamilySearchSourcesRequestJob>> m_jobs;
    int m_generation = 0;
};

// What the source controllers share: their requests in order, each answered by a callable; a
// refusal keeps the service's reason, reports the failed state and reads the lists again, so that
// they show what the service holds.
class FamilySearchSourcesRequestsController : public QObject
{
    Q_OBJECT
public:
    ~FamilySearchSourcesRequestsController() override;
    int state() const { return m_state; }
    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    const Message &error() const { return m_error; }
    void clearError() { m_error = Message(); }
    virtual void start();
    // Cancels every request under way.
    virtual void stop();

signals:
    void stateChanged(int state);

protected:
    using Answered = std::function<void(FamilySearchSourcesRequestJob *)>;
    FamilySearchSourcesRequestsController(FamilySearchCoordinator *coordinator, int state, QObject *parent);
    void setState(int state);
    void send(const FamilySearchJob::Request &request, Answered answered);
    // Reads everything again (the lists shown).
    virtual void reload() = 0;
    virtual int failedState() const = 0;
    bool hasRequestsUnderWay() const { return !m_requests.isEmpty(); }
    // Source box reads: the collections, then each collection's descriptions, then done().
    void readSourceBox(std::function<void()> done);

    QPointer<FamilySearchCoordinator> m_coordinator;
    QList<SourceBoxFamilySearchUserDefinedCollectionEntry> m_collections;
    QHash<QString, QList<SourceDescriptionFamilySearchEntry>> m_descriptionsByCollection;

private:
    int m_state;
    Message m_error;
    FamilySearchSourcesRequests m_requests;
};

// The user's source box: collections and their descriptions, changed on the service.
class FamilySearchManageSourcesController : public FamilySearchSourcesRequestsController
{
    Q_OBJECT
public:
    enum State { Loading = 0, Ready = 1, Failed = 2 };
    explicit FamilySearchManageSourcesController(
        FamilySearchCoordinator *coordinator, QObject *parent = nullptr);

    const QList<SourceBoxFamilySearchUserDefinedCollectionEntry> &familySearchSourceBoxCollections() const
    {
        return m_collections;
    }
    // The descriptions of a collection; none for no collection.
    QList<SourceDescriptionFamilySearchEntry> sourceDescriptionsForCollection(
        const SourceBoxFamilySearchUserDefinedCollectionEntry *collection) const;

    void addNewCollectionWithTitle(const QString &title);
    void renameCollection(
        const SourceBoxFamilySearchUserDefinedCollectionEntry &collection, const QString &title);
    void deleteCollection(const SourceBoxFamilySearchUserDefinedCollectionEntry &collection);
    void addNewSourceDescription(const SourceDescriptionFamilySearchEntry &description,
        const SourceBoxFamilySearchUserDefinedCollectionEntry *collection);
    void updateSourceDescription(const SourceDescriptionFamilySearchEntry &description);
    void deleteSourceDescription(const SourceDescriptionFamilySearchEntry &description,
        const SourceBoxFamilySearchUserDefinedCollectionEntry *collection);
    void moveSourceDescription(const SourceDescriptionFamilySearchEntry &description,
        const SourceBoxFamilySearchUserDefinedCollectionEntry &collection);
    void copyLocalSourceToFamilySearch(
        Source *source, const SourceBoxFamilySearchUserDefinedCollectionEntry *collection);
    // Reads the description afresh and makes the local source from that answer (one undo step).
    void copyFamilySearchSourceToLocal(const SourceDescriptionFamilySearchEntry &description);

protected:
    void reload() override;
    int failedState() const override { return Failed; }

private:
    void createDescription(const SourceDescriptionFamilySearchEntry &description,
        const SourceBoxFamilySearchUserDefinedCollectionEntry *collection);
};

// One person's source references on the service beside the citations of the local person.
class FamilySearchManageSourceReferencesController : public FamilySearchSourcesRequestsController
{
    Q_OBJECT
public:
    enum State { Ready = 0, Loading = 1, Failed = 2 };
    FamilySearchManageSourceReferencesController(FamilySearchCoordinator *coordinator, int objectType,
        const QString &familySearchID, SourceContainer *localCompareObject, QObject *parent = nullptr);

    QString familySearchID() const { return m_familySearchID; }
    int objectType() const { return m_objectType; }
    SourceContainer *localSourceContainer() const;
    const QList<SourceReferenceFamilySearchEntry> &personSourceReferencesReadJobResults() const
    {
        return m_references;
    }
    const SourceDescriptionFamilySearchEntry *sourceDescriptionForSourceID(const QString &id) const;
    QList<SourceRelation *> localSourcesRelationsToDisplay() const;
    QString latestChangeResultReasonWithPrefixForSourceReference(
        const SourceReferenceFamilySearchEntry &reference) const;
    QSet<QString> allReferencedSourceIDs() const;
    bool canCopyFamilySearchSourceReferenceToLocal(const SourceReferenceFamilySearchEntry *reference) const;
    bool canUploadLocalSourceRelationAndAttachToFamilySearch(SourceRelation *relation) const;

    // Changes on the service, each with the user's reason (none for no reason).
    void uploadAndAttachNewSource(
        const SourceDescriptionFamilySearchEntry &description, const std::optional<QString> &reason);
    void attachSource(
        const SourceDescriptionFamilySearchEntry &description, const std::optional<QString> &reason);
    void uploadLocalSourceRelationAndAttachToFamilySearch(
        SourceRelation *relation, const std::optional<QString> &reason);
    void deleteSourceReference(
        const SourceReferenceFamilySearchEntry &reference, const std::optional<QString> &reason);
    void updateSourceReference(const SourceReferenceFamilySearchEntry &reference);
    void moveSourceToMySourceBox(const SourceDescriptionFamilySearchEntry &description);
    // Takes the service's answer of the person's sources (references and their descriptions) as
    // the lists and reports ready; the read of reload() ends here.
    void readPersonSourcesAnswer(const QByteArray &body);
    // Local changes, each one undo step.
    void copyFamilySearchSourceReferenceToLocal(const SourceReferenceFamilySearchEntry &reference);
    void addLocalSource(Source *source);
    void deleteLocalSourceRelation(SourceRelation *relation);

protected:
    void reload() override;
    int failedState() const override { return Failed; }

private:
    QByteArray referenceDocument(const QString &referenceID, const QString &descriptionID, int tags,
        const std::optional<QString> &reason) const;
    void attachDescriptionID(const QString &descriptionID, const std::optional<QString> &reason);
    QString personSourcesPath(const QString &below = QString()) const;

    int m_objectType;
    QString m_familySearchID;
    QPointer<ManagedObjectContext> m_localGuard;
    SourceContainer *m_local;
    QList<SourceReferenceFamilySearchEntry> m_references;
    QHash<QString, SourceDescriptionFamilySearchEntry> m_descriptions;
};

// The source box as one flat list for choosing a description: each collection followed by its
// descriptions that pass the filter and are not excluded.
class FamilySearchSourcesListController : public FamilySearchSourcesRequestsController
{
    Q_OBJECT
public:
    enum State { Loading = 0, Ready = 1 };
    struct Row
    {
        bool isCollection = false;
        SourceBoxFamilySearchUserDefinedCollectionEntry collection;
        SourceDescriptionFamilySearchEntry description;
    };
    FamilySearchSourcesListController(FamilySearchCoordinator *coordinator,
        const QSet<QString> &excludedSourceDescriptionIDs, QObject *parent = nullptr);
    void setFilterString(const QString &filter) { m_filter = filter; }
    QList<Row> flattenedFilteredSourceDescriptionsWithCollectionsList() const;

protected:
    void reload() override;
    // A failure leaves an empty, ready list (the chooser has no error of its own to show).
    int failedState() const override { return Ready; }

private:
    QSet<QString> m_excluded;
    QString m_filter;
};
