/*
 * Checks callbacks that RunLoopObserver holds until the event loop is about to wait. Each test
 * registers callbacks with an owner, lets the loop wait through waitOnce(), then looks at what
 * ran. Nothing may run at registration, and a callback can still be dropped by cancelling its
 * handle or deleting its owner.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/RunLoopObserver.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Runs the event loop until it has waited at least once.
void waitOnce()
{
    // With nothing else to do, the loop has to wait for the 20 ms timer, which then ends it.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Notes the arrival of a User event, so a callback can tell whether posted events came before it.
struct PostedEventReceiver : QObject
{
    bool received = false;
    bool event(QEvent *event) override
    {
        received = received || event->type() == QEvent::User;
        return QObject::event(event);
    }
};

} // namespace

class TestRunLoopObserver : public QObject
{
    Q_OBJECT

private slots:
    void callbacksRunOnceWhenTheLoopIsAboutToWait()
    {
        QObject owner;
        PostedEventReceiver receiver;
        QStringList calls;
        bool postedCameFirst = false;
        RunLoopObserver::Handle first = RunLoopObserver::addObserver(&owner, [&] {
            calls << "first";
            postedCameFirst = receiver.received;
            // Added while running: the next wait.
            RunLoopObserver::addObserver(&owner, [&] { calls << "later"; });
        });
        RunLoopObserver::Handle cancelled =
            RunLoopObserver::addObserver(&owner, [&] { calls << "cancelled"; });
        QVERIFY(first != 0 && cancelled != 0 && first != cancelled);
        QVERIFY(RunLoopObserver::isPending(cancelled));
        RunLoopObserver::invalidateAndRemoveObserver(cancelled);
        // The call clears the caller's variable, and 0 is the empty handle, so cancelling again
        // does nothing.
        QCOMPARE(cancelled, 0);
        RunLoopObserver::invalidateAndRemoveObserver(cancelled); // an empty handle: nothing
        // What was posted before is delivered first.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QVERIFY(calls.isEmpty());
        waitOnce();
        QCOMPARE(calls.first(), QStringLiteral("first"));
        QVERIFY(postedCameFirst);
        QVERIFY(!RunLoopObserver::isPending(first));
        waitOnce();
        // Still one after a second wait: a callback is used up by running.
        QCOMPARE(calls.count("first"), 1);
        QVERIFY(calls.contains("later"));
        QVERIFY(!calls.contains("cancelled"));
    }

    void aCallbackWhoseOwnerWentIsDropped()
    {
        bool called = false;
        auto *owner = new QObject;
        const RunLoopObserver::Handle handle = RunLoopObserver::addObserver(owner, [&] { called = true; });
        delete owner;
        waitOnce();
        QVERIFY(!called);
        QVERIFY(!RunLoopObserver::isPending(handle));
    }

    // One callback cancels another due at the same moment: that one does not run.
    void aCallbackMayCancelAnotherDueNow()
    {
        QObject owner;
        bool secondRan = false;
        // Declared before the first callback, which captures it by reference and so sees the
        // handle assigned afterwards. The cancelling callback is registered first because it must
        // run first.
        RunLoopObserver::Handle second = 0;
        RunLoopObserver::addObserver(&owner, [&] { RunLoopObserver::invalidateAndRemoveObserver(second); });
        second = RunLoopObserver::addObserver(&owner, [&] { secondRan = true; });
        waitOnce();
        QVERIFY(!secondRan);
    }
};

KW_TEST_MAIN(TestRunLoopObserver)
#include "tst_runloopobserver.moc"
