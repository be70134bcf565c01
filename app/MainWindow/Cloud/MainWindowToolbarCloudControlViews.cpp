/*
 * Paints the four parts of the toolbar's cloud control: background, message, icon and badge. They
 * hold no sync state: the control pushes texts, images, arrows and alpha values in, and a setter
 * asks for a repaint. Dimming is not stored but read from the window at each paint, so a part has
 * to be repainted when its window gains or loses activation. The parts let mouse events through,
 * which leaves hit testing to the control beneath.
 */
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlViews.h"

#include "app/Controls/ProgressSpinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
bool isActive(const QWidget *view)
{
    return view->window() && view->window()->isActiveWindow();
}

// Works in fractions and does not clip: 10 by 10 in a 30 by 20 area at the origin starts at (10,
// 5), and a size larger than the area sticks out evenly on both sides.
QRectF centred(const QSizeF &size, const QRectF &in)
{
    return QRectF(
        in.center().x() - size.width() / 2, in.center().y() - size.height() / 2, size.width(), size.height());
}
} // namespace

MainWindowToolbarCloudControlBackgroundView::MainWindowToolbarCloudControlBackgroundView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudControlBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindowToolbarCloudControlBackgroundView::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // Leaves 3 pixels free above and below the button shape; the widget itself has the control's
    // full height.
    option.rect = rect().adjusted(0, 3, 0, -3);
    option.features = QStyleOptionButton::None;
    if (!isActive(this))
        option.state &= ~QStyle::State_Active;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
}

MainWindowToolbarCloudControlMessageView::MainWindowToolbarCloudControlMessageView(
    const QRect &frame, const QString &message, bool showProgressIndicator, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudControlMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Before updateWithMessage(), which places the spinner by the view's height.
    setGeometry(frame);
    updateWithMessage(message, showProgressIndicator);
}

void MainWindowToolbarCloudControlMessageView::updateWithMessage(
    const QString &message, bool showProgressIndicator)
{
    // The spinner is made or deleted only when the wish changes, so a new text during a running
    // sync does not restart its animation.
    if (showProgressIndicator && !m_progressIndicator) {
        m_progressIndicator = new ProgressSpinner(this);
        m_progressIndicator->setObjectName(QStringLiteral("cloudControlSpinner"));
        m_progressIndicator->setGeometry(3, height() / 2 - 6, 12, 12);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly. A new spinner shows at any alpha above 0; the next change of alpha applies
        // the limit of 0.5.
        m_progressIndicator->setVisible(m_alpha > 0);
        m_progressIndicator->startAnimation();
        update();
    } else if (!showProgressIndicator && m_progressIndicator) {
        delete m_progressIndicator;
        // A plain pointer: the paint and resize code test it, so it must not outlive the spinner.
        m_progressIndicator = nullptr;
        update();
    }
    if (message != m_message) {
        m_message = message;
        update();
    }
}

void MainWindowToolbarCloudControlMessageView::setAlphaValue(qreal alpha)
{
    // The control sends an alpha with each animation step; far from the target it stays at 0, and
    // those steps then cost no repaint.
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    // The spinner draws itself: it shows once the text is readable.
    if (m_progressIndicator)
        m_progressIndicator->setVisible(alpha > 0.5);
    update();
}

void MainWindowToolbarCloudControlMessageView::resizeEvent(QResizeEvent *)
{
    // Keeps the 12 pixel spinner vertically centred: at a height of 20 it sits at y 4. Its x does
    // not depend on the width.
    if (m_progressIndicator)
        m_progressIndicator->move(3, height() / 2 - 6);
}

void MainWindowToolbarCloudControlMessageView::paintEvent(QPaintEvent *)
{
    if (m_message.isEmpty() || m_alpha <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    QRectF textRect = rect();
    if (m_progressIndicator) {
        // right() of a QRect is its last pixel, here 3 + 12 - 1 = 14. Adding 1 gives the edge and
        // 2 more the gap, so the text area starts at 17.
        const qreal left = m_progressIndicator->geometry().right() + 1 + 2;
        textRect.setLeft(left);
    }
    QFont font = this->font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, isActive(this) ? int(0.7 * 255) : int(0.4 * 255)));
    const QRectF bounding =
        painter.boundingRect(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_message);
    // The measured text can be taller than the view when it wraps often. Limiting it to the text
    // area keeps the drawing rectangle inside that area, and the text is centred beside the
    // spinner rather than in the whole view.
    const QRectF drawn =
        centred(QSizeF(qMin(bounding.width(), textRect.width()), qMin(textRect.height(), bounding.height())),
            textRect);
    painter.drawText(drawn, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_message);
}

MainWindowToolbarCloudControlIconView::MainWindowToolbarCloudControlIconView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudControlIcon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindowToolbarCloudControlIconView::setIcon(const QImage &icon)
{
    // The key identifies the shared pixel data, not what the picture looks like: a copy of the
    // same QImage is skipped, while an equal picture loaded anew counts as another one.
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    update();
}

void MainWindowToolbarCloudControlIconView::setAlphaValue(qreal alpha)
{
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    update();
}

void MainWindowToolbarCloudControlIconView::paintEvent(QPaintEvent *)
{
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Two factors multiply: in an inactive window, halfway through a fade, the icon is drawn at
    // 0.3 * 0.5 = 0.15.
    painter.setOpacity((isActive(this) ? 0.6 : 0.3) * m_alpha);
    // A 40 by 20 image in a 20 by 20 view becomes 20 by 10 and is then centred, starting at y 5.
    const QSizeF size = QSizeF(m_icon.size()).scaled(QSizeF(rect().size()), Qt::KeepAspectRatio);
    painter.drawImage(centred(size, rect()), m_icon);
}

MainWindowToolbarCloudControlBadgeView::MainWindowToolbarCloudControlBadgeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudControlBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindowToolbarCloudControlBadgeView::setShowUpArrow(bool show)
{
    if (show == m_up)
        return;
    m_up = show;
    update();
}

void MainWindowToolbarCloudControlBadgeView::setShowDownArrow(bool show)
{
    if (show == m_down)
        return;
    m_down = show;
    update();
}

// Also the write side of the alphaValue property, through which the control's fade-in animation
// drives the badge.
void MainWindowToolbarCloudControlBadgeView::setAlphaValue(qreal alpha)
{
    m_alpha = alpha;
    update();
}

void MainWindowToolbarCloudControlBadgeView::drawArrowInRect(
    QPainter &painter, const QRectF &r, bool active) const
{
    // Points downward (y grows downward here).
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Runs around the outline from the tip. In a 10 by 10 rectangle at the origin the tip is at
    // (5, 10), the head's shoulders are at y 4 and the shaft spans x 4 to 6.
    QPainterPath arrow;
    arrow.moveTo(x + 0.5 * w, y + h);
    arrow.lineTo(x + w, y + 0.4 * h);
    arrow.lineTo(x + 0.6 * w, y + 0.4 * h);
    arrow.lineTo(x + 0.6 * w, y);
    arrow.lineTo(x + 0.4 * w, y);
    arrow.lineTo(x + 0.4 * w, y + 0.4 * h);
    arrow.lineTo(x, y + 0.4 * h);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor::fromRgbF(0.75f, 0, 0, active ? 0.75f : 0.4f));
}

void MainWindowToolbarCloudControlBadgeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    const bool active = isActive(this);
    QRectF badge = rect();
    // A single arrow needs less room: the badge then takes the right-hand 65 percent. At a width
    // of 22 it begins at 7.7, and toAlignedRect() widens it to whole pixels, so it starts at 7.
    if (m_up != m_down)
        badge = QRectF(badge.x() + 0.35 * badge.width(), badge.y(), 0.65 * badge.width(), badge.height());
    badge = badge.toAlignedRect();
    QPainterPath fill;
    fill.addRoundedRect(badge.adjusted(1, 1, -1, -1), 3.5, 3.5);
    painter.fillPath(fill, QColor::fromRgbF(0.975f, 0.975f, 0.975f, 1));
    const qreal scale = devicePixelRatioF();
    // Puts the middle of the hairline on the middle of a device pixel so that it stays sharp. At
    // scale 2 the inset is 1.25 * 2 = 2.5 device pixels, at scale 1 it is 1.5, and the pen is one
    // device pixel wide in both cases.
    const qreal inset = scale > 1 ? 1.25 : 1.5;
    QPen pen(QColor::fromRgbF(0, 0, 0, active ? 0.175f : 0.1f));
    pen.setWidthF(1 / scale);
    painter.setPen(pen);
    painter.drawRoundedRect(badge.adjusted(inset, inset, -inset, -inset), 3, 3);
    const QRectF arrows = badge.adjusted(3, 3, -3, -3);
    // A badge of 22 by 14 leaves 16 by 8 for arrows. Two arrows get 8 by 8 each, down on the left
    // and up on the right; a single one gets the whole area.
    const bool both = m_up && m_down;
    const QRectF left(arrows.x(), arrows.y(), arrows.width() / 2, arrows.height());
    const QRectF right(arrows.center().x(), arrows.y(), arrows.width() / 2, arrows.height());
    if (m_down)
        drawArrowInRect(painter, both ? left : arrows, active);
    if (m_up) {
        // The same figure through a vertical flip.
        const QRectF area = both ? right : arrows;
        painter.save();
        painter.translate(0, height());
        painter.scale(1, -1);
        // In flipped coordinates y becomes height minus y, so the rectangle's top has to be the
        // height less the area's bottom. The arrow then lands in its own area with the tip
        // upwards.
        drawArrowInRect(
            painter, QRectF(area.x(), height() - area.bottom(), area.width(), area.height()), active);
        painter.restore();
    }
}
