/*
 * Runs the comparison of a local person with a person of the FamilySearch tree, and the merge of
 * two persons of that tree. The compare controller holds the entry last read and follows one job
 * at a time in m_job; after an edit of the tree's person, accepted or refused, the entry is
 * dropped and read again. Visible changes go through tellDelegate(), which rebuilds the section
 * rows before the delegate looks at them. Questions to the user are asynchronous: what is to be
 * sent waits under a request number until the answer brings that number back. The merge controller
 * runs its own chain of read, analysis, decision, reason and merge, and reports its end once
 * through finished().
 */
#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Model/UndoStep.h"

#include "platform/Localization.h"

#include <QUrl>

#include <algorithm>

namespace {

QString text(const char *key)
{
    return L(FamilySearchMessages::Table, key);
}

// Ties together the names one event goes by: the section's identifier, the service's fact type,
// the local event's identifier and the key of the title. Taking, sending and removing values all
// look the event up here, and so do the titles of merge entries.
struct EventSection
{
    const char *identifier;
    const char *type;
    const char *localIdentifier;
    const char *titleKey;
};

// The order here is the order in which the event sections are first added to the view. A new event
// also needs its entry in sourceReferenceTagForSection(), which keeps a table of its own.
constexpr EventSection eventSections[] = {
    {"birth", FamilySearchTypes::Birth, ModelKeys::PersonEventBirthIdentifier, "_CompareSection_Birth"},
    {"christening", FamilySearchTypes::Christening, ModelKeys::PersonEventChristeningIdentifier,
        "_CompareSection_Christening"},
    {"death", FamilySearchTypes::Death, ModelKeys::PersonEventDeathIdentifier, "_CompareSection_Death"},
    {"burial", FamilySearchTypes::Burial, ModelKeys::PersonEventBurialIdentifier, "_CompareSection_Burial"},
};

// Null means that the identifier names no event, which is how callers tell events from names,
// gender and relatives. The pointer leads into the constant table and stays valid.
const EventSection *eventSection(const QString &identifier)
{
    for (const EventSection &section : eventSections) {
        if (identifier == QLatin1String(section.identifier))
            return &section;
    }
    return nullptr;
}

QString genderText(int gender)
{
    switch (gender) {
    case PersonFamilySearchEntry::Male:
        return text("_Compare_Gender_Male");
    case PersonFamilySearchEntry::Female:
        return text("_Compare_Gender_Female");
    default:
        return text("_Compare_Gender_Unknown");
    }
}

QImage image(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
}

// The colour of a value the other side lacks or holds otherwise.
const QColor differingColor(150, 30, 30);

} // namespace

// With a local person linked to "A" and no id given, "A" is compared. With "B" given, the pair is
// a match that can be rejected, and so it is for a local person without any link.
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
    // A local person alone is compared with the person it is linked to; an unlinked person with a
    // person of the tree is a match the user may reject.
    if (m_familySearchID.isEmpty() && localPerson)
        m_familySearchID = localPerson->familySearchID();
    else if (localPerson && !m_familySearchID.isEmpty() && localPerson->familySearchID() != m_familySearchID)
        m_rejectable = true;
    // Builds the rows without telling the delegate, which should not be called from inside the
    // constructor. Nothing is read from the service until update().
    rebuildSections();
}

FamilySearchPersonCompareController::~FamilySearchPersonCompareController()
{
    cancelJob();
    // A merge still waiting for the user gives up: nothing is sent.
    if (m_mergeController) {
        // cancelMerge() emits finished() at once, and the connected closure would then work on a
        // controller that is being destroyed. The connection therefore has to go first.
        m_mergeController->disconnect(this);
        if (m_mergeController->isWaitingForDecision())
            m_mergeController->cancelMerge();
    }
}

// A person whose isAlive() is false counts as none. Methods fetch the person through here each
// time instead of using m_localPerson, since it can be deleted while a job runs or a question is
// open.
Person *FamilySearchPersonCompareController::localPerson() const
{
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

// Changes the local side only: the entry read from the service stays. The match also stops being
// rejectable, which setLocalPersonFromRejectableMatch() has to undo afterwards.
void FamilySearchPersonCompareController::setLocalPerson(Person *person)
{
    if (person == localPerson())
        return;
    m_localPerson = person;
    m_context = person ? person->managedObjectContext() : nullptr;
    m_rejectable = false;
    didChangeValueForKey(QStringLiteral("localPerson"));
    tellDelegate();
}

void FamilySearchPersonCompareController::setLocalPersonFromRejectableMatch(Person *person)
{
    setLocalPerson(person);
    // Set after setLocalPerson(), which clears it. The delegate is then told again, because the
    // first call went out with the old flag, or not at all when the person was already the local
    // one.
    m_rejectable = person != nullptr;
    tellDelegate();
}

void FamilySearchPersonCompareController::setFamilySearchID(const QString &familySearchID)
{
    if (familySearchID == m_familySearchID)
        return;
    // The answer to a read of the former person must not be taken for the new one, so that job is
    // dropped before the id changes.
    cancelJob();
    m_familySearchID = familySearchID;
    // A failure belonged to the former id; left set, it would keep update() from reading the new
    // person. The read itself waits for that call.
    m_readFailed = false;
    m_document = {};
    setEntry(std::nullopt);
}

// Judges the link against the id asked for, so it works before an entry has been read. A person
// linked to "A" is LinkedToAnother while "B" is compared, and LinkedTogether with "A" or with no
// id at all.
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

// Processing comes first, even when an entry is already held. After that the entry's own id
// counts, not the id asked for.
int FamilySearchPersonCompareController::familySearchSideState() const
{
    if (m_job || m_mergeController)
        return Processing;
    if (!m_entry)
        return NoPerson;
    Person *local = localPerson();
    if (local && local->familySearchID() == m_entry->familySearchID)
        return LinkedTogether;
    if (local && !local->familySearchID().isEmpty())
        return LinkedToAnother;
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    // The tree's person may already belong to another local person than the one shown. It then
    // counts as LinkedToAnother, which keeps pinLocalPersonToFamilySearchPerson() from linking it
    // a second time.
    Person *other = context ? context->personForFamilySearchID(m_entry->familySearchID) : nullptr;
    return other && other != local ? LinkedToAnother : Unlinked;
}

// Forgets the entry, its relatives and an earlier failure without telling the delegate. Callers go
// on to update(), which starts the new read and tells it.
void FamilySearchPersonCompareController::flushPersonEntryCache()
{
    cancelJob();
    m_readFailed = false;
    m_entry.reset();
    m_document = {};
}

void FamilySearchPersonCompareController::update()
{
    // A read starts only when there is neither an entry nor a job nor an earlier failure.
    // m_readFailed keeps a failed read from being repeated on each call; flushPersonEntryCache()
    // and setFamilySearchID() clear it.
    if (!m_entry && !m_job && !m_readFailed && !m_familySearchID.isEmpty() && m_coordinator) {
        auto *job = new FamilySearchPersonReadJob(this);
        job->setFamilySearchID(m_familySearchID);
        startJob(job);
        return;
    }
    tellDelegate();
}

void FamilySearchPersonCompareController::startJob(FamilySearchJob *job)
{
    job->setParent(this);
    // The job has to be m_job before it is queued, because the handlers ignore every other job.
    // The delegate is told in between, so the rows are rebuilt without their send buttons while
    // the job runs.
    m_job = job;
    tellDelegate();
    if (m_coordinator)
        m_coordinator->addJobToQueAndStartWhenReady(job);
}

// Links the two only if neither side has a link yet. The pin job is a read job as well, so its
// answer takes the read path of familySearchJobCompleted() and fills the entry.
void FamilySearchPersonCompareController::pinLocalPersonToFamilySearchPerson()
{
    Person *local = localPerson();
    if (!local || !m_entry || m_job || localSideState() != Unlinked || familySearchSideState() != Unlinked)
        return;
    auto *job = new FamilySearchPinPersonJob(this);
    job->setLocalPerson(local);
    job->setFamilySearchID(m_entry->familySearchID);
    startJob(job);
}

void FamilySearchPersonCompareController::mergeLocalPersonToFamilySearchPerson()
{
    Person *local = localPerson();
    // Both sides have to be linked elsewhere: the local person to "A" while "B" is shown. "A" then
    // survives and "B" is the duplicate. Without a delegate for the merge view nobody could decide
    // the conflicts, so nothing starts.
    if (!local || !m_entry || m_job || m_mergeController || localSideState() != LinkedToAnother
        || familySearchSideState() != LinkedToAnother || !m_mergeGUIDelegate)
        return;
    m_mergeController = new FamilySearchPersonMergeController(
        m_coordinator, local->familySearchID(), *m_entry, m_mergeGUIDelegate, this);
    connect(m_mergeController, &FamilySearchPersonMergeController::finished, this,
        [this](bool merged, const QString &survivorID, const Message &error) {
            // The signal comes from the merge controller itself, so it is deleted later, not here.
            // The pointer is cleared before mergeDidEnd(), because familySearchSideState() says
            // Processing as long as it is set.
            if (m_mergeController)
                m_mergeController->deleteLater();
            m_mergeController = nullptr;
            // An empty error means that the user gave up or is not logged in, and no sheet is
            // shown for either.
            if (!error.isEmpty())
                showError(error, nullptr);
            mergeDidEnd(merged, survivorID);
        });
    QPointer<FamilySearchPersonCompareController> self(this);
    const QString duplicateID = m_entry->familySearchID;
    // The merge controller calls this only after the user has decided the conflicts. Should this
    // controller be gone by then, the merge is cancelled rather than left waiting.
    m_mergeController->setReasonAsker(
        [self, duplicateID](std::function<void(const QString &)> send, std::function<void()> cancelled) {
            if (!self)
                return cancelled();
            self->withReason(text("_Compare_Reason_Merge"), {QStringLiteral("merge")}, {duplicateID},
                std::move(send), std::move(cancelled));
        });
    // The view learns of the running merge first. start() comes last because it can finish at
    // once, and m_mergeController is null after that.
    tellDelegate();
    m_mergeController->start();
}

void FamilySearchPersonCompareController::mergeDidEnd(bool merged, const QString &survivorID)
{
    if (merged) {
        // The duplicate is gone: the local person's own person of the tree is compared now.
        setFamilySearchID(survivorID);
    } else {
        // Not merged: the same person is read afresh.
        flushPersonEntryCache();
    }
    update();
}

// Rejects on the service and locally, or only locally. With the local person linked to "A" and "B"
// rejected, the service is told first and the local record follows when that job completes; an
// unlinked person goes straight to rejectLocally().
void FamilySearchPersonCompareController::rejectMatch()
{
    Person *local = localPerson();
    if (!local || !m_rejectable || m_job)
        return;
    // The id of the entry read goes before the id asked for, which serves as long as nothing has
    // been read.
    const QString rejected = m_entry ? m_entry->familySearchID : m_familySearchID;
    const QString linked = local->familySearchID();
    if (!linked.isEmpty() && !rejected.isEmpty() && linked != rejected && m_coordinator) {
        // Two persons of the tree: the service is told they are not the same person, so that it
        // stops offering one as the other's duplicate.
        withReason(text("_Compare_Reason_NotAMatch"), {QStringLiteral("not-a-match")}, {rejected},
            [this, linked, rejected](const QString &reason) {
                auto *job = new FamilySearchNotAMatchJob(this);
                job->setPersons(linked, rejected, reason);
                startJob(job);
            });
        // Nothing is recorded locally yet. If the user cancels the reason or the service refuses,
        // the match stays as it was.
        return;
    }
    rejectLocally(rejected);
}

// Remembers the id on the local person as one undoable step, then takes that person out of the
// comparison, so that only the tree's person is left. The person is fetched again, as it may have
// been deleted while the job ran.
void FamilySearchPersonCompareController::rejectLocally(const QString &rejected)
{
    Person *local = localPerson();
    if (!local)
        return;
    if (!rejected.isEmpty())
        asOneUndoStep(m_context, text("_Compare_Undo_Reject"),
            [&] { local->addFamilySearchIDToKnownBadPersonMatches(rejected); });
    setLocalPerson(nullptr);
}

void FamilySearchPersonCompareController::createLocalPersonFromFamilySearchPerson()
{
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    if (!context || !m_entry || localPerson() || m_job)
        return;
    // Filled inside the closure and used right after it, which relies on asOneUndoStep() running
    // the closure before it returns.
    Person *created = nullptr;
    asOneUndoStep(context, text("_Compare_Undo_CreateLocalPerson"),
        [&] { created = FamilySearchLocalPersons(context).createLocalPerson(*m_entry); });
    setLocalPerson(created);
}

void FamilySearchPersonCompareController::createFamilySearchPersonFromLocalPerson()
{
    Person *local = localPerson();
    // Only for a person without a link and with no entry on the other side, since otherwise a
    // second person would be added to the tree. The new id is picked up in
    // familySearchJobCompleted().
    if (!local || m_entry || m_job || !local->familySearchID().isEmpty())
        return;
    auto *job = new FamilySearchCreatePersonJob(this);
    job->setLocalPerson(local);
    startJob(job);
}

// MARK: Values

void FamilySearchPersonCompareController::takeFamilySearchValue(
    const QString &identifier, const QString &what)
{
    // The meaning of what depends on the section: "date" or else the place for an event, an index
    // into the entry's names for "names", and nothing for the gender.
    Person *local = localPerson();
    if (!local || !m_entry)
        return;
    ManagedObjectContext *context = local->managedObjectContext();
    if (const EventSection *kind = eventSection(identifier)) {
        const FamilySearchFact *fact = m_entry->factOfType(QLatin1String(kind->type));
        if (!fact)
            return;
        const bool date = what == QLatin1String("date");
        // The two flags say which half of the fact is taken, so the local event's other half is
        // left alone.
        asOneUndoStep(context, text(date ? "_Compare_Undo_TakeDate" : "_Compare_Undo_TakePlace"),
            [&] { FamilySearchLocalPersons(context).applyFactToLocalPerson(*fact, local, date, !date); });
    } else if (identifier == QLatin1String("gender")) {
        asOneUndoStep(context, text("_Compare_Undo_TakeGender"), [&] { local->setGender(m_entry->gender); });
    } else if (identifier == QLatin1String("names")) {
        const int index = what.toInt();
        // Compared by address: preferredName() points into the same list, so this tells the
        // preferred entry from another with equal text. The preferred name replaces the person's
        // own, any other joins the additional names.
        const bool preferred = index >= 0 && index < m_entry->names.size()
            && &m_entry->names.at(index) == m_entry->preferredName();
        takeName(index, preferred);
        return;
    }
    tellDelegate();
}

void FamilySearchPersonCompareController::takeName(int index, bool asOwnName)
{
    Person *local = localPerson();
    if (!local || !m_entry || index < 0 || index >= m_entry->names.size())
        return;
    FamilySearchName name = m_entry->names.at(index);
    // A name that has only its full text is split at the last space: "Anna Maria Berg" gives "Anna
    // Maria" and "Berg", and "Anna" alone is a given name without surname. simplified() first
    // removes a trailing space, which would otherwise leave the surname empty.
    if (name.given.isEmpty() && name.surname.isEmpty()) {
        const QString full = name.fullText.simplified();
        const qsizetype space = full.lastIndexOf(QLatin1Char(' '));
        name.given = space < 0 ? full : full.left(space);
        name.surname = space < 0 ? QString() : full.mid(space + 1);
    }
    asOneUndoStep(local->managedObjectContext(), text("_Compare_Undo_TakeName"), [&] {
        if (asOwnName) {
            local->setFirstName(name.given);
            // The given part may hold several names already, so an old middle name must not stay
            // beside it.
            local->setNameMiddle(QString());
            local->setLastName(name.surname);
            local->setNamePrefix(name.prefix);
            local->setNameSuffix(name.suffix);
        } else if (AdditionalName *additional = local->addAdditionName()) {
            additional->setNamePrefix(name.prefix);
            additional->setFirstName(name.given);
            additional->setLastName(name.surname);
            additional->setNameSuffix(name.suffix);
        }
    });
    tellDelegate();
}

void FamilySearchPersonCompareController::askHowToTakeName(int index, QObject *sender)
{
    if (!m_entry || index < 0 || index >= m_entry->names.size() || !localPerson())
        return;
    // The service's name may replace the person's own or join its other names.
    if (!m_delegate) {
        // With nobody to ask, the default of takeFamilySearchValue() decides: preferred replaces,
        // others are added.
        takeFamilySearchValue(QStringLiteral("names"), QString::number(index));
        return;
    }
    // The index goes along as user data and comes back in alertDidSelectOptionAtIndex().
    m_delegate->familySearchPersonCompareControllerWantsAlert(this,
        text("_Compare_TakeName_Question").arg(m_entry->names.at(index).displayText()),
        {text("_Compare_TakeName_Replace"), text("_Compare_TakeName_Add")}, {},
        {QStringLiteral("replace"), QStringLiteral("add")}, sender, this, index);
}

void FamilySearchPersonCompareController::alertDidSelectOptionAtIndex(
    int, const QVariant &optionUserData, const QVariant &userData)
{
    const QString how = optionUserData.toString();
    // Any other answer changes nothing. takeName() checks entry and index again, since the entry
    // may have been dropped while the alert was open.
    if (how == QLatin1String("replace") || how == QLatin1String("add"))
        takeName(userData.toInt(), how == QLatin1String("replace"));
}

void FamilySearchPersonCompareController::removeLocalValue(const QString &identifier, const QString &what)
{
    Person *local = localPerson();
    if (!local)
        return;
    ManagedObjectContext *context = local->managedObjectContext();
    if (const EventSection *kind = eventSection(identifier)) {
        PersonEvent *event = local->firstEventWithIdentifier(QLatin1String(kind->localIdentifier));
        if (!event)
            return;
        // Only the date or the place is emptied; the event itself and its other value stay.
        asOneUndoStep(context, text("_Compare_Undo_Remove"), [&] {
            if (what == QLatin1String("date"))
                event->setDate(QString());
            else
                event->setAssignedPlace(nullptr);
        });
    } else if (identifier == QLatin1String("names")) {
        // The local names: 0 the person's own, then its additional names.
        const QList<AdditionalName *> additional = local->additionalNames();
        // Row 1 is the first additional name, at 0 in the list. Row 0 gives -1 and is turned away,
        // so the person's own name cannot be removed here.
        const int index = what.toInt() - 1;
        if (index < 0 || index >= additional.size())
            return;
        asOneUndoStep(context, text("_Compare_Undo_Remove"),
            [&] { local->removeAdditionalName(additional.at(index)); });
    }
    tellDelegate();
}

void FamilySearchPersonCompareController::sendLocalValue(const QString &identifier, const QString &what)
{
    Person *local = localPerson();
    const EventSection *kind = eventSection(identifier);
    if (!local || !m_entry || !kind || m_job)
        return;
    // The local person is turned into an entry first, so that both sides have facts of the same
    // form and can be looked up by the same type.
    const PersonFamilySearchEntry localEntry = FamilySearchLocalPersons::entryForLocalPerson(local);
    const FamilySearchFact *localFact = localEntry.factOfType(QLatin1String(kind->type));
    if (!localFact)
        return;
    // The service's conclusion of that type is replaced; without one a new one is added.
    FamilySearchFact fact;
    // Starting from the service's fact keeps its id, which makes the update replace it, and keeps
    // the half that is not sent. For a fact F1 with 1850 and Ulm, sending the date 1851 sends F1
    // with 1851 and Ulm.
    fact.type = QLatin1String(kind->type);
    if (const FamilySearchFact *existing = m_entry->factOfType(fact.type))
        fact = *existing;
    if (what == QLatin1String("date")) {
        fact.date = localFact->date;
        sendFact(fact, text("_Compare_Reason_SendDate"));
        return;
    }
    fact.place = localFact->place;
    // The standard place belonged to the old text; kept, it would contradict the new one.
    fact.placeDescription.clear();
    fact.placeNormalized.clear();
    if (!m_coordinator)
        return;
    // The service's standard places for the text are offered first.
    auto *search = new FamilySearchPlaceSearchJob(this);
    search->setPlaceName(fact.place);
    // One slot is enough because a search starts only when no other job runs. It is filled before
    // startJob(), since the search's answer needs it.
    m_factWaitingForPlaceSearch = fact;
    startJob(search);
}

// Continues sendLocalValue() once the search is back. Without results the text is sent alone;
// otherwise the fact waits in m_waitingForPlace until the user has chosen.
void FamilySearchPersonCompareController::placeSearchCompleted(FamilySearchPlaceSearchJob *search)
{
    const FamilySearchFact fact = m_factWaitingForPlaceSearch;
    m_factWaitingForPlaceSearch = {};
    if (search->places().isEmpty()) {
        sendFact(fact, text("_Compare_Reason_SendPlace"));
        return;
    }
    // The counter is shared with withReason(), so a number stands for one question, whichever kind
    // it is.
    const int request = ++m_nextReasonRequest;
    m_waitingForPlace.insert(request, fact);
    if (!m_delegate) {
        placeHasBeenSelected(nullptr, request);
        return;
    }
    m_delegate->familySearchPersonCompareControllerWantsUserToSelectPlace(
        this, search->places(), text("_Compare_SelectPlace_Question").arg(fact.place), request, this);
}

void FamilySearchPersonCompareController::placeHasBeenSelected(
    const PlaceFamilySearchEntry *place, const QVariant &userData)
{
    // take() removes the fact, so a second answer to the same question, or an unknown number, does
    // nothing. An answer with no place still sends the fact, with its text only.
    if (!m_waitingForPlace.contains(userData.toInt()))
        return;
    FamilySearchFact fact = m_waitingForPlace.take(userData.toInt());
    if (place && !place->id.isEmpty()) {
        // The text stays as the user wrote it; the standard place goes beside it.
        fact.placeDescription = FamilySearchCoordinator::apiAddress().toString()
            + QStringLiteral("/platform/places/description/")
            + QString::fromLatin1(QUrl::toPercentEncoding(place->id));
        // The full name is preferred; the short one fills in when the service gave none.
        fact.placeNormalized = place->fullName.isEmpty() ? place->name : place->fullName;
    }
    sendFact(fact, text("_Compare_Reason_SendPlace"));
}

void FamilySearchPersonCompareController::sendFact(const FamilySearchFact &fact, const QString &title)
{
    // Checked again because the place question may have been open while the entry was dropped or
    // another job was started.
    if (!m_entry || m_job)
        return;
    // Copied, not read from m_entry later: the entry may be gone or replaced by the time the
    // reason is entered.
    const QString personID = m_entry->familySearchID;
    withReason(title, {QStringLiteral("fact")}, fact.id.isEmpty() ? QStringList() : QStringList {fact.id},
        [this, fact, personID](const QString &reason) {
            auto *job = new FamilySearchPersonUpdateJob(this);
            job->setFamilySearchID(personID);
            job->setFacts({fact}, reason);
            startJob(job);
        });
}

void FamilySearchPersonCompareController::sendLocalName(int localIndex)
{
    Person *local = localPerson();
    if (!local || !m_entry || m_job)
        return;
    const PersonFamilySearchEntry localEntry = FamilySearchLocalPersons::entryForLocalPerson(local);
    if (localIndex < 0 || localIndex >= localEntry.names.size())
        return;
    FamilySearchName name = localEntry.names.at(localIndex);
    // Whether the update replaces or adds depends on the id alone, so only an id taken from the
    // service's entry may be sent.
    name.id.clear();
    if (localIndex == 0) {
        // The person's own name stands for the service's preferred one.
        const FamilySearchName *preferred = m_entry->preferredName();
        // With a preferred name N1 on the service, the person's own name goes out as N1 and
        // replaces it. Without one the id stays empty and the name is added as a birth name.
        name.id = preferred ? preferred->id : QString();
        name.type = preferred && !preferred->type.isEmpty() ? preferred->type
                                                            : QLatin1String(FamilySearchTypes::BirthName);
        name.preferred = true;
    } else {
        // Additional names are added as new ones, whatever names the service already holds.
        name.type = QLatin1String(FamilySearchTypes::AlsoKnownAs);
        name.preferred = false;
    }
    const QString personID = m_entry->familySearchID;
    withReason(text("_Compare_Reason_SendName"), {QStringLiteral("name")},
        name.id.isEmpty() ? QStringList() : QStringList {name.id},
        [this, name, personID](const QString &reason) {
            auto *job = new FamilySearchPersonUpdateJob(this);
            job->setFamilySearchID(personID);
            job->setNames({name}, reason);
            startJob(job);
        });
}

void FamilySearchPersonCompareController::removeFamilySearchName(int index)
{
    if (!m_entry || m_job || index < 0 || index >= m_entry->names.size())
        return;
    const FamilySearchName &name = m_entry->names.at(index);
    // The preferred name is replaced, never removed: a person of the tree keeps one.
    if (name.id.isEmpty() || &name == m_entry->preferredName())
        return;
    // Both ids are copied before the question, because name refers into m_entry, which may be
    // replaced while the user types.
    const QString personID = m_entry->familySearchID;
    const QString nameID = name.id;
    withReason(text("_Compare_Reason_RemoveName"), {QStringLiteral("name")}, {nameID},
        [this, personID, nameID](const QString &reason) {
            auto *job = new FamilySearchDeleteConclusionJob(this);
            job->setConclusion(personID, nameID, reason);
            startJob(job);
        });
}

void FamilySearchPersonCompareController::sendLocalGender()
{
    Person *local = localPerson();
    // An equal gender is not sent, so no reason is asked for a change that would change nothing.
    if (!local || !m_entry || m_job || local->gender() == m_entry->gender)
        return;
    const QString personID = m_entry->familySearchID;
    const int gender = local->gender();
    withReason(text("_Compare_Reason_SendGender"), {QStringLiteral("gender")}, {},
        [this, personID, gender](const QString &reason) {
            auto *job = new FamilySearchPersonUpdateJob(this);
            job->setFamilySearchID(personID);
            job->setGender(gender, reason);
            startJob(job);
        });
}

namespace {

// The other parent beside parent in the local family of child, when linked to the tree.
QString otherLinkedParent(Person *parent, Person *child)
{
    // The first family of the child with this parent as man or woman decides, and later ones are
    // not looked at. The result is empty when that family has no partner or the partner is not
    // linked.
    for (Family *family : child->familiesWithPersonAsChild()) {
        if (family->man() != parent && family->woman() != parent)
            continue;
        Person *other = family->partnerForPerson(parent);
        return other ? other->familySearchID() : QString();
    }
    return QString();
}

} // namespace

void FamilySearchPersonCompareController::sendLocalRelationship(const QString &identifier, Person *relative)
{
    Person *local = localPerson();
    if (!local || !m_entry || m_job || !relative || relative->familySearchID().isEmpty())
        return;
    // Only ids go into the closures below, not the persons: a local person may be deleted before
    // the reason is entered.
    const QString me = m_entry->familySearchID;
    const QString them = relative->familySearchID();
    // The service names the husband and the father first; the local persons' genders say who is.
    const auto isFemale = [](Person *person) {
        return person->gender() == PersonFamilySearchEntry::Female;
    };
    // Chosen now, run later: it fills the job once the reason is known, so both kinds of
    // relationship share the same question and start.
    std::function<void(FamilySearchCreateRelationshipJob *, const QString &)> describe;
    if (identifier == QLatin1String("partners")) {
        // The relative goes first when it is male or the local person is female. If both are of
        // unknown gender, the local person goes first.
        const bool themFirst = relative->gender() == PersonFamilySearchEntry::Male || isFemale(local);
        describe = [me, them, themFirst](FamilySearchCreateRelationshipJob *job, const QString &reason) {
            job->setCouple(themFirst ? them : me, themFirst ? me : them, reason);
        };
    } else if (identifier == QLatin1String("parents") || identifier == QLatin1String("children")) {
        // The section says what the relative is: under "parents" the relative is the parent and
        // the local person the child, under "children" the other way round.
        const bool asParent = identifier == QLatin1String("parents");
        Person *parent = asParent ? relative : local;
        Person *child = asParent ? local : relative;
        const QString parentID = asParent ? them : me;
        const QString childID = asParent ? me : them;
        // The other parent of the local family goes along when it is linked too.
        const QString otherID = otherLinkedParent(parent, child);
        // For a female parent P2 whose partner is P1, the father is P1 and the mother P2. A parent
        // of unknown gender takes the father's place. An empty id for the other parent is left out
        // by setChildAndParents().
        const QString father = isFemale(parent) ? otherID : parentID;
        const QString mother = isFemale(parent) ? parentID : otherID;
        describe = [father, mother, childID](FamilySearchCreateRelationshipJob *job, const QString &reason) {
            job->setChildAndParents(father, mother, childID, reason);
        };
    } else {
        return;
    }
    withReason(text("_Compare_Reason_SendRelationship"), {QStringLiteral("relationship")}, {},
        [this, describe](const QString &reason) {
            auto *job = new FamilySearchCreateRelationshipJob(this);
            describe(job, reason);
            startJob(job);
        });
}

void FamilySearchPersonCompareController::removeFamilySearchRelationship(
    const QString &identifier, const QString &relationshipID)
{
    if (!m_entry || m_job || relationshipID.isEmpty())
        return;
    // Parents and children both hang on child-and-parents relationships, partners on couples. Two
    // parents named by one relationship carry the same id in their rows, so removing either row
    // deletes the relationship that names both.
    const bool couple = identifier == QLatin1String("partners");
    withReason(text("_Compare_Reason_RemoveRelationship"), {QStringLiteral("relationship")}, {relationshipID},
        [this, couple, relationshipID](const QString &reason) {
            auto *job = new FamilySearchDeleteRelationshipJob(this);
            if (couple)
                job->setCouple(relationshipID, reason);
            else
                job->setChildAndParents(relationshipID, reason);
            startJob(job);
        });
}

int FamilySearchPersonCompareController::sourceReferenceTagForSection(const QString &identifier)
{
    namespace Tags = FamilySearchSourceReferenceTags;
    static const QHash<QString, int> tags {{QStringLiteral("names"), Tags::Name},
        {QStringLiteral("gender"), Tags::Gender}, {QStringLiteral("birth"), Tags::Birth},
        {QStringLiteral("christening"), Tags::Christening}, {QStringLiteral("death"), Tags::Death},
        {QStringLiteral("burial"), Tags::Burial}};
    // An identifier without an entry, such as that of a relatives section, gives 0.
    return tags.value(identifier);
}

void FamilySearchPersonCompareController::showSourceReferences(const QString &identifier)
{
    if (!m_entry || !m_delegate)
        return;
    // The mask passed on holds all the tags except the section's own.
    m_delegate->familySearchPersonCompareControllerWantsToDisplaySourceReferences(this,
        FamilySearchSourceReferenceTags::All & ~sourceReferenceTagForSection(identifier),
        m_entry->familySearchID, localPerson());
}

void FamilySearchPersonCompareController::removeFamilySearchValue(const QString &identifier)
{
    const EventSection *kind = eventSection(identifier);
    const FamilySearchFact *fact = m_entry && kind ? m_entry->factOfType(QLatin1String(kind->type)) : nullptr;
    // A fact without an id cannot be named in a delete request, so nothing is asked. The
    // conclusion goes as a whole, date and place together.
    if (!fact || fact->id.isEmpty() || m_job)
        return;
    const QString personID = m_entry->familySearchID;
    const QString conclusionID = fact->id;
    withReason(text("_Compare_Reason_Remove"), {QStringLiteral("fact")}, {conclusionID},
        [this, personID, conclusionID](const QString &reason) {
            auto *job = new FamilySearchDeleteConclusionJob(this);
            job->setConclusion(personID, conclusionID, reason);
            startJob(job);
        });
}

// Holds a change back until the user has given a reason, then lets send start the job. The number
// passed as user data leads the answer back to the right closures.
void FamilySearchPersonCompareController::withReason(const QString &title, const QStringList &changeTypes,
    const QStringList &changeIDs, std::function<void(const QString &)> send, std::function<void()> cancelled)
{
    const int request = ++m_nextReasonRequest;
    // Stored before the delegate is called, so an answer given within that very call is found.
    m_waitingForReason.insert(request, {std::move(send), std::move(cancelled)});
    if (!m_delegate) {
        // Nobody can be asked, which counts as cancelled: the change is not sent.
        userReasonEntryWasCancelledWithUserData(request);
        return;
    }
    m_delegate->familySearchPersonCompareControllerWantsUserReason(
        this, title, request, this, m_familySearchID, changeTypes, changeIDs);
}

void FamilySearchPersonCompareController::userReasonHasBeenEntered(
    const std::optional<QString> &reason, const QVariant &userData)
{
    // take() makes an answer count once. For an unknown number it yields an empty change, and
    // nothing is sent. A missing reason is passed on as an empty string.
    const WaitingChange change = m_waitingForReason.take(userData.toInt());
    if (change.send)
        change.send(reason.value_or(QString()));
}

void FamilySearchPersonCompareController::userReasonEntryWasCancelledWithUserData(const QVariant &userData)
{
    // Here only the merge gives a cancelled closure, because its controller has to finish; for the
    // other changes dropping the entry is enough.
    const WaitingChange change = m_waitingForReason.take(userData.toInt());
    if (change.cancelled)
        change.cancelled();
}

// MARK: Jobs

void FamilySearchPersonCompareController::familySearchJobCompleted(FamilySearchJob *job)
{
    // cancelJob() clears m_job, so a late answer of a job that was given up ends here.
    if (job != m_job)
        return;
    // Cleared before anything else, since the branches below may start the next job, and the
    // rebuilt rows offer sending only while no job runs. The job itself stays readable until
    // control is back in the event loop.
    m_job = nullptr;
    job->deleteLater();
    if (auto *created = qobject_cast<FamilySearchCreatePersonJob *>(job)) {
        // The tree's new person becomes the one compared, and is read at once.
        m_familySearchID = created->createdFamilySearchID();
        flushPersonEntryCache();
        update();
        return;
    }
    if (isChangeOfThePerson(job)) {
        // What the service now holds is read again.
        flushPersonEntryCache();
        update();
        return;
    }
    if (auto *search = qobject_cast<FamilySearchPlaceSearchJob *>(job)) {
        // The view leaves its waiting state before the user is asked to choose a place.
        tellDelegate();
        placeSearchCompleted(search);
        return;
    }
    if (auto *notAMatch = qobject_cast<FamilySearchNotAMatchJob *>(job)) {
        rejectLocally(notAMatch->notAMatchID());
        return;
    }
    auto *read = qobject_cast<FamilySearchPersonReadJob *>(job);
    if (!read)
        return;
    // Once linked, the person is no longer a match to reject.
    if (qobject_cast<FamilySearchPinPersonJob *>(job))
        m_rejectable = false;
    if (!read->movedToFamilySearchID().isEmpty()) {
        // Merged on the service: compare with the survivor.
        m_familySearchID = read->movedToFamilySearchID();
        // With the entry gone, update() reads the survivor: asked for "B", which was merged into
        // "A", the comparison goes on with "A".
        m_entry.reset();
        update();
        return;
    }
    // Stored before setEntry(), because the rebuild it sets off takes the relatives from
    // m_document.
    m_document = read->document();
    setEntry(*read->personEntry());
}

void FamilySearchPersonCompareController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    auto *read = qobject_cast<FamilySearchPersonReadJob *>(job);
    // This closes the comparison only if there is no local person to show. With one, the error is
    // shown further down and the local side stays.
    if (read && read->personWasDeleted() && !localPerson()
        && !qobject_cast<FamilySearchPinPersonJob *>(job)) {
        // Nothing is left to compare: once the user has read why, the comparison closes.
        m_readFailed = true;
        tellDelegate();
        QPointer<FamilySearchPersonCompareController> self(this);
        // Runs when the error sheet is dismissed, by which time the controller may be gone, so it
        // goes through the guarded pointer.
        const auto close = [self] {
            if (self && self->m_delegate)
                self->m_delegate->familySearchPersonCompareControllerWantsToClose(self);
        };
        if (m_coordinator)
            m_coordinator->presentErrorSheetForError(error, nullptr, m_windowForErrorSheets, false, close);
        else
            close();
        return;
    }
    showError(error, job);
    // The fact would otherwise stay in its slot with no search left to pick it up.
    if (qobject_cast<FamilySearchPlaceSearchJob *>(job))
        m_factWaitingForPlaceSearch = {};
    if (isChangeOfThePerson(job)) {
        // Refused: the person is read again, so the view shows what the service holds.
        flushPersonEntryCache();
        update();
        return;
    }
    // A refused link says nothing about whether the person can be read, so only a plain read
    // blocks further reads.
    if (read && !qobject_cast<FamilySearchPinPersonJob *>(job))
        m_readFailed = true;
    tellDelegate();
}

// Names the jobs after which the entry is out of date. A new kind of change has to be added here:
// its completion would otherwise fall through to the read branch and return with the old entry
// still shown. The not-a-match job stays out, as it alters none of the values compared.
bool FamilySearchPersonCompareController::isChangeOfThePerson(FamilySearchJob *job)
{
    return qobject_cast<FamilySearchPersonUpdateJob *>(job)
        || qobject_cast<FamilySearchDeleteConclusionJob *>(job)
        || qobject_cast<FamilySearchCreateRelationshipJob *>(job)
        || qobject_cast<FamilySearchDeleteRelationshipJob *>(job);
}

void FamilySearchPersonCompareController::showError(const Message &error, FamilySearchJob *job)
{
    // Not being logged in brings up no sheet here.
    if (m_coordinator && !(error == FamilySearchMessages::notLoggedIn()))
        m_coordinator->presentErrorSheetForError(error, job, m_windowForErrorSheets, false, {});
}

void FamilySearchPersonCompareController::setEntry(std::optional<PersonFamilySearchEntry> entry)
{
    m_entry = std::move(entry);
    // Observers of the key are told once the new entry is in place, and before the delegate.
    didChangeValueForKey(QStringLiteral("familySearchPersonEntry"));
    tellDelegate();
}

void FamilySearchPersonCompareController::cancelJob()
{
    if (FamilySearchJob *job = m_job) {
        // Cleared before cancel(), so that a handler called from inside it sees a job that is no
        // longer current and returns.
        m_job = nullptr;
        job->cancel();
        job->deleteLater();
    }
}

void FamilySearchPersonCompareController::tellDelegate()
{
    // The rows have to be rebuilt first, as the delegate reads them when it is told.
    rebuildSections();
    if (m_delegate)
        m_delegate->familySearchPersonCompareControllerDidUpdate(this);
}

// MARK: Sections

std::shared_ptr<FamilySearchPersonCompareControllerSection> FamilySearchPersonCompareController::section(
    const QString &identifier, const QString &displayName)
{
    // A section is made once and then reused with its rows emptied, so whoever holds the shared
    // pointer keeps seeing the current section, and the order stays that of the first build.
    for (const std::shared_ptr<Section> &section : std::as_const(m_sections)) {
        if (section->identifier == identifier) {
            section->displayName = displayName;
            section->rows.clear();
            return section;
        }
    }
    auto made = std::make_shared<Section>();
    made->identifier = identifier;
    made->displayName = displayName;
    m_sections.append(made);
    return made;
}

// Makes all rows anew from the local person and the entry. A side that is missing gets no cells at
// all, while a side that merely lacks a value gets an empty cell. The actions run later, after
// remote and localEntry are gone, so they capture indexes, identifiers and a guarded pointer, and
// go through methods that check the state again.
void FamilySearchPersonCompareController::rebuildSections()
{
    Person *local = localPerson();
    const PersonFamilySearchEntry *remote = familySearchPersonEntry();
    const std::optional<PersonFamilySearchEntry> localEntry =
        local ? std::optional(FamilySearchLocalPersons::entryForLocalPerson(local)) : std::nullopt;
    // False while a job runs, which takes away the buttons that would change the tree.
    const bool canSend = remote && m_coordinator && m_coordinator->supportsUploadingOfInformation() && !m_job;
    // The service shows no sources of living persons.
    const bool canShowSources = canSend && !remote->isLiving() && m_delegate
        && m_delegate->familySearchPersonCompareControllerCanDisplaySourceReferences(this);
    QPointer<FamilySearchPersonCompareController> self(this);
    // The first service cell of a section opens the source references of what it shows.
    const auto offerSources = [&](Cell *cell, const QString &identifier) {
        if (!canShowSources || !cell)
            return;
        cell->secondOuterButtonImage = image("FamilySearchCompareSourcesIcon");
        cell->secondOuterAction = [self, identifier](QObject *) {
            if (self)
                self->showSourceReferences(identifier);
        };
    };

    // Colours a value as differing only where the caller says so; the sections decide for
    // themselves what counts as a difference.
    const auto makeCell = [](const QString &value, const QString &subtitle, bool differs) {
        auto cell = std::make_shared<Cell>();
        cell->displayString = value;
        cell->displaySubtitle = subtitle;
        cell->displayStringColor = differs ? differingColor : QColor(Qt::black);
        return cell;
    };

    // Names: the preferred names side by side, then the other names.
    {
        auto names = section(QStringLiteral("names"), text("_CompareSection_Names"));
        QList<FamilySearchName> localNames = localEntry ? localEntry->names : QList<FamilySearchName>();
        // Leads from a row to the place in remote->names, with the preferred name moved to the
        // front: if the second of three is preferred, the order is 1, 0, 2. The actions need that
        // place, not the row.
        QList<int> remoteOrder;
        if (remote) {
            const FamilySearchName *preferred = remote->preferredName();
            for (int i = 0; i < remote->names.size(); ++i) {
                if (&remote->names.at(i) == preferred)
                    remoteOrder.prepend(i);
                else
                    remoteOrder.append(i);
            }
        }
        const qsizetype count = std::max(localEntry ? localNames.size() : 0, remote ? remoteOrder.size() : 0);
        // At least one row is made, so an empty section still shows its cells.
        for (qsizetype i = 0; i < std::max<qsizetype>(count, 1); ++i) {
            auto row = std::make_shared<Row>();
            row->localCellIndent = i > 0 ? 1 : 0;
            row->familySearchCellIndent = i > 0 ? 1 : 0;
            const QString localText = i < localNames.size() ? localNames.at(i).displayText() : QString();
            const QString remoteText = remote && i < remoteOrder.size()
                ? remote->names.at(remoteOrder.at(i)).displayText()
                : QString();
            if (localEntry) {
                // Names are compared row by row, so the same name standing in another row still
                // counts as different.
                row->localCell = makeCell(localText, QString(), remote && localText != remoteText);
                // Row 0 holds the person's own name and gets no remove button. The row number is
                // passed on as it is, since removeLocalValue() counts the same way.
                if (i > 0 && !localText.isEmpty()) {
                    row->localCell->outerButtonImage = image("FamilySearchCompareRemoveIcon");
                    row->localCell->outerAction = [self, i](QObject *) {
                        if (self)
                            self->removeLocalValue(QStringLiteral("names"), QString::number(i));
                    };
                }
                if (canSend && !localText.isEmpty() && localText != remoteText) {
                    row->localCell->innerButtonImage = image("FamilySearchCompareTakeRightIcon");
                    row->localCell->innerAction = [self, i](QObject *) {
                        if (self)
                            self->sendLocalName(int(i));
                    };
                }
            }
            if (remote) {
                row->familySearchCell =
                    makeCell(remoteText, QString(), localEntry && localText != remoteText);
                // -1 marks a row for which the service has no name; the buttons below are then
                // left out.
                const int index = i < remoteOrder.size() ? remoteOrder.at(i) : -1;
                if (localEntry && !remoteText.isEmpty() && localText != remoteText) {
                    row->familySearchCell->innerButtonImage = image("FamilySearchCompareTakeLeftIcon");
                    row->familySearchCell->innerAction = [self, index](QObject *sender) {
                        if (self)
                            self->askHowToTakeName(index, sender);
                    };
                }
                // Row 0, where a preferred name stands, gets no remove button;
                // removeFamilySearchName() would turn that name away as well.
                if (canSend && i > 0 && index >= 0 && !remote->names.at(index).id.isEmpty()) {
                    row->familySearchCell->outerButtonImage = image("FamilySearchCompareRemoveIcon");
                    row->familySearchCell->outerAction = [self, index](QObject *) {
                        if (self)
                            self->removeFamilySearchName(index);
                    };
                }
                if (i == 0)
                    offerSources(row->familySearchCell.get(), QStringLiteral("names"));
            }
            names->rows.append(row);
        }
    }

    // Gender.
    {
        auto gender = section(QStringLiteral("gender"), text("_CompareSection_Gender"));
        auto row = std::make_shared<Row>();
        // Without both sides there is nothing to differ from, so a lone value is neither coloured
        // nor given a button.
        const bool differs = localEntry && remote && localEntry->gender != remote->gender;
        if (localEntry) {
            row->localCell = makeCell(genderText(localEntry->gender), QString(), differs);
            if (differs && canSend) {
                row->localCell->innerButtonImage = image("FamilySearchCompareTakeRightIcon");
                row->localCell->innerAction = [self](QObject *) {
                    if (self)
                        self->sendLocalGender();
                };
            }
        }
        if (remote) {
            row->familySearchCell = makeCell(genderText(remote->gender), QString(), differs);
            if (differs) {
                row->familySearchCell->innerButtonImage = image("FamilySearchCompareTakeLeftIcon");
                row->familySearchCell->innerAction = [self](QObject *) {
                    if (self)
                        self->takeFamilySearchValue(QStringLiteral("gender"), QString());
                };
            }
            offerSources(row->familySearchCell.get(), QStringLiteral("gender"));
        }
        gender->rows.append(row);
    }

    // The four events, a row for the date and one for the place.
    for (const EventSection &kind : eventSections) {
        auto event = section(QLatin1String(kind.identifier), text(kind.titleKey));
        const QString identifier = QLatin1String(kind.identifier);
        const FamilySearchFact *localFact =
            localEntry ? localEntry->factOfType(QLatin1String(kind.type)) : nullptr;
        const FamilySearchFact *remoteFact = remote ? remote->factOfType(QLatin1String(kind.type)) : nullptr;
        for (const QString &what : {QStringLiteral("date"), QStringLiteral("place")}) {
            const bool isDate = what == QLatin1String("date");
            // Both dates pass through localDateText(), here and for the service's side, so they
            // are compared in the same form as they are shown.
            const QString localText = !localFact ? QString()
                : isDate                         ? FamilySearchLocalPersons::localDateText(localFact->date)
                                                 : localFact->place;
            const QString remoteText = !remoteFact ? QString()
                : isDate                           ? FamilySearchLocalPersons::localDateText(remoteFact->date)
                                                   : remoteFact->place;
            const QString label = text(isDate ? "_Compare_Date" : "_Compare_Place");
            const bool differs = localEntry && remote && localText != remoteText;
            auto row = std::make_shared<Row>();
            if (localEntry) {
                row->localCell = makeCell(localText, label, differs);
                // An empty value can be neither removed nor sent, so the cell stays without
                // buttons.
                if (!localText.isEmpty()) {
                    row->localCell->outerButtonImage = image("FamilySearchCompareRemoveIcon");
                    row->localCell->outerAction = [self, identifier, what](QObject *) {
                        if (self)
                            self->removeLocalValue(identifier, what);
                    };
                    if (differs && canSend) {
                        row->localCell->innerButtonImage = image("FamilySearchCompareTakeRightIcon");
                        row->localCell->innerAction = [self, identifier, what](QObject *) {
                            if (self)
                                self->sendLocalValue(identifier, what);
                        };
                    }
                }
            }
            if (remote) {
                row->familySearchCell = makeCell(remoteText, label, differs);
                // Taking needs a value on the service's side and a local person to receive it.
                if (!remoteText.isEmpty() && differs && local) {
                    row->familySearchCell->innerButtonImage = image("FamilySearchCompareTakeLeftIcon");
                    row->familySearchCell->innerAction = [self, identifier, what](QObject *) {
                        if (self)
                            self->takeFamilySearchValue(identifier, what);
                    };
                }
                // A conclusion is removed as a whole, from its first row.
                if (isDate && remoteFact && !remoteFact->id.isEmpty() && canSend) {
                    row->familySearchCell->outerButtonImage = image("FamilySearchCompareRemoveIcon");
                    row->familySearchCell->outerAction = [self, identifier](QObject *) {
                        if (self)
                            self->removeFamilySearchValue(identifier);
                    };
                }
                if (isDate && remoteFact)
                    offerSources(row->familySearchCell.get(), identifier);
            }
            event->rows.append(row);
        }
    }

    // Relatives: the local ones (a click opens their editor) beside those the service names.
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    // Looks for a name in the document read, then at the local person linked to that id, and falls
    // back to the id itself.
    const auto remoteName = [&](const QString &id) {
        if (const PersonFamilySearchEntry *person = m_document.personWithID(id))
            return person->displayFullName();
        if (Person *linked = context ? context->personForFamilySearchID(id) : nullptr)
            return linked->fullName();
        return id;
    };
    const QString remoteID = remote ? remote->familySearchID : QString();
    // A relative of the tree's person and the relationship that names it.
    struct RemoteRelative
    {
        QString personID;
        QString relationshipID;
    };
    struct Relatives
    {
        const char *identifier;
        const char *titleKey;
        QList<Person *> local;
        QList<RemoteRelative> remote;
        // Used both to list a relative only once and to see whether a local relative is already
        // named by the tree.
        bool has(const QString &id) const
        {
            return std::any_of(remote.cbegin(), remote.cend(),
                [&id](const RemoteRelative &relative) { return relative.personID == id; });
        }
    };
    // The order is relied on below: 0 parents, 1 partners, 2 children.
    Relatives relatives[] = {
        {"parents", "_CompareSection_Parents", local ? local->allParents() : QList<Person *>(), {}},
        {"partners", "_CompareSection_Partners", local ? local->allPartners() : QList<Person *>(), {}},
        {"children", "_CompareSection_Children", local ? local->allChildren() : QList<Person *>(), {}},
    };
    if (remote) {
        for (const FamilySearchChildAndParentsEntry &family : m_document.childAndParents) {
            // A relationship of child C with parents F and M gives the rows F and M when C is
            // compared, and the row C when F is. F and M do not become partners through it;
            // partners come from the couples. A relative named twice keeps the id of the first
            // relationship.
            if (family.child == remoteID) {
                for (const QString &parent : {family.parent1, family.parent2}) {
                    if (!parent.isEmpty() && !relatives[0].has(parent))
                        relatives[0].remote.append({parent, family.familySearchID});
                }
            } else if ((family.parent1 == remoteID || family.parent2 == remoteID) && !family.child.isEmpty()
                && !relatives[2].has(family.child)) {
                relatives[2].remote.append({family.child, family.familySearchID});
            }
        }
        for (const FamilySearchCoupleEntry &couple : m_document.couples) {
            // The other half of the couple, or empty when the person compared is not part of it.
            const QString other = couple.person1 == remoteID ? couple.person2
                : couple.person2 == remoteID                 ? couple.person1
                                                             : QString();
            if (!other.isEmpty() && !relatives[1].has(other))
                relatives[1].remote.append({other, couple.familySearchID});
        }
    }
    for (const Relatives &kind : relatives) {
        auto list = section(QLatin1String(kind.identifier), text(kind.titleKey));
        const QString identifier = QLatin1String(kind.identifier);
        const qsizetype count = std::max(kind.local.size(), kind.remote.size());
        // Relatives stand side by side by position and are not matched to each other, which is why
        // their cells are not coloured as differing.
        for (qsizetype i = 0; i < std::max<qsizetype>(count, 1); ++i) {
            auto row = std::make_shared<Row>();
            if (localEntry) {
                // value() gives null past the end of the list, where the tree names more relatives
                // than there are locally.
                Person *relative = kind.local.value(i);
                row->localCell = makeCell(relative ? relative->fullName() : QString(),
                    relative ? relative->familySearchID() : QString(), false);
                if (relative) {
                    // The raw pointer to the relative is of use only while its context exists, so
                    // the actions test the guarded context before they ask the relative whether it
                    // is alive.
                    QPointer<ManagedObjectContext> relativeContext = relative->managedObjectContext();
                    row->localCell->cellAction = [self, relative, relativeContext](QObject *) {
                        if (self && relativeContext && relative->isAlive() && self->m_delegate)
                            self->m_delegate->familySearchPersonCompareControllerRequestsEditForObject(
                                self, relative);
                    };
                    // A relative linked to the tree that the tree does not name here can be sent.
                    const QString linked = relative->familySearchID();
                    // A relative linked to the very person compared is left out, as it would be
                    // sent as a relative of itself.
                    if (canSend && !linked.isEmpty() && linked != remoteID && !kind.has(linked)) {
                        row->localCell->innerButtonImage = image("FamilySearchCompareTakeRightIcon");
                        row->localCell->innerAction = [self, identifier, relative, relativeContext](
                                                          QObject *) {
                            if (self && relativeContext && relative->isAlive())
                                self->sendLocalRelationship(identifier, relative);
                        };
                    }
                }
            }
            if (remote) {
                // Past the end this is an entry with empty ids, which gives an empty cell without
                // a button.
                const RemoteRelative relative = kind.remote.value(i);
                const QString &id = relative.personID;
                row->familySearchCell = makeCell(id.isEmpty() ? QString() : remoteName(id), id, false);
                if (canSend && !relative.relationshipID.isEmpty()) {
                    row->familySearchCell->outerButtonImage = image("FamilySearchCompareRemoveIcon");
                    const QString relationshipID = relative.relationshipID;
                    row->familySearchCell->outerAction = [self, identifier, relationshipID](QObject *) {
                        if (self)
                            self->removeFamilySearchRelationship(identifier, relationshipID);
                    };
                }
            }
            list->rows.append(row);
        }
    }
}

// MARK: Merging

FamilySearchPersonMergeController::FamilySearchPersonMergeController(FamilySearchCoordinator *coordinator,
    const QString &survivorID, const PersonFamilySearchEntry &duplicate,
    FamilySearchPersonMergeControllerGUIDelegate *guiDelegate, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_survivorID(survivorID)
    , m_duplicate(duplicate)
    , m_guiDelegate(guiDelegate)
{
    // Until the survivor has been read, its id is all that is known of it. The merge view gets at
    // least that.
    m_survivor.familySearchID = survivorID;
}

FamilySearchPersonMergeController::~FamilySearchPersonMergeController()
{
    // Gives up a running job without emitting finished().
    if (FamilySearchJob *job = m_job) {
        job->cancel();
        job->deleteLater();
    }
}

// First step of the chain: the survivor is read here, and familySearchJobCompleted() goes on with
// the analysis. Without a coordinator the merge ends at once, so finished() can arrive before this
// returns.
void FamilySearchPersonMergeController::start()
{
    if (!m_coordinator)
        return finish(false);
    auto *read = new FamilySearchPersonReadJob(this);
    read->setParent(this);
    read->setFamilySearchID(m_survivorID);
    m_job = read;
    m_coordinator->addJobToQueAndStartWhenReady(read);
}

// Takes the chain one step further, depending on the job that ended: the read starts the analysis,
// the analysis hands over to the user, and the merge ends it.
void FamilySearchPersonMergeController::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    if (auto *analysis = qobject_cast<FamilySearchMergeAnalysisJob *>(job)) {
        m_duplicateResources = analysis->duplicateResources();
        // Set before the view is called: the user's decision is accepted only while waiting, and
        // may come from within that call. cancelMerge() below depends on it too.
        m_waiting = true;
        if (m_guiDelegate)
            m_guiDelegate->presentMergeGUIForMergeController(
                this, analysis->conflicts(), m_survivor, m_duplicate);
        else
            cancelMerge();
        return;
    }
    if (auto *read = qobject_cast<FamilySearchPersonReadJob *>(job)) {
        if (read->personEntry())
            m_survivor = *read->personEntry();
        auto *analysis = new FamilySearchMergeAnalysisJob(this);
        analysis->setParent(this);
        analysis->setPersons(m_survivorID, m_duplicate.familySearchID);
        m_job = analysis;
        m_coordinator->addJobToQueAndStartWhenReady(analysis);
        return;
    }
    // Neither analysis nor read, so this is the merge job itself, sent by
    // continueMergeWithConflicts().
    finish(true);
}

void FamilySearchPersonMergeController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    // Not being logged in is passed on as an empty error, which the compare controller treats like
    // a merge the user gave up.
    finish(false, error == FamilySearchMessages::notLoggedIn() ? Message() : error);
}

void FamilySearchPersonMergeController::continueMergeWithConflicts(
    const QList<FamilySearchPersonMergeControllerConflict> &conflicts)
{
    // Accepts one decision: a second call, or one after cancelMerge(), finds m_waiting cleared and
    // does nothing.
    if (!m_waiting || m_finished)
        return;
    m_waiting = false;
    if (!m_coordinator)
        return finish(false);
    // The duplicate's values come over; a conflict decided for the duplicate replaces the survivor's.
    QList<FamilySearchMergeResourceEntry> toCopy = m_duplicateResources;
    QList<FamilySearchMergeResourceEntry> toDelete;
    for (const FamilySearchPersonMergeControllerConflict &conflict : conflicts) {
        if (!conflict.keepDuplicateVersion)
            continue;
        toCopy.append(conflict.duplicateFamilySearchResourceEntry);
        toDelete.append(conflict.survivorFamilySearchResourceEntry);
    }
    QPointer<FamilySearchPersonMergeController> self(this);
    // May run long after this method has returned, so it holds copies of the lists and checks
    // controller, state and coordinator again.
    const auto send = [self, toCopy, toDelete](const QString &reason) {
        if (!self || self->m_finished)
            return;
        if (!self->m_coordinator)
            return self->finish(false);
        auto *merge = new FamilySearchMergeJob(self);
        merge->setParent(self);
        merge->setMerge(self->m_survivorID, self->m_duplicate.familySearchID, toCopy, toDelete, reason);
        self->m_job = merge;
        self->m_coordinator->addJobToQueAndStartWhenReady(merge);
    };
    // Without an asker the merge is sent straight away, with an empty reason.
    if (!m_reasonAsker)
        return send(QString());
    m_reasonAsker(send, [self] {
        if (self)
            self->finish(false);
    });
}

void FamilySearchPersonMergeController::cancelMerge()
{
    // Only a merge still waiting for the user is given up; one being sent goes on.
    if (m_finished || !m_waiting)
        return;
    // Cleared before finish(), whose signal may lead back into this controller.
    m_waiting = false;
    finish(false);
}

// The one place where finished() is emitted. The flag is set before the signal, so a receiver that
// calls back cannot cause a second one. The survivor's id goes along whatever the outcome.
void FamilySearchPersonMergeController::finish(bool merged, const Message &error)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(merged, m_survivorID, error);
}

// Finds the fact behind an entry by its id, the survivor's facts first. Other resources, names
// among them, give null. The pointer leads into m_survivor or m_duplicate and must not outlive
// them.
const FamilySearchFact *FamilySearchPersonMergeController::factFor(
    const FamilySearchMergeResourceEntry &entry) const
{
    for (const PersonFamilySearchEntry *person : {&m_survivor, &m_duplicate}) {
        for (const FamilySearchFact &fact : person->facts) {
            // Without the check for an empty id, an entry with no id would match the first fact
            // that has none.
            if (!fact.id.isEmpty() && fact.id == entry.resourceID)
                return &fact;
        }
    }
    return nullptr;
}

QString FamilySearchPersonMergeController::displayTitleForResourceEntry(
    const FamilySearchMergeResourceEntry &entry) const
{
    // A title of the entry's own goes first. Next comes the event's title, with its date when
    // there is one, as in "Birth: 1850".
    if (!entry.title.isEmpty())
        return entry.title;
    if (const FamilySearchFact *fact = factFor(entry)) {
        for (const EventSection &kind : eventSections) {
            if (fact->type == QLatin1String(kind.type)) {
                const QString date = FamilySearchLocalPersons::localDateText(fact->date);
                return date.isEmpty() ? text(kind.titleKey)
                                      : text(kind.titleKey) + QStringLiteral(": ") + date;
            }
        }
        // For other facts the last part of the type serves as title: a type ending in
        // "/Occupation" shows "Occupation", and one without a slash is shown whole.
        return fact->type.mid(fact->type.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // No fact was found, so the id is the one thing left to show.
    return entry.resourceID;
}

QString FamilySearchPersonMergeController::displaySubtitleForResourceEntry(
    const FamilySearchMergeResourceEntry &entry) const
{
    if (!entry.subtitle.isEmpty())
        return entry.subtitle;
    const FamilySearchFact *fact = factFor(entry);
    // The place tells apart two facts whose titles are alike; what is not a fact has no subtitle.
    return fact ? fact->place : QString();
}

QImage FamilySearchPersonMergeController::displayIconForResourceEntry(
    const FamilySearchMergeResourceEntry &) const
{
    return {};
}

QColor FamilySearchPersonMergeController::displayTitlePlatformColorForResourceEntry(
    const FamilySearchMergeResourceEntry &) const
{
    return Qt::black;
}

QColor FamilySearchPersonMergeController::displaySubtitlePlatformColorForResourceEntry(
    const FamilySearchMergeResourceEntry &) const
{
    return QColor(0, 0, 0, 128);
}
