#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

class FamilySearchCoordinator;
class ManagedObjectContext;
class Person;

// Work a signed-in coordinator does on its own after the login: it goes through the database's
// persons and asks the service about them, one request at a time on the coordinator's queue (which
// waits as the service's throttling asks), and keeps what it found in memory. The database is only
// read: a task changes no person; the user's buttons do (rejectAll…, markAsCurrent).
//
// The persons are sorted out in slices of the event loop, so a large tree never holds the window;
// stop (and the logout) ends everything at once, and nothing more is sent. A request the service
// refuses stops the task with the reason (failure()); the other tasks go on.
//
// Posted with the task as object: "FamilySearchBackgroundTaskDidStart", "…DidStop",
// "…DidUpdateResults" and "…DidUpdateCompletedTasks".
class FamilySearchBackgroundTask : public QObject, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    explicit FamilySearchBackgroundTask(FamilySearchCoordinator *coordinator);
    ~FamilySearchBackgroundTask() override;

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    ManagedObjectContext *context() const;

    void start();
    void stop();
    bool isStopped() const { return !m_running; }
    // Whether it stopped before it was through (failure() says why).
    bool hasFailed() const { return !m_failure.isEmpty(); }
    const Message &failure() const { return m_failure; }
    // Persons checked and to check; the total is known once the persons were sorted out.
    int completedNumberOfTasks() const { return m_completed; }
    int totalNumberOfTasks() const { return m_total; }

    // The persons with a result, and how many.
    virtual QList<Person *> resultPersons() const = 0;
    int numberOfResults() const { return int(resultPersons().size()); }
    // The persons the task looked at and found nothing for.
    QList<Person *> checkedPersonsWithoutResult() const;

    // How many persons are sorted out per pass of the event loop, and how many identifiers one read
    // names (the service reads several persons at once).
    static constexpr int personsPerSlice = 2000;
    static constexpr int personsPerRead = 50;

protected:
    // Whether the person is one this task asks about.
    virtual bool wantsPerson(const Person *person) const = 0;
    // How many persons one job covers.
    virtual int personsPerJob() const { return 1; }
    virtual FamilySearchJob *makeJob(const QList<Person *> &persons) = 0;
    // The job answered; true when the results changed.
    virtual bool readJob(FamilySearchJob *job, const QList<Person *> &persons) = 0;
    virtual void clearResults() = 0;
    bool isAlivePerson(const Person *person) const;
    void resultsChanged();

    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void sortOutSlice();
    void runNext();
    void finish();
    void post(const char *name);

    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<ManagedObjectContext> m_context;
    bool m_running = false;
    Message m_failure;
    QList<Person *> m_allPersons;
    int m_sortedOut = 0;
    bool m_sortingOut = false;
    QList<Person *> m_pending;
    qsizetype m_next = 0;
    QList<Person *> m_jobPersons;
    QPointer<FamilySearchJob> m_job;
    QList<Person *> m_checked;
    int m_completed = 0;
    int m_total = 0;
    QTimer m_slice;
};

// Possible matches of the persons not linked to the service (the tree's match query of each), less
// the matches the user rejected before.
class FamilySearchPersonMatchesBackgroundTask : public FamilySearchBackgroundTask
{
    Q_OBJECT
public:
    using FamilySearchBackgroundTask::FamilySearchBackgroundTask;

    QList<Person *> resultPersons() const override;
    QList<FamilySearchMatchResult> matchesForPerson(const Person *person) const;
    // The user says none is the person: they are kept as rejected on the person and the row goes.
    void rejectAllMatchesForPerson(Person *person);

protected:
    bool wantsPerson(const Person *person) const override;
    FamilySearchJob *makeJob(const QList<Person *> &persons) override;
    bool readJob(FamilySearchJob *job, const QList<Person *> &persons) override;
    void clearResults() override { m_matches.clear(); }

private:
    QHash<Person *, QList<FamilySearchMatchResult>> m_matches;
    QList<Person *> m_order;
};

// The linked persons the service changed since the user last took a version as current.
class FamilySearchUpdatedPersonsBackgroundTask : public FamilySearchBackgroundTask
{
    Q_OBJECT
public:
    using FamilySearchBackgroundTask::FamilySearchBackgroundTask;

    QList<Person *> resultPersons() const override;
    const PersonFamilySearchEntry *entryForPerson(const Person *person) const;
    // The version read becomes the person's current one; the row goes.
    void markAsCurrent(Person *person);
    // Whether a version marked current differs from the service's.
    static bool isChanged(const Person *person, const PersonFamilySearchEntry &entry);

protected:
    bool wantsPerson(const Person *person) const override;
    int personsPerJob() const override { return personsPerRead; }
    FamilySearchJob *makeJob(const QList<Person *> &persons) override;
    bool readJob(FamilySearchJob *job, const QList<Person *> &persons) override;
    void clearResults() override { m_updated.clear(); }

private:
    QHash<Person *, PersonFamilySearchEntry> m_updated;
    QList<Person *> m_order;
};

// What the service holds of linked persons and the database lacks: parents, partners and events
// (birth, christening, death), each kind as chosen.
class FamilySearchFurtherInformationBackgroundTask : public FamilySearchBackgroundTask
{
    Q_OBJECT
public:
    enum Kind { Parents = 1, Partners = 2, Events = 4 };
    FamilySearchFurtherInformationBackgroundTask(FamilySearchCoordinator *coordinator, int kinds);

    QList<Person *> resultPersons() const override;
    // What the service has, in words of the service's types ("http://gedcomx.org/Birth", "parents",
    // "partners").
    QStringList furtherInformationForPerson(const Person *person) const;
    // The user is not interested: the row goes for this session.
    void rejectAllFurtherInformationForPerson(Person *person);

    static QStringList furtherInformation(const Person *person, const QString &familySearchID,
        const FamilySearchGedcomXDocument &document, int kinds);

protected:
    bool wantsPerson(const Person *person) const override;
    int personsPerJob() const override { return personsPerRead; }
    FamilySearchJob *makeJob(const QList<Person *> &persons) override;
    bool readJob(FamilySearchJob *job, const QList<Person *> &persons) override;
    void clearResults() override { m_information.clear(); }

private:
    int m_kinds;
    QHash<Person *, QStringList> m_information;
    QList<Person *> m_order;
    QSet<Person *> m_rejected;
};

// Linked persons with temple ordinances ready to be done (only while the user may see ordinances).
class FamilySearchFindPersonsForOrdinancesBackgroundTask : public FamilySearchBackgroundTask
{
    Q_OBJECT
public:
    using FamilySearchBackgroundTask::FamilySearchBackgroundTask;

    QList<Person *> resultPersons() const override;
    QStringList allPersonIDsWithReadyOrdinances() const { return m_readyIDs; }
    QVariantList ordinanceResultForPersonWithFamilySearchID(const QString &id) const
    {
        return m_ordinances.value(id);
    }

protected:
    bool wantsPerson(const Person *person) const override;
    FamilySearchJob *makeJob(const QList<Person *> &persons) override;
    bool readJob(FamilySearchJob *job, const QList<Person *> &persons) override;
    void clearResults() override
    {
        m_readyIDs.clear();
        m_ordinances.clear();
        m_persons.clear();
    }

private:
    QStringList m_readyIDs;
    QHash<QString, QVariantList> m_ordinances;
    QList<Person *> m_persons;
};
