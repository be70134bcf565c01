#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include "platform/KeyValueCoding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <optional>

class FamilySearchCoordinator;
class FamilySearchPersonStatusController;
class ManagedObjectContext;
class Person;

// Told when the match query of an unlinked person answered; both optional.
class FamilySearchPersonStatusControllerDelegateProtocol
{
public:
    virtual ~FamilySearchPersonStatusControllerDelegateProtocol() = default;
    virtual void familySearchPersonStatusControllerDidFindMatchesInMatchQueryForPerson(
        FamilySearchPersonStatusController *, Person *)
    {
    }
    virtual void familySearchPersonStatusControllerDidNotFindMatchesInMatchQueryForPerson(
        FamilySearchPersonStatusController *, Person *)
    {
    }
};

// The FamilySearch state of one local person, for the views that show it (the FamilySearch button,
// the status popover), and the actions on it. The state is observable ("state" and stateChanged):
// - a linked person ("familySearchID") is read back: linked (Pinned), linked but merged on the
//   service into another person (PinnedAndMerged), or changed on the service since the version the
//   user last took as current (PinnedAndUpdated);
// - an unlinked person's possible matches are asked for: MatchQueryResultsAvailable with results
//   (less those the user rejected), NotFound without.
// A linked person's counts (record hints, discussions, sources, changes, possible duplicates, ready
// ordinances) arrive after the state; informationChanged tells when.
//
// Checking needs a signed-in coordinator; signed out, start leaves the state at none. A failure of
// the service is shown on the window for error sheets and leaves the state at none; the person and
// the database stay as they were.
class FamilySearchPersonStatusController : public QObject,
                                           public KeyValueCoding,
                                           public FamilySearchJobDelegate
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State {
        None = 0,
        Processing = 1,
        NotFound = 2,
        Pinned = 3,
        PinnedAndUpdated = 4,
        PinnedAndMerged = 5,
        MatchQueryResultsAvailable = 6
    };

    FamilySearchPersonStatusController(
        Person *person, FamilySearchCoordinator *coordinator, QObject *parent = nullptr);
    ~FamilySearchPersonStatusController() override;

    QObject *asQObject() override { return this; }

    Person *person() const;
    FamilySearchCoordinator *coordinator() const;
    int state() const { return m_state; }
    bool isRunning() const { return m_running; }

    // Begins the check (signed in only); stop ends it and keeps the last state.
    virtual void start();
    virtual void stop();

    void setWindowForFamilySearchErrorSheets(QObject *window) { m_windowForErrorSheets = window; }
    QObject *windowForFamilySearchErrorSheets() const { return m_windowForErrorSheets; }
    void addDelegate(FamilySearchPersonStatusControllerDelegateProtocol *delegate);
    void removeDelegate(FamilySearchPersonStatusControllerDelegateProtocol *delegate);

    // An unlinked person's possible matches, best first.
    const QList<FamilySearchMatchResult> &matchQueryResults() const { return m_matchQueryResults; }
    // A linked person's person read back, and what hangs on it.
    const PersonFamilySearchEntry *familySearchPersonEntry() const { return m_entry ? &*m_entry : nullptr; }
    // The survivor a linked person was merged into (PinnedAndMerged).
    QString mergedIntoFamilySearchID() const { return m_mergedInto; }
    const QVariantList &recordMatchQueryResults() const { return m_recordHints; }
    // The record hints of one status (1 pending, 2 accepted, 3 rejected).
    QVariantList recordMatchQueryResultsWithStatus(int status) const;
    bool discussionsAllowed() const;
    QStringList discussionReferenceIDs() const;
    const QList<FamilySearchMatchResult> &matchJobResults() const { return m_possibleDuplicates; }
    const QVariantList &sourceReferenceReadJobResults() const { return m_sources; }
    bool changeHistoryAvailable() const { return m_changesRead; }
    bool sourcesAllowed() const;
    // Ordinances of the person that are ready to be done.
    const QVariantList &readyOrdinancesResults() const { return m_readyOrdinancesResults; }
    const QVariantList &changesResults() const { return m_changes; }

    // Actions. Each changes the database only once the service agreed.
    void uploadPersonToFamilySearch();
    // Forgets the rejected matches and asks again.
    void resetAllMatchResults();
    void pinPersonToMatchedPersonEntry(const PersonFamilySearchEntry &entry);
    void pinPersonToFamilySearchID(const QString &familySearchID);
    // Every match shown is rejected: the person is then not found.
    void rejectAllMatchResultsAsBadMatches();
    // Ends the link and asks for matches again.
    void unpinPerson();
    // The version read back becomes the current one.
    void setVersionToCurrent();

signals:
    void stateChanged(int state);
    // Counts of a linked person changed.
    void informationChanged();

protected:
    void setState(int state);
    void setReadyOrdinancesResults(const QVariantList &results);

    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void check();
    void cancelJobs();
    void queue(FamilySearchJob *job);
    void readInformation(const QString &familySearchID);
    void clearResults();

    Person *m_person;
    QPointer<ManagedObjectContext> m_context;
    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<QObject> m_windowForErrorSheets;
    QList<FamilySearchPersonStatusControllerDelegateProtocol *> m_delegates;
    int m_state = None;
    bool m_running = false;
    int m_linkObservation = 0;
    QString m_checkedID;
    QList<QPointer<FamilySearchJob>> m_jobs;
    QList<FamilySearchMatchResult> m_matchQueryResults;
    std::optional<PersonFamilySearchEntry> m_entry;
    QString m_mergedInto;
    QVariantList m_recordHints;
    QVariantList m_discussions;
    QVariantList m_sources;
    QVariantList m_changes;
    bool m_changesRead = false;
    QList<FamilySearchMatchResult> m_possibleDuplicates;
    QVariantList m_readyOrdinancesResults;
};
