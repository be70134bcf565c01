#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(0) … work(count - 1) on up to one thread per core, handing the indices out in order.
// The threads are joined when it goes out of scope. With no thread to be had (or one core only)
// run() on the calling thread does all the work; else it helps the threads. work must not throw.
class ParallelLoop
{
public:
    ParallelLoop(int count, std::function<void(int)> work)
        : m_count(count)
        , m_work(std::move(work))
    {
        const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(count, 1));
        if (workers < 2)
            return;
        m_threads.reserve(size_t(workers));
        for (int i = 0; i < workers; ++i) {
            try {
                m_threads.emplace_back([this] { run(); });
            } catch (const std::system_error &) {
                break; // no more threads to be had: those running share the work
            }
        }
    }

    ~ParallelLoop()
    {
        for (std::thread &thread : m_threads)
            thread.join();
    }
    ParallelLoop(const ParallelLoop &) = delete;
    ParallelLoop &operator=(const ParallelLoop &) = delete;

    bool hasThreads() const { return !m_threads.empty(); }
    void run()
    {
        for (int i = m_next++; i < m_count; i = m_next++)
            m_work(i);
    }

private:
    const int m_count;
    const std::function<void(int)> m_work;
    std::atomic<int> m_next = 0;
    std::vector<std::thread> m_threads;
};
