/*
 * Exercises the shared helpers for parallel work, messages and soft checks. The parallel tests
 * count runs in atomics, since pieces may run on several threads, and read the results after the
 * job has returned. Several tests change the process-wide worker limit, which is reset after each
 * test. The message and soft-check tests run on the calling thread and look at returned values and
 * a failure counter.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/Parallel.h"
#include "KinweaveCore/Support/ProgressWindowProtocol.h"
#include "platform/SoftCheck.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {
// KW_CHECK runs its second argument when the condition is false, so a zero divisor returns 0
// before the division is reached.
int checkedDivision(int a, int b)
{
    KW_CHECK(b != 0, return 0);
    return a / b;
}
} // namespace

class TestSupport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, failed ones too, so a limit
    // set by one test cannot slow or distort the next.
    void cleanup() { Parallel::setWorkerLimit(0); }

    void everyPieceRunsOnceOnDenseWorkers_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("limit");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("many") << 1000 << 0;
        QTest::newRow("serial") << 1000 << 1;
        QTest::newRow("two workers") << 1000 << 2;
    }
    void everyPieceRunsOnceOnDenseWorkers()
    {
        QFETCH(int, pieces);
        QFETCH(int, limit);
        Parallel::setWorkerLimit(limit);
        // Atomics cannot be moved, so the vector gets its full size at once; it keeps one element
        // even for zero pieces.
        std::vector<std::atomic<int>> runs(size_t(std::max(pieces, 1)));
        std::mutex mutex;
        std::set<int> workers;
        std::set<std::thread::id> threads;
        Parallel::forEachPiece(pieces, 0, [&](int piece, int worker) {
            ++runs[size_t(piece)];
            // The counters are atomic, but the two sets are not and need the lock.
            std::lock_guard lock(mutex);
            workers.insert(worker);
            threads.insert(std::this_thread::get_id());
        });
        // Exactly 1 is wanted: 0 would be a skipped piece, 2 a repeated one.
        for (int i = 0; i < pieces; ++i)
            QCOMPARE(runs[size_t(i)].load(), 1);
        // Without pieces both sets are empty, and reading their first element below would be
        // undefined.
        if (pieces == 0)
            return;
        // Worker slots lie in 0 … n-1 (n the job's workers), so per-worker state can live in a vector.
        QVERIFY(*workers.begin() >= 0);
        QVERIFY(*workers.rbegin() < Parallel::workerCount(pieces));
        QVERIFY(threads.size() <= size_t(Parallel::maximumWorkers()));
        // A limit of 1 means no helper at all: the pieces run on the thread that started the job.
        if (limit == 1) {
            QCOMPARE(threads.size(), size_t(1));
            QCOMPARE(*threads.begin(), std::this_thread::get_id());
        }
    }

    // The helper threads are kept between jobs and shared: jobs started from inside a piece and
    // jobs started beside each other on other threads all finish, every piece once, and no two
    // workers of one job share a slot at the same time.
    void nestedAndSideBySideJobsFinishOnTheKeptHelpers()
    {
        constexpr int outer = 24;
        constexpr int inner = 64;
        // Runs one outer job whose pieces each start an inner job, and adds the inner runs to
        // total. It uses only its own local state besides total, so two threads can call it at
        // once.
        const auto job = [&](std::atomic<int> &total) {
            std::vector<std::atomic<int>> busy(size_t(Parallel::maximumWorkers()));
            std::atomic<bool> shared {false};
            Parallel::forEachPiece(outer, 0, [&](int, int worker) {
                // The old value is nonzero when another piece is still inside the same slot. The
                // slot is released at the end of the piece, after the inner job, so the whole
                // nested run is covered.
                if (busy[size_t(worker)]++ != 0)
                    shared = true;
                std::vector<std::atomic<int>> runs(inner);
                Parallel::forEach(inner, [&](int piece) { ++runs[size_t(piece)]; });
                // A piece that ran once adds 1, any other count adds 1000000, so errors cannot
                // cancel out. Even if all 24 * 64 = 1536 were wrong, the sum of 1536000000 still
                // fits an int.
                for (const std::atomic<int> &run : runs)
                    total += run.load() == 1 ? 1 : 1000000;
                --busy[size_t(worker)];
            });
            QVERIFY(!shared);
        };
        // Later rounds meet the helpers that earlier rounds left behind. In each round two jobs
        // compete for them, and the join comes before second is read.
        for (int round = 0; round < 3; ++round) {
            std::atomic<int> first {0};
            std::atomic<int> second {0};
            std::thread beside([&] { job(second); });
            job(first);
            beside.join();
            QCOMPARE(first.load(), outer * inner);
            QCOMPARE(second.load(), outer * inner);
        }
    }

    void workerCountFollowsOnePolicy()
    {
        QVERIFY(Parallel::maximumWorkers() >= 1);
        QVERIFY(Parallel::maximumWorkers() <= 8);
        QCOMPARE(Parallel::workerCount(0), 1);
        QCOMPARE(Parallel::workerCount(1), 1);
        QCOMPARE(Parallel::workerCount(1000000), Parallel::maximumWorkers());
        // The second argument sets how many pieces make a further worker worthwhile: 10000 pieces
        // at 5000 give two, or one where the maximum is 1.
        QCOMPARE(Parallel::workerCount(10000, 5000), std::min(2, Parallel::maximumWorkers()));
        Parallel::setWorkerLimit(1);
        QCOMPARE(Parallel::workerCount(1000000), 1);
    }

    // Runs of uneven number and length, and keys that repeat a lot, come out as one sort would put
    // them, on several threads and on one.
    void parallelSortMatchesTheSortOfOneThread()
    {
        for (const int limit : {0, 3, 1}) {
            Parallel::setWorkerLimit(limit);
            for (const int count : {0, 1, 100, 8193, 24577, 100003}) {
                struct Item
                {
                    int key;
                    int position;
                };
                std::vector<Item> items;
                quint32 seed = 12345;
                for (int i = 0; i < count; ++i) {
                    // Unsigned arithmetic wraps, so the sequence is the same on every run. Keys
                    // fall in 0 to 96; with 100003 items each key occurs about a thousand times.
                    seed = seed * 1103515245u + 12345u;
                    items.push_back({int((seed >> 16) % 97), i});
                }
                // Equal keys are ordered by position, which leaves exactly one correct result.
                // Without this the unstable std::sort could order ties differently from
                // Parallel::sort, and comparing positions would prove nothing.
                const auto less = [](const Item &a, const Item &b) {
                    return a.key != b.key ? a.key < b.key : a.position < b.position;
                };
                std::vector<Item> expected = items;
                std::sort(expected.begin(), expected.end(), less);
                Parallel::sort(items, less);
                QCOMPARE(items.size(), expected.size());
                for (size_t i = 0; i < items.size(); ++i)
                    QCOMPARE(items[i].position, expected[i].position);
            }
        }
    }

    void backgroundWorkIsDoneWhenWaitedFor()
    {
        for (int limit : {0, 1}) {
            Parallel::setWorkerLimit(limit);
            std::atomic<bool> done = false;
            {
                // Nothing waits explicitly here: the destructor at the end of the block must do
                // so, also when the limit is 1.
                Parallel::BackgroundTask task([&done] { done = true; });
            }
            QVERIFY(done);
            auto big = std::make_unique<std::vector<int>>(100000, 7);
            std::weak_ptr<int> watch;
            {
                auto shared = std::make_shared<int>(1);
                watch = shared;
                // The move hands over the last strong reference, so after the wait the weak
                // pointer must have expired.
                Parallel::BackgroundTask release = Parallel::release(std::move(shared));
                release.wait();
            }
            QVERIFY(watch.expired());
        }
    }

    void messagesTakeTheirWordsFromTheTables()
    {
        const Message message =
            Message::make("CoreCommon", "_Common_OKButton").withDetail("sqlite: disk I/O error");
        QCOMPARE(message.text(), QStringLiteral("OK"));
        QCOMPARE(message.detail(), QStringLiteral("sqlite: disk I/O error"));
        QVERIFY(message.logLine().contains(QStringLiteral("disk I/O error")));
        // A key the table lacks shows itself, so the gap is seen.
        QCOMPARE(Message::make("CoreCommon", "_Missing_Key").text(), QStringLiteral("_Missing_Key"));
        QVERIFY(Message().isEmpty());
        QCOMPARE(Message().text(), QString());

        Message filled;
        // failWith returns false, so a caller can store the error and fail in one statement; a
        // null target is accepted and the message is dropped.
        QVERIFY(!failWith(&filled, message));
        QCOMPARE(filled, message);
        QVERIFY(!failWith(nullptr, message));
    }

    void softChecksLogAndRecover()
    {
        // The counter runs on across the process, so the test compares with its value at the
        // start.
        const int before = kwSoftCheckFailureCount();
        QCOMPARE(checkedDivision(6, 3), 2);
        QCOMPARE(kwSoftCheckFailureCount(), before);
        // This must be announced before the failing call; Qt Test also fails the test if the
        // message never comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Check failed: \"b != 0\"")));
        QCOMPARE(checkedDivision(6, 0), 0);
        QCOMPARE(kwSoftCheckFailureCount(), before + 1);
    }
};

KW_TEST_MAIN(TestSupport)
#include "tst_support.moc"
