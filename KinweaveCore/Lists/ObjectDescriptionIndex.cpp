/*
 * Keeps one sorted, searchable list of the objects of an entity and remakes it only when it is
 * read after a relevant change. contextChanged() merely sets the stale flag; the next call of
 * entries() or entriesMatching() fetches, describes, folds and sorts everything again. The rebuild
 * and the search split their work into pieces that write to separate slots, so no locks are taken
 * here. Pointers handed out lead into m_entries and hold only until the next rebuild.
 */
#include "KinweaveCore/Lists/ObjectDescriptionIndex.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Model/ObjectsChange.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>

namespace {
constexpr StringFolding::Options searchFolding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;
} // namespace

ObjectDescriptionIndex::ObjectDescriptionIndex(ManagedObjectContext *context, const QString &entityName,
    DescriptionFunction describe, const QSet<QString> &unchangingKeys, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_entityName(entityName)
    , m_describe(std::move(describe))
    , m_unchangingKeys(unchangingKeys)
{
    if (context)
        connect(
            context, &ManagedObjectContext::objectsDidChange, this, &ObjectDescriptionIndex::contextChanged);
}

void ObjectDescriptionIndex::contextChanged(const ObjectsChange &change)
{
    if (m_stale)
        return;
    // A description may read related objects, so any change but one of the unchanging keys counts.
    if (change.invalidatedAll || !change.inserted.isEmpty() || !change.deleted.isEmpty()) {
        m_stale = true;
        return;
    }
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it) {
        for (const QString &key : it.value()) {
            if (!m_unchangingKeys.contains(key)) {
                m_stale = true;
                return;
            }
        }
    }
}

const std::vector<ObjectDescriptionIndex::Entry> &ObjectDescriptionIndex::entries()
{
    if (m_stale)
        rebuild();
    return m_entries;
}

void ObjectDescriptionIndex::rebuild()
{
    // Cleared before the fetch, so that a change reported while this runs marks the index stale
    // again instead of being lost.
    m_stale = false;
    m_entries.clear();
    if (!m_context)
        return;
    const QList<ManagedObject *> objects = m_context->executeFetchRequest(FetchRequest(m_entityName));
    const size_t count = size_t(objects.size());
    // Describing, folding and the sort keys only read: a large list does them on several threads.
    // Each key's first eight units, packed, decide most comparisons of the sort.
    struct Keyed
    {
        // high holds units 0 to 3 and low units 4 to 7; exact tells that the key has no more than
        // these eight.
        quint64 high = 0;
        quint64 low = 0;
        bool exact = true;
        int index = 0;
    };
    // Sized up front: the threads assign to distinct elements, which would not work while the
    // vectors still grow.
    std::vector<Entry> described(count);
    std::vector<QString> keys(count);
    std::vector<Keyed> order(count);
    constexpr int piece = 2048;
    if (count > size_t(piece)) {
        DateParser::prepareForConcurrentUse();
        NameFormatter::prepareForConcurrentUse();
    }
    // Rounds up: 5000 objects give (5000 + 2047) / 2048 = 3 pieces, the last one ending at 5000;
    // no objects give none.
    const int pieces = int((count + piece - 1) / piece);
    Parallel::forEach(pieces, [&](int p) {
        const size_t end = std::min(count, size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i) {
            Entry &entry = described[i];
            entry.object = objects[qsizetype(i)];
            entry.description = m_describe ? m_describe(entry.object) : QString();
            entry.folded = StringFolding::fold(entry.description, searchFolding);
            const QString &key = keys[i] = StringFolding::collationKey(entry.description);
            Keyed &keyed = order[i];
            keyed.index = int(i);
            keyed.exact = key.size() <= 8;
            for (qsizetype k = 0; k < 8; ++k) {
                // The first unit lands in the highest 16 bits (k = 0 shifts by 48, k = 3 by 0), so
                // comparing the numbers compares the units from left to right. Missing units count
                // as 0, which sorts a shorter key before one that goes on with a greater unit.
                const quint64 unit = k < key.size() ? key.at(k).unicode() : 0;
                (k < 4 ? keyed.high : keyed.low) |= unit << (16 * (3 - k % 4));
            }
        }
    });
    // In collation order, equal keys in fetch order: the order of a fetch sorted by the description.
    Parallel::sort(order, [&keys](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // The packed units are equal here. If both keys fit into eight units, nothing is left to
        // compare; otherwise the full keys decide.
        if (!a.exact || !b.exact) {
            const int c = StringFolding::compareKeys(keys[size_t(a.index)], keys[size_t(b.index)]);
            if (c != 0)
                return c < 0;
        }
        return a.index < b.index;
    });
    m_entries.reserve(count);
    // Each index occurs once in order, so no entry is moved from twice.
    for (const Keyed &keyed : order)
        m_entries.push_back(std::move(described[size_t(keyed.index)]));
}

std::vector<const ObjectDescriptionIndex::Entry *> ObjectDescriptionIndex::entriesMatching(
    const QString &search, const std::function<bool(const ManagedObject *)> &test)
{
    const std::vector<Entry> &all = entries();
    const QString folded = StringFolding::fold(search, searchFolding);
    constexpr size_t piece = 8192;
    const size_t pieces = (all.size() + piece - 1) / piece;
    // One result list for each piece: joined in piece order below, they keep the description order
    // whichever thread ends first.
    std::vector<std::vector<const Entry *>> found(pieces);
    Parallel::forEach(int(pieces), [&](int p) {
        std::vector<const Entry *> &matching = found[size_t(p)];
        const size_t end = std::min(all.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i) {
            const Entry &entry = all[i];
            // The alive check comes first, so test is not called for a dead object.
            if (!entry.object->isAlive() || (test && !test(entry.object)))
                continue;
            if (folded.isEmpty() || entry.folded.contains(folded))
                matching.push_back(&entry);
        }
    });
    std::vector<const Entry *> matching;
    size_t total = 0;
    for (const std::vector<const Entry *> &part : found)
        total += part.size();
    matching.reserve(total);
    for (const std::vector<const Entry *> &part : found)
        matching.insert(matching.end(), part.begin(), part.end());
    return matching;
}
