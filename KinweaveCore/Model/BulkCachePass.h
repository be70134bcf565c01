#pragma once

#include "KinweaveCore/Model/NameFormatter.h"

#include <QString>
#include <QStringView>

#include <vector>

class ManagedObject;

// The end of bulk changes: every cache that the touched objects feed (their own and those of the
// owners their cache feeds lead to) is computed once. Many owners are computed on several threads;
// the changed values are announced on the calling thread in the owners' order, as updating them one
// by one would.
class BulkCachePass
{
public:
    // At least concurrentThreshold owners go to several threads (the values are the same either way).
    explicit BulkCachePass(int concurrentThreshold)
        : m_concurrentThreshold(concurrentThreshold)
    {
    }

    void run(const std::vector<ManagedObject *> &touched);

    // Reads for the computations of caches (ManagedObject::computeAllCachedValues), which run for
    // every person on several threads: a variant's copy of a text that many objects share counts
    // its references on a line every core then wants. The stored text as it lies (empty when
    // unset or not a text), and a text attribute's value as attributeValue(index).toString().
    static QStringView storedText(const ManagedObject *object, int attributeIndex);
    static QString text(const ManagedObject *object, int attributeIndex);
    // Names built on this thread in the pass under way, null elsewhere, and the key of an object's
    // name parts (attributes in the order of NameFormatter::Memo::Key) in it; false for parts that
    // have none.
    static NameFormatter::Memo *nameMemo();
    static bool nameKey(
        const ManagedObject *object, const std::array<int, 5> &parts, NameFormatter::Memo::Key *key);

private:
    // The owners of the caches the touched objects feed, each once, in the order found.
    static std::vector<ManagedObject *> ownersFedBy(const std::vector<ManagedObject *> &touched);
    static void updateOneByOne(const std::vector<ManagedObject *> &owners);
    static void updateConcurrently(const std::vector<ManagedObject *> &owners);
    static void prefetchAhead(const std::vector<ManagedObject *> &owners, size_t i, size_t end);

    int m_concurrentThreshold;
};
