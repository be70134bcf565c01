#include "KinweaveCore/Support/Parallel.h"

#include "KinweaveCore/Support/SystemMemory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

namespace Parallel {

namespace {
constexpr int kCap = 8;
std::atomic<int> g_limit {0};

// The library asks the system each time (a file read); jobs and frees ask for every chunk of work.
int coreCount()
{
    static const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return cores;
}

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
    int workers = std::min(coreCount(), kCap);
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

namespace {
// Threads that help the jobs of forEachPiece, started as jobs first want them and kept until the
// program ends: starting threads for every job costs more than a small job's work. A job never
// waits for a helper to come: its caller takes the pieces no helper took, and waits only for the
// helpers that joined, so jobs started from inside other jobs or beside them always finish.
class Helpers
{
public:
    struct Job
    {
        std::function<void(int)> run; // with a worker slot
        int wanted = 0; // helpers still welcome
        int active = 0; // helpers at work
        int nextSlot = 1;
    };

    ~Helpers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    // Offers the job to up to job.wanted helpers; false when none can come.
    bool offer(Job &job)
    {
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return false;
        const int most = std::min(coreCount(), kCap) - 1;
        while (int(m_threads.size()) < std::min(job.wanted + m_busy, most)) {
            std::thread thread = startThread([this] { serve(); });
            if (!thread.joinable())
                break;
            m_threads.push_back(std::move(thread));
        }
        if (m_threads.empty())
            return false;
        m_jobs.push_back(&job);
        const bool oneWanted = job.wanted == 1; // helpers change it once the lock is let go
        lock.unlock();
        if (oneWanted)
            m_wake.notify_one();
        else
            m_wake.notify_all();
        return true;
    }

    // Takes the job back once its caller ran out of pieces; returns when its helpers are done.
    void withdraw(Job &job)
    {
        std::unique_lock lock(m_mutex);
        if (const auto it = std::find(m_jobs.begin(), m_jobs.end(), &job); it != m_jobs.end())
            m_jobs.erase(it);
        m_done.wait(lock, [&job] { return job.active == 0; });
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job *job = m_jobs.front();
            const int slot = job->nextSlot++;
            ++job->active;
            if (--job->wanted == 0)
                m_jobs.pop_front();
            ++m_busy;
            lock.unlock();
            job->run(slot);
            lock.lock();
            --m_busy;
            if (--job->active == 0)
                m_done.notify_all();
            if (m_jobs.empty()) {
                // Going to wait: what this thread freed goes back to the others, as when a
                // thread ends.
                lock.unlock();
                SystemMemory::releaseThreadCache();
                lock.lock();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job *> m_jobs; // those that still want helpers
    std::vector<std::thread> m_threads;
    int m_busy = 0;
    bool m_stopping = false;
};

Helpers &helpers()
{
    static Helpers instance;
    return instance;
}
} // namespace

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
    // Worker slots stay dense: helpers take slots 1, 2, … as they join, and the workers that run
    // share the pieces of those that did not come.
    Helpers::Job job;
    job.run = run;
    job.wanted = workers - 1;
    const bool helped = workers > 1 && helpers().offer(job);
    run(0);
    if (helped)
        helpers().withdraw(job);
}

void forEach(int pieces, const std::function<void(int)> &work)
{
    forEachPiece(pieces, 0, [&work](int piece, int) { work(piece); });
}

namespace {
// The workers of submit(): started as work arrives, kept until the program ends, when the work still
// queued is dropped and the work under way is finished.
class SharedWorkers
{
public:
    ~SharedWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    // False when the work must run on the caller.
    bool add(std::function<void()> &work)
    {
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return false;
        const int wanted = maximumWorkers();
        if (wanted <= 1 && m_threads.empty())
            return false;
        m_queue.push_back(std::move(work));
        const size_t waiting = m_queue.size();
        if (size_t(m_idle) < waiting && int(m_threads.size()) < wanted) {
            std::thread thread = startThread([this] { run(); });
            if (thread.joinable())
                m_threads.push_back(std::move(thread));
            else if (m_threads.empty()) {
                work = std::move(m_queue.back());
                m_queue.pop_back();
                return false;
            }
        }
        lock.unlock();
        m_wake.notify_one();
        return true;
    }

    void waitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            --m_idle;
            if (m_stopping)
                return;
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            lock.unlock();
            work();
            work = nullptr;
            lock.lock();
            --m_busy;
            if (m_queue.empty() && m_busy == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    int m_busy = 0;
    bool m_stopping = false;
};

SharedWorkers &sharedWorkers()
{
    static SharedWorkers workers;
    return workers;
}
} // namespace

void submit(std::function<void()> work)
{
    if (!work)
        return;
    if (!sharedWorkers().add(work))
        work();
}

void waitForSubmittedWork()
{
    sharedWorkers().waitUntilDone();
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
