#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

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

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_familySearchID;
    QByteArray m_body;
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
