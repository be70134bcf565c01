#include "app/Controls/BlobsBackgroundView.h"

#include "app/Controls/GUIAnimations.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

BlobsBackgroundView::BlobsBackgroundView(const QColor &blobTintColor, const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_tint(blobTintColor)
{
    setGeometry(frame);
    setAttribute(Qt::WA_OpaquePaintEvent);
    GUIAnimations::observe(this, [this] { updateAnimation(); });
}

BlobsBackgroundView::~BlobsBackgroundView() = default;

BlobsBackgroundView::Blob BlobsBackgroundView::randomBlob() const
{
    QRandomGenerator *random = QRandomGenerator::global();
    auto unit = [random] {
        return random->generateDouble();
    };
    Blob blob;
    blob.centre = QPointF(unit(), unit());
    blob.target = QPointF(unit(), unit());
    blob.radius = m_maxWidthBlobSizeFactor * (0.3 + 0.7 * unit()) / 2;
    blob.opacity = m_opacityFactor * (0.4 + 0.6 * unit());
    // Slow enough that a step of the timer moves a blob by a few pixels at most.
    blob.speed = 0.012 + 0.024 * unit();
    return blob;
}

void BlobsBackgroundView::forceGenerateBlobsIfNoBlobsPresent()
{
    if (m_blobs.isEmpty()) {
        for (int i = 0; i < m_maximumBlobsCount; ++i)
            m_blobs.append(randomBlob());
    }
    m_stopped = false;
    updateAnimation();
    update();
}

void BlobsBackgroundView::removeAllBlobsAndStopAnimation()
{
    m_blobs.clear();
    m_stopped = true;
    updateAnimation();
    update();
}

bool BlobsBackgroundView::canAnimate() const
{
    if (m_stopped || m_blobs.isEmpty() || !isVisible() || !GUIAnimations::animateGUIElements())
        return false;
    const QWidget *top = window();
    return top->isActiveWindow() && !(top->windowState() & Qt::WindowMinimized);
}

void BlobsBackgroundView::updateAnimation()
{
    if (canAnimate()) {
        if (!m_timer) {
            m_timer = startTimer(frameInterval);
            m_clock.start();
        }
    } else if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void BlobsBackgroundView::step(qreal seconds)
{
    QRandomGenerator *random = QRandomGenerator::global();
    for (Blob &blob : m_blobs) {
        const QPointF way = blob.target - blob.centre;
        const qreal length = std::hypot(way.x(), way.y());
        const qreal distance = blob.speed * seconds;
        if (length < distance)
            blob.target = QPointF(random->generateDouble(), random->generateDouble());
        else
            blob.centre += way / length * distance;
    }
}

void BlobsBackgroundView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    // The way goes by the time that passed, so a late step does not slow the drift; a long pause
    // (a busy program) does not make it jump.
    const qreal seconds = std::min<qint64>(m_clock.restart(), 4 * frameInterval) / 1000.0;
    step(seconds);
    // Blobs drift by a pixel every few steps: only where one left and where it went is drawn
    // again, and nothing when none moved by a whole pixel.
    QRegion moved;
    for (const Blob &blob : std::as_const(m_blobs)) {
        if (blob.sprite.isNull() || blob.drawn.isNull()) {
            update();
            return;
        }
        const QRect place = placeOf(blob, blob.sprite);
        if (place != blob.drawn)
            moved += place.united(blob.drawn);
    }
    // One rectangle, not the region's many: a painter clipped to a plain rectangle blends the
    // sprites in one pass, where a region's clip blends them span by span across threads, which
    // cost more than the pixels the region spares.
    if (!moved.isEmpty())
        update(moved.boundingRect());
}

void BlobsBackgroundView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        updateAnimation();
        update();
    }
    QWidget::changeEvent(event);
}

void BlobsBackgroundView::showEvent(QShowEvent *event)
{
    // Minimising and activation reach the window itself.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    updateAnimation();
    QWidget::showEvent(event);
}

void BlobsBackgroundView::hideEvent(QHideEvent *event)
{
    updateAnimation();
    QWidget::hideEvent(event);
}

bool BlobsBackgroundView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            updateAnimation();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const QPixmap &BlobsBackgroundView::backdrop(bool lighter)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_backdrop.size() == pixels && m_backdrop.devicePixelRatio() == ratio && m_backdropLighter == lighter)
        return m_backdrop;
    m_backdrop = QPixmap(pixels);
    m_backdrop.setDevicePixelRatio(ratio);
    m_backdropLighter = lighter;
    QPainter painter(&m_backdrop);
    const QRectF bounds = rect();
    // The anchors are in fractions of the view, y upward as the gradient's own space has it.
    QLinearGradient gradient(QPointF(m_anchor1.x() * bounds.width(), (1 - m_anchor1.y()) * bounds.height()),
        QPointF(m_anchor2.x() * bounds.width(), (1 - m_anchor2.y()) * bounds.height()));
    const QList<QColor> colors = m_colors.isEmpty() ? QList<QColor> {Qt::darkGray, Qt::black} : m_colors;
    for (int i = 0; i < colors.size(); ++i) {
        const QColor color = lighter ? colors.at(i).lighter(118) : colors.at(i);
        gradient.setColorAt(colors.size() == 1 ? 0.0 : qreal(i) / (colors.size() - 1), color);
    }
    painter.fillRect(bounds, gradient);
    return m_backdrop;
}

const QPixmap &BlobsBackgroundView::spriteOf(Blob &blob)
{
    // A soft gradient is costly to fill: each blob is filled once for its size and then copied.
    const qreal ratio = devicePixelRatioF();
    const qreal radius = blob.radius * width();
    const int side = qMax(1, int(std::ceil(2 * radius * ratio)));
    if (blob.sprite.width() == side && blob.sprite.devicePixelRatio() == ratio)
        return blob.sprite;
    blob.sprite = QPixmap(side, side);
    blob.sprite.setDevicePixelRatio(ratio);
    blob.sprite.fill(Qt::transparent);
    QPainter painter(&blob.sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(side / ratio / 2, side / ratio / 2);
    QRadialGradient soft(centre, radius);
    QColor inner = m_tint;
    inner.setAlphaF(blob.opacity);
    QColor outer = m_tint;
    outer.setAlphaF(0);
    soft.setColorAt(0, inner);
    soft.setColorAt(0.6, QColor(inner.red(), inner.green(), inner.blue(), int(inner.alpha() * 0.6)));
    soft.setColorAt(1, outer);
    painter.setBrush(soft);
    painter.drawEllipse(centre, radius, radius);
    return blob.sprite;
}

void BlobsBackgroundView::paintEvent(QPaintEvent *event)
{
    ++m_framesDrawn;
    QPainter painter(this);
    const bool lighter = m_lighterWhenNotMain && window() && !window()->isActiveWindow();
    painter.drawPixmap(0, 0, backdrop(lighter));
    const QRect dirty = event->rect();
    for (Blob &blob : m_blobs) {
        const QPixmap &sprite = spriteOf(blob);
        const QRect place = placeOf(blob, sprite);
        if (place.intersects(dirty))
            painter.drawPixmap(place.topLeft(), sprite);
        // Where a paint of part of the view left the blob drawn at its old place, too, the next
        // step draws both again.
        if (QRegion(place.united(blob.drawn)).subtracted(event->region()).isEmpty())
            blob.drawn = place;
    }
}

QRect BlobsBackgroundView::placeOf(const Blob &blob, const QPixmap &sprite) const
{
    const qreal side = sprite.width() / sprite.devicePixelRatio();
    const QPoint topLeft(
        qRound(blob.centre.x() * width() - side / 2), qRound(blob.centre.y() * height() - side / 2));
    return QRect(topLeft, QSize(int(std::ceil(side)), int(std::ceil(side))));
}
