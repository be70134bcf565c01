#include "app/Controls/BlobsBackgroundView.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

BlobsBackgroundView::BlobsBackgroundView(const QColor &blobTintColor, const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_tint(blobTintColor)
{
    setGeometry(frame);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    blob.speed = 0.0006 + 0.0012 * unit();
    return blob;
}

void BlobsBackgroundView::forceGenerateBlobsIfNoBlobsPresent()
{
    if (m_blobs.isEmpty()) {
        for (int i = 0; i < m_maximumBlobsCount; ++i)
            m_blobs.append(randomBlob());
    }
    // About 30 steps a second: slow drifting needs no more.
    if (!m_timer)
        m_timer = startTimer(33);
    update();
}

void BlobsBackgroundView::removeAllBlobsAndStopAnimation()
{
    m_blobs.clear();
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
    update();
}

void BlobsBackgroundView::timerEvent(QTimerEvent *)
{
    QRandomGenerator *random = QRandomGenerator::global();
    for (Blob &blob : m_blobs) {
        const QPointF way = blob.target - blob.centre;
        const qreal length = std::hypot(way.x(), way.y());
        if (length < blob.speed)
            blob.target = QPointF(random->generateDouble(), random->generateDouble());
        else
            blob.centre += way / length * blob.speed;
    }
    if (isVisible())
        update();
}

void BlobsBackgroundView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void BlobsBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The anchors are in fractions of the view, y upward as the gradient's own space has it.
    QLinearGradient gradient(QPointF(m_anchor1.x() * bounds.width(), (1 - m_anchor1.y()) * bounds.height()),
        QPointF(m_anchor2.x() * bounds.width(), (1 - m_anchor2.y()) * bounds.height()));
    const bool lighter = m_lighterWhenNotMain && window() && !window()->isActiveWindow();
    const QList<QColor> colors = m_colors.isEmpty() ? QList<QColor> {Qt::darkGray, Qt::black} : m_colors;
    for (int i = 0; i < colors.size(); ++i) {
        const QColor color = lighter ? colors.at(i).lighter(118) : colors.at(i);
        gradient.setColorAt(colors.size() == 1 ? 0.0 : qreal(i) / (colors.size() - 1), color);
    }
    painter.fillRect(bounds, gradient);
    painter.setPen(Qt::NoPen);
    for (const Blob &blob : std::as_const(m_blobs)) {
        const QPointF centre(blob.centre.x() * bounds.width(), blob.centre.y() * bounds.height());
        const qreal radius = blob.radius * bounds.width();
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
    }
}
