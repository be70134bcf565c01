/*
 * Checks the countdown, the recorded time, the level meter and the level computation without real
 * time passing or a real device. The views are ticked by hand through timerFired(), after a test
 * has set the clock or the levels that the next tick will read. For the meter, a fake back end is
 * prepared, its session started and then attached, and one tick takes over its level. The level
 * computation is fed raw sample buffers directly.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/Media/FakeCaptureBackend.h"

#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"
#include "app/FunctionPanes/Edit/RecordSheets/RecordStatusView.h"

#include "platform/Media/AudioLevels.h"

#include <QLabel>

#include <cmath>

namespace {
// Counts instead of setting a flag, since the end of the countdown must be reported once and not
// again at later ticks.
struct CountingDelegate : RecordStatusViewDelegate
{
    int elapsed = 0;
    void timeElapsed() override { ++elapsed; }
};

// A status view on a clock the test moves.
struct ClockedStatusView
{
    qint64 now = 0;
    // Delegate and label are declared before the view, so they are destroyed after it; the view is
    // given pointers to both.
    CountingDelegate delegate;
    QLabel time;
    RecordStatusView view;
    ClockedStatusView()
    {
        view.resize(64, 64);
        // The clock goes in before the start, so that no part of the countdown is measured on real
        // time.
        view.setClock([this] { return now; });
        view.setDelegate(&delegate);
        view.setTextFieldToShowRecordingTime(&time);
        view.startTimerAndCallDelegateWhenReady();
        // The first tick, at 0, fixes the point from which the three seconds are counted.
        view.timerFired();
    }
    void tickAt(qint64 milliseconds)
    {
        now = milliseconds;
        view.timerFired();
    }
};
} // namespace

// The countdown, the time recorded and the level meter of the recording sheets, on injected clocks
// and levels.
class TestRecordStatusViews : public QObject
{
    Q_OBJECT

private slots:
    void theCountdownShowsThreeTwoOneAndEndsOnce()
    {
        ClockedStatusView status;
        QCOMPARE(status.view.countdownDigit(), 3);
        // What is expected after a tick: the digit shown and the total number of calls to the
        // delegate so far.
        struct Tick
        {
            qint64 at;
            int digit;
            int elapsed;
        };
        // Ticks come late and irregularly: the clock, not their number, decides.
        const Tick ticks[] = {{500, 3, 0}, {1000, 2, 0}, {1995, 1, 0}, {2000, 1, 0}, {2980, 1, 0},
            {3000, 0, 1}, {3030, 0, 1}, {9000, 0, 1}};
        // The row at 1995 ms already shows 1, so a digit may change a few milliseconds before the
        // full second. At 2980 ms, 20 ms short, the countdown must not have ended.
        for (const Tick &tick : ticks) {
            status.tickAt(tick.at);
            QVERIFY2(status.view.countdownDigit() == tick.digit, qPrintable(QString::number(tick.at)));
            QVERIFY2(status.delegate.elapsed == tick.elapsed, qPrintable(QString::number(tick.at)));
            if (tick.digit > 0)
                QVERIFY(status.time.text().isEmpty());
        }
        // Starting again counts down anew and ends once more.
        status.view.startTimerAndCallDelegateWhenReady();
        // The clock stood at 9000 when the countdown was started again, yet 10000 still shows 3.
        // Counting begins with the first tick after the start, not with the call, so 13100 is 3.1
        // s in and ends it.
        status.tickAt(10000);
        QCOMPARE(status.view.countdownDigit(), 3);
        status.tickAt(13100);
        QCOMPARE(status.delegate.elapsed, 2);
    }

    void theTimeRecordedReadsInWholeSeconds_data()
    {
        QTest::addColumn<double>("secondsRecorded");
        QTest::addColumn<QString>("text");
        // Seconds are cut off, not rounded: 0.97 s still reads 00:00 and 65.9 s reads 01:05.
        QTest::newRow("start") << 0.0 << QStringLiteral("00:00");
        QTest::newRow("first second") << 0.97 << QStringLiteral("00:00");
        QTest::newRow("one second") << 1.2 << QStringLiteral("00:01");
        QTest::newRow("65 s") << 65.0 << QStringLiteral("01:05");
        QTest::newRow("65.9 s") << 65.9 << QStringLiteral("01:05");
        QTest::newRow("ten minutes") << 600.5 << QStringLiteral("10:00");
    }

    void theTimeRecordedReadsInWholeSeconds()
    {
        QFETCH(double, secondsRecorded);
        QFETCH(QString, text);
        ClockedStatusView status;
        // Ends the countdown; the recorded time runs from this tick.
        status.tickAt(3000);
        QCOMPARE(status.delegate.elapsed, 1);
        // 0.01 s recorded by now.
        const qint64 at = 3000 + qint64(std::llround(secondsRecorded * 1000));
        // For 65.9 s this is the tick at 68900 ms. The milliseconds were rounded, so a product
        // that falls just below a whole number does not lose one.
        status.tickAt(at);
        // The text shows the time at the tick before: one more tick at the same moment.
        status.tickAt(at);
        QCOMPARE(status.time.text(), text);
        QVERIFY(status.view.isTimerRunning());
        status.view.stopTimer();
        QVERIFY(status.time.text().isEmpty());
    }

    void theBusyWheelTakesThePlaceOfTheTime()
    {
        ClockedStatusView status;
        status.tickAt(5000);
        status.view.stopAndDisplayIntermediateProgressIndicator();
        QVERIFY(!status.view.isTimerRunning());
        QWidget *wheel = status.view.intermediateProgressIndicator();
        QVERIFY(wheel);
        // The wheel takes half the view's side and sits in the middle: 32 of 64 pixels, with (64 -
        // 32) / 2 = 16 left on each edge.
        QCOMPARE(wheel->geometry(), QRect(16, 16, 32, 32));
        status.view.hideIntermediateProgressIndicator();
        QVERIFY(!status.view.intermediateProgressIndicator());
    }

    void theMeterLightsSegmentsUpToTheLevel_data()
    {
        QTest::addColumn<float>("decibels");
        QTest::addColumn<int>("lit");
        // The 24 segments span the 50 dB from -70 to -20. So -45 dB lies 25 dB up and lights 25 /
        // 50 * 24 = 12, while levels outside the span stay at 0 or 24.
        QTest::newRow("-20 dB") << -20.f << 24;
        QTest::newRow("louder") << -3.f << 24;
        QTest::newRow("-45 dB") << -45.f << 12;
        QTest::newRow("-70 dB") << -70.f << 0;
        QTest::newRow("quieter") << -160.f << 0;
    }

    void theMeterLightsSegmentsUpToTheLevel()
    {
        QFETCH(float, decibels);
        QFETCH(int, lit);
        FakeCaptureDevices devices;
        devices.levels = {decibels};
        FakeCaptureBackend microphone(devices);
        QVERIFY(microphone.prepare(CaptureBackend::Mode::Sound));
        microphone.startSession();
        RecordLevelMeter meter;
        meter.setAudioRecorderToMonitor(&microphone);
        QVERIFY(meter.isMonitoring());
        meter.timerFired();
        // Segments light from index 0 upwards. With 12 lit, 0 to 11 are fully on and 12 to 23
        // fully off.
        for (int segment = 0; segment < meter.segments(); ++segment)
            QVERIFY2(meter.highlightOfSegment(segment) == (segment < lit ? 1.0 : 0.0),
                qPrintable(QString::number(segment)));
        meter.setAudioRecorderToMonitor(nullptr);
        QVERIFY(!meter.isMonitoring());
    }

    void theBandsAreRedYellowGreenAndAFilmWithoutChannelsKeepsTheLevel()
    {
        RecordLevelMeter meter;
        // Three bands of eight. As lighting starts at segment 0, a quiet level shows red only and
        // green needs more than 16 segments.
        for (int segment = 0; segment < 24; ++segment) {
            const QColor expected = segment < 8 ? Qt::red : segment < 16 ? Qt::yellow : Qt::green;
            QCOMPARE(meter.colorOfSegment(segment), expected);
        }
        // A film reads its last channel; when the channels go, the level stays.
        FakeCaptureDevices devices;
        devices.levels = {-60.f, -40.f};
        FakeCaptureBackend camera(devices);
        QVERIFY(camera.prepare(CaptureBackend::Mode::Video));
        camera.startSession();
        meter.setConnectionToMonitor(&camera);
        meter.timerFired();
        // The last channel has -40 dB, which is 30 above the -70 dB floor. The first channel would
        // have given 10 and the mean of both 20.
        QCOMPARE(meter.currentLevel(), 30.f);
        camera.setLevels({});
        meter.timerFired();
        QCOMPARE(meter.currentLevel(), 30.f);
    }

    void theLevelIsTheRootMeanSquareInDecibels()
    {
        // A full-scale square wave on the left, a quarter-scale one on the right, silence in a third
        // channel of another buffer.
        QList<qint16> stereo;
        for (int frame = 0; frame < 1440; ++frame)
            stereo << qint16(frame % 2 ? 32767 : -32768) << qint16(frame % 2 ? 8192 : -8192);
        // The second argument is a size in bytes: 2880 samples of two bytes each, interleaved left
        // and right.
        const QList<float> levels = AudioLevels::rmsDecibels(
            stereo.constData(), stereo.size() * 2, 2, AudioLevels::SampleFormat::Int16);
        QCOMPARE(levels.size(), 2);
        QVERIFY(std::abs(levels[0]) < 0.01f);
        // 8192 is a quarter of the 16-bit full scale of 32768, about -12.04 dB. The small
        // tolerance also covers the left channel, whose positive peak is 32767.
        QVERIFY(std::abs(levels[1] - float(20 * std::log10(0.25))) < 0.01f);
        // Two frames of three channels, 12 bytes a frame. The 8 bytes passed in the last check do
        // not fill one frame.
        const QList<float> floats {0.5f, 0.f, 0.f, -0.5f, 0.f, 0.f};
        const QList<float> three = AudioLevels::rmsDecibels(
            floats.constData(), floats.size() * 4, 3, AudioLevels::SampleFormat::Float);
        QCOMPARE(three.size(), 3);
        QVERIFY(std::abs(three[0] - float(20 * std::log10(0.5))) < 0.01f);
        // Silence has no finite logarithm, so it is reported as the fixed minimum.
        QCOMPARE(three[1], AudioLevels::minimumDecibels);
        // Less than one frame says nothing.
        QVERIFY(
            AudioLevels::rmsDecibels(floats.constData(), 8, 3, AudioLevels::SampleFormat::Float).isEmpty());
    }
};

KW_TEST_MAIN(TestRecordStatusViews)
#include "tst_recordstatusviews.moc"
