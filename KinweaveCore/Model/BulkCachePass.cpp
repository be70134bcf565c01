#include "KinweaveCore/Model/BulkCachePass.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>

namespace {
// Owners per piece of work: enough that handing out pieces costs nothing against computing them.
constexpr size_t kOwnersPerPiece = 512;
// Pieces of a wave for each worker: enough that waiting for a wave's last piece costs little.
constexpr int kPiecesPerWorkerAndWave = 3;
// The worker's names while it computes a piece.
thread_local NameFormatter::Memo *t_nameMemo = nullptr;
} // namespace

QStringView BulkCachePass::storedText(const ManagedObject *object, int attributeIndex)
{
    const AttributeSlot *slot = object->findSlot(attributeIndex);
    return slot && slot->type() == AttributeType::String ? slot->textView() : QStringView();
}

QString BulkCachePass::text(const ManagedObject *object, int attributeIndex)
{
    if (!object->isAttributeIndex(attributeIndex))
        return object->attributeValue(attributeIndex).toString(); // which reports the bad index
    if (const AttributeSlot *slot = object->findSlot(attributeIndex))
        return slot->type() == AttributeType::String ? slot->text() : slot->value().toString();
    return object->entity()->attributes()[size_t(attributeIndex)].defaultValue.toString();
}

NameFormatter::Memo *BulkCachePass::nameMemo()
{
    return t_nameMemo;
}

bool BulkCachePass::nameKey(
    const ManagedObject *object, const std::array<int, 5> &parts, NameFormatter::Memo::Key *key)
{
    *key = {};
    for (size_t i = 0; i < parts.size(); ++i) {
        const AttributeSlot *slot = object->findSlot(parts[i]);
        if (!slot)
            continue;
        // A part of another type than text reads as its value's text: no key.
        if (slot->type() != AttributeType::String)
            return false;
        key->stored |= 1u << i;
        key->parts[i] = slot->textView();
    }
    return true;
}

void BulkCachePass::prefetchAhead(const std::vector<ManagedObject *> &owners, size_t i, size_t end)
{
    // The owners lie all over the memory, their values apart from them: asked for a few owners
    // ahead, the waits for them overlap the work on the owners before.
    constexpr size_t kObjectsAhead = 8;
    constexpr size_t kValuesAhead = 4;
    if (i + kObjectsAhead < end) {
        __builtin_prefetch(owners[i + kObjectsAhead]);
        __builtin_prefetch(&owners[i + kObjectsAhead]->m_attrs);
    }
    if (i + kValuesAhead < end)
        __builtin_prefetch(owners[i + kValuesAhead]->m_attrs.begin());
}

void BulkCachePass::run(const std::vector<ManagedObject *> &touched)
{
    const std::vector<ManagedObject *> owners = ownersFedBy(touched);
    if (owners.size() < size_t(std::max(m_concurrentThreshold, 1))
        || Parallel::workerCount(qint64((owners.size() + kOwnersPerPiece - 1) / kOwnersPerPiece)) < 2)
        updateOneByOne(owners);
    else
        updateConcurrently(owners);
}

std::vector<ManagedObject *> BulkCachePass::ownersFedBy(const std::vector<ManagedObject *> &touched)
{
    // Owners are marked while they are collected, so each is taken once.
    std::vector<ManagedObject *> owners;
    const auto take = [&owners](ManagedObject *o) {
        if (o->entity()->hasCaches() && !(o->m_flags & ManagedObject::CacheQueued)) {
            o->m_flags |= ManagedObject::CacheQueued;
            owners.push_back(o);
        }
    };
    std::vector<ManagedObject *> step, next;
    for (ManagedObject *object : touched) {
        if (object->isDeleted())
            continue;
        take(object);
        const EntityDescription *entity = object->entity();
        for (qsizetype f = 0; f < entity->cacheFeeds().size(); ++f) {
            const QStringList &pathToOwner = entity->cacheFeeds()[f];
            const std::vector<int> &indices = entity->cacheFeedIndices()[size_t(f)];
            step.assign(1, object);
            for (qsizetype s = 0; s < pathToOwner.size(); ++s) {
                next.clear();
                for (ManagedObject *o : step) {
                    const int index = indices[size_t(s)] >= 0
                        ? indices[size_t(s)]
                        : o->entity()->relationshipIndex(pathToOwner[s]);
                    if (index < 0)
                        continue;
                    const RelationshipDescription &r = o->entity()->relationships()[size_t(index)];
                    if (r.toMany) {
                        const auto &items = o->toMany(index);
                        next.insert(next.end(), items.begin(), items.end());
                    } else if (ManagedObject *t = o->toOne(index)) {
                        next.push_back(t);
                    }
                }
                step.swap(next);
            }
            for (ManagedObject *o : step)
                take(o);
        }
    }
    for (ManagedObject *o : owners)
        o->m_flags &= ~ManagedObject::CacheQueued;
    return owners;
}

void BulkCachePass::updateOneByOne(const std::vector<ManagedObject *> &owners)
{
    for (ManagedObject *owner : owners) {
        if (!owner->isDeleted())
            owner->updateAllCachedValues();
    }
}

void BulkCachePass::updateConcurrently(const std::vector<ManagedObject *> &owners)
{
    // Workers compute the values piece by piece, then write the changed ones into the owners; then
    // this thread announces them in the owners' order as updateOneByOne would. Computing only
    // reads (see ManagedObject::computeAllCachedValues); writing touches each owner's own values
    // only, which nothing reads meanwhile, and starts once every piece of a wave is computed. The
    // owners go in waves, as updateOneByOne goes one by one: the changes of a wave are held at
    // once, not those of every owner, and their buffers serve the next wave.
    DateParser::prepareForConcurrentUse();
    NameFormatter::prepareForConcurrentUse();
    // Per piece: the changed values, and for each owner with changes how many of them are its.
    struct Changes
    {
        std::vector<ManagedObject::CachedValue> values;
        std::vector<std::pair<ManagedObject *, int>> owners;
    };
    const int pieces = int((owners.size() + kOwnersPerPiece - 1) / kOwnersPerPiece);
    const int workers = Parallel::workerCount(pieces);
    const int piecesPerWave = std::min(pieces, workers * kPiecesPerWorkerAndWave);
    std::vector<Changes> changes(static_cast<size_t>(piecesPerWave));
    std::vector<ManagedObject::CachedValues> scratch(static_cast<size_t>(workers));
    std::vector<std::unique_ptr<NameFormatter::Memo>> names(static_cast<size_t>(workers));
    for (int first = 0; first < pieces; first += piecesPerWave) {
        const int count = std::min(piecesPerWave, pieces - first);
        Parallel::forEachPiece(count, workers, [&](int slot, int worker) {
            ManagedObject::CachedValues &values = scratch[size_t(worker)];
            std::unique_ptr<NameFormatter::Memo> &memo = names[size_t(worker)];
            if (!memo)
                memo = std::make_unique<NameFormatter::Memo>();
            t_nameMemo = memo.get();
            Changes &out = changes[size_t(slot)];
            const size_t piece = size_t(first + slot);
            const size_t end = std::min(owners.size(), (piece + 1) * kOwnersPerPiece);
            for (size_t i = piece * kOwnersPerPiece; i < end; ++i) {
                prefetchAhead(owners, i, end);
                ManagedObject *owner = owners[i];
                if (owner->isDeleted() || !owner->entity()->hasCaches())
                    continue;
                values.clear();
                owner->computeAllCachedValues(values);
                owner->keepChangedCachedValues(values);
                if (values.isEmpty())
                    continue;
                out.owners.emplace_back(owner, int(values.size()));
                for (ManagedObject::CachedValue &v : values)
                    out.values.push_back(std::move(v));
            }
            t_nameMemo = nullptr;
        });
        Parallel::forEachPiece(count, workers, [&](int slot, int) {
            ManagedObject::CachedValue *next = changes[size_t(slot)].values.data();
            for (const auto &[owner, n] : changes[size_t(slot)].owners) {
                owner->writeCachedValues(next, n);
                // Stored now: the announcements below read only which attributes changed, and the
                // copies are freed here rather than on the announcing thread.
                for (int i = 0; i < n; ++i)
                    next[i].value = QVariant();
                next += n;
            }
        });
        for (int slot = 0; slot < count; ++slot) {
            Changes &piece = changes[size_t(slot)];
            const ManagedObject::CachedValue *next = piece.values.data();
            for (const auto &[owner, n] : piece.owners) {
                owner->announceCachedValues(next, n);
                next += n;
            }
            piece.values.clear();
            piece.owners.clear();
        }
    }
}
