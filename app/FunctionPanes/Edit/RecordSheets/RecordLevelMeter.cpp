/*
 * Polls a capture back end on a timer and paints its sound level as a row of coloured segments.
 * Setting either source starts the timer, and each tick turns the latest decibel value into a
 * level and asks for a repaint. Painting then works out colour and brightness per segment from the
 * level, the maximum and the segment count.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"

#include "platform/Media/CaptureBackend.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RecordLevelMeter::RecordLevelMeter(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("levelMeter"));
    m_timer.setInterval(tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecordLevelMeter::timerFired);
}

RecordLevelMeter::~RecordLevelMeter()
{
    m_timer.stop();
}

void RecordLevelMeter::setConnectionToMonitor(CaptureBackend *connection)
{
    m_connection = connection;
    monitoringChanged();
}

void RecordLevelMeter::setAudioRecorderToMonitor(CaptureBackend *recorder)
{
    m_recorder = recorder;
    monitoringChanged();
}

void RecordLevelMeter::monitoringChanged()
{
    // Both share one timer, running while either is set.
    const bool monitoring = m_connection || m_recorder;
    if (monitoring && !m_timer.isActive())
        m_timer.start();
    else if (!monitoring && m_timer.isActive())
        m_timer.stop();
}

void RecordLevelMeter::setCurrentLevel(float level)
{
    m_currentLevel = level;
    update();
}

void RecordLevelMeter::setMaxLevel(int level)
{
    m_maxLevel = level;
    update();
}

// The connection wins when both sources are set. The pointers become null when a back end is
// destroyed, so with neither left the next tick stops the timer.
void RecordLevelMeter::timerFired()
{
    if (m_connection) {
        // A film without sound channels leaves the level as it was.
        const QList<float> channels = m_connection->audioChannelLevels();
        if (!channels.isEmpty())
            setCurrentLevel(channels.last() + levelOffset);
    } else if (m_recorder) {
        const QList<float> channels = m_recorder->audioChannelLevels();
        if (!channels.isEmpty())
            setCurrentLevel(channels.first() + levelOffset);
    } else {
        monitoringChanged();
    }
}

// With a maximum of 50 and 24 segments, −45 dB gives level 25 and 12 lit segments: 0 to 11 return
// 1, the rest 0. Level 26 gives 12.48, so segment 12 is lit to 0.48. Levels below zero light
// nothing.
double RecordLevelMeter::highlightOfSegment(int index) const
{
    if (m_maxLevel == 0)
        return 0;
    return std::clamp(double(m_currentLevel) / m_maxLevel * m_segments - index, 0.0, 1.0);
}

// With 24 segments, 0 to 7 are red, 8 to 15 yellow and 16 to 23 green.
QColor RecordLevelMeter::colorOfSegment(int index) const
{
    const double share = m_segments > 0 ? double(index) / m_segments : 0;
    if (share < 0.33)
        return QColor::fromRgbF(1, 0, 0);
    if (share < 0.66)
        return QColor::fromRgbF(1, 1, 0);
    return QColor::fromRgbF(0, 1, 0);
}

void RecordLevelMeter::paintEvent(QPaintEvent *)
{
    if (m_segments < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Whole pixels only: a width of 250 gives a pitch of 10 and leaves the remainder free on the
    // right.
    const int pitch = width() / m_segments;
    for (int index = 0; index < m_segments; ++index) {
        const QRectF segment(5 + index * pitch, 0, pitch - 4, height());
        drawSegmentInRect(painter, segment, colorOfSegment(index), highlightOfSegment(index));
    }
}

void RecordLevelMeter::drawSegmentInRect(
    QPainter &painter, const QRectF &rect, const QColor &color, double highlight)
{
    // The shapes are 2 pixels smaller than the rectangle, so nothing would be left to draw. With
    // 24 segments this is so for widths under 168.
    if (rect.width() <= 2 || rect.height() <= 2)
        return;
    // Unlit segments sink towards black.
    const double dark = (1 - highlight) * 0.7 + 0.2;
    // The darkening runs from 0.2 when fully lit to 0.9 when unlit, so a segment keeps between 80
    // and 10 percent of its colour.
    const QColor blended = QColor::fromRgbF(float(color.redF() * (1 - dark)),
        float(color.greenF() * (1 - dark)), float(color.blueF() * (1 - dark)));
    const QSizeF size(rect.width() - 2, rect.height() - 2);
    const auto rounded = [&](const QPointF &offset) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect.topLeft() + offset, size), 3, 3);
        return path;
    };
    // A pale copy shifted down and right and a dark one up and left show as thin edges round the
    // body, which must be painted last to cover them.
    painter.fillPath(rounded(QPointF(1.5, 2)), QColor::fromRgbF(1, 1, 1, 0.2f));
    painter.fillPath(rounded(QPointF(0, 0)), QColor::fromRgbF(0, 0, 0, 0.1f));
    const QPainterPath body = rounded(QPointF(1, 1));
    const QRectF bounds = body.boundingRect();
    // Runs from bottom to top, so the lighter colour lies at the lower edge.
    QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
    const QColor light = QColor::fromRgbF(float(blended.redF() * 0.9 + 0.1),
        float(blended.greenF() * 0.9 + 0.1), float(blended.blueF() * 0.9 + 0.1));
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, blended);
    painter.fillPath(body, gradient);
}
