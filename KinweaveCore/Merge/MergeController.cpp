/*
 * Merges a second database or a GEDCOM file into the open one as a state machine: ask for mode,
 * file and perhaps media folder, match, resolve conflicts, apply. A delegate's answer counts only
 * in the state that asked for it. Matching gives each incoming record a decision (add, merge into
 * a target, drop) in timed slices of the event loop, and a question halts it until answered. The
 * open database is written to only in applyMerge, so cancelling earlier just drops the secondary
 * one. m_generation rises on teardown, failure and cancel, which turns callbacks still queued into
 * no-ops.
 */
#include "KinweaveCore/Merge/MergeController.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Merge/FamilyMerge.h"
#include "KinweaveCore/Merge/MergeControllerDatabase.h"
#include "KinweaveCore/Merge/MergeControllerDelegateProtocol.h"
#include "KinweaveCore/Merge/MergeLogging.h"
#include "KinweaveCore/Merge/MergeRecordCopier.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/ProgressWindowProtocol.h"

#include "platform/Localization.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
constexpr char table[] = "CoreMerge";
constexpr StringFolding::Options folding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;
const QString personEntity = QStringLiteral("Person");
const QString familyEntity = QStringLiteral("Family");
const QString sourceEntity = QStringLiteral("Source");
const QString placeEntity = QStringLiteral("Place");

// Makes texts comparable across case, accents and outer blanks: " Zürich" and "zurich " give the
// same result. It serves for keys and comparisons only; the stored text stays as it is.
QString folded(const QString &text)
{
    return StringFolding::fold(text.trimmed(), folding);
}

// The bars keep the four parts apart, so that a county and a place of the same name give different
// keys. Paris in France without county and state becomes the folded Paris, three bars and the
// folded France; a place with all parts empty becomes "|||", which decidePlace does not take as a
// match.
QString placeKey(const Place *place)
{
    return folded(place->place()) + QLatin1Char('|') + folded(place->county()) + QLatin1Char('|')
        + folded(place->state()) + QLatin1Char('|') + folded(place->country());
}

// Built from the title alone, so that sources of one title but different authors share a key;
// decideSource then tells them apart by author. A source without a title has an empty key and is
// not matched by it.
QString sourceKey(const ManagedObject *source)
{
    return folded(source->stringValue(QStringLiteral("title")));
}
} // namespace

// One incoming record and what becomes of it. An item holds bare pointers into both databases and
// is of use only while both are open.
struct MergeController::Item
{
    // A record of the secondary database; target is one of the open database, set only together
    // with a Merge decision.
    ManagedObject *incoming = nullptr;
    QString entityName;
    Decision decision = Decision::Undecided;
    ManagedObject *target = nullptr;
    // Names of the attributes whose incoming value was chosen over the existing one while
    // resolving conflicts; what is not named here is not passed to takeIncomingValue.
    QSet<QString> takeIncoming;
};

namespace {
// The indexes of the open database the matching looks things up in, built once per merge.
struct PrimaryIndex
{
    // Records with the same key are kept side by side: more than one under a key is what leads to
    // a question.
    QHash<QString, QList<Place *>> places;
    QHash<QString, QList<ManagedObject *>> sources;
};
// The index outlives a single merge, so startMatching replaces it whole before the first lookup.
PrimaryIndex &primaryIndex()
{
    static PrimaryIndex index;
    return index;
}
} // namespace

MergeController::MergeController(QObject *parent)
    : QObject(parent)
{
}

MergeController::~MergeController()
{
    teardown();
}

// Ends the merge without telling the delegate. The generation rises first, so that timers and
// conflict completions already queued do nothing, and the items are cleared before the secondary
// database goes, since they point at its records.
void MergeController::teardown()
{
    ++m_generation;
    if (m_query) {
        m_query->teardown();
        m_query.reset();
    }
    if (m_conflicts) {
        m_conflicts->removeAllConflicts();
        delete m_conflicts;
    }
    m_items.clear();
    m_scorer.reset();
    closeSecondary();
    m_delegate = nullptr;
}

void MergeController::closeSecondary()
{
    m_scorer.reset();
    m_secondary.reset();
}

// A context already held in m_primary wins over the delegate's current package. As beginMerge
// stores the result there, the target of a running merge stays the same even if the delegate later
// names another package. Null when there is neither.
ManagedObjectContext *MergeController::mainThreadCoreDataPackageManagedObjectContextForPrimaryDatabase() const
{
    if (m_primary)
        return m_primary;
    if (m_delegate) {
        if (CoreDataPackageController *package = m_delegate->currentCoreDataPackageController())
            return package->managedObjectContext();
    }
    return nullptr;
}

// Null before a file has been opened and again after closeSecondary, so callers have to check it
// outside the matching and applying steps.
ManagedObjectContext *MergeController::secondaryContext() const
{
    return m_secondary ? m_secondary->managedObjectContext() : nullptr;
}

// Starts only from Idle, so a controller runs one merge and a second call does nothing. A missing
// open database is not reported here but once a file is chosen.
void MergeController::beginMerge()
{
    if (m_state != State::Idle)
        return;
    if (!m_primary)
        m_primary = mainThreadCoreDataPackageManagedObjectContextForPrimaryDatabase();
    // The state changes before the delegate is called, here and in the steps below: a delegate
    // that answers from within the call would otherwise be turned away by the state check of the
    // answering method.
    m_state = State::AskingMode;
    if (m_delegate)
        m_delegate->askDelegateForMergeModeForMergeController(this);
}

// The mode is stored unchecked; one that is neither a package nor a GEDCOM file fails only in
// delegateDidSelectFileURL.
void MergeController::delegateDidSelectMergeMode(int mode)
{
    if (m_state != State::AskingMode)
        return;
    m_mode = mode;
    m_state = State::AskingFile;
    if (m_delegate)
        m_delegate->askDelegateForFileURLForMergeMode(mode, this);
}

// Opens the chosen file as the secondary database. A package already holds its records and goes
// straight to matching; a GEDCOM file gets a temporary database, which is filled by importGedcom
// after the question for the media folder.
void MergeController::delegateDidSelectFileURL(const QString &path)
{
    if (m_state != State::AskingFile)
        return;
    Message error;
    // Checked before anything is opened, so that nobody answers a row of questions for a merge
    // that cannot be stored. A missing open database gives the same message.
    if (!m_primary || m_primary->isReadOnly())
        return fail(Message::make(table, "_Merge_Error_ReadOnlyDatabase"));
    if (m_mode == DatabasePackage) {
        m_secondary =
            MergeControllerDatabase::openPackage(path, m_primary->coreDataPackageController(), &error);
        if (!m_secondary)
            return fail(error);
        startMatching();
        return;
    }
    if (m_mode != GedcomFile)
        return fail(Message::make(table, "_Merge_Error_UnknownMode"));
    m_secondary = MergeControllerDatabase::temporaryForGedcomFile(path, &error);
    if (!m_secondary)
        return fail(error);
    m_state = State::AskingMediaFolder;
    // Without a delegate the controller answers its own question with an empty folder, which means
    // an import without media.
    if (m_delegate)
        m_delegate->askDelegateForGedcomMediaFolderURLForMergeController(this, m_secondary.get());
    else
        delegateDidSelectMediaFolderURLForGedcomImport(QString(), m_secondary.get());
}

void MergeController::delegateDidSelectMediaFolderURLForGedcomImport(
    const QString &folder, MergeControllerDatabase *database)
{
    // Comparing the database as well as the state turns away an answer that was meant for another
    // secondary database.
    if (m_state != State::AskingMediaFolder || database != m_secondary.get())
        return;
    database->setGedcomMediaFolder(folder);
    database->setImportsGedcomMedia(!folder.isEmpty());
    importGedcom(database);
}

void MergeController::importGedcom(MergeControllerDatabase *database)
{
    m_state = State::Matching;
    ProgressWindowProtocol *progress =
        m_delegate ? m_delegate->showAndReturnProgressForGedcomImportForMergeController(this) : nullptr;
    if (progress) {
        progress->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GedcomIcon")));
        progress->setHeadlineTextString(L(table, "_Merge_ImportGedcomProgressView_Headline"));
        progress->setInformativeTextString(QFileInfo(database->filePath()).fileName());
        progress->setProgress(-1);
    }
    // Taken before the import because the controller may be destroyed, cancelled or torn down
    // during it. After the import, self has to be tested first, as reading m_generation of a
    // destroyed controller would be invalid, and database must not be touched until all three
    // checks have passed.
    const QPointer<MergeController> self(this);
    const quint64 generation = m_generation;
    Message error;
    bool imported = false;
    {
        GedcomImporter importer(database->managedObjectContext());
        importer.setShouldImportMedia(database->importsGedcomMedia());
        importer.setPathToImportMedia(database->gedcomMediaFolder());
        importer.setProgressWindow(progress);
        imported = importer.importFileAtPath(database->filePath(), &error);
    }
    // The display let events run: the wizard may have gone meanwhile.
    if (!self || generation != m_generation || m_state != State::Matching)
        return;
    // The user sees the file's name; the importer's own text goes along as detail.
    if (!imported) {
        return fail(Message::make(
            table, "_Merge_Error_CannotImportGedcom", QFileInfo(database->filePath()).fileName())
                        .withDetail(error.text()));
    }
    startMatching();
}

// Collects the incoming records, indexes the open database, settles the records known by their
// unique ID and starts the slices. Needs both databases open.
void MergeController::startMatching()
{
    m_state = State::Matching;
    ManagedObjectContext *secondary = secondaryContext();
    m_items.clear();
    // The order matters: a family is matched through the decisions of its partners and children,
    // so persons have to be decided before families.
    for (const QString &entity : {sourceEntity, placeEntity, personEntity, familyEntity}) {
        for (ManagedObject *object : secondary->objectsOfEntity(entity))
            m_items.push_back({object, entity, Decision::Undecided, nullptr, {}});
    }
    PrimaryIndex &index = primaryIndex();
    index = PrimaryIndex();
    for (Place *place : m_primary->objectsOfEntityAs<Place>(placeEntity))
        index.places[placeKey(place)].append(place);
    for (ManagedObject *source : m_primary->objectsOfEntity(sourceEntity))
        index.sources[sourceKey(source)].append(source);
    m_itemIndex.clear();
    m_taken.clear();
    // From here until the items are cleared, m_items neither grows nor shrinks. m_itemIndex,
    // m_next and m_conflictItems store positions in it and rely on that.
    for (size_t i = 0; i < m_items.size(); ++i)
        m_itemIndex.insert(m_items[i].incoming, i);
    // The same record merged before is the same record.
    for (Item &item : m_items) {
        // The entity has to agree as well, because counterpartOf later casts the target to Person
        // without a check. Records settled here are skipped by decide and raise no matching
        // question, yet their targets count as taken for the persons and families still to be
        // matched.
        ManagedObject *same = m_primary->objectForUniqueID(item.incoming->uniqueUuid());
        if (same && same->isAlive() && same->entity() == item.incoming->entity())
            setDecision(item, Decision::Merge, same);
    }
    m_scorer = std::make_unique<PersonMatchScorer>(m_primary);
    // Lets the scorer ask which existing person an incoming one has been merged with. The answer
    // grows as matching goes on: a relative not decided yet has no counterpart.
    m_scorer->setCounterpart([this](const Person *person) { return counterpartOf(person); });
    m_next = 0;
    m_notAsked = 0;
    m_notAskedByEntity.clear();
    if (m_delegate)
        m_delegate->mergeControllerStartedMerging(this);
    scheduleNextSlice();
}

// Queues one slice at most: calls made while one is waiting are dropped. The flag is cleared
// before the slice runs, so that the slice can queue its successor, and also when the generation
// is stale, so that it does not stay set.
void MergeController::scheduleNextSlice()
{
    if (m_sliceScheduled)
        return;
    m_sliceScheduled = true;
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation]() {
        m_sliceScheduled = false;
        if (generation == m_generation)
            runSlice();
    });
}

// Decides records from m_next onwards until the time is used up, a question comes up or the list
// ends. Returning to the event loop between slices keeps the window responsive on large files. The
// time is checked after a record is done, so each slice that decides without a question gets on by
// at least one.
void MergeController::runSlice()
{
    if (m_state != State::Matching)
        return;
    QElapsedTimer timer;
    timer.start();
    while (m_next < m_items.size()) {
        Item &item = m_items[m_next];
        // A question ends the slice; its answer goes on.
        if (!decide(item))
            return;
        reportProgress(item);
        ++m_next;
        // The delegate is called in reportProgress and may have cancelled the merge, which clears
        // m_items; the loop must not go on then.
        if (m_state != State::Matching)
            return;
        if (timer.elapsed() >= m_sliceMilliseconds && m_next < m_items.size()) {
            scheduleNextSlice();
            return;
        }
    }
    // Every record is decided: the conflicts of the merged ones come next.
    m_conflictItems.clear();
    // Only merged records can disagree with an existing one. Merged places are left out, so no
    // conflict is raised for them.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        if (item.decision == Decision::Merge && item.entityName != placeEntity)
            m_conflictItems.push_back(i);
    }
    m_nextConflict = 0;
    m_state = State::ResolvingConflicts;
    askNextConflict();
}

// True means the item has its decision; false means a question was passed to ask and the slice has
// to stop. Items settled by unique ID return at once.
bool MergeController::decide(Item &item)
{
    if (item.decision != Decision::Undecided)
        return true;
    if (item.entityName == personEntity)
        return decidePerson(item);
    if (item.entityName == familyEntity)
        return decideFamily(item);
    if (item.entityName == sourceEntity)
        return decideSource(item);
    return decidePlace(item);
}

// Does not merge by itself however high the score is: one candidate left is enough for a question,
// none means the person is added. Only a match by unique ID spares a person the question.
bool MergeController::decidePerson(Item &item)
{
    QList<PersonMatchCandidate> candidates = m_scorer->candidatesFor(static_cast<Person *>(item.incoming));
    // An existing person takes one incoming person only.
    const QSet<ManagedObject *> &taken = m_taken;
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                         [&](const PersonMatchCandidate &c) { return taken.contains(c.person); }),
        candidates.end());
    if (candidates.isEmpty()) {
        item.decision = Decision::Add;
        return true;
    }
    auto query = std::make_unique<MergeMatchingObjectUserQuery>(this, personEntity, item.incoming);
    for (const PersonMatchCandidate &candidate : std::as_const(candidates))
        query->addCandidate(candidate.person, candidate.score);
    ask(std::move(query));
    return false;
}

// Looks for the couple among the families of a partner already merged. Each partner the incoming
// family names must have a counterpart, and there must be at least one.
bool MergeController::decideFamily(Item &item)
{
    auto *family = static_cast<Family *>(item.incoming);
    auto counterpart = [this](Person *person) {
        return counterpartOf(person);
    };
    Person *man = counterpart(family->man());
    Person *woman = counterpart(family->woman());
    if ((family->man() && !man) || (family->woman() && !woman) || (!man && !woman)) {
        // A partner that came in as a new person has no family here yet.
        item.decision = Decision::Add;
        return true;
    }
    // The incoming children as persons of the open database. Those added as new have no
    // counterpart and so cannot count as shared.
    QSet<Person *> children;
    for (Person *child : family->allChildsInFamily()) {
        if (Person *existing = counterpart(child))
            children.insert(existing);
    }
    QList<QPair<Family *, double>> candidates;
    // One partner's families are enough to search, since a candidate has to contain every known
    // partner anyway.
    Person *known = man ? man : woman;
    for (Family *existing : known->familiesWithPersonAsParent()) {
        // partners compares absent ones too: an incoming family with only a man matches fully a
        // family with that man and no woman. One with that man and some woman passes just as
        // onePartner.
        const bool partners = existing->man() == man && existing->woman() == woman;
        const bool onePartner = (!man || existing->man() == man) && (!woman || existing->woman() == woman);
        if (!onePartner)
            continue;
        int shared = 0;
        const QList<Person *> theirs = existing->allChildsInFamily();
        for (Person *child : theirs) {
            if (children.contains(child))
                ++shared;
        }
        // Dividing by the larger number of children lowers the score for children missing on
        // either side. With 3 existing children, 4 incoming and 2 shared, childScore is 2 / 4 =
        // 0.5, so the score is 0.8 + 0.1 = 0.9 with matching partners and 0.5 + 0.1 = 0.6
        // otherwise. Two families without children count as agreeing, which gives 1.0 or 0.7.
        const int all = std::max<int>(int(theirs.size()), int(family->allChildsInFamily().size()));
        const double childScore = all == 0 ? 1 : double(shared) / double(all);
        const double score = (partners ? 0.8 : 0.5) + 0.2 * childScore;
        if (score >= PersonMatchScorer::questionThreshold)
            candidates.append({existing, score});
    }
    const QSet<ManagedObject *> &taken = m_taken;
    // An existing family that an earlier item merged into is no longer offered, so two incoming
    // families are not joined in it by this matching.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                         [&](const QPair<Family *, double> &c) { return taken.contains(c.first); }),
        candidates.end());
    // Best score first; equal scores keep the order in which the families were found.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const QPair<Family *, double> &a, const QPair<Family *, double> &b) {
            return a.second > b.second;
        });
    if (candidates.isEmpty()) {
        item.decision = Decision::Add;
        return true;
    }
    // Both partners are the same persons: the same couple, no question.
    if (candidates.size() == 1 && man && woman && candidates.first().first->man() == man
        && candidates.first().first->woman() == woman) {
        setDecision(item, Decision::Merge, candidates.first().first);
        return true;
    }
    auto query = std::make_unique<MergeMatchingObjectUserQuery>(this, familyEntity, item.incoming);
    for (const auto &candidate : std::as_const(candidates))
        query->addCandidate(candidate.first, candidate.second);
    ask(std::move(query));
    return false;
}

// Matches by title, then weighs the author: 1.0 for the same, 0.7 for another. Taken sources are
// not filtered out, so several incoming sources may merge into one existing source.
bool MergeController::decideSource(Item &item)
{
    const QList<ManagedObject *> sameTitle = primaryIndex().sources.value(sourceKey(item.incoming));
    const QString author = folded(item.incoming->stringValue(QStringLiteral("author")));
    QList<QPair<ManagedObject *, double>> candidates;
    for (ManagedObject *source : sameTitle) {
        const bool sameAuthor = folded(source->stringValue(QStringLiteral("author"))) == author;
        candidates.append({source, sameAuthor ? 1.0 : 0.7});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const auto &a, const auto &b) { return a.second > b.second; });
    if (candidates.isEmpty() || sourceKey(item.incoming).isEmpty()) {
        item.decision = Decision::Add;
        return true;
    }
    // One source of that title and author: the same source.
    if (candidates.first().second >= 1.0 && (candidates.size() == 1 || candidates[1].second < 1.0)) {
        setDecision(item, Decision::Merge, candidates.first().first);
        return true;
    }
    auto query = std::make_unique<MergeMatchingObjectUserQuery>(this, sourceEntity, item.incoming);
    for (const auto &candidate : std::as_const(candidates))
        query->addCandidate(candidate.first, candidate.second);
    ask(std::move(query));
    return false;
}

// Needs all four parts of the key to agree. One existing place with that key is taken without a
// question, several are offered for choice, and as with sources an existing place may take more
// than one incoming place.
bool MergeController::decidePlace(Item &item)
{
    auto *place = static_cast<Place *>(item.incoming);
    const QList<Place *> same = primaryIndex().places.value(placeKey(place));
    if (same.isEmpty() || placeKey(place) == QLatin1String("|||")) {
        item.decision = Decision::Add;
        return true;
    }
    if (same.size() == 1) {
        setDecision(item, Decision::Merge, same.first());
        return true;
    }
    QList<ManagedObject *> possible;
    for (Place *existing : same)
        possible.append(existing);
    // The first event at the place and the person or family it belongs to go along with the
    // question, to show where the place is used. Both stay null for a place without events, and
    // the owner also for an event of another type.
    ManagedObject *event = nullptr;
    ManagedObject *owner = nullptr;
    const QList<Event *> events = place->events();
    if (!events.isEmpty()) {
        event = events.first();
        if (auto *personEvent = dynamic_cast<PersonEvent *>(event))
            owner = personEvent->person();
        else if (auto *familyEvent = dynamic_cast<FamilyEvent *>(event))
            owner = familyEvent->family();
    }
    ask(std::make_unique<MergeSelectCorrectObjectUserQuery>(this, item.incoming, possible, event, owner));
    return false;
}

// Turns the answer into the decision of the item at m_next and resumes matching. An answer to a
// query that is not the current one, or one that comes a second time, is ignored.
void MergeController::delegateDidFinishUserQuery(MergeUserQuery *query, bool hasBeenCanceled)
{
    if (m_state != State::Asking || !query || query != m_query.get() || m_next >= m_items.size())
        return;
    if (hasBeenCanceled) {
        cancelMerge();
        return;
    }
    Item &item = m_items[m_next];
    if (auto *matching = dynamic_cast<MergeMatchingObjectUserQuery *>(query)) {
        switch (matching->result()) {
        case MergeMatchingObjectUserQuery::Merge: {
            ManagedObject *target = matching->selectedObject();
            // Merge without a selected object means the first possible one. If there is none
            // either, the record is added, so that a Merge decision does not end up without a
            // target.
            if (!target)
                target = matching->possibleObjectForMainContextAtIndex(0);
            setDecision(item, target ? Decision::Merge : Decision::Add, target);
            break;
        }
        case MergeMatchingObjectUserQuery::Drop:
            item.decision = Decision::Drop;
            break;
        default:
            item.decision = Decision::Add;
            break;
        }
    } else if (auto *select = dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query)) {
        ManagedObject *target = select->selectedObject();
        setDecision(item, target ? Decision::Merge : Decision::Add, target);
    }
    if (query->answeredWithoutAsking()) {
        ++m_notAsked;
        ++m_notAskedByEntity[item.entityName];
        qCInfo(lcMerge).noquote() << "Answered without asking, no step for the question of" << item.entityName
                                  << objectDescriptionForManagedObject(item.incoming);
    }
    // The page that asked may still be in the handler that answered: the query lives on until the
    // next pass of the event loop.
    std::unique_ptr<MergeUserQuery> done = std::move(m_query);
    done->teardown();
    reportProgress(item);
    ++m_next;
    m_state = State::Matching;
    if (m_delegate)
        m_delegate->showProgressForMergeController(this);
    // The empty lambda exists only to own the query: it is destroyed along with the lambda once
    // the timer has fired. A shared_ptr is used because a captured unique_ptr would make the
    // lambda impossible to copy.
    QTimer::singleShot(0, this, [answered = std::shared_ptr<MergeUserQuery>(std::move(done))]() {});
    scheduleNextSlice();
}

// State and m_query are set before the question goes out, because the answer may come back within
// the call and is checked against both. Without a delegate the query answers itself.
void MergeController::ask(std::unique_ptr<MergeUserQuery> query)
{
    m_state = State::Asking;
    m_query = std::move(query);
    MergeUserQuery *asked = m_query.get();
    if (m_delegate)
        m_delegate->presentUserQuery(asked, this);
    else
        asked->answerWithoutAsking();
}

// Keeps target and decision in step: anything but Merge clears the target. Merged targets enter
// m_taken, which decidePerson and decideFamily use to leave them out for later items.
void MergeController::setDecision(Item &item, Decision decision, ManagedObject *target)
{
    item.decision = decision;
    item.target = decision == Decision::Merge ? target : nullptr;
    if (item.target)
        m_taken.insert(item.target);
}

// The existing person an incoming one was merged into. Null for a null or unknown person, and also
// for one that is added, dropped or still undecided, so null does not tell whether a decision was
// made.
Person *MergeController::counterpartOf(const Person *person) const
{
    const auto found = m_itemIndex.constFind(person);
    if (found == m_itemIndex.cend())
        return nullptr;
    const Item &item = m_items[found.value()];
    return item.decision == Decision::Merge ? static_cast<Person *>(item.target) : nullptr;
}

// Has to be called before m_next is raised, as it passes m_next + 1 as the count done: the first
// of 200 records reports 1 of 200. The primary ID is empty for records without a target.
void MergeController::reportProgress(const Item &item)
{
    if (!m_delegate)
        return;
    const bool added = item.decision == Decision::Add;
    const QString primaryID = item.target && m_primary ? m_primary->idForObject(item.target) : QString();
    ManagedObjectContext *secondary = secondaryContext();
    const QString secondaryID = secondary ? secondary->idForObject(item.incoming) : QString();
    m_delegate->mergeControllerDidMerge(
        this, int(m_next + 1), int(m_items.size()), primaryID, secondaryID, added);
}

// Presents the next merged record whose values disagree, one at a time, and returns; the
// conflict's completion brings control back here. Records without a disagreement are passed over
// in the loop, and when none is left the merge is applied.
void MergeController::askNextConflict()
{
    const quint64 generation = m_generation;
    while (m_nextConflict < m_conflictItems.size()) {
        Item &item = m_items[m_conflictItems[m_nextConflict]];
        QList<ConflictResolutionControllerConflict::Property> properties;
        for (int index : MergeRecordCopier::comparedAttributes(item.incoming->entity())) {
            const AttributeDescription &attribute = item.incoming->entity()->attributes()[size_t(index)];
            const QVariant incoming = item.incoming->attributeValue(index);
            const QVariant existing = item.target->attributeValue(index);
            // A disagreement needs two filled, different values. Where one side is empty or at its
            // default there is nothing to choose between, so no question is raised.
            if (MergeRecordCopier::isEmptyValue(incoming, attribute.defaultValue)
                || MergeRecordCopier::isEmptyValue(existing, attribute.defaultValue) || incoming == existing)
                continue;
            ConflictResolutionControllerConflict::Property property;
            property.key = attribute.name;
            property.localizedPropertyDescription = LF(table, "_Merge_Conflict_Property", attribute.name);
            // Left is the open database and right the incoming one throughout; the completion
            // relies on this when it reads a resolution of Right as taking the incoming value.
            property.valueToDisplayAtLeftSide = existing;
            property.valueToDisplayAtRightSide = incoming;
            properties.append(property);
        }
        if (properties.isEmpty()) {
            ++m_nextConflict;
            continue;
        }
        if (!m_conflicts)
            m_conflicts = new ConflictResolutionController(
                m_primary ? m_primary->coreDataPackageController() : nullptr, this);
        auto *conflict = new ConflictResolutionControllerConflict;
        conflict->recordIdentifier = item.target->uniqueUuid();
        conflict->entityName = item.entityName;
        conflict->explanationString =
            LF(table, "_Merge_Conflict_Explanation", objectDescriptionForManagedObject(item.target));
        conflict->leftSideUserIdentification = L(table, "_Merge_Conflict_OpenDatabase");
        conflict->rightSideUserIdentification =
            m_secondary ? QFileInfo(m_secondary->filePath()).fileName() : QString();
        conflict->leftSidePersonToUseForUserContextPresentation = dynamic_cast<Person *>(item.target);
        conflict->rightSidePersonToUseForUserContextPresentation = dynamic_cast<Person *>(item.incoming);
        conflict->setProperties(properties);
        // Captured by value, since m_nextConflict moves on while the completion still needs the
        // item this conflict was made for.
        const size_t itemIndex = m_conflictItems[m_nextConflict];
        conflict->setCompletion(
            [this, itemIndex, generation](ConflictResolutionControllerConflict *which, bool resolved) {
                // Comes before any access to m_items, which is empty after a cancel or failure.
                if (generation != m_generation || m_state != State::ResolvingConflicts)
                    return;
                if (resolved) {
                    for (const auto &property : which->conflictPropertiesToPresent()) {
                        if (property.resolution == ConflictResolutionControllerConflict::Property::Right)
                            m_items[itemIndex].takeIncoming.insert(property.key);
                    }
                }
                // Moves on whether resolved or not: an unresolved conflict leaves takeIncoming as
                // it was.
                ++m_nextConflict;
                if (m_delegate)
                    m_delegate->showProgressForMergeController(this);
                // The conflict's step answers from its own handler: go on once it has returned.
                QTimer::singleShot(0, this, [this, generation]() {
                    if (generation == m_generation && m_state == State::ResolvingConflicts)
                        askNextConflict();
                });
            });
        m_conflicts->addConflict(conflict);
        if (m_delegate) {
            m_delegate->presentConflict(conflict, this);
        } else {
            // Nobody to ask: the open database's values stay.
            for (const auto &property : properties)
                conflict->setResolution(property.key, ConflictResolutionControllerConflict::Property::Left);
            conflict->markAsResolvedAndCallCompletionBlock();
        }
        return;
    }
    applyMerge();
}

// The one step that changes the open database. The copier is first told which records merge and
// which are dropped, then run copies; records to add need no call of their own.
void MergeController::applyMerge()
{
    // Checked again, because events have run since the file was chosen and the database may have
    // changed its state meanwhile.
    if (!m_primary || m_primary->isReadOnly())
        return fail(Message::make(table, "_Merge_Error_ReadOnlyDatabase"));
    ManagedObjectContext *secondary = secondaryContext();
    MergeRecordCopier copier(secondary, m_primary);
    copier.setMediaFolders(m_secondary->mediaFolderPath(), m_primary->mediaFolderPath());
    for (const Item &item : m_items) {
        if (item.decision == Decision::Merge) {
            copier.mergeRecord(item.incoming, item.target);
            for (const QString &key : item.takeIncoming)
                copier.takeIncomingValue(item.incoming, key);
        } else if (item.decision == Decision::Drop) {
            copier.dropRecord(item.incoming);
        }
    }
    // Everything the merge brings in, and the joining of the families, is one undo step.
    UndoManager *undo = m_primary->undoManager();
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(L(table, "_Merge_UndoActionName"));
    }
    m_primary->beginBulkChanges();
    copier.run();
    m_primary->endBulkChanges();
    // FamilyMerge opens an undo group of its own for each pair; nested in the one opened above,
    // these stay part of the single step. The joining has to wait for run, which makes the
    // families to be joined.
    for (const auto &[made, existing] : copier.familiesToJoin())
        FamilyMerge::mergeFamilyIntoFamily(made, existing);
    m_primary->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    // Counts from m_items, so it has to come before they are cleared.
    countResults();
    m_state = State::Finished;
    // The records of the other side go with it.
    m_items.clear();
    m_itemIndex.clear();
    m_taken.clear();
    closeSecondary();
    if (m_delegate)
        m_delegate->mergeControllerFinishedMerging(this);
}

// Makes one entry for each of the four kinds, also when nothing of a kind came in, so the list has
// a fixed length and order. notAsked covers matching questions and conflicts alike.
void MergeController::countResults()
{
    m_results.clear();
    const struct
    {
        // A reference is enough here, as the entity names are constants of this file and outlive
        // the call.
        const QString &entity;
        const char *kind;
    } kinds[] = {{personEntity, "_Merge_Results_Persons"}, {familyEntity, "_Merge_Results_Families"},
        {sourceEntity, "_Merge_Results_Sources"}, {placeEntity, "_Merge_Results_Places"}};
    for (const auto &kind : kinds) {
        int added = 0, merged = 0, dropped = 0;
        for (const Item &item : m_items) {
            if (item.entityName != kind.entity)
                continue;
            // A comparison adds 1 or 0, so the three numbers count the items of this kind by
            // decision.
            added += item.decision == Decision::Add;
            merged += item.decision == Decision::Merge;
            dropped += item.decision == Decision::Drop;
        }
        QVariantMap entry;
        entry.insert(QLatin1String(MergeResultKeys::entityName), kind.entity);
        entry.insert(QLatin1String(MergeResultKeys::kindName), L(table, kind.kind));
        entry.insert(QLatin1String(MergeResultKeys::added), added);
        entry.insert(QLatin1String(MergeResultKeys::merged), merged);
        entry.insert(QLatin1String(MergeResultKeys::dropped), dropped);
        entry.insert(QLatin1String(MergeResultKeys::notAsked), m_notAskedByEntity.value(kind.entity));
        m_results.append(entry);
    }
}

// Ends the merge from whichever step it is in. The delegate is told last, when the state is Failed
// and the secondary database is closed, so that it may call delegateDidHitDone from its handler.
void MergeController::fail(const Message &error)
{
    qCWarning(lcMerge).noquote() << error.logLine();
    ++m_generation;
    m_query.reset();
    closeSecondary();
    m_items.clear();
    m_itemIndex.clear();
    m_state = State::Failed;
    if (m_delegate)
        m_delegate->mergeControllerFailedMerging(this, error);
}

void MergeController::cancelMerge()
{
    // A merge that has ended is closed with Done, not cancelled.
    if (m_state == State::Canceled || m_state == State::Closed || m_state == State::Finished)
        return;
    ++m_generation;
    // Told while the items and the secondary database still exist; by
    // mergeControllerCanceledMerging both are gone.
    if (m_delegate)
        m_delegate->mergeControllerWillCancelMerging(this);
    if (m_query) {
        m_query->teardown();
        m_query.reset();
    }
    if (m_conflicts)
        m_conflicts->removeAllConflicts();
    // Nothing of the other side has reached the open database before the end: dropping it is all.
    closeSecondary();
    m_items.clear();
    m_state = State::Canceled;
    if (m_delegate)
        m_delegate->mergeControllerCanceledMerging(this);
}

// Adds to the count of the conflict's entity, which countResults hands out as notAsked.
void MergeController::noteConflictAnsweredWithoutAsking(ConflictResolutionControllerConflict *conflict)
{
    if (conflict)
        ++m_notAskedByEntity[conflict->entityName];
}

// Closes a merge that has finished or failed; a running one has to be cancelled instead. A second
// call finds the state Closed and does nothing.
void MergeController::delegateDidHitDone()
{
    if (m_state != State::Finished && m_state != State::Failed)
        return;
    m_state = State::Closed;
    if (m_delegate)
        m_delegate->mergeControllerRequestsClose(this);
}

// Text for questions, conflicts and the log. The date is added only when there is one; a record
// that is no BaseObject falls back to its entity's name, and null gives an empty text.
QString MergeController::objectDescriptionForManagedObject(const ManagedObject *object) const
{
    if (!object)
        return QString();
    if (const auto *record = dynamic_cast<const BaseObject *>(object)) {
        const QString description = record->objectDescription();
        const QString date = record->objectDescriptionDate();
        return date.isEmpty() ? description
                              : LF(table, "_Merge_ObjectDescription_WithDate", description, date);
    }
    return object->entityName();
}

ManagedObject *MergeController::managedObjectInMainContextForManagedObjectInPrimaryDatabaseID(
    const QString &objectID) const
{
    ManagedObjectContext *primary = mainThreadCoreDataPackageManagedObjectContextForPrimaryDatabase();
    return primary && !objectID.isEmpty() ? primary->objectForID(objectID) : nullptr;
}

// Resolves the secondary IDs passed to mergeControllerDidMerge. This works only while the
// secondary database is open: after the merge has finished, failed or been cancelled the answer is
// null.
ManagedObject *MergeController::managedObjectInMainContextForManagedObjectInSecondaryDatabaseID(
    const QString &objectID) const
{
    ManagedObjectContext *secondary = secondaryContext();
    return secondary && !objectID.isEmpty() ? secondary->objectForID(objectID) : nullptr;
}
