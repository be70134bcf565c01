#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Changes sent to a person of the service's tree. Each is a write: the service may refuse it (a
// conflict, 409, when the person changed meanwhile; 403 when this user may not change it), and then
// nothing was changed; the caller reads the person again to show what the service holds.

// Adds or replaces conclusions (facts) of a person: a fact with an id replaces that conclusion, one
// without is added. The reason goes with each conclusion as its change message.
class FamilySearchPersonUpdateJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setFamilySearchID(const QString &id) { m_familySearchID = id; }
    QString familySearchID() const { return m_familySearchID; }
    void setFacts(const QList<FamilySearchFact> &facts, const QString &reason);
    // Names: one with an id replaces that name, one without is added.
    void setNames(const QList<FamilySearchName> &names, const QString &reason);
    // The person's gender (local codes: 0 male, 1 female, 2 unknown).
    void setGender(int gender, const QString &reason);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    void setPerson(const QJsonObject &values);

    QString m_familySearchID;
    QByteArray m_body;
};

// Adds a relationship to the service's tree: a couple, or a child with one or two parents (parent1
// the father, parent2 the mother, as the service names them). The reason goes as its change message.
class FamilySearchCreateRelationshipJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setCouple(const QString &person1, const QString &person2, const QString &reason);
    void setChildAndParents(
        const QString &parent1, const QString &parent2, const QString &child, const QString &reason);
    QString createdRelationshipID() const { return m_createdID; }

    Request request() const override;
    void readHeaders(int status, const QHash<QByteArray, QByteArray> &headers) override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_path;
    QByteArray m_body;
    QString m_createdID;
};

// Deletes a couple or child-and-parents relationship of the service's tree, with the reason.
class FamilySearchDeleteRelationshipJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setCouple(const QString &relationshipID, const QString &reason);
    void setChildAndParents(const QString &relationshipID, const QString &reason);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_path;
    QString m_reason;
};

// Declares two persons of the tree not the same person, so that the service stops offering one as a
// possible duplicate of the other; the reason goes as the declaration's change message.
class FamilySearchNotAMatchJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setPersons(const QString &personID, const QString &notAMatchID, const QString &reason);
    QString personID() const { return m_personID; }
    QString notAMatchID() const { return m_notAMatchID; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_personID;
    QString m_notAMatchID;
    QByteArray m_body;
};

// The service's standard places for a place's text, best first.
class FamilySearchPlaceSearchJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setPlaceName(const QString &name) { m_name = name; }
    QString placeName() const { return m_name; }
    const QList<PlaceFamilySearchEntry> &places() const { return m_places; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_name;
    QList<PlaceFamilySearchEntry> m_places;
};

// Deletes one conclusion of a person, with the reason.
class FamilySearchDeleteConclusionJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setConclusion(const QString &personID, const QString &conclusionID, const QString &reason);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_personID;
    QString m_conclusionID;
    QString m_reason;
};

// A resource of a person the service names in a merge analysis (a conclusion, a source reference,
// a relationship), with what the user is shown of it.
struct FamilySearchMergeResourceEntry
{
    QString resource; // the address the service gave
    QString resourceID;
    QString title;
    QString subtitle;
    bool operator==(const FamilySearchMergeResourceEntry &other) const = default;
};

// Two values the persons to merge disagree on. keepDuplicateVersion: the merged person takes the
// duplicate's value (else it keeps the survivor's).
struct FamilySearchPersonMergeControllerConflict
{
    FamilySearchMergeResourceEntry survivorFamilySearchResourceEntry;
    FamilySearchMergeResourceEntry duplicateFamilySearchResourceEntry;
    bool keepDuplicateVersion = false;
};

// The service's analysis of merging duplicate into survivor: what each has and where they conflict.
class FamilySearchMergeAnalysisJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setPersons(const QString &survivorID, const QString &duplicateID);
    QString survivorID() const { return m_survivorID; }
    QString duplicateID() const { return m_duplicateID; }
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts() const { return m_conflicts; }
    // The duplicate's resources outside the conflicts: copied to the survivor.
    const QList<FamilySearchMergeResourceEntry> &duplicateResources() const { return m_duplicateResources; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_survivorID;
    QString m_duplicateID;
    QList<FamilySearchPersonMergeControllerConflict> m_conflicts;
    QList<FamilySearchMergeResourceEntry> m_duplicateResources;
};

// Merges duplicate into survivor, copying and deleting the resources named.
class FamilySearchMergeJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setMerge(const QString &survivorID, const QString &duplicateID,
        const QList<FamilySearchMergeResourceEntry> &resourcesToCopy,
        const QList<FamilySearchMergeResourceEntry> &resourcesToDelete, const QString &reason);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_survivorID;
    QString m_duplicateID;
    QByteArray m_body;
    QString m_reason;
};
