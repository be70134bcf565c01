/*
 * Goes through the persons of a context and asks FamilySearch about those a subclass wants, one
 * job at a time. start() collects the persons, sortOutSlice() filters them in timed slices into
 * m_pending, runNext() turns the next of them into a job, and familySearchJobCompleted() passes
 * the answer to the subclass's readJob() and calls runNext() again. The subclasses decide who is
 * wanted, which job is sent and what counts as a result. Results are kept under Person pointers or
 * FamilySearch IDs, and the result lists leave out persons that are no longer alive in the
 * context.
 */
#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"

namespace K = FamilySearchKeys;

// The coordinator is also the QObject parent and so deletes the task. A null coordinator is
// accepted, but start() then does nothing.
FamilySearchBackgroundTask::FamilySearchBackgroundTask(FamilySearchCoordinator *coordinator)
    : QObject(coordinator)
    , m_coordinator(coordinator)
    , m_context(coordinator ? coordinator->managedObjectContext() : nullptr)
{
    // A single shot of interval 0 fires when control is back in the event loop, so the interface
    // can respond between two slices.
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, [this] {
        // If a listener calls stop() while start() posts its notification, start() still arms the
        // timer afterwards; this test makes that tick do nothing.
        if (m_sortingOut)
            sortOutSlice();
    });
}

FamilySearchBackgroundTask::~FamilySearchBackgroundTask()
{
    if (m_job) {
        m_job->cancel();
        m_job->deleteLater();
    }
}

ManagedObjectContext *FamilySearchBackgroundTask::context() const
{
    return m_context;
}

// False also without a context, in which case no person passes any of the filters.
bool FamilySearchBackgroundTask::isAlivePerson(const Person *person) const
{
    return m_context && person && person->isAlive();
}

void FamilySearchBackgroundTask::post(const char *name)
{
    NotificationCenter::defaultCenter()->post(QLatin1String(name), static_cast<const QObject *>(this));
}

void FamilySearchBackgroundTask::resultsChanged()
{
    post(K::BackgroundTaskDidUpdateResultsNotificationName);
}

void FamilySearchBackgroundTask::start()
{
    // A second call during a run is ignored, and so is one without a login or a context.
    if (m_running || !m_coordinator || !m_coordinator->isLoggedIn() || !m_context)
        return;
    m_running = true;
    m_failure = Message();
    m_completed = 0;
    m_total = 0;
    m_checked.clear();
    m_pending.clear();
    m_next = 0;
    // A new run begins from nothing: the results of the previous run go before the first person is
    // looked at.
    clearResults();
    m_allPersons = m_context->allPersonsInContext();
    m_sortedOut = 0;
    m_sortingOut = true;
    post(K::BackgroundTaskDidStartNotificationName);
    m_slice.start();
}

// Ends a run early but keeps the checked persons and the results found so far. The stop
// notification is posted just when a run was under way, so repeated calls stay silent.
void FamilySearchBackgroundTask::stop()
{
    const bool wasRunning = m_running;
    m_running = false;
    m_sortingOut = false;
    m_slice.stop();
    m_allPersons.clear();
    if (m_job) {
        m_job->cancel();
        m_job->deleteLater();
        // With m_job cleared, a late answer of the cancelled job fails the comparison in the two
        // job callbacks and is dropped.
        m_job = nullptr;
    }
    if (wasRunning)
        post(K::BackgroundTaskDidStopNotificationName);
}

void FamilySearchBackgroundTask::sortOutSlice()
{
    // Slices of 200 over 450 persons would end at 200, 400 and 450.
    const qsizetype end = std::min<qsizetype>(m_allPersons.size(), m_sortedOut + personsPerSlice);
    for (qsizetype i = m_sortedOut; i < end; ++i) {
        Person *person = m_allPersons.at(i);
        if (isAlivePerson(person) && wantsPerson(person))
            m_pending.append(person);
    }
    m_sortedOut = int(end);
    // The total grows with every slice, so progress is measured against a provisional number until
    // sorting is done.
    m_total = int(m_pending.size());
    if (m_sortedOut < m_allPersons.size()) {
        m_slice.start();
    } else {
        // Has to be cleared before runNext() below, which finishes the run on an empty queue only
        // when no more persons can come.
        m_sortingOut = false;
        m_allPersons.clear();
    }
    post(K::BackgroundTaskDidUpdateCompletedTasksNotificationName);
    // Jobs start while later slices are still being sorted. If one is already out, its completion
    // carries on with the queue.
    if (!m_job)
        runNext();
}

void FamilySearchBackgroundTask::runNext()
{
    // Keeps a single job out at a time and stops the chain after stop() or a failure.
    if (!m_running || m_job)
        return;
    m_jobPersons.clear();
    while (m_next < m_pending.size() && m_jobPersons.size() < personsPerJob()) {
        Person *person = m_pending.at(m_next++);
        // Tested again because a person may have been deleted or linked since the slice was
        // sorted. Those dropped count as completed, or the count would not reach the total: with
        // A, B, C, D pending, two per job and B deleted, the first job takes A and C, and 1 + 2 +
        // 1 gives 4.
        if (isAlivePerson(person) && wantsPerson(person))
            m_jobPersons.append(person);
        else
            ++m_completed;
    }
    if (m_jobPersons.isEmpty()) {
        // An empty queue during sorting is just a pause; the next slice calls runNext() again.
        if (!m_sortingOut)
            finish();
        return;
    }
    // Stored before the job is queued, so that its answer is recognised however soon it comes.
    m_job = makeJob(m_jobPersons);
    m_job->setParent(this);
    m_coordinator->addJobToQueAndStartWhenReady(m_job);
}

void FamilySearchBackgroundTask::finish()
{
    // Cleared ahead of the notifications, so a listener that calls stop() does not cause a second
    // stop notification.
    m_running = false;
    post(K::BackgroundTaskDidUpdateCompletedTasksNotificationName);
    post(K::BackgroundTaskDidStopNotificationName);
}

void FamilySearchBackgroundTask::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job != m_job)
        return;
    // Must be empty before runNext() at the end, which refuses to send a job while one is set.
    m_job = nullptr;
    // The deletion waits for the event loop, so readJob() can still read the job below.
    job->deleteLater();
    const QList<Person *> persons = std::exchange(m_jobPersons, {});
    const bool changed = readJob(job, persons);
    for (Person *person : persons) {
        // Noted whether or not the answer held a result; checkedPersonsWithoutResult() takes the
        // difference later.
        if (isAlivePerson(person))
            m_checked.append(person);
    }
    m_completed += int(persons.size());
    if (changed)
        resultsChanged();
    post(K::BackgroundTaskDidUpdateCompletedTasksNotificationName);
    runNext();
}

void FamilySearchBackgroundTask::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    // The persons of a failed job are neither counted as completed nor noted as checked, since
    // nothing is known about them.
    m_jobPersons.clear();
    if (!m_running)
        return;
    // A refusal ends this task only: what was found so far stays, the others go on.
    m_failure = error;
    m_running = false;
    m_sortingOut = false;
    m_slice.stop();
    m_allPersons.clear();
    post(K::BackgroundTaskDidUpdateResultsNotificationName);
    post(K::BackgroundTaskDidStopNotificationName);
}

// Compares with the current results, so a person whose matches were rejected, or who was linked
// after the check, turns up here too.
QList<Person *> FamilySearchBackgroundTask::checkedPersonsWithoutResult() const
{
    const QList<Person *> found = resultPersons();
    const QSet<Person *> withResult(found.cbegin(), found.cend());
    QList<Person *> persons;
    for (Person *person : m_checked) {
        if (isAlivePerson(person) && !withResult.contains(person))
            persons.append(person);
    }
    return persons;
}

// MARK: Possible matches

bool FamilySearchPersonMatchesBackgroundTask::wantsPerson(const Person *person) const
{
    return person->familySearchID().isEmpty();
}

FamilySearchJob *FamilySearchPersonMatchesBackgroundTask::makeJob(const QList<Person *> &persons)
{
    auto *job = new FamilySearchPersonMatchJob(this);
    // Only the first person is asked about. Others in the list would be noted as checked without a
    // question, so this task depends on jobs of one person.
    job->setLocalPersonToMatch(persons.first());
    job->setIgnoreFamilySearchPersonIDsKnownAsBadMatches(persons.first()->knownBadFamilySearchMatchIDList());
    return job;
}

bool FamilySearchPersonMatchesBackgroundTask::readJob(FamilySearchJob *job, const QList<Person *> &persons)
{
    auto *matches = qobject_cast<FamilySearchPersonMatchJob *>(job);
    if (!matches || matches->results().isEmpty())
        return false;
    Person *person = persons.first();
    // m_order keeps the order of first discovery and holds a person once; a later answer replaces
    // the matches but not the place.
    if (!m_matches.contains(person))
        m_order.append(person);
    m_matches.insert(person, matches->results());
    return true;
}

QList<Person *> FamilySearchPersonMatchesBackgroundTask::resultPersons() const
{
    QList<Person *> persons;
    for (Person *person : m_order) {
        // A person linked meanwhile (from the compare sheet) has no matches to offer any more.
        if (m_matches.contains(person) && isAlivePerson(person) && person->familySearchID().isEmpty())
            persons.append(person);
    }
    return persons;
}

QList<FamilySearchMatchResult> FamilySearchPersonMatchesBackgroundTask::matchesForPerson(
    const Person *person) const
{
    // Gives an empty list for a person without matches. The cast is needed because the keys are
    // non-const pointers; the person is not changed.
    return m_matches.value(const_cast<Person *>(person));
}

void FamilySearchPersonMatchesBackgroundTask::rejectAllMatchesForPerson(Person *person)
{
    if (!m_matches.contains(person))
        return;
    if (isAlivePerson(person)) {
        QStringList ids;
        for (const FamilySearchMatchResult &result : m_matches.value(person))
            ids.append(result.personEntry.familySearchID);
        // Stored with the person and not just in this task, so the rejection outlasts the run.
        person->addFamilySearchIDsToKnownBadPersonMatches(ids);
    }
    m_matches.remove(person);
    m_order.removeAll(person);
    resultsChanged();
}

// MARK: Updated persons

bool FamilySearchUpdatedPersonsBackgroundTask::wantsPerson(const Person *person) const
{
    // Without a version taken as current there is nothing to compare with.
    return !person->familySearchID().isEmpty() && !person->familySearchVersionMarkedCurrent().isEmpty();
}

FamilySearchJob *FamilySearchUpdatedPersonsBackgroundTask::makeJob(const QList<Person *> &persons)
{
    auto *job = new FamilySearchPersonsReadJob(this);
    QStringList ids;
    for (const Person *person : persons)
        ids.append(person->familySearchID());
    job->setPersonIDs(ids);
    return job;
}

// Any difference counts, not just a later version: marked "1000" against a modified value of 1001
// or 999 is a change. A modified value of 0 or an empty mark is never one.
bool FamilySearchUpdatedPersonsBackgroundTask::isChanged(
    const Person *person, const PersonFamilySearchEntry &entry)
{
    const QString marked = person->familySearchVersionMarkedCurrent();
    return entry.modified != 0 && !marked.isEmpty() && marked != QString::number(entry.modified);
}

bool FamilySearchUpdatedPersonsBackgroundTask::readJob(FamilySearchJob *job, const QList<Person *> &persons)
{
    auto *read = qobject_cast<FamilySearchPersonsReadJob *>(job);
    bool changed = false;
    for (Person *person : persons) {
        // Looked up by ID instead of by position, so persons missing from the answer are simply
        // passed over.
        const PersonFamilySearchEntry *entry =
            read ? read->personEntryForPersonID(person->familySearchID()) : nullptr;
        if (!entry || !isChanged(person, *entry))
            continue;
        if (!m_updated.contains(person))
            m_order.append(person);
        m_updated.insert(person, *entry);
        changed = true;
    }
    return changed;
}

QList<Person *> FamilySearchUpdatedPersonsBackgroundTask::resultPersons() const
{
    QList<Person *> persons;
    for (Person *person : m_order) {
        const auto entry = m_updated.constFind(person);
        // Compared again on each call, so a person whose mark was brought up to date elsewhere
        // leaves the list without a new run.
        if (entry != m_updated.cend() && isAlivePerson(person) && isChanged(person, *entry))
            persons.append(person);
    }
    return persons;
}

const PersonFamilySearchEntry *FamilySearchUpdatedPersonsBackgroundTask::entryForPerson(
    const Person *person) const
{
    const auto entry = m_updated.constFind(const_cast<Person *>(person));
    // Points into m_updated, so it must not be kept beyond the next change of that container.
    return entry == m_updated.cend() ? nullptr : &*entry;
}

void FamilySearchUpdatedPersonsBackgroundTask::markAsCurrent(Person *person)
{
    const auto entry = m_updated.constFind(person);
    if (entry == m_updated.cend())
        return;
    // The entry is read before the removal below, which makes the iterator invalid.
    if (isAlivePerson(person))
        person->setFamilySearchVersionMarkedCurrent(QString::number(entry->modified));
    m_updated.remove(person);
    m_order.removeAll(person);
    resultsChanged();
}

// MARK: Further information

FamilySearchFurtherInformationBackgroundTask::FamilySearchFurtherInformationBackgroundTask(
    FamilySearchCoordinator *coordinator, int kinds)
    : FamilySearchBackgroundTask(coordinator)
    , m_kinds(kinds)
{
}

bool FamilySearchFurtherInformationBackgroundTask::wantsPerson(const Person *person) const
{
    return !person->familySearchID().isEmpty();
}

FamilySearchJob *FamilySearchFurtherInformationBackgroundTask::makeJob(const QList<Person *> &persons)
{
    auto *job = new FamilySearchPersonsReadJob(this);
    QStringList ids;
    for (const Person *person : persons)
        ids.append(person->familySearchID());
    job->setPersonIDs(ids);
    return job;
}

// Names what the service has and the local person lacks, for the kinds whose bits are set. It
// looks for gaps and not for contradictions: a date that differs on both sides is not reported.
QStringList FamilySearchFurtherInformationBackgroundTask::furtherInformation(const Person *person,
    const QString &familySearchID, const FamilySearchGedcomXDocument &document, int kinds)
{
    QStringList found;
    if (kinds & Parents) {
        const bool serviceHasParents = std::any_of(document.childAndParents.cbegin(),
            document.childAndParents.cend(), [&](const FamilySearchChildAndParentsEntry &entry) {
                // One known parent is enough; a relationship naming neither does not count.
                return entry.child == familySearchID && !(entry.parent1.isEmpty() && entry.parent2.isEmpty());
            });
        if (serviceHasParents && person->familiesWithPersonAsChild().isEmpty())
            found.append(QStringLiteral("parents"));
    }
    if (kinds & Partners) {
        const qsizetype serviceCouples = std::count_if(
            document.couples.cbegin(), document.couples.cend(), [&](const FamilySearchCoupleEntry &entry) {
                return entry.person1 == familySearchID || entry.person2 == familySearchID;
            });
        qsizetype localPartners = 0;
        // Only families with both man and woman count as a partnership. Numbers are compared, not
        // identities: two couples on the service against one such family gives "partners", while
        // two against two gives nothing even if the people differ.
        for (const Family *family : person->familiesWithPersonAsParent())
            localPartners += family->man() && family->woman() ? 1 : 0;
        if (serviceCouples > localPartners)
            found.append(QStringLiteral("partners"));
    }
    if (kinds & Events) {
        const PersonFamilySearchEntry *entry = nullptr;
        for (const PersonFamilySearchEntry &candidate : document.persons) {
            if (candidate.familySearchID == familySearchID)
                entry = &candidate;
        }
        if (entry) {
            const std::pair<const char *, QString> events[] = {
                {FamilySearchTypes::Birth, person->birthDate()},
                {FamilySearchTypes::Christening, person->cached_christeningDate()},
                {FamilySearchTypes::Death, person->deathDate()},
            };
            for (const auto &[type, localDate] : events) {
                const FamilySearchFact *fact = entry->factOfType(QLatin1String(type));
                // Reported just when the service has a date and the local one is empty; a fact
                // without a date adds nothing.
                if (fact && !fact->date.isEmpty() && localDate.isEmpty())
                    found.append(QLatin1String(type));
            }
        }
    }
    return found;
}

bool FamilySearchFurtherInformationBackgroundTask::readJob(
    FamilySearchJob *job, const QList<Person *> &persons)
{
    auto *read = qobject_cast<FamilySearchPersonsReadJob *>(job);
    if (!read)
        return false;
    bool changed = false;
    for (Person *person : persons) {
        // Without this, a later answer would bring back what the user of the list has dismissed.
        if (m_rejected.contains(person))
            continue;
        const QStringList found =
            furtherInformation(person, person->familySearchID(), read->document(), m_kinds);
        if (found.isEmpty())
            continue;
        if (!m_information.contains(person))
            m_order.append(person);
        m_information.insert(person, found);
        changed = true;
    }
    return changed;
}

QList<Person *> FamilySearchFurtherInformationBackgroundTask::resultPersons() const
{
    QList<Person *> persons;
    for (Person *person : m_order) {
        if (m_information.contains(person) && isAlivePerson(person))
            persons.append(person);
    }
    return persons;
}

QStringList FamilySearchFurtherInformationBackgroundTask::furtherInformationForPerson(
    const Person *person) const
{
    return m_information.value(const_cast<Person *>(person));
}

void FamilySearchFurtherInformationBackgroundTask::rejectAllFurtherInformationForPerson(Person *person)
{
    if (!m_information.contains(person))
        return;
    // Remembered in this task alone; unlike rejected matches, nothing is written to the person.
    m_rejected.insert(person);
    m_information.remove(person);
    m_order.removeAll(person);
    resultsChanged();
}

// MARK: Ordinances

bool FamilySearchFindPersonsForOrdinancesBackgroundTask::wantsPerson(const Person *person) const
{
    // With ordinances switched off nobody is wanted, so a run ends without sending a job.
    return !person->familySearchID().isEmpty() && coordinator() && coordinator()->ordinancesEnabled();
}

FamilySearchJob *FamilySearchFindPersonsForOrdinancesBackgroundTask::makeJob(const QList<Person *> &persons)
{
    return new FamilySearchPersonInformationReadJob(
        this, FamilySearchPersonInformationReadJob::Ordinances, persons.first()->familySearchID());
}

bool FamilySearchFindPersonsForOrdinancesBackgroundTask::readJob(
    FamilySearchJob *job, const QList<Person *> &persons)
{
    auto *read = qobject_cast<FamilySearchPersonInformationReadJob *>(job);
    if (!read)
        return false;
    QVariantList ready;
    for (const QVariant &ordinance : read->results()) {
        // Matches the end of the status, with case: "Ready" and "NotReady" would both pass,
        // "ReadyLater" would not.
        if (ordinance.toMap().value(QStringLiteral("status")).toString().endsWith(QLatin1String("Ready")))
            ready.append(ordinance);
    }
    if (ready.isEmpty())
        return false;
    const QString id = persons.first()->familySearchID();
    // Both lists grow together and are keyed by ID, so of two local persons linked to the same ID
    // only the first is listed.
    if (!m_readyIDs.contains(id)) {
        m_readyIDs.append(id);
        m_persons.append(persons.first());
    }
    // One ready ordinance is enough to keep the whole answer, including those that are not ready.
    m_ordinances.insert(id, read->results());
    return true;
}

QList<Person *> FamilySearchFindPersonsForOrdinancesBackgroundTask::resultPersons() const
{
    QList<Person *> persons;
    for (Person *person : m_persons) {
        if (isAlivePerson(person))
            persons.append(person);
    }
    return persons;
}
