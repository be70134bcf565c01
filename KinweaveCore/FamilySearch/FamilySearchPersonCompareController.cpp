#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

FamilySearchPersonCompareController::FamilySearchPersonCompareController(Person *localPerson,
    const QString &familySearchID, FamilySearchCoordinator *coordinator,
    FamilySearchPersonCompareControllerDelegateProtocol *delegate, QObject *parent)
    : QObject(parent)
    , m_localPerson(localPerson)
    , m_context(localPerson ? localPerson->managedObjectContext() : nullptr)
    , m_familySearchID(familySearchID)
    , m_coordinator(coordinator)
    , m_delegate(delegate)
{
    // A local person alone is compared with the person it is linked to.
    if (m_familySearchID.isEmpty() && localPerson)
        m_familySearchID = localPerson->familySearchID();
}

FamilySearchPersonCompareController::~FamilySearchPersonCompareController()
{
    cancelJob();
}

Person *FamilySearchPersonCompareController::localPerson() const
{
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

void FamilySearchPersonCompareController::setLocalPerson(Person *person)
{
    if (person == localPerson())
        return;
    m_localPerson = person;
    m_context = person ? person->managedObjectContext() : nullptr;
    didChangeValueForKey(QStringLiteral("localPerson"));
    tellDelegate();
}

void FamilySearchPersonCompareController::setFamilySearchID(const QString &familySearchID)
{
    if (familySearchID == m_familySearchID)
        return;
    cancelJob();
    m_familySearchID = familySearchID;
    m_readFailed = false;
    setEntry(std::nullopt);
}

int FamilySearchPersonCompareController::localSideState() const
{
    Person *local = localPerson();
    if (!local)
        return NoPerson;
    const QString linked = local->familySearchID();
    if (linked.isEmpty())
        return Unlinked;
    return linked == m_familySearchID || m_familySearchID.isEmpty() ? LinkedTogether : LinkedToAnother;
}

int FamilySearchPersonCompareController::familySearchSideState() const
{
    if (m_job)
        return Processing;
    if (!m_entry)
        return NoPerson;
    Person *local = localPerson();
    if (local && local->familySearchID() == m_entry->familySearchID)
        return LinkedTogether;
    if (local && !local->familySearchID().isEmpty())
        return LinkedToAnother;
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    Person *other = context ? context->personForFamilySearchID(m_entry->familySearchID) : nullptr;
    return other && other != local ? LinkedToAnother : Unlinked;
}

void FamilySearchPersonCompareController::flushPersonEntryCache()
{
    cancelJob();
    m_readFailed = false;
    m_entry.reset();
}

void FamilySearchPersonCompareController::update()
{
    if (!m_entry && !m_job && !m_readFailed && !m_familySearchID.isEmpty() && m_coordinator) {
        auto *job = new FamilySearchPersonReadJob(this);
        job->setParent(this);
        job->setFamilySearchID(m_familySearchID);
        m_job = job;
        m_coordinator->addJobToQueAndStartWhenReady(job);
    }
    tellDelegate();
}

void FamilySearchPersonCompareController::pinLocalPersonToFamilySearchPerson()
{
    Person *local = localPerson();
    if (!local || !m_entry || m_job || localSideState() != Unlinked || familySearchSideState() != Unlinked)
        return;
    auto *job = new FamilySearchPinPersonJob(this);
    job->setParent(this);
    job->setLocalPerson(local);
    job->setFamilySearchID(m_entry->familySearchID);
    m_job = job;
    m_coordinator->addJobToQueAndStartWhenReady(job);
    tellDelegate();
}

void FamilySearchPersonCompareController::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    auto *read = static_cast<FamilySearchPersonReadJob *>(job);
    if (!read->movedToFamilySearchID().isEmpty()) {
        // Merged on the service: compare with the survivor.
        m_familySearchID = read->movedToFamilySearchID();
        m_entry.reset();
        update();
        return;
    }
    setEntry(*read->personEntry());
}

void FamilySearchPersonCompareController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    m_readFailed = true;
    if (m_coordinator && !(error == FamilySearchMessages::notLoggedIn()))
        m_coordinator->presentErrorSheetForError(error, job, m_windowForErrorSheets, false, {});
    tellDelegate();
}

void FamilySearchPersonCompareController::setEntry(std::optional<PersonFamilySearchEntry> entry)
{
    m_entry = std::move(entry);
    didChangeValueForKey(QStringLiteral("familySearchPersonEntry"));
    tellDelegate();
}

void FamilySearchPersonCompareController::cancelJob()
{
    if (FamilySearchJob *job = m_job) {
        m_job = nullptr;
        job->cancel();
        job->deleteLater();
    }
}

void FamilySearchPersonCompareController::tellDelegate()
{
    if (m_delegate)
        m_delegate->familySearchPersonCompareControllerDidUpdate(this);
}
