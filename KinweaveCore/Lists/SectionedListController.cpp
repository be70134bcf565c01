/*
 * Keeps the objects of one entity fetched, sorted, grouped and filtered, and mirrors the result
 * into a connector. The state has two layers: groups hold the objects that pass the fetch
 * predicate, and the visible sections hold those of them that also pass scope, filter predicates
 * and search. A change of order or sectioning rebuilds both layers from a new fetch, while a
 * change of scope, filter or search rebuilds the sections from the groups. Changes of the context
 * reach single objects through watched keys, or cause a full reload when too many objects are
 * touched. The connector hears of incremental edits in will and did pairs around each edit, so the
 * moment an index is computed matters.
 */
#include "KinweaveCore/Lists/SectionedListController.h"

#include "KinweaveCore/Lists/SectionedListBaseConnector.h"
#include "KinweaveCore/Lists/SectionedListControllerDelegates.h"
#include "KinweaveCore/Lists/SectionedListKeyReader.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/Localization.h"
#include "platform/SoftCheck.h"

#include <QTimer>

#include <algorithm>

namespace {

// Compares object identity in order: [a, b] and [b, a] count as different selections, and so does
// a list with a repeated entry.
bool sameItems(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (kvcObject(a[i]) != kvcObject(b[i]))
            return false;
    }
    return true;
}

} // namespace

// Fetches and groups inside the constructor. No connector or delegate can be set yet, so setUp
// goes straight to rebuildAll without notifying anyone.
SectionedListController::SectionedListController(ManagedObjectContext *context, const QString &entityName,
    const SectionedListObjectAttributeInformations &informations, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_entityName(entityName)
    , m_informations(informations)
{
    setUp(true);
}

SectionedListController::SectionedListController(ManagedObjectContext *context, const QString &entityName,
    const SectionedListObjectAttributeInformations &informations, DeferredBuilding, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_entityName(entityName)
    , m_informations(informations)
{
    // The constructor holds one level of deferral itself, with a reload already noted as pending.
    // The matching endDeferringReloads takes the depth from 1 to 0 and makes the first fetch;
    // until then the list has no groups.
    m_deferDepth = 1;
    m_reloadPending = true;
    setUp(false);
}

// The attribute information must be settled before the watches and the groups are made, since both
// read m_current. The fallback entry guarantees that first() has something to return.
void SectionedListController::setUp(bool build)
{
    m_entity = ManagedObjectModel::shared().entity(m_entityName);
    KW_CHECK(m_entity, {});
    if (m_informations.isEmpty())
        m_informations =
            SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(m_entityName);
    if (m_informations.isEmpty()) {
        // A list still needs an order: the description of each object.
        auto plain = std::make_shared<SectionedListObjectAttributeInformation>(QStringLiteral("-"));
        plain->setSortDescriptorsForObjects({SortDescriptor(
            QStringLiteral("objectDescription"), true, SortDescriptor::Comparison::LocalizedCompare)});
        m_informations.append(plain);
    }
    m_current = m_informations.first();
    if (m_context)
        connect(m_context, &ManagedObjectContext::objectsDidChange, this,
            &SectionedListController::contextChanged);
    // Made even when building is put off, because rebuildAll does not make the watches.
    buildWatches();
    if (build)
        rebuildAll();
}

void SectionedListController::endDeferringReloads()
{
    // Levels nest: at depth 2 the first call leaves 1 and returns, the second reaches 0 and
    // reloads once, however many reloads were asked for meanwhile. A call at depth 0 does nothing.
    if (m_deferDepth == 0 || --m_deferDepth > 0)
        return;
    if (m_reloadPending) {
        // The depth is already 0 here, otherwise reloadData would merely note the reload as
        // pending again.
        m_reloadPending = false;
        reloadData();
    }
}

SectionedListController::~SectionedListController()
{
    teardown();
}

// Cuts the links by which the context, the search options and the connector reach this object,
// then drops the contents. It may run before the destructor, whose own call then returns at the
// flag. The flag also stops later reloads and context changes.
void SectionedListController::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    if (m_searchOptions)
        m_searchOptions->setSearchOptionsDelegate(nullptr);
    if (m_connector)
        m_connector->m_controller = nullptr;
    m_connector = nullptr;
    m_delegate = nullptr;
    m_selectionDelegate = nullptr;
    m_selection.clear();
    clearVisible();
    m_groups.clear();
    m_groupByKey.clear();
    m_groupOf.clear();
    // An empty map counts as made, so groupOf hands it back without filling it.
    m_groupOfMade = true;
}

// The previous connector loses its pointer to this controller but is neither torn down nor deleted
// here. Passing null just detaches.
void SectionedListController::setListConnector(SectionedListBaseConnector *connector)
{
    if (m_connector && m_connector != connector)
        m_connector->m_controller = nullptr;
    m_connector = connector;
    if (m_connector) {
        m_connector->m_controller = this;
        // A held-back list reloads its connector once it is computed.
        if (m_deferDepth == 0)
            m_connector->reloadData();
    }
    updateEmptyListText();
}

void SectionedListController::setSearchOptions(SectionedListBaseSearchOptions *options)
{
    if (m_searchOptions == options)
        return;
    if (m_searchOptions)
        m_searchOptions->setSearchOptionsDelegate(nullptr);
    m_searchOptions = options;
    if (options) {
        options->setSearchOptionsDelegate(this);
        // Options without a parent become owned by this controller; options that have one keep
        // their owner.
        if (!options->parent())
            options->setParent(this);
    }
    // Runs for null options too: paths and terms then come out empty, which ends a search that was
    // in force.
    searchOptionsDidChange();
}

// Selection ----------------------------------------------------------------------------------------

void SectionedListController::setSelectedObjects(const QVariantList &objects)
{
    // Entries that hold no object are left out, so m_selection has an object behind each entry at
    // the time it is set.
    QVariantList selection;
    for (const QVariant &v : objects) {
        if (kvcObject(v))
            selection.append(kvcVariant(kvcObject(v)));
    }
    const bool changed = !sameItems(selection, m_selection);
    m_selection = selection;
    // The connector is told even when nothing changed, so its display can be brought back to the
    // controller's selection. The selection delegate hears of real changes only.
    if (m_connector)
        m_connector->updateSelection();
    if (changed && m_selectionDelegate)
        m_selectionDelegate->sectionedListControllerDidSelectObjects(this, m_selection);
}

// Without a delegate an empty selection is allowed, while several items or a section are refused.
// The casts are there because the delegate takes a non-const controller; this method itself
// changes nothing.
bool SectionedListController::validateProposedSelection(const QVariantList &objects) const
{
    if (objects.isEmpty())
        return !m_delegate
            || m_delegate->sectionedListControllerShouldAllowEmptySelection(
                const_cast<SectionedListController *>(this));
    auto *self = const_cast<SectionedListController *>(this);
    if (objects.size() > 1
        && !(m_delegate && m_delegate->sectionedListControllerShouldAllowMultiSelection(self)))
        return false;
    for (const QVariant &v : objects) {
        if (dynamic_cast<SectionedListSection *>(kvcObject(v))
            && !(m_delegate && m_delegate->sectionedListControllerShouldAllowSectionSelection(self)))
            return false;
    }
    return true;
}

// An object stays selected as long as it belongs to a group, even when search, scope or filter
// hides its row. A section has to be among the visible ones.
void SectionedListController::purgeSelection(bool notify)
{

    QVariantList kept;
    for (const QVariant &v : std::as_const(m_selection)) {
        KeyValueCoding *item = kvcObject(v);
        if (auto *section = dynamic_cast<SectionedListSection *>(item)) {
            if (indexOfSection(section) >= 0)
                kept.append(v);
        } else if (auto *object = dynamic_cast<ManagedObject *>(item)) {
            if (object->isAlive() && groupOf().contains(object))
                kept.append(v);
        }
    }
    // What is kept is a subsequence of the selection, so equal sizes mean that nothing was dropped
    // and the delegate need not be told.
    if (kept.size() == m_selection.size())
        return;
    m_selection = kept;
    if (notify && m_selectionDelegate)
        m_selectionDelegate->sectionedListControllerDidSelectObjects(this, m_selection);
}

// Sectioning and order -----------------------------------------------------------------------------

void SectionedListController::setCurrentObjectAttributeInformation(
    const SectionedListObjectAttributeInformationPointer &information)
{
    // The information is matched by pointer against the controller's own list; one with the same
    // name made elsewhere is ignored.
    if (!information || information == m_current || !m_informations.contains(information))
        return;
    m_current = information;
    // The watched keys depend on the current information, so they have to change along with it. A
    // deferred reload does not put this off.
    buildWatches();
    reloadData();
}

// An empty or unknown name leaves the current sectioning as it is. With equal names the first one
// wins.
void SectionedListController::restoreSelectedObjectAttributeInformationWithName(const QString &name)
{
    if (name.isEmpty())
        return;
    for (const SectionedListObjectAttributeInformationPointer &information : std::as_const(m_informations)) {
        if (information->name() == name) {
            setCurrentObjectAttributeInformation(information);
            return;
        }
    }
}

void SectionedListController::setUseReversedSorting(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    reloadData();
}

void SectionedListController::setShouldUseSections(bool use)
{
    if (use == m_shouldUseSections)
        return;
    m_shouldUseSections = use;
    reloadData();
}

// Both the switch and the current information must ask for sections. Where this is false, the code
// files everything under the empty key string, in the groups as well as in m_sectionByKey.
bool SectionedListController::usesSections() const
{
    return m_shouldUseSections && m_current && m_current->hasSections();
}

SectionedListSection *SectionedListController::sectionAtIndex(int index) const
{
    return index >= 0 && size_t(index) < m_sections.size() ? m_sections[size_t(index)].get() : nullptr;
}

int SectionedListController::indexOfSection(const SectionedListSection *section) const
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].get() == section)
            return int(i);
    }
    return -1;
}

QList<ManagedObject *> SectionedListController::objectsWhenNotUsingSections() const
{
    // With one section its list is returned as it is, which shares the data instead of copying the
    // pointers. Several sections are joined in display order.
    if (m_sections.size() == 1)
        return m_sections.front()->m_objects;
    QList<ManagedObject *> all;
    all.reserve(m_visibleCount);
    for (const auto &section : m_sections)
        all += section->m_objects;
    return all;
}

SectionedListIndexPath SectionedListController::indexPathForObject(const ManagedObject *object) const
{
    if (!m_groupOfMade) {
        // Looking through what is shown is quicker than making the whole map for one object.
        for (size_t s = 0; s < m_sections.size(); ++s) {
            const qsizetype row = m_sections[s]->m_objects.indexOf(const_cast<ManagedObject *>(object));
            if (row >= 0)
                return SectionedListIndexPath(int(s), int(row));
        }
        return {};
    }
    const Group *group = m_groupOf.value(object);
    // An object can be in a group and still have no row: when a filter hides it, either its
    // section is absent or the row below is -1, and both give an invalid path.
    if (!group)
        return {};
    // Without sections the single section is registered under the empty key.
    SectionedListSection *section = m_sectionByKey.value(usesSections() ? group->keyString : QString());
    if (!section)
        return {};
    const int row = int(section->m_objects.indexOf(const_cast<ManagedObject *>(object)));
    return row >= 0 ? SectionedListIndexPath(indexOfSection(section), row) : SectionedListIndexPath();
}

// Fetch predicates decide which objects enter the groups at all, so a change needs a new fetch,
// unlike the filter predicates, which work on groups already made.
void SectionedListController::setAdditionalFetchPredicates(const QList<Predicate> &predicates)
{
    m_fetchPredicates = predicates;
    // None gives a null predicate, which isMember lets everything pass; one is used as it is;
    // several are joined so that an object must satisfy all of them.
    m_fetchPredicate = predicates.isEmpty()
        ? Predicate()
        : (predicates.size() == 1 ? predicates.first() : Predicate::andPredicate(predicates));
    reloadData();
}

void SectionedListController::setAdditionalFilterPredicates(const QList<Predicate> &predicates)
{
    m_filterPredicates = predicates;
    rebuildVisible();
    if (m_connector)
        m_connector->reloadData();
    purgeSelection(true);
    updateEmptyListText();
}

ManagedObjectContext *SectionedListController::managedObjectContext() const
{
    return m_context;
}

// Scopes -------------------------------------------------------------------------------------------

QList<Scope *> SectionedListController::availableScopes() const
{
    if (!m_context)
        return {};
    // Runs a fetch at each call. The entity name goes in as an argument of the format, not as part
    // of its text.
    FetchRequest request(QStringLiteral("Scope"));
    request.predicate = Predicate::predicateWithFormat(QStringLiteral("scopeEntity == %@"), {m_entityName});
    request.sortDescriptors = {
        SortDescriptor(QStringLiteral("scopeName"), true, SortDescriptor::Comparison::LocalizedCompare)};
    QList<Scope *> scopes;
    for (ManagedObject *o : m_context->executeFetchRequest(request)) {
        if (auto *scope = dynamic_cast<Scope *>(o))
            scopes.append(scope);
    }
    return scopes;
}

Scope *SectionedListController::scopeForUniqueID(const QString &uniqueID) const
{
    if (uniqueID.isEmpty())
        return nullptr;
    for (Scope *scope : availableScopes()) {
        if (scope->uniqueID() == uniqueID)
            return scope;
    }
    return nullptr;
}

Scope *SectionedListController::scope() const
{
    return m_scope && m_scope->isAlive() ? m_scope : nullptr;
}

// A scope that is no longer alive is taken as none. The signal follows once the list has been
// rebuilt, and it is also sent when the same scope is set again, which matches its objects anew.
void SectionedListController::setScope(Scope *scope)
{
    m_scope = scope && scope->isAlive() ? scope : nullptr;
    scopeDidChange();
    emit scopeChanged();
}

void SectionedListController::scopeDidChange()
{
    // Whether a scope is active is kept apart from the set of passing objects: a scope that
    // nothing matches must empty the list, whereas an empty set without a scope must hide nothing.
    m_scopeActive = m_scope != nullptr;
    m_inScope = m_scopeActive ? objectsPassingScope({}) : QSet<const ManagedObject *>();
    if (m_tornDown)
        return;
    rebuildVisible();
    if (m_connector)
        m_connector->reloadData();
    purgeSelection(true);
    updateEmptyListText();
}

// Matches the objects in the groups, hidden rows included, together with extra, which
// contextChanged fills with inserted objects that have no group yet. Without a living scope the
// answer is empty.
QSet<const ManagedObject *> SectionedListController::objectsPassingScope(
    const QList<ManagedObject *> &extra) const
{
    QSet<const ManagedObject *> passing;
    if (!m_scope || !m_scope->isAlive())
        return passing;
    QList<ManagedObject *> candidates = extra;
    candidates.reserve(listedCount() + extra.size());
    for (const auto &group : m_groups)
        candidates += group->objects;
    const QList<ManagedObject *> matching = m_scope->makeMatcher().matchingObjects(candidates);
    passing.reserve(matching.size());
    for (const ManagedObject *o : matching)
        passing.insert(o);
    return passing;
}

// Search -------------------------------------------------------------------------------------------

void SectionedListController::searchOptionsDidChange()
{
    const QStringList paths = m_searchOptions ? m_searchOptions->activeSearchKeyPaths() : QStringList();
    const QStringList terms = m_searchOptions ? m_searchOptions->foldedSearchTerms() : QStringList();
    // Compares what the search amounts to, not the typed text, so an edit that leaves the folded
    // words and the paths the same rebuilds nothing.
    if (paths == m_searchKeyPaths && terms == m_searchTerms)
        return;
    // The stored texts depend on the paths but not on the words. Typing another letter therefore
    // reuses them, while switching a search option throws them away in every group.
    if (paths != m_searchKeyPaths) {
        m_searchKeyPaths = paths;
        for (const auto &group : m_groups) {
            group->searchTexts.clear();
            group->searchTextsValid = false;
        }
        buildWatches();
        scheduleSearchTextPreparation();
    }
    // Set before rebuildVisible, which filters by these terms.
    m_searchTerms = terms;
    rebuildVisible();
    if (m_connector)
        m_connector->reloadData();
    updateEmptyListText();
}

QString SectionedListController::searchTextFor(const ManagedObject *object) const
{
    return SectionedListBaseSearchOptions::foldedSearchText(object, m_searchKeyPaths);
}

// Fills searchTexts so that entry i belongs to objects[i]. Code that edits a group's objects must
// edit the texts at the same index, or clear the valid flag.
void SectionedListController::ensureSearchTexts(Group *group)
{
    if (group->searchTextsValid)
        return;
    const qsizetype count = group->objects.size();
    // Sized before the threads start: each piece then writes its own slots and the vector is not
    // reallocated under them.
    group->searchTexts.assign(size_t(count), QString());
    // Large lists fold their texts on several threads: reading objects and folding only read.
    constexpr int piece = 4096;
    // Rounds up: 10000 objects make (10000 + 4095) / 4096 = 3 pieces, the last covering 8192 to
    // 9999. An empty group makes none and is still marked valid.
    const int pieces = int((count + piece - 1) / piece);
    const QStringList paths = m_searchKeyPaths;
    Parallel::forEach(pieces, [group, count, &paths](int p) {
        QList<SectionedListKeyReader> readers;
        for (const QString &path : paths)
            readers.append(SectionedListKeyReader(path));
        const qsizetype end = std::min<qsizetype>(count, qsizetype(p + 1) * piece);
        for (qsizetype i = qsizetype(p) * piece; i < end; ++i)
            group->searchTexts[size_t(i)] =
                SectionedListBaseSearchOptions::foldedSearchText(group->objects[i], readers);
    });
    group->searchTextsValid = true;
}

// Lists of 2000 objects or more get their texts from the event loop, ahead of a first search.
// Shorter ones get them in passesFilter when a search needs them. The flag keeps a second request
// from queueing another run.
void SectionedListController::scheduleSearchTextPreparation()
{
    if (m_searchTextPreparationScheduled || m_searchKeyPaths.isEmpty() || listedCount() < 2000)
        return;
    m_searchTextPreparationScheduled = true;
    // With this as the timer's context, the call is dropped if the controller is destroyed first.
    QTimer::singleShot(0, this, [this] { prepareSearchTexts(); });
}

void SectionedListController::prepareSearchTexts()
{
    m_searchTextPreparationScheduled = false;
    if (m_tornDown)
        return;
    // Groups whose texts a search has made in the meantime return at once.
    for (const auto &group : m_groups)
        ensureSearchTexts(group.get());
}

// The search comes last because it may first have to build the texts of the whole group. The index
// is a place in group->objects, not a visible row.
bool SectionedListController::passesFilter(Group *group, int index)
{
    const ManagedObject *object = group->objects[index];
    if (m_scopeActive && !m_inScope.contains(object))
        return false;
    for (const Predicate &p : std::as_const(m_filterPredicates)) {
        if (!p.evaluateWithObject(static_cast<const KeyValueCoding *>(object)))
            return false;
    }
    if (m_searchTerms.isEmpty())
        return true;
    ensureSearchTexts(group);
    return SectionedListBaseSearchOptions::foldedTextMatches(
        group->searchTexts[size_t(index)], m_searchTerms);
}

// Repeats in memory for one object what the fetch decides for the list: alive, of the entity or
// one derived from it, and passing the fetch predicate. Scope, filters and search play no part, so
// a hidden object is still a member.
bool SectionedListController::isMember(const ManagedObject *object) const
{
    if (!object || !object->isAlive() || !m_entity || !object->entity()->isKindOfEntity(m_entity))
        return false;
    return m_fetchPredicate.isNull()
        || m_fetchPredicate.evaluateWithObject(static_cast<const KeyValueCoding *>(object));
}

// Keys and comparisons -----------------------------------------------------------------------------

QVariant SectionedListController::sectionKeyFor(const ManagedObject *object) const
{
    return usesSections() ? m_current->sectionKeyForObject(object) : QVariant();
}

// The text under which a key is grouped. An invalid, null or empty key gives the empty string and
// so shares the group without a key; the number 7 and the text "7" also fall together.
QString SectionedListController::keyStringFor(const QVariant &key)
{
    // Section keys are plain values (texts, numbers, booleans), never objects.
    if (!key.isValid() || key.isNull())
        return QString();
    if (key.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(key.constData());
    return key.toString();
}

int SectionedListController::compareObjects(const ManagedObject *a, const ManagedObject *b) const
{
    const int c =
        SortDescriptor::compareObjects(kvcVariant(a), kvcVariant(b), m_current->sortDescriptorsForObjects());
    // Negating the result turns the order round and leaves equal objects equal, which the binary
    // search in positionInList relies on.
    return m_reversed ? -c : c;
}

// groupForKey and visibleSectionForKey find insertion places with this comparison, so it has to
// follow the order that sortGroups gives the groups; a change to one needs the same change to the
// other.
int SectionedListController::compareGroups(const QVariant &keyA, const QString &stringA, const QString &nameA,
    const QVariant &keyB, const QString &stringB, const QString &nameB) const
{
    // Objects without a section key come last, whichever the direction.
    if (stringA.isEmpty() != stringB.isEmpty())
        return stringA.isEmpty() ? 1 : -1;
    int c = 0;
    if (m_current->sortSectionsByName()) {
        c = StringFolding::compareKeys(
            StringFolding::collationKey(nameA), StringFolding::collationKey(nameB));
    } else {
        // Through the descriptor's key path, so "self.intValue" orders decade texts by number.
        for (const SortDescriptor &d : m_current->sortDescriptorsForSections()) {
            c = d.compareObjects(keyA, keyB);
            if (c != 0)
                break;
        }
    }
    return m_reversed ? -c : c;
}

// Sorts the values of the groups, names or keys, and then moves the groups by the resulting
// permutation. The Group objects stay where they are in memory, so the pointers in m_groupByKey
// remain valid.
void SectionedListController::sortGroups()
{
    if (m_groups.size() < 2)
        return;
    // Objects without a section key come last, whichever the direction.
    const auto keyless = std::stable_partition(
        m_groups.begin(), m_groups.end(), [](const auto &group) { return !group->keyString.isEmpty(); });
    const qsizetype count = keyless - m_groups.begin();
    QVariantList values;
    values.reserve(count);
    QList<SortDescriptor> descriptors;
    if (m_current->sortSectionsByName()) {
        for (qsizetype i = 0; i < count; ++i)
            values.append(m_groups[size_t(i)]->name);
        // The direction is put into the descriptor instead of reversing the result, since the
        // group without a key has to stay last.
        descriptors.append(SortDescriptor(
            QStringLiteral("self"), !m_reversed, SortDescriptor::Comparison::LocalizedCompare));
    } else {
        for (qsizetype i = 0; i < count; ++i)
            values.append(m_groups[size_t(i)]->key);
        for (const SortDescriptor &d : m_current->sortDescriptorsForSections())
            descriptors.append(m_reversed ? d.reversedSortDescriptor() : d);
    }
    const std::vector<int> order = SortDescriptor::sortPermutationOfValues(values, descriptors);
    std::vector<std::unique_ptr<Group>> sorted;
    sorted.reserve(m_groups.size());
    // Each entry of order is an old index: an order of 2, 0, 1 puts the third group first. It
    // covers just the first count groups, so the rest is appended below.
    for (int index : order)
        sorted.push_back(std::move(m_groups[size_t(index)]));
    for (size_t i = size_t(count); i < m_groups.size(); ++i)
        sorted.push_back(std::move(m_groups[i]));
    m_groups = std::move(sorted);
}

int SectionedListController::positionInList(
    const QList<ManagedObject *> &objects, const ManagedObject *object) const
{
    // After the objects that sort equal, so a re-sorted object keeps its place among its equals.
    const auto it = std::upper_bound(objects.cbegin(), objects.cend(), object,
        [this](const ManagedObject *a, const ManagedObject *b) { return compareObjects(a, b) < 0; });
    return int(it - objects.cbegin());
}

// Building -----------------------------------------------------------------------------------------

void SectionedListController::reloadData()
{
    if (m_tornDown)
        return;
    // While reloads are held back a request only leaves a note, and any number of them ends in one
    // rebuild.
    if (m_deferDepth > 0) {
        m_reloadPending = true;
        return;
    }
    rebuildAll();
    if (m_connector)
        m_connector->reloadData();
    purgeSelection(true);
    updateEmptyListText();
}

// Fetches the members in object order, files them into groups and derives the visible sections.
// Appending in fetch order leaves each group sorted without a sort of its own. Connector and
// delegate are not told; that is up to the caller.
void SectionedListController::rebuildAll()
{
    m_groups.clear();
    m_groupByKey.clear();
    m_groupOf.clear();
    // Matters for the early return below: with no groups the empty map is already complete.
    m_groupOfMade = true;
    if (!m_context || !m_entity) {
        rebuildVisible();
        return;
    }
    FetchRequest request(m_entityName);
    request.predicate = m_fetchPredicate;
    request.sortDescriptors = m_current->sortDescriptorsForObjects();
    QList<ManagedObject *> objects = m_context->executeFetchRequest(request);
    // The descriptors sort forward, so reversed sorting turns the whole result round before
    // grouping, which turns the order inside each group as well.
    if (m_reversed)
        std::reverse(objects.begin(), objects.end());
    const bool sections = usesSections();
    // The keys first, on several threads for a large list (each piece with its own copy of the key
    // function), then the grouping in order.
    std::vector<QVariant> keys;
    std::vector<QString> keyStrings;
    // Whether an object's key is the one before it, worked out beside the keys: the grouping then
    // compares texts only where a piece begins.
    std::vector<char> sameAsBefore;
    // The keys' hashes, made beside them: the grouping's lookups then only compare.
    std::vector<size_t> hashes;
    if (sections) {
        keys.resize(size_t(objects.size()));
        keyStrings.resize(size_t(objects.size()));
        sameAsBefore.assign(size_t(objects.size()), 0);
        hashes.resize(size_t(objects.size()));
        constexpr int piece = 4096;
        const int pieces = int((objects.size() + piece - 1) / piece);
        const SectionedListObjectAttributeInformation::SectionKeyFunction function =
            m_current->sectionKeyFunction();
        // A key that is a stored text trimmed needs no key where the text is the one before: the
        // texts are compared, and keys (a variant and a text each) are made only where a run begins.
        const QString textKey = m_current->sectionKeyIsTrimmedValue()
                && !m_current->keyPathToSectionKey().contains(QLatin1Char('.'))
            ? m_current->keyPathToSectionKey()
            : QString();
        const auto keysOfPiece = [&](int p) {
            const SectionedListObjectAttributeInformation::SectionKeyFunction own = function;
            const SectionedListKeyReader texts(textKey);
            const qsizetype begin = qsizetype(p) * piece;
            const qsizetype end = std::min<qsizetype>(objects.size(), begin + piece);
            QString before;
            // Reads the last object of the piece before, so that a run crossing the border is
            // noticed: object 4096 is compared with object 4095. The very first object has none
            // before it and is not marked.
            bool beforeRead =
                !textKey.isEmpty() && begin > 0 && texts.readStoredText(objects[begin - 1], &before);
            for (qsizetype i = begin; i < end; ++i) {
                QString text;
                const bool read = !textKey.isEmpty() && texts.readStoredText(objects[i], &text);
                // A marked object gets no key, key string or hash. The grouping below must
                // therefore test the mark before it reads any of the three.
                if (read && beforeRead && QStringView(text).trimmed() == QStringView(before).trimmed()) {
                    sameAsBefore[size_t(i)] = 1;
                    continue;
                }
                keys[size_t(i)] = own(objects[i]);
                keyStrings[size_t(i)] = keyStringFor(keys[size_t(i)]);
                hashes[size_t(i)] = qHash(keyStrings[size_t(i)]);
                // Beside compared texts the key before may not have been made.
                if (i > begin && textKey.isEmpty())
                    sameAsBefore[size_t(i)] = keyStrings[size_t(i)] == keyStrings[size_t(i) - 1];
                // Skipped for marked objects, where before keeps the text that began the run; its
                // trimmed form is the same.
                before = std::move(text);
                beforeRead = read;
            }
        };
        Parallel::forEach(pieces, keysOfPiece);
    }
    // Objects sorted by their section key come in runs of one key: each run's group is found once.
    // Objects sorted otherwise find theirs in a table of the hashes made above (open addressing,
    // at most half full).
    std::vector<Group *> table(sections ? size_t(16) : size_t(0));
    // Counts the groups in the table, so that it can grow before it is more than half full.
    size_t tableGroups = 0;
    // Answers the slot that holds the key string, or the free slot where it belongs, by stepping
    // on from the hash. The loop ends because free slots remain, and the mask works because the
    // size starts at 16 and doubles.
    const auto slotFor = [&table](size_t hash, const QString &keyString) -> Group *& {
        const size_t mask = table.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
            if (!table[slot] || table[slot]->keyString == keyString)
                return table[slot];
    };
    Group *run = nullptr;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        ManagedObject *o = objects[index];
        // Without sections everything after the first object takes this way, giving one group for
        // the whole list.
        if (run && (!sections || sameAsBefore[size_t(index)])) {
            run->objects.append(o);
            continue;
        }
        const QString keyString = sections ? std::move(keyStrings[size_t(index)]) : QString();
        if (!run || run->keyString != keyString) {
            Group *&slot = sections ? slotFor(hashes[size_t(index)], keyString) : m_groupByKey[keyString];
            Group *group = slot;
            if (!group) {
                const QVariant key = sections ? std::move(keys[size_t(index)]) : QVariant();
                auto made = std::make_unique<Group>();
                made->key = key;
                made->keyString = keyString;
                // Name and image come from the key together with the first object met in this
                // order, here and in groupForKey.
                made->name = m_current->sectionNameForKey(key, o);
                made->image = m_current->sectionImageForKey(key, o);
                group = slot = made.get();
                m_groupByKey.insert(group->keyString, group);
                m_groups.push_back(std::move(made));
                // The ninth group gives 18 > 16, so the table grows to 32. The groups are placed
                // afresh because a slot depends on the size; qHash of the key string gives the
                // same hash as the one stored above.
                if (sections && 2 * ++tableGroups > table.size()) {
                    std::vector<Group *> placed(2 * table.size());
                    table.swap(placed);
                    for (Group *each : placed)
                        if (each)
                            slotFor(qHash(each->keyString), each->keyString) = each;
                }
            }
            run = group;
        }
        run->objects.append(o);
    }
    // Has to precede rebuildVisible, which takes the sections in the order of the groups.
    sortGroups();
    // The map from object to group is left unfilled until something asks for it, so a list that is
    // merely shown does not pay for it.
    m_groupOfMade = false;
    m_inScope = m_scopeActive ? objectsPassingScope({}) : QSet<const ManagedObject *>();
    rebuildVisible();
    scheduleSearchTextPreparation();
}

// Fills the map on first use after a rebuild. From then on insertIntoGroup and removeFromGroup
// keep it up to date.
const QHash<const ManagedObject *, SectionedListController::Group *> &SectionedListController::groupOf() const
{
    if (!m_groupOfMade) {
        m_groupOfMade = true;
        m_groupOf.reserve(listedCount());
        for (const auto &group : m_groups) {
            for (ManagedObject *o : std::as_const(group->objects))
                m_groupOf.insert(o, group.get());
        }
    }
    return m_groupOf;
}

int SectionedListController::listedCount() const
{
    qsizetype count = 0;
    for (const auto &group : m_groups)
        count += group->objects.size();
    return int(count);
}

void SectionedListController::clearVisible()
{
    m_sections.clear();
    m_sectionKeys.clear();
    m_sectionByKey.clear();
    m_visibleCount = 0;
}

// Makes the sections anew from the groups, without a fetch or a sort. Section pointers taken
// earlier do not survive it, so a connector has to be given reloadData afterwards.
void SectionedListController::rebuildVisible()
{
    clearVisible();
    const bool sections = usesSections();
    SectionedListSection *single = nullptr;
    // The single section exists even when the list is empty, which lets a later insertion find it
    // without announcing a new section.
    if (!sections) {
        m_sections.push_back(
            std::make_unique<SectionedListSection>(QVariant(), QString(), QString(), QImage()));
        single = m_sections.back().get();
        m_sectionKeys.append(QString());
        m_sectionByKey.insert(QString(), single);
    }
    const bool filtering = m_scopeActive || !m_searchTerms.isEmpty() || !m_filterPredicates.isEmpty();
    for (const auto &group : m_groups) {
        SectionedListSection *target = single;
        if (sections) {
            m_sections.push_back(std::make_unique<SectionedListSection>(
                group->key, group->keyString, group->name, group->image));
            target = m_sections.back().get();
        }
        // Without a filter the section takes over the group's list, sharing its data until one of
        // the two is edited.
        if (!filtering) {
            if (target->m_objects.isEmpty())
                target->m_objects = group->objects;
            else
                target->m_objects += group->objects;
        } else {
            for (int i = 0; i < group->objects.size(); ++i) {
                if (passesFilter(group.get(), i))
                    target->m_objects.append(group->objects[i]);
            }
        }
        if (sections) {
            m_visibleCount += int(target->m_objects.size());
            // A group with all its objects filtered out shows no section. The section is dropped
            // before it is registered by key, so visibleSectionForKey can make it later.
            if (target->m_objects.isEmpty()) {
                m_sections.pop_back();
                continue;
            }
            m_sectionKeys.append(group->keyString);
            m_sectionByKey.insert(group->keyString, target);
        }
    }
    if (single)
        m_visibleCount = int(single->m_objects.size());
}

// Following the context ----------------------------------------------------------------------------

void SectionedListController::buildWatches()
{
    // Must run again whenever the current information or the searched paths change, since
    // contextChanged ignores keys that are not in here, apart from its handling of predicates and
    // scope.
    m_watches.clear();
    if (!m_current)
        return;
    addWatches(m_current->keyPathsAffectingSectioning(), Sectioning);
    addWatches(m_current->keyPathsAffectingSortingOfObjects(), Sorting);
    addWatches(m_current->keyPathsAffectingAppearance(), Appearance);
    addWatches(m_searchKeyPaths, Filter);
}

// Registers each step of a key path under its key, with the way back to the listed object. For a
// path "a.b", key a is watched on the listed entity with an empty way back, and key b on the
// destination of a, with the inverse of a leading back.
void SectionedListController::addWatches(const QStringList &keyPaths, int category)
{
    for (const QString &keyPath : keyPaths) {
        const QStringList parts = keyPath.split(QLatin1Char('.'));
        const EntityDescription *current = m_entity;
        QStringList pathToOwner;
        for (int i = 0; i < parts.size() && current; ++i) {
            QList<Watch> &list = m_watches[parts[i]];
            bool merged = false;
            // The same key can serve several purposes, for instance sorting and searching. Joining
            // the categories means that one change looks up the owners once.
            for (Watch &w : list) {
                if (w.entity == current && w.pathToOwner == pathToOwner) {
                    w.categories |= category;
                    merged = true;
                }
            }
            if (!merged)
                list.append({current, pathToOwner, category});
            if (i == parts.size() - 1)
                break;
            const RelationshipDescription *r = current->relationship(parts[i]);
            // Without a destination and an inverse there is no way back to the listed objects, so
            // the rest of the path is not watched.
            if (!r || !r->destination || r->inverseName.isEmpty())
                break;
            // Put in front because the way back starts at the far end: for "a.b.c" the owners of c
            // are reached by the inverse of b first, then that of a.
            pathToOwner.prepend(r->inverseName);
            current = r->destination;
        }
    }
}

// Collects the affected objects with the reasons they are affected, then applies them one by one
// between beginUpdates and endUpdates. If all is invalidated it reloads, and while reloads are
// held back it only notes one.
void SectionedListController::contextChanged(const ObjectsChange &change)
{
    if (m_tornDown || !m_entity)
        return;
    if (change.invalidatedAll || m_deferDepth > 0) {
        reloadData();
        return;
    }
    // Makes sure the map is filled, since the code below reads m_groupOf directly.
    groupOf();
    QList<ManagedObject *> order;
    QHash<ManagedObject *, int> affected;
    // An object is applied once with all its categories joined, in the order in which objects were
    // first marked.
    const auto mark = [&](ManagedObject *object, int categories) {
        auto it = affected.find(object);
        if (it == affected.end()) {
            affected.insert(object, categories);
            order.append(object);
        } else {
            *it |= categories;
        }
    };
    for (ManagedObject *o : change.inserted) {
        if (o->entity()->isKindOfEntity(m_entity))
            mark(o, Inserted);
    }
    // Looks at the map rather than the entity: a deleted object without a group has nothing to be
    // removed from.
    for (ManagedObject *o : change.deleted) {
        if (m_groupOf.contains(o))
            mark(o, Deleted);
        // The list goes back to showing everything when its scope is deleted, and the scope block
        // below is then skipped.
        if (o == m_scope)
            setScope(nullptr);
    }
    if (m_scopeActive) {
        // Objects whose standing in the scope changed are filtered again.
        QList<ManagedObject *> inserted;
        for (ManagedObject *o : change.inserted)
            if (o->entity()->isKindOfEntity(m_entity) && !m_groupOf.contains(o))
                inserted.append(o);
        // What a scope depends on is not among the watched keys, so it is matched anew over the
        // whole list. The two loops mark just the objects that went out of it or came in; inserted
        // ones are marked already.
        QSet<const ManagedObject *> passing = objectsPassingScope(inserted);
        for (const ManagedObject *o : std::as_const(m_inScope))
            if (!passing.contains(o) && m_groupOf.contains(o))
                mark(const_cast<ManagedObject *>(o), Filter);
        for (const ManagedObject *o : std::as_const(passing))
            if (!m_inScope.contains(o) && m_groupOf.contains(o))
                mark(const_cast<ManagedObject *>(o), Filter);
        // Replaced before the changes are applied, because passesFilter reads this set.
        m_inScope = std::move(passing);
    }
    // The keys a predicate reads are not watched, so with any predicate set every updated object
    // of the entity is checked again.
    const bool predicates = !m_fetchPredicates.isEmpty() || !m_filterPredicates.isEmpty();
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it) {
        ManagedObject *object = it.key();
        if (predicates && object->entity()->isKindOfEntity(m_entity))
            mark(object, Filter);
        for (const QString &key : it.value()) {
            const auto watches = m_watches.constFind(key);
            if (watches == m_watches.cend())
                continue;
            for (const Watch &w : *watches) {
                if (!object->entity()->isKindOfEntity(w.entity))
                    continue;
                if (w.pathToOwner.isEmpty()) {
                    mark(object, w.categories);
                    continue;
                }
                QList<ManagedObject *> owners;
                // The change may lie on a related object: its owners are found along the inverse
                // relationships, and those of the listed entity are marked in its place.
                object->collectObjectsAlongPath(w.pathToOwner, owners);
                for (ManagedObject *owner : std::as_const(owners)) {
                    if (owner->entity()->isKindOfEntity(m_entity))
                        mark(owner, w.categories);
                }
            }
        }
        // Past the limit a full reload follows in any case, so gathering more would be wasted.
        if (affected.size() > incrementalChangeLimit)
            break;
    }
    if (affected.isEmpty())
        return;
    if (affected.size() > incrementalChangeLimit) {
        reloadData();
        return;
    }
    if (m_connector)
        m_connector->beginUpdates();
    for (ManagedObject *object : std::as_const(order))
        applyChange(object, affected.value(object));
    if (m_connector)
        m_connector->endUpdates();
    // Follows endUpdates, when groups and sections are in their final state and show which items
    // are left.
    purgeSelection(true);
    if (m_connector)
        m_connector->updateSelection();
    updateEmptyListText();
}

// Brings one object from its old place to its new one, in the group first and then in the visible
// section. A row that was hidden and stays hidden causes no call to the connector.
void SectionedListController::applyChange(ManagedObject *object, int categories)
{
    Group *oldGroup = groupOf().value(object);
    const bool member = !(categories & Deleted) && isMember(object);
    if (!member && !oldGroup)
        return;
    const bool sections = usesSections();
    SectionedListSection *oldSection =
        oldGroup ? m_sectionByKey.value(sections ? oldGroup->keyString : QString()) : nullptr;
    // -1 stands for no row, either because the object is new or because it was filtered out.
    const int oldRow = oldSection ? int(oldSection->m_objects.indexOf(object)) : -1;
    if (!member) {
        removeFromGroup(oldGroup, object);
        if (oldRow >= 0)
            removeVisible(oldSection, oldRow, object);
        return;
    }
    const QVariant key = sectionKeyFor(object);
    const QString keyString = keyStringFor(key);
    // A change of sorting regroups even under the same key, since the object may need another
    // place among the others.
    const bool regroup = !oldGroup || oldGroup->keyString != keyString || (categories & (Sorting | Inserted));
    Group *group = oldGroup;
    if (regroup) {
        // This may destroy the old group if the object was its last, so oldGroup must not be used
        // further down. The section is an object of its own and still stands.
        if (oldGroup)
            removeFromGroup(oldGroup, object);
        group = groupForKey(key, keyString, object);
        insertIntoGroup(group, object);
    } else if ((categories & Filter) && group->searchTextsValid) {
        // An object that keeps its place needs its search text made anew before passesFilter
        // compares it. A regrouped one gets a fresh text in insertIntoGroup.
        const qsizetype index = group->objects.indexOf(object);
        if (index >= 0)
            group->searchTexts[size_t(index)] = searchTextFor(object);
    }
    const int indexInGroup = int(group->objects.indexOf(object));
    const bool visible = indexInGroup >= 0 && passesFilter(group, indexInGroup);
    if (oldRow >= 0 && !visible) {
        removeVisible(oldSection, oldRow, object);
        return;
    }
    if (oldRow < 0) {
        if (visible)
            insertVisible(object, group);
        return;
    }
    if (!regroup) {
        if (categories & (Appearance | Sectioning | Filter))
            reportReload(object);
        return;
    }
    if (m_sectionByKey.value(sections ? keyString : QString()) == oldSection) {
        // Tests whether the row would land where it already is: with rows A, B, C and B changed,
        // the others are A, C; if B still belongs at 1, its row is reloaded instead of moved.
        QList<ManagedObject *> others = oldSection->m_objects;
        others.removeAt(oldRow);
        if (positionInList(others, object) == oldRow) {
            reportReload(object);
            return;
        }
    }
    moveVisible(object, oldSection, oldRow, group);
}

// Finds the group or makes it in its sorted place. A new group is empty for a moment, so the
// caller has to add an object; elsewhere a group that becomes empty is removed.
SectionedListController::Group *SectionedListController::groupForKey(
    const QVariant &key, const QString &keyString, const ManagedObject *firstObject)
{
    if (Group *group = m_groupByKey.value(keyString))
        return group;
    auto made = std::make_unique<Group>();
    made->key = key;
    made->keyString = keyString;
    made->name = m_current->sectionNameForKey(key, firstObject);
    made->image = m_current->sectionImageForKey(key, firstObject);
    made->searchTextsValid = true; // empty and valid: texts are added with the objects
    const auto it =
        std::upper_bound(m_groups.begin(), m_groups.end(), made, [this](const auto &a, const auto &b) {
            return compareGroups(a->key, a->keyString, a->name, b->key, b->keyString, b->name) < 0;
        });
    Group *group = made.get();
    m_groups.insert(it, std::move(made));
    m_groupByKey.insert(keyString, group);
    return group;
}

// The object must not be in the group's list already: a changed object is taken out first, so it
// is not compared with its own old place.
void SectionedListController::insertIntoGroup(Group *group, ManagedObject *object)
{
    const int position = positionInList(group->objects, object);
    group->objects.insert(position, object);
    if (group->searchTextsValid)
        group->searchTexts.insert(group->searchTexts.begin() + position, searchTextFor(object));
    m_groupOf.insert(object, group);
}

// Deletes the group together with its last object, so the caller's pointer may be invalid
// afterwards.
void SectionedListController::removeFromGroup(Group *group, ManagedObject *object)
{
    const qsizetype index = group->objects.indexOf(object);
    if (index >= 0) {
        group->objects.removeAt(index);
        if (group->searchTextsValid)
            group->searchTexts.erase(group->searchTexts.begin() + index);
    }
    m_groupOf.remove(object);
    if (!group->objects.isEmpty())
        return;
    // Comes before the erase, which destroys the group and the key string read here.
    m_groupByKey.remove(group->keyString);
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->get() == group) {
            m_groups.erase(it);
            break;
        }
    }
}

// Finds the visible section or inserts an empty one and announces it. The caller adds an object
// right after, so the connector hears of the section before it hears of the row.
SectionedListSection *SectionedListController::visibleSectionForKey(
    const QVariant &key, const QString &keyString, const Group *group)
{
    if (!usesSections())
        return m_sections.empty() ? nullptr : m_sections.front().get();
    if (SectionedListSection *section = m_sectionByKey.value(keyString))
        return section;
    auto made = std::make_unique<SectionedListSection>(key, keyString, group->name, group->image);
    SectionedListSection *section = made.get();
    const auto it =
        std::upper_bound(m_sections.begin(), m_sections.end(), made, [this](const auto &a, const auto &b) {
            return compareGroups(a->m_key, a->m_keyString, a->m_name, b->m_key, b->m_keyString, b->m_name)
                < 0;
        });
    // Taken before the insertion, which invalidates the iterator.
    const int index = int(it - m_sections.begin());
    if (m_connector)
        m_connector->willInsertSection(section);
    m_sections.insert(it, std::move(made));
    m_sectionKeys.insert(index, keyString);
    m_sectionByKey.insert(keyString, section);
    if (m_connector)
        m_connector->didInsertSection(section, index);
    return section;
}

void SectionedListController::insertVisible(ManagedObject *object, Group *group)
{
    SectionedListSection *section = visibleSectionForKey(group->key, group->keyString, group);
    KW_CHECK(section, return );
    // The row is sought among the visible objects and can differ from the place in the group,
    // where hidden objects count too.
    const int row = positionInList(section->m_objects, object);
    if (m_connector)
        m_connector->willInsertObject(object);
    section->m_objects.insert(row, object);
    ++m_visibleCount;
    if (m_connector)
        m_connector->didInsertObject(object, SectionedListIndexPath(indexOfSection(section), row));
}

void SectionedListController::removeVisible(SectionedListSection *section, int row, ManagedObject *object)
{
    // The path is computed while the row still exists, as removals are reported by their place
    // before the change.
    const SectionedListIndexPath path(indexOfSection(section), row);
    if (m_connector)
        m_connector->willRemoveObject(object);
    section->m_objects.removeAt(row);
    --m_visibleCount;
    if (m_connector)
        m_connector->didRemoveObject(object, path);
    removeSectionIfEmpty(section);
}

void SectionedListController::removeSectionIfEmpty(SectionedListSection *section)
{
    // The single section of a list without sections remains when its last row goes.
    if (!usesSections() || !section->m_objects.isEmpty())
        return;
    const int index = indexOfSection(section);
    if (index < 0)
        return;
    if (m_connector)
        m_connector->willRemoveSection(section);
    // The section lives until the connector has let go of it.
    std::unique_ptr<SectionedListSection> keep = std::move(m_sections[size_t(index)]);
    m_sections.erase(m_sections.begin() + index);
    m_sectionKeys.removeAt(index);
    m_sectionByKey.remove(section->m_keyString);
    if (m_connector)
        m_connector->didRemoveSection(section, index);
    // The selection lets go of the section while keep still holds it; it is destroyed when this
    // method returns.
    m_selection.removeIf([section](const QVariant &v) { return kvcObject(v) == section; });
}

void SectionedListController::moveVisible(
    ManagedObject *object, SectionedListSection *from, int fromRow, Group *group)
{
    // Comes before the old path is computed, as a new section can shift the old one: if the row's
    // section is 2 and the target is inserted at 1, the move is reported as coming from section 3.
    SectionedListSection *target = visibleSectionForKey(group->key, group->keyString, group);
    KW_CHECK(target, return );
    const SectionedListIndexPath fromPath(indexOfSection(from), fromRow);
    if (m_connector)
        m_connector->willMoveObject(object, fromPath);
    from->m_objects.removeAt(fromRow);
    // Sought after the removal, so within one section the new row is counted without the moved
    // object.
    const int row = positionInList(target->m_objects, object);
    target->m_objects.insert(row, object);
    const SectionedListIndexPath toPath(indexOfSection(target), row);
    if (m_connector)
        m_connector->didMoveObject(object, fromPath, toPath);
    // Last, so that the path given to didMoveObject still counts the emptied section; its removal
    // is reported separately.
    removeSectionIfEmpty(from);
}

void SectionedListController::reportReload(ManagedObject *object)
{
    if (m_connector)
        m_connector->reloadObject(object, indexPathForObject(object));
}

// Told to the delegate when the text changes, with an empty text once rows are visible. A search
// without hits has its own text, while a list emptied by scope or filter predicates gets the
// entity's general one.
void SectionedListController::updateEmptyListText()
{
    if (!m_delegate)
        return;
    QString text;
    if (m_visibleCount == 0) {
        if (!m_searchTerms.isEmpty())
            text = L("CoreSectionedList", "_SectionedList_NoSearchResults");
        else
            text = Localization::text(
                QStringLiteral("CoreSectionedList"), QStringLiteral("_SectionedList_Empty_") + m_entityName);
    }
    if (text == m_emptyListText)
        return;
    m_emptyListText = text;
    m_delegate->sectionedListControllerChangeEmptyListInformativeStringTo(this, text);
}
