/*
 * Checks Deferred, which runs a function later from the event loop, filed under an owner and a
 * name. Posting again under the same pair replaces a waiting function; cancelling it or destroying
 * the owner drops it. The tests let the event loop run through the QTRY macros, and use waitPast()
 * where the point is that nothing more happens.
 */
#include "tests/support/TestSupport.h"

#include "platform/Deferred.h"

class TestDeferred : public QObject
{
    Q_OBJECT
private:
    // Waits until a call posted now with delayMs has run, so calls posted before with shorter delays
    // had their chance to run too.
    static void waitPast(int delayMs)
    {
        // A separate owner keeps the sentinel out of the pending counts of the tested owners.
        QObject sentinel;
        bool ran = false;
        Deferred::call(&sentinel, "sentinel", delayMs, [&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    }

private slots:
    void repostingCoalescesIntoOneCallWithTheLastFunction()
    {
        QObject owner;
        QList<int> runs;
        // The call runs after the loop has ended, so i is captured by copy. The last post holds 3.
        for (int i = 1; i <= 3; ++i)
            Deferred::call(&owner, "reload", 20, [&runs, i] { runs << i; });
        QVERIFY(Deferred::isPending(&owner, "reload"));
        QCOMPARE(Deferred::pendingCount(&owner), 1);
        QTRY_COMPARE(runs.size(), 1);
        QCOMPARE(runs, QList<int> {3});
        QVERIFY(!Deferred::isPending(&owner, "reload"));
        waitPast(40);
        QCOMPARE(runs, QList<int> {3});
    }

    void namesAndOwnersAreSeparate()
    {
        QObject a, b;
        QStringList runs;
        Deferred::call(&a, "x", 0, [&] { runs << "a.x"; });
        Deferred::call(&a, "y", 0, [&] { runs << "a.y"; });
        Deferred::call(&b, "x", 0, [&] { runs << "b.x"; });
        QCOMPARE(Deferred::pendingCount(&a), 2);
        QTRY_COMPARE(runs.size(), 3);
        // Sorted because the order between separate calls is not under test.
        runs.sort();
        QCOMPARE(runs, (QStringList {"a.x", "a.y", "b.x"}));
    }

    void cancelledAndOrphanedCallsNeverRun()
    {
        QObject owner;
        auto *dying = new QObject;
        int runs = 0;
        Deferred::call(&owner, "one", 0, [&] { ++runs; });
        Deferred::call(&owner, "two", 0, [&] { ++runs; });
        Deferred::call(&owner, "three", 0, [&] { ++runs; });
        Deferred::call(dying, "one", 0, [&] { ++runs; });
        QVERIFY(Deferred::cancel(&owner, "one"));
        // Nothing is left to cancel the second time, so the answer is false.
        QVERIFY(!Deferred::cancel(&owner, "one"));
        QVERIFY(!Deferred::isPending(&owner, "one"));
        Deferred::cancelAll(&owner);
        QCOMPARE(Deferred::pendingCount(&owner), 0);
        delete dying;
        waitPast(10);
        QCOMPARE(runs, 0);
    }

    void aRunningCallMayPostItselfAgain()
    {
        QObject owner;
        int runs = 0;
        // The function posts itself from runs 1 and 2 and stops at 3. The new post must survive
        // the end of the running call.
        std::function<void()> step = [&] {
            if (++runs < 3)
                Deferred::call(&owner, "step", 0, step);
        };
        Deferred::call(&owner, "step", 0, step);
        QTRY_COMPARE(runs, 3);
        QVERIFY(!Deferred::isPending(&owner, "step"));
    }

    void aCallMayDestroyItsOwner()
    {
        auto *owner = new QObject;
        QPointer<QObject> guard(owner);
        Deferred::call(owner, "close", 0, [owner] { delete owner; });
        // Still waiting when the first call deletes the owner, so it must be dropped.
        Deferred::call(owner, "later", 5, [] { QFAIL("a call of a destroyed owner ran"); });
        QTRY_VERIFY(!guard);
        waitPast(20);
    }
};

KW_TEST_MAIN(TestDeferred)
#include "tst_deferred.moc"
