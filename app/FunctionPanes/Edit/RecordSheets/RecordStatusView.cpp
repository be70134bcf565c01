/*
 * Runs a countdown and the recording time that follows it on a single number, the time left: it
 * starts at 2.99, falls through zero and goes on as minus the seconds recorded. Each tick of the
 * timer lowers it by the time measured on the clock, and its sign decides between digit and light,
 * and between an empty and a filled time text. The delegate hears of the crossing from within the
 * tick. While the busy wheel exists, nothing else is painted.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordStatusView.h"

#include "app/Controls/BezierPathAdditions.h"
#include "app/Controls/ProgressSpinner.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {
qint64 steadyMilliseconds()
{
    // One clock shared by all the views, started by the first call; its zero point does not matter
    // because the ticks use differences only.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

RecordStatusView::RecordStatusView(QWidget *parent)
    : QWidget(parent)
    , m_clock(steadyMilliseconds)
{
    setObjectName(QStringLiteral("statusView"));
    m_timer.setInterval(tickMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecordStatusView::timerFired);
}

RecordStatusView::~RecordStatusView()
{
    m_timer.stop();
}

void RecordStatusView::setTextFieldToShowRecordingTime(QLabel *field)
{
    m_textField = field;
}

void RecordStatusView::setTimeText(const QString &text)
{
    if (m_textField)
        m_textField->setText(text);
}

void RecordStatusView::startTimerAndCallDelegateWhenReady()
{
    delete m_intermediateProgressIndicator.data();
    m_timer.stop();
    // Without this the first tick would also subtract the pause since the previous run.
    m_lastFireDate.reset();
    m_timeLeft = countdownSeconds;
    m_timer.start();
    setTimeText(QString());
    update();
}

void RecordStatusView::stopTimer()
{
    m_timer.stop();
    m_lastFireDate.reset();
    update();
    setTimeText(QString());
}

void RecordStatusView::stopAndDisplayIntermediateProgressIndicator()
{
    delete m_intermediateProgressIndicator.data();
    stopTimer();
    auto *spinner = new ProgressSpinner(this);
    spinner->setObjectName(QStringLiteral("intermediateProgressIndicator"));
    spinner->setGeometry(width() / 2 - 16, height() / 2 - 16, 32, 32);
    spinner->show();
    spinner->startAnimation();
    m_intermediateProgressIndicator = spinner;
    // Paints at once instead of waiting for the event loop, so the old digit or light is gone
    // before the caller goes on.
    repaint();
}

void RecordStatusView::hideIntermediateProgressIndicator()
{
    delete m_intermediateProgressIndicator.data();
    setTimeText(QString());
}

QWidget *RecordStatusView::intermediateProgressIndicator() const
{
    return m_intermediateProgressIndicator.data();
}

QString RecordStatusView::recordingTimeText(double secondsRecorded)
{
    // Cuts off fractions and treats negative input as zero: 75.9 seconds give "01:15". Minutes are
    // not carried into hours, so 3600 seconds give "60:00".
    const int whole = int(std::max(0.0, secondsRecorded));
    return QString::asprintf("%02d:%02d", whole / 60, whole % 60);
}

void RecordStatusView::timerFired()
{
    setTimeText(m_timeLeft > 0 ? QString() : recordingTimeText(-m_timeLeft));
    const double before = m_timeLeft;
    const qint64 now = m_clock();
    // The first tick after a start has nothing to measure from, so it just records the moment and
    // leaves the time left as it is.
    if (m_lastFireDate)
        m_timeLeft -= double(now - *m_lastFireDate) / 1000.0;
    m_lastFireDate = now;
    update();
    // Once, as the countdown crosses zero.
    if (before >= 0 && m_timeLeft <= 0 && m_delegate)
        m_delegate->timeElapsed();
}

// Rounds up, so 2.99 shows 3, 1.2 shows 2 and 0.01 still shows 1.
int RecordStatusView::countdownDigit() const
{
    if (!m_timer.isActive() || m_timeLeft <= 0)
        return 0;
    return int(std::ceil(m_timeLeft));
}

bool RecordStatusView::isRecordingLightOn() const
{
    // Each phase lasts 1/3.1, about 0.32 seconds. At 0.2 seconds recorded, -0.62 rounds up to 0
    // and the light is on; at 0.5, -1.55 gives -1, off; at 0.7, -2.17 gives -2, on again.
    return int(std::ceil(m_timeLeft * 3.1)) % 2 == 0;
}

void RecordStatusView::paintEvent(QPaintEvent *)
{
    if (!m_timer.isActive() || m_intermediateProgressIndicator)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_timeLeft > 0)
        paintCountdown(painter);
    else
        paintRecordingLight(painter);
}

void RecordStatusView::paintCountdown(QPainter &painter)
{
    const int digit = int(std::ceil(m_timeLeft));
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(8, height() - 10));
    QPainterPath path = BezierPathAdditions::bezierPathForString(QString::number(digit), font);
    if (path.isEmpty())
        return;
    const QRectF centred = BRDrawing_GeometryHelper::centerRect(path.boundingRect(), QRectF(rect()));
    // 1 as each second starts, falling to 0: the digit slides left and fades as its second runs out.
    const double fraction = std::clamp(1.0 - (digit - m_timeLeft), 0.0, 1.0);
    painter.save();
    // Moves from 10 points right of the centre to 10 points left of it. With 1.5 seconds left the
    // digit is 2 and the fraction 0.5, so it stands centred at half opacity.
    path.translate(centred.topLeft() - path.boundingRect().topLeft() + QPointF(20 * fraction - 10, 0));
    BezierPathAdditions::fillPath(&painter, path, QColor::fromRgbF(0.6f, 0, 0, float(fraction)),
        QColor::fromRgbF(1, 0.5f, 0.5f, float(fraction)));
    painter.restore();
}

// Called with the time left at zero or below, so minus that value is a valid opacity throughout
// the first second.
void RecordStatusView::paintRecordingLight(QPainter &painter)
{
    const QImage light = BRDrawing_ImagesHelper::imageNamed(
        isRecordingLightOn() ? QStringLiteral("RecordingLightOn") : QStringLiteral("RecordingLightOff"));
    if (light.isNull())
        return;
    const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(rect()), QSizeF(light.size()));
    // The light fades in during the first second of the recording.
    painter.setOpacity(m_timeLeft < -1 ? 1.0 : -m_timeLeft);
    painter.drawImage(target, light);
}
