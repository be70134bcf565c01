/*
 * Lays out an error text and a warning sign once, in a fixed coordinate space, and paints them
 * scaled to whatever frame the badge has in its host. Showing the badge makes it a child of the
 * host and installs an event filter, through which each resize of the host fits the frame again.
 * The pop-up animation changes only a scale factor that paintEvent reads, so the widget's geometry
 * stays the same while it runs.
 */
#include "app/Controls/ErrorBadgeLayer.h"

#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

ErrorBadgeLayer::ErrorBadgeLayer(const QString &errorString, const QColor &textColor)
{
    m_textLayer.setString(errorString);
    m_textLayer.setFont(BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(26));
    m_textLayer.setAlignment(BRDrawing_StringDrawingHelper::AlignmentCenter);
    m_textLayer.setTextShadowOpacity(0);
    m_textLayer.setColor(textColor);
    const int textHeight = int(m_textLayer.calculateMinimumRequiredHeightForWidth(float(textWidth)));
    // The height is made up from the bottom: 25 margin, the text, 10 gap, 100 sign and 15 above.
    // With a text height of 40 the badge is 190 high, the text starts at 125 and the sign spans 15
    // to 115.
    m_bounds = QSizeF(badgeWidth, textHeight + 150);
    // Text at the bottom with 25 of margin, the sign above it.
    m_textLayer.setFrame(QRectF(25, m_bounds.height() - 25 - textHeight, textWidth, textHeight));
    m_imageLayer.setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWarningSign.png")));
    m_imageLayer.setFrame(QRectF(125, m_bounds.height() - (textHeight + 35) - 100, 300, 100));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(m_bounds.toSize());
}

ErrorBadgeLayer::~ErrorBadgeLayer()
{
    // The guarded pointer is null when the host has already gone.
    if (m_host)
        m_host->removeEventFilter(this);
}

ErrorBadgeLayer *ErrorBadgeLayer::showErrorBadgeWithString(const QString &string, QWidget *inLayer)
{
    return showErrorBadgeWithString(string, Qt::black, inLayer);
}

ErrorBadgeLayer *ErrorBadgeLayer::showErrorBadgeWithString(
    const QString &string, const QColor &withTextColor, QWidget *inLayer)
{
    auto *badge = new ErrorBadgeLayer(string, withTextColor);
    badge->showInLayer(inLayer);
    return badge;
}

void ErrorBadgeLayer::showInLayer(QWidget *host)
{
    // Without a host the badge stays hidden and has no parent, so it still belongs to the caller.
    if (!host)
        return;
    // A badge that moves to another host must no longer follow the resizes of the old one.
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    // Changing the parent hides a widget, so show has to come after this.
    setParent(host);
    host->installEventFilter(this);
    fitIntoHost();
    show();
    raise();
    if (!GUIAnimations::animateGUIElements())
        return;
    // Ends a pop-up that is still running, so that a single animation drives m_popUpScale.
    delete m_popUp;
    auto *animation = new QVariantAnimation(this);
    animation->setObjectName(QStringLiteral("popup"));
    animation->setDuration(350);
    animation->setKeyValueAt(0, 0.5);
    // Overshoots to 108 percent before settling. The key positions apply to the eased progress, so
    // OutQuad reaches 0.6 after about 129 of the 350 ms.
    animation->setKeyValueAt(0.6, 1.08);
    animation->setKeyValueAt(1, 1.0);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_popUpScale = value.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        m_popUpScale = 1;
        update();
    });
    m_popUp = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ErrorBadgeLayer::isAnimatingPopUp() const
{
    return m_popUp && m_popUp->state() == QAbstractAnimation::Running;
}

void ErrorBadgeLayer::fitIntoHost()
{
    if (!m_host)
        return;
    const QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(m_host->rect()), m_bounds);
    setGeometry(fitted.toRect());
}

bool ErrorBadgeLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        fitIntoHost();
    // The event is only observed here; the host still handles it.
    return QWidget::eventFilter(watched, event);
}

void ErrorBadgeLayer::paintEvent(QPaintEvent *)
{
    if (m_bounds.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The badge draws in its own coordinate space, scaled to the frame it got in the host.
    const qreal scale = width() / m_bounds.width();
    // The origin moves to the widget's centre before scaling and back by half the natural size
    // afterwards, so the pop-up grows from the middle. A badge 275 wide has a scale of 0.5, which
    // becomes 0.54 at the overshoot.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale * m_popUpScale, scale * m_popUpScale);
    painter.translate(-m_bounds.width() / 2, -m_bounds.height() / 2);
    // Fades in along with the growth: opacity is 0 at scale 0.5, 0.5 at 0.75 and full from 1 on.
    if (m_popUpScale < 1)
        painter.setOpacity(std::max<qreal>(0, (m_popUpScale - 0.5) * 2));
    m_imageLayer.draw(&painter);
    m_textLayer.draw(&painter);
}
