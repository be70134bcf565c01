#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The one way the framework runs work on several threads.
//
// Policy: a job gets at most one worker per core and never more than maximumWorkers() (8: the work is
// memory-bound, and more threads only add contention), nor more workers than it has pieces. The calling
// thread is always one of the workers and takes part in the work, so a job finishes even when no thread
// can be started: then the calling thread does all of it. Work must not throw.
//
// Work on other threads may only read what the calling thread prepared before the job started (the
// model table, settings read once, the date parser and name formats after their
// prepareForConcurrentUse()); each piece writes only its own results.
namespace Parallel {

// The cap of every job, and the number of workers a job of `pieces` pieces gets when each worker
// should have at least `minimumPiecesPerWorker` of them.
int maximumWorkers();
int workerCount(long long pieces, long long minimumPiecesPerWorker = 1);

// Limits every later job to `workers` threads (1: everything on the calling thread); 0 restores the
// policy. For tests and benchmarks that compare the parallel and the serial paths.
void setWorkerLimit(int workers);

// Calls work(piece, worker) once for every piece in [0, pieces), handing the pieces out in order to
// up to `workers` workers; worker is in [0, workers), 0 being the calling thread, so that each worker
// can keep state of its own (a connection, an arena) in a slot indexed by it. Returns when every piece
// is done. workers < 1 means workerCount(pieces).
void forEachPiece(int pieces, int workers, const std::function<void(int piece, int worker)> &work);
// The same without worker slots.
void forEach(int pieces, const std::function<void(int piece)> &work);

// Sorts items as std::sort would: runs sorted on several workers, then merged pairwise. With a
// strict total order (ties broken by position, say) the result is the same as a sort on one thread.
template<class T, class Less>
void sort(std::vector<T> &items, Less less)
{
    const size_t count = items.size();
    const int runs = workerCount((long long)count, 8192);
    if (runs < 2) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    for (int k = 0; k <= runs; ++k)
        bounds.push_back(count * size_t(k) / size_t(runs));
    const auto at = [&items](size_t index) {
        return items.begin() + std::ptrdiff_t(index);
    };
    forEach(runs, [&](int k) { std::sort(at(bounds[size_t(k)]), at(bounds[size_t(k) + 1]), less); });
    while (bounds.size() > 2) {
        const size_t pairs = (bounds.size() - 1) / 2;
        forEach(int(pairs), [&](int p) {
            const size_t first = 2 * size_t(p);
            std::inplace_merge(at(bounds[first]), at(bounds[first + 1]), at(bounds[first + 2]), less);
        });
        std::vector<size_t> merged;
        for (size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != count)
            merged.push_back(count);
        bounds = std::move(merged);
    }
}
// Work handed to the shared workers, which run it beside the caller in the order given, on up to
// maximumWorkers() threads kept for the life of the program (pictures made smaller for tiles, say).
// Each piece of work hands its results back itself (to the main thread by a queued call). When no
// thread can be started, or the limit is 1, the work runs at once on the calling thread.
void submit(std::function<void()> work);
// Blocks until every piece of work submitted so far has run (tests, benchmarks, shutting down).
void waitForSubmittedWork();

// Work that goes on beside the caller until wait() (or destruction): freeing a large structure while
// an import carries on, say. When no thread can be started it runs at once, in the constructor.
class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;
    BackgroundTask(BackgroundTask &&) noexcept = default;
    BackgroundTask &operator=(BackgroundTask &&) noexcept;

    void wait();

private:
    std::thread m_thread;
};

// Frees value on a background thread; the task it answers finishes when the value is gone.
template<class T>
BackgroundTask release(T &&value)
{
    auto holder = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    return BackgroundTask([holder]() mutable { *holder = std::decay_t<T>(); });
}

} // namespace Parallel
