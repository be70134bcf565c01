/*
 * Keeps the state of one local person against the service by queuing jobs and sorting their
 * answers. A check cancels old jobs, clears old results and then reads the linked person back, or
 * sends a match query when there is no link; a person read back leads to a further round of jobs
 * for the counts. Answers arrive in familySearchJobCompleted or familySearchJobFailed, which use
 * the job's type together with m_state to decide where a result belongs. m_checkedID holds the
 * link last checked, so the observer and the actions do not check the same link twice.
 */
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

using InformationJob = FamilySearchPersonInformationReadJob;

FamilySearchPersonStatusController::FamilySearchPersonStatusController(
    Person *person, FamilySearchCoordinator *coordinator, QObject *parent)
    : QObject(parent)
    , m_person(person)
    , m_context(person ? person->managedObjectContext() : nullptr)
    , m_coordinator(coordinator)
{
}

FamilySearchPersonStatusController::~FamilySearchPersonStatusController()
{
    // The jobs have this object as their delegate, so they are cancelled before it goes away.
    cancelJobs();
}

Person *FamilySearchPersonStatusController::person() const
{
    // The context is tested before the person, because isAlive reads the person, which must not be
    // touched once its context is gone. Methods here call person() again after each wait for the
    // service.
    return m_context && m_person && m_person->isAlive() ? m_person : nullptr;
}

FamilySearchCoordinator *FamilySearchPersonStatusController::coordinator() const
{
    return m_coordinator;
}

void FamilySearchPersonStatusController::start()
{
    // A second start while running is ignored, which also keeps a second observer from being
    // added.
    if (m_running || !person() || !m_coordinator || !m_coordinator->isLoggedIn())
        return;
    m_running = true;
    // A link made or ended elsewhere (the pin-to-identifier popover, the compare sheet, an undo)
    // asks the service again.
    m_linkObservation = m_person->addObserver(QStringLiteral("familySearchID"), this, [this] {
        Person *local = person();
        // Comparing with m_checkedID skips a notice about a link that has already been checked.
        if (m_running && local && local->familySearchID() != m_checkedID)
            check();
    });
    check();
}

void FamilySearchPersonStatusController::stop()
{
    m_running = false;
    // Zero means that no observer is registered, so calling stop twice removes it once.
    if (m_linkObservation) {
        KeyValueCoding::removeObserver(m_linkObservation);
        m_linkObservation = 0;
    }
    cancelJobs();
}

void FamilySearchPersonStatusController::addDelegate(
    FamilySearchPersonStatusControllerDelegateProtocol *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void FamilySearchPersonStatusController::removeDelegate(
    FamilySearchPersonStatusControllerDelegateProtocol *delegate)
{
    m_delegates.removeAll(delegate);
}

void FamilySearchPersonStatusController::setState(int state)
{
    // Setting the same state again tells nobody. A real change is stored before the notices go
    // out, so observers that read state() see the new value.
    if (state == m_state)
        return;
    m_state = state;
    didChangeValueForKey(QStringLiteral("state"));
    emit stateChanged(state);
}

void FamilySearchPersonStatusController::setReadyOrdinancesResults(const QVariantList &results)
{
    m_readyOrdinancesResults = results;
    didChangeValueForKey(QStringLiteral("readyOrdinancesResults"));
}

// MARK: Asking the service

void FamilySearchPersonStatusController::cancelJobs()
{
    // The list is taken out of m_jobs before the loop, so the loop walks its own copy whatever
    // cancelling leads to. A job destroyed meanwhile shows as a null QPointer and is skipped.
    for (const QPointer<FamilySearchJob> &job : std::exchange(m_jobs, {})) {
        if (job) {
            job->cancel();
            job->deleteLater();
        }
    }
}

void FamilySearchPersonStatusController::queue(FamilySearchJob *job)
{
    job->setParent(this);
    // Recorded before it is handed over, so a job that ends at once is already in the list when
    // its completion removes it. Callers must have a coordinator.
    m_jobs.append(job);
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

void FamilySearchPersonStatusController::clearResults()
{
    m_matchQueryResults.clear();
    m_entry.reset();
    m_mergedInto.clear();
    m_recordHints.clear();
    m_discussions.clear();
    m_sources.clear();
    m_changes.clear();
    m_changesRead = false;
    m_possibleDuplicates.clear();
    // The setter notifies without comparing, so this test spares observers a notice when there was
    // nothing to clear.
    if (!m_readyOrdinancesResults.isEmpty())
        setReadyOrdinancesResults({});
}

void FamilySearchPersonStatusController::check()
{
    // Cancelling comes before clearing, so that answers to the earlier check do not fill the
    // fields again.
    cancelJobs();
    clearResults();
    Person *local = person();
    if (!local || !m_coordinator)
        return;
    setState(Processing);
    const QString id = local->familySearchID();
    // Remembered before the job is queued; it is empty for an unlinked person, so a link made
    // later differs from it and starts a new check.
    m_checkedID = id;
    if (!id.isEmpty()) {
        auto *job = new FamilySearchPersonReadJob(this);
        job->setFamilySearchID(id);
        queue(job);
        return;
    }
    auto *job = new FamilySearchPersonMatchJob(this);
    job->setLocalPersonToMatch(local);
    // Matches the user rejected before are handed to the job, which leaves them out of its
    // results.
    job->setIgnoreFamilySearchPersonIDsKnownAsBadMatches(local->knownBadFamilySearchMatchIDList());
    queue(job);
}

void FamilySearchPersonStatusController::readInformation(const QString &familySearchID)
{
    // Each kind gets its own job, so one that fails does not hold back the others. With the
    // duplicates job below, that makes five jobs, or six when ordinances are enabled.
    for (InformationJob::Kind kind : {InformationJob::RecordHints, InformationJob::Discussions,
             InformationJob::Sources, InformationJob::Changes})
        queue(new InformationJob(this, kind, familySearchID));
    if (m_coordinator->ordinancesEnabled())
        queue(new InformationJob(this, InformationJob::Ordinances, familySearchID));
    auto *duplicates = new FamilySearchPersonMatchJob(this);
    duplicates->setFamilySearchID(familySearchID);
    queue(duplicates);
}

void FamilySearchPersonStatusController::familySearchJobCompleted(FamilySearchJob *job)
{
    // Taken off the list first, so a check started below does not cancel a job that has already
    // finished. deleteLater keeps the object valid while its results are read in this method.
    m_jobs.removeAll(job);
    job->deleteLater();
    Person *local = person();
    if (!local)
        return;
    // This test must precede the one for the read job: the pin job derives from it, so the cast
    // below would match a pin as well and treat it as a plain reading.
    if (qobject_cast<FamilySearchPinPersonJob *>(job) || qobject_cast<FamilySearchCreatePersonJob *>(job)) {
        // Writing the link may already have started a check through the observer; then the
        // identifiers agree and no second one is made. When nothing observes the link, the check
        // starts here.
        if (m_checkedID != local->familySearchID())
            check();
        return;
    }
    if (auto *read = qobject_cast<FamilySearchPersonReadJob *>(job)) {
        if (!read->movedToFamilySearchID().isEmpty()) {
            // m_entry stays empty after a merge, so the counts are read for the survivor by its
            // identifier. The local link still names the old person.
            m_mergedInto = read->movedToFamilySearchID();
            setState(PinnedAndMerged);
            readInformation(m_mergedInto);
            return;
        }
        // A completed reading that did not move has an entry, since the job fails when it finds no
        // person.
        m_entry = *read->personEntry();
        const QString marked = local->familySearchVersionMarkedCurrent();
        // An empty mark means no version was taken yet and counts as unchanged. A mark of "1700"
        // against a modified value of 1800 gives PinnedAndUpdated; "1800" gives Pinned.
        const bool changed = !marked.isEmpty() && marked != QString::number(m_entry->modified);
        setState(changed ? PinnedAndUpdated : Pinned);
        readInformation(m_entry->familySearchID);
        return;
    }
    if (auto *matches = qobject_cast<FamilySearchPersonMatchJob *>(job)) {
        // The same job class serves two purposes. Without a link and while Processing, the answer
        // belongs to the match query and decides the state; otherwise it lists possible duplicates
        // and leaves the state alone.
        if (local->familySearchID().isEmpty() && m_state == Processing) {
            m_matchQueryResults = matches->results();
            const bool found = !m_matchQueryResults.isEmpty();
            setState(found ? MatchQueryResultsAvailable : NotFound);
            // The loop runs over a copy of the list, so a delegate may add or remove delegates
            // while it is being told.
            for (FamilySearchPersonStatusControllerDelegateProtocol *delegate : QList(m_delegates)) {
                if (found)
                    delegate->familySearchPersonStatusControllerDidFindMatchesInMatchQueryForPerson(
                        this, local);
                else
                    delegate->familySearchPersonStatusControllerDidNotFindMatchesInMatchQueryForPerson(
                        this, local);
            }
        } else {
            m_possibleDuplicates = matches->results();
            emit informationChanged();
        }
        return;
    }
    if (auto *information = qobject_cast<InformationJob *>(job)) {
        switch (information->kind()) {
        case InformationJob::RecordHints:
            m_recordHints = information->results();
            break;
        case InformationJob::Discussions:
            m_discussions = information->results();
            break;
        case InformationJob::Sources:
            m_sources = information->results();
            break;
        case InformationJob::Changes:
            m_changes = information->results();
            // Tells a history that was read and is empty from one not read yet, which
            // changeHistoryAvailable reports.
            m_changesRead = true;
            break;
        case InformationJob::Ordinances: {
            QVariantList ready;
            for (const QVariant &ordinance : information->results()) {
                // Just the end of the status is compared, so a prefixed value such as "x/Ready" is
                // kept too.
                if (ordinance.toMap()
                        .value(QStringLiteral("status"))
                        .toString()
                        .endsWith(QLatin1String("Ready")))
                    ready.append(ordinance);
            }
            setReadyOrdinancesResults(ready);
            break;
        }
        }
        emit informationChanged();
    }
}

void FamilySearchPersonStatusController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    m_jobs.removeAll(job);
    job->deleteLater();
    // A count that cannot be read leaves the state as it is: the person's standing is known.
    if (qobject_cast<InformationJob *>(job)
        || (qobject_cast<FamilySearchPersonMatchJob *>(job) && m_state != Processing))
        return;
    // While Processing, the failed job was the one meant to settle the state, so the state falls
    // back to None instead of staying at Processing.
    const bool wasChecking = m_state == Processing;
    if (wasChecking)
        setState(None);
    // Being signed out is not shown as an error; other failures that get this far go to the error
    // sheet.
    if (m_coordinator && !(error == FamilySearchMessages::notLoggedIn()))
        m_coordinator->presentErrorSheetForError(error, job, m_windowForErrorSheets, false, {});
}

// MARK: What the views read

QVariantList FamilySearchPersonStatusController::recordMatchQueryResultsWithStatus(int status) const
{
    QVariantList results;
    for (const QVariant &hint : m_recordHints) {
        // A hint without a status reads as 0 and so matches none of the statuses 1 to 3.
        if (hint.toMap().value(QStringLiteral("status")).toInt() == status)
            results.append(hint);
    }
    return results;
}

bool FamilySearchPersonStatusController::discussionsAllowed() const
{
    // Discussions of living persons are not shared.
    return m_coordinator && m_coordinator->supportsUploadingOfInformation() && m_entry
        && !m_entry->isLiving();
}

QStringList FamilySearchPersonStatusController::discussionReferenceIDs() const
{
    QStringList ids;
    for (const QVariant &reference : m_discussions)
        ids.append(reference.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

bool FamilySearchPersonStatusController::sourcesAllowed() const
{
    // A merged person has no m_entry, so the survivor's identifier is accepted as well;
    // discussionsAllowed, in contrast, needs the entry to tell whether the person is living.
    return m_coordinator && m_coordinator->isLoggedIn() && (m_entry || !m_mergedInto.isEmpty());
}

// MARK: Actions

void FamilySearchPersonStatusController::uploadPersonToFamilySearch()
{
    Person *local = person();
    // A person that already has a link is not uploaded, as that would add it to the tree a second
    // time.
    if (!local || !m_coordinator || !m_coordinator->supportsUploadingOfInformation()
        || !local->familySearchID().isEmpty())
        return;
    // A match query still out would find the person unlinked and the state Processing, and its
    // answer would be taken as the outcome of the upload.
    cancelJobs();
    setState(Processing);
    auto *job = new FamilySearchCreatePersonJob(this);
    job->setLocalPerson(local);
    queue(job);
}

void FamilySearchPersonStatusController::resetAllMatchResults()
{
    if (Person *local = person()) {
        local->removeAllKnownBadPersonMatches();
        check();
    }
}

void FamilySearchPersonStatusController::pinPersonToMatchedPersonEntry(const PersonFamilySearchEntry &entry)
{
    pinPersonToFamilySearchID(entry.familySearchID);
}

void FamilySearchPersonStatusController::pinPersonToFamilySearchID(const QString &familySearchID)
{
    Person *local = person();
    if (!local || !m_coordinator || familySearchID.isEmpty())
        return;
    // Earlier jobs are dropped so that their answers do not settle the state while the pin is
    // under way. The link itself is written by the job, after the service has answered.
    cancelJobs();
    setState(Processing);
    auto *job = new FamilySearchPinPersonJob(this);
    job->setLocalPerson(local);
    job->setFamilySearchID(familySearchID);
    queue(job);
}

void FamilySearchPersonStatusController::rejectAllMatchResultsAsBadMatches()
{
    Person *local = person();
    // The list shown is what gets rejected, so this is limited to the state in which matches are
    // on offer.
    if (!local || m_state != MatchQueryResultsAvailable)
        return;
    QStringList ids;
    for (const FamilySearchMatchResult &result : m_matchQueryResults)
        ids.append(result.personEntry.familySearchID);
    // Stored on the person, so the next check passes these identifiers on and the same matches
    // stay out. The state is set below without asking the service again.
    local->addFamilySearchIDsToKnownBadPersonMatches(ids);
    m_matchQueryResults.clear();
    setState(NotFound);
}

void FamilySearchPersonStatusController::unpinPerson()
{
    Person *local = person();
    if (!local || local->familySearchID().isEmpty())
        return;
    // The mark is cleared before the link, because changing the link can start a check through the
    // observer, and the old version should be gone by then.
    local->setFamilySearchVersionMarkedCurrent(QString());
    local->setFamilySearchID(QString());
    // Skipped when the observer has already checked the now empty link; otherwise, as after stop,
    // the check starts here.
    if (m_checkedID != local->familySearchID())
        check();
}

void FamilySearchPersonStatusController::setVersionToCurrent()
{
    Person *local = person();
    if (!local || m_state != PinnedAndUpdated || !m_entry)
        return;
    // With a mark of "1700" and an entry modified at 1800, the mark becomes "1800", so the next
    // check finds the two equal and gives Pinned, the state set here without a new request.
    local->setFamilySearchVersionMarkedCurrent(QString::number(m_entry->modified));
    setState(Pinned);
}
