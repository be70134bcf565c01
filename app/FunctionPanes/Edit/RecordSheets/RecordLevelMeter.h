#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class CaptureBackend;

// The microphone's level as a row of 24 segments, red, yellow and green from left to right, lit up
// to the level. The scale spans −70 to −20 dB of full scale.
class RecordLevelMeter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tickMilliseconds = 30;
    // Added to a level in decibels of full scale to give the meter's value.
    static constexpr float levelOffset = 70.f;

    explicit RecordLevelMeter(QWidget *parent = nullptr);
    ~RecordLevelMeter() override;

    // Reads the last channel of a film's sound, or none.
    void setConnectionToMonitor(CaptureBackend *connection);
    // Reads the first channel of a sound recording, or none.
    void setAudioRecorderToMonitor(CaptureBackend *recorder);

    float currentLevel() const { return m_currentLevel; }
    void setCurrentLevel(float level);
    int maxLevel() const { return m_maxLevel; }
    void setMaxLevel(int level);
    int segments() const { return m_segments; }
    bool isMonitoring() const { return m_timer.isActive(); }

    // One tick of the timer: the level read from what is monitored.
    void timerFired();

    // How far segment index (from 0, left) is lit, 0 to 1.
    double highlightOfSegment(int index) const;
    // Red for the lowest third, yellow for the middle one, green for the top.
    QColor colorOfSegment(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void monitoringChanged();
    void drawSegmentInRect(QPainter &painter, const QRectF &rect, const QColor &color, double highlight);

    float m_currentLevel = 0;
    int m_maxLevel = 50;
    int m_segments = 24;
    QPointer<CaptureBackend> m_connection;
    QPointer<CaptureBackend> m_recorder;
    QTimer m_timer;
};
