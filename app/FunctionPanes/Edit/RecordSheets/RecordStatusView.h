#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ProgressSpinner;
class QLabel;

// Told when the countdown before a capture reaches zero.
class RecordStatusViewDelegate
{
public:
    virtual ~RecordStatusViewDelegate() = default;
    virtual void timeElapsed() { }
};

// The status of a recording: a three-second countdown whose digits slide away, then the time
// recorded in a text field beside a blinking red light, and a busy wheel while the result is
// stored. It measures the time that really passed between ticks, so late ticks never slow the
// clock.
class RecordStatusView : public QWidget
{
    Q_OBJECT
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr int tickMilliseconds = 30;
    static constexpr double countdownSeconds = 2.99;

    explicit RecordStatusView(QWidget *parent = nullptr);
    ~RecordStatusView() override;

    // Not owned.
    void setDelegate(RecordStatusViewDelegate *delegate) { m_delegate = delegate; }
    void setTextFieldToShowRecordingTime(QLabel *field);
    QLabel *textFieldToShowRecordingTime() const { return m_textField; }
    // Replaces the steady clock (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void startTimerAndCallDelegateWhenReady();
    void stopTimer();
    void stopAndDisplayIntermediateProgressIndicator();
    void hideIntermediateProgressIndicator();

    // One tick of the timer: the time text, the time left, a redraw, and timeElapsed once the
    // countdown crosses zero.
    void timerFired();

    bool isTimerRunning() const { return m_timer.isActive(); }
    // Positive: seconds of countdown left; otherwise minus the seconds recorded.
    double timeLeft() const { return m_timeLeft; }
    // The digit the countdown shows, 0 once it is over or while nothing counts.
    int countdownDigit() const;
    // Whether the recording light is lit in this moment of its blinking.
    bool isRecordingLightOn() const;
    QWidget *intermediateProgressIndicator() const;

    // "mm:ss" of the whole seconds recorded.
    static QString recordingTimeText(double secondsRecorded);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setTimeText(const QString &text);
    void paintCountdown(QPainter &painter);
    void paintRecordingLight(QPainter &painter);

    RecordStatusViewDelegate *m_delegate = nullptr;
    QPointer<QLabel> m_textField;
    QTimer m_timer;
    Clock m_clock;
    double m_timeLeft = 0;
    std::optional<qint64> m_lastFireDate;
    QPointer<ProgressSpinner> m_intermediateProgressIndicator;
};
