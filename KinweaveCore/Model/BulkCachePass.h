#pragma once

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

private:
    // The owners of the caches the touched objects feed, each once, in the order found.
    static std::vector<ManagedObject *> ownersFedBy(const std::vector<ManagedObject *> &touched);
    static void updateOneByOne(const std::vector<ManagedObject *> &owners);
    static void updateConcurrently(const std::vector<ManagedObject *> &owners);

    int m_concurrentThreshold;
};
