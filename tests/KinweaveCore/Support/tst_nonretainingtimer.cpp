/*
 * Drives a NonRetainingTimer with an object that counts its ticks, and checks starting, stopping,
 * changing the rate and losing the target. Ticks arrive through the event loop, so the tests wait
 * with QTRY_VERIFY where a tick or a stop is due.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/NonRetainingTimer.h"

#include <memory>

namespace {
class Target : public QObject
{
    Q_OBJECT
public:
    int fired = 0;
    // Q_INVOKABLE lets the method be found by the name "tick" at run time.
    Q_INVOKABLE void tick() { ++fired; }
};
} // namespace

class TestNonRetainingTimer : public QObject
{
    Q_OBJECT

private slots:
    void callsItsTargetAtFiftyFramesUntilStopped()
    {
        Target target;
        NonRetainingTimer timer("tick", &target);
        QCOMPARE(timer.frameRate(), 50);
        QVERIFY(!timer.isRunning());
        timer.startTimer();
        timer.startTimer(); // harmless
        QTRY_VERIFY(target.fired >= 2);
        timer.stopTimer();
        timer.stopTimer(); // harmless
        QVERIFY(!timer.isRunning());
        // Taken after the stop, so a tick still delivered by processEvents() would show as a
        // higher count.
        const int fired = target.fired;
        QCoreApplication::processEvents();
        QCOMPARE(target.fired, fired);
    }

    void aNewRateKeepsARunningTimerRunningAndAStoppedOneStopped()
    {
        Target target;
        NonRetainingTimer timer("tick", &target);
        timer.setNewFrameRate(8);
        QVERIFY(!timer.isRunning());
        timer.startTimer();
        timer.setNewFrameRate(20);
        QVERIFY(timer.isRunning());
        QCOMPARE(timer.frameRate(), 20);
        // Rates below one are raised: 0 gives 1.
        timer.setNewFrameRate(0);
        QCOMPARE(timer.frameRate(), 1);
    }

    void doesNotKeepItsTargetAndStopsWhenItIsGone()
    {
        auto target = std::make_unique<Target>();
        NonRetainingTimer timer("tick", target.get());
        timer.startTimer();
        // Proves the timer was really running before its target goes.
        QTRY_VERIFY(target->fired >= 1);
        target.reset();
        QTRY_VERIFY(!timer.isRunning());
        timer.startTimer(); // a timer without its target does not start again
        QVERIFY(!timer.isRunning());
    }
};

KW_TEST_MAIN(TestNonRetainingTimer)
#include "tst_nonretainingtimer.moc"
