#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <vector>

namespace Parallel {

namespace {
constexpr int kCap = 8;
std::atomic<int> g_limit {0};

// Starts a thread, or answers an empty one when the system gives no more threads.
std::thread startThread(std::function<void()> body)
{
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error &) {
        return std::thread();
    }
}
} // namespace

int maximumWorkers()
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    int workers = std::min(cores, kCap);
    const int limit = g_limit.load();
    if (limit > 0)
        workers = std::min(workers, limit);
    return workers;
}

int workerCount(long long pieces, long long minimumPiecesPerWorker)
{
    if (pieces <= 0)
        return 1;
    const long long perWorker = std::max(1LL, minimumPiecesPerWorker);
    const long long byPieces = std::max(1LL, pieces / perWorker);
    return int(std::min<long long>(maximumWorkers(), byPieces));
}

void setWorkerLimit(int workers)
{
    g_limit = std::max(0, workers);
}

void forEachPiece(int pieces, int workers, const std::function<void(int, int)> &work)
{
    if (pieces <= 0)
        return;
    if (workers < 1)
        workers = workerCount(pieces);
    workers = std::clamp(workers, 1, std::min(pieces, maximumWorkers()));
    std::atomic<int> next {0};
    const auto run = [&](int worker) {
        for (int piece = next++; piece < pieces; piece = next++)
            work(piece, worker);
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    // Worker slots stay dense: a thread that cannot start leaves its slot to nobody, and the workers
    // that run share its pieces.
    for (int worker = 1; worker < workers; ++worker) {
        std::thread thread = startThread([&run, worker] { run(worker); });
        if (!thread.joinable())
            break;
        threads.push_back(std::move(thread));
    }
    run(0);
    for (std::thread &thread : threads)
        thread.join();
}

void forEach(int pieces, const std::function<void(int)> &work)
{
    forEachPiece(pieces, 0, [&work](int piece, int) { work(piece); });
}

BackgroundTask::BackgroundTask(std::function<void()> work)
{
    if (maximumWorkers() > 1)
        m_thread = startThread(work);
    if (!m_thread.joinable())
        work();
}

BackgroundTask::~BackgroundTask()
{
    wait();
}

BackgroundTask &BackgroundTask::operator=(BackgroundTask &&other) noexcept
{
    if (this != &other) {
        wait();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void BackgroundTask::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Parallel
