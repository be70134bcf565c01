#include "app/Application/WelcomeWindow/WelcomeWindowTitleView.h"

#include "app/Application/ApplicationBundle.h"
#include "app/Controls/ApplicationTexts.h"

#include "platform/Deferred.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

WelcomeWindowTitleView::WelcomeWindowTitleView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WelcomeWindowTitleView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame);
    m_versionText = ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_VersionFormat"))
                        .arg(ApplicationBundle::shortVersionString());
    layoutSubviewsAndLayers();
    Deferred::cancelAll(this);
    Deferred::call(this, QStringLiteral("addOrderInAnimations"), 100, [this] { addOrderInAnimations(); });
}

WelcomeWindowTitleView::~WelcomeWindowTitleView()
{
    Deferred::cancelAll(this);
    // The slide animations go with the view; what they tell when they go must not reach it then.
    for (QVariantAnimation *animation : findChildren<QVariantAnimation *>())
        animation->disconnect(this);
}

QImage WelcomeWindowTitleView::artImage(const QSize &size) const
{
    const qreal ratio = devicePixelRatioF();
    QImageReader reader(QStringLiteral(":/images/WelcomeWindowTitleArt.svg"));
    const QSize natural = reader.size();
    if (!natural.isValid() || size.isEmpty())
        return QImage();
    reader.setScaledSize(natural.scaled(size * ratio, Qt::KeepAspectRatio));
    // Premultiplied, the one format the painter blends without converting each row first.
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

void WelcomeWindowTitleView::resizeEvent(QResizeEvent *)
{
    layoutSubviewsAndLayers();
}

void WelcomeWindowTitleView::layoutSubviewsAndLayers()
{
    m_artFrame = rect().adjusted(24, 24, -24, -24);
    m_art = artImage(m_artFrame.size());
    // A relayout puts the version at its place at once.
    if (m_slideAnimation) {
        m_slideAnimation->stop();
        m_slideAnimation->deleteLater();
        m_slideAnimation = nullptr;
    }
    m_versionSlide = 0;
    m_versionPosition = QPointF(std::round(width() * 0.5f - 65), 37);
    update();
}

void WelcomeWindowTitleView::addOrderInAnimations()
{
    auto *art = new QVariantAnimation(this);
    art->setStartValue(0.0);
    art->setEndValue(1.0);
    art->setDuration(1250);
    connect(art, &QVariantAnimation::valueChanged, this, [this, art](const QVariant &value) {
        m_artOpacity = value.toReal();
        // The growth takes 0.75 of the 1.25 seconds, easing out.
        const qreal t = qMin(1.0, art->currentTime() / 750.0);
        m_artScale = 0.9 + 0.1 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        update();
    });
    art->start(QAbstractAnimation::DeleteWhenStopped);

    QTimer::singleShot(1000, this, [this] {
        auto *slide = new QVariantAnimation(this);
        slide->setStartValue(0.0);
        slide->setEndValue(1.0);
        slide->setDuration(450);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        m_slideAnimation = slide;
        m_versionSlide = 100;
        connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_versionSlide = 100 * (1 - value.toReal());
            m_versionOpacity = 0.75 * value.toReal();
            update();
        });
        connect(slide, &QObject::destroyed, this, [this] {
            // Stopped by a relayout: the version shows at its place.
            m_versionOpacity = 0.75;
            m_versionSlide = 0;
            update();
        });
        slide->start(QAbstractAnimation::DeleteWhenStopped);
        connect(slide, &QVariantAnimation::finished, this, [this] { m_slideAnimation = nullptr; });
    });
}

void WelcomeWindowTitleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_art.isNull() && m_artOpacity > 0) {
        const QSizeF size = m_art.deviceIndependentSize() * m_artScale;
        const QPointF centre = QRectF(m_artFrame).center();
        painter.setOpacity(m_artOpacity);
        const QPointF topLeft = centre - QPointF(size.width() / 2, size.height() / 2);
        // Once it has come in, the art is copied unscaled at whole pixels: redrawn under the
        // drifting background many times a second, a smooth transform would cost the most.
        if (m_artScale == 1)
            painter.drawImage(topLeft.toPoint(), m_art);
        else
            painter.drawImage(QRectF(topLeft, size), m_art);
    }
    if (m_versionOpacity > 0) {
        const QPointF centre(m_versionPosition.x() - m_versionSlide, height() - m_versionPosition.y());
        const QRectF box(centre - QPointF(100, 10), QSizeF(200, 20));
        auto drawVersion = [this](QPainter &target, const QRectF &place, qreal opacity) {
            QFont font = target.font();
            font.setBold(true);
            font.setPixelSize(14);
            target.setFont(font);
            target.setOpacity(opacity * 0.7);
            target.setPen(QColor(0, 0, 0));
            target.drawText(place.translated(1.25, 1.25), Qt::AlignRight | Qt::AlignVCenter, m_versionText);
            target.setOpacity(opacity);
            target.setPen(Qt::white);
            target.drawText(place, Qt::AlignRight | Qt::AlignVCenter, m_versionText);
        };
        if (m_versionSlide != 0) {
            drawVersion(painter, box, m_versionOpacity);
        } else {
            const qreal ratio = devicePixelRatioF();
            const QString key = m_versionText + QLatin1Char('/') + QString::number(m_versionOpacity)
                + QLatin1Char('/') + QString::number(ratio) + QLatin1Char('/') + font().key();
            // The box and its shadow's offset, with room for the glyphs' antialiased edges.
            const QRectF area(QPointF(0, 0), box.size() + QSizeF(4, 4));
            if (key != m_versionImageKey) {
                m_versionImage = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                m_versionImage.setDevicePixelRatio(ratio);
                m_versionImage.fill(Qt::transparent);
                QPainter image(&m_versionImage);
                image.setRenderHint(QPainter::Antialiasing);
                image.setFont(font());
                drawVersion(image, QRectF(QPointF(0, 0), box.size()), m_versionOpacity);
                m_versionImageKey = key;
            }
            // Whole pixels, as the text would be placed, so the copy needs no transform.
            painter.drawImage(box.topLeft().toPoint(), m_versionImage);
        }
    }
    painter.setOpacity(1);
    // The hairline along the foot fills its row of pixels exactly: as a filled rectangle it is
    // blended in one pass, where an antialiased line goes span by span.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 32));
}
