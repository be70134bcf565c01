/*
 * Implements a push button that keeps its appearance as plain state and paints it in paintEvent
 * with the drawing functions of ButtonBar. Setters store a value and ask for a repaint. The timers
 * of the glow and the spinner also only ask for repaints; strength and angle are worked out from
 * the time since the start. A click and an entry of the bar's overflow menu both end in
 * performAction, which runs the stored action. Losing its parent stops the timers, and destruction
 * goes through teardown.
 */
#include "app/Controls/ButtonBarButton.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/MainWindowStatus.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

// Both icons are derived from the mask, which is kept because setGlows makes the glow from it. The
// other constructor leaves m_maskImage null.
ButtonBarButton::ButtonBarButton(const QImage &maskImage, const QString &label, const QString &toolTip,
    QObject *target, Action action, QWidget *parent)
    : QAbstractButton(parent)
    , m_normalImage(ButtonBar::buttonImageWithMaskImage(maskImage))
    , m_invertedImage(ButtonBar::invertedButtonImageWithMaskImage(maskImage))
    , m_maskImage(maskImage)
{
    setUp(label, toolTip, target, std::move(action));
}

ButtonBarButton::ButtonBarButton(const QImage &image, const QImage &invertedImage, const QString &label,
    const QString &toolTip, QObject *target, Action action, QWidget *parent)
    : QAbstractButton(parent)
    , m_normalImage(image)
    , m_invertedImage(invertedImage)
{
    setUp(label, toolTip, target, std::move(action));
}

void ButtonBarButton::setUp(const QString &label, const QString &toolTip, QObject *target, Action action)
{
    m_label = label;
    m_labelFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    // A starting size. The bar's layout sets the width from requiredWidth and works with the
    // height found here, unless addView was told to adjust it.
    resize(20, 100);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    setCheckable(false);
    setFocusPolicy(Qt::NoFocus);
    setTarget(target);
    m_action = std::move(action);
    // Both connections have the button as context object, so they end with it although qGuiApp
    // lives on.
    connect(this, &QAbstractButton::clicked, this, [this] { performAction(this); });
    // Dimming follows the active window, whichever window changes.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { update(); });
}

ButtonBarButton::~ButtonBarButton()
{
    teardown();
}

// Afterwards performAction does nothing, as the action is gone, and no timer asks for repaints. A
// second call finds nothing left to undo.
void ButtonBarButton::teardown()
{
    setGlows(false);
    setDisplayLoadingIndicator(false);
    stopTimers();
    m_action = nullptr;
    m_target = nullptr;
}

void ButtonBarButton::setLabel(const QString &label)
{
    // requiredWidth follows the new text at once, but the button gets that width only at the bar's
    // next layout.
    m_label = label;
    update();
}

void ButtonBarButton::setLabelFont(const QFont &font)
{
    m_labelFont = font;
    update();
}

void ButtonBarButton::setNormalImage(const QImage &image)
{
    // copy() gives the button pixels of its own, so an image that merely wraps a caller's buffer
    // does not tie it to that buffer.
    m_normalImage = image.copy();
    update();
}

void ButtonBarButton::setInvertedImage(const QImage &image)
{
    m_invertedImage = image.copy();
    update();
}

void ButtonBarButton::setMaskImage(const QImage &mask)
{
    // Icons set earlier through setNormalImage or setInvertedImage are replaced, as both are
    // derived anew from the mask.
    m_maskImage = mask.copy();
    m_normalImage = ButtonBar::buttonImageWithMaskImage(m_maskImage);
    m_invertedImage = ButtonBar::invertedButtonImageWithMaskImage(m_maskImage);
    if (glows())
        m_glowImage = ButtonBar::glowButtonImageWithMaskImage(m_maskImage);
    update();
}

void ButtonBarButton::setBadgeString(const QString &badge)
{
    if (badge == m_badgeString)
        return;
    m_badgeString = badge;
    update();
}

// Glow and loading indicator

void ButtonBarButton::setGlows(bool glowsNow)
{
    // A repeated true changes nothing, so the pulse does not jump back to its start. At 50 ms one
    // pulse of about 0.9 s gets some 18 repaints.
    if (glowsNow && !glows()) {
        m_glowRedrawTimer = new QTimer(this);
        m_glowRedrawTimer->setInterval(50);
        connect(m_glowRedrawTimer, &QTimer::timeout, this, [this] { update(); });
        m_glowRedrawTimer->start();
        m_glowImage = ButtonBar::glowButtonImageWithMaskImage(m_maskImage);
        if (m_glowImage.isNull()) // a button made from ready images glows in the shape of its icon
            m_glowImage = ButtonBar::glowButtonImageWithMaskImage(m_normalImage);
        m_glowStart.start();
        update();
    } else if (!glowsNow && glows()) {
        m_glowImage = QImage();
        delete m_glowRedrawTimer;
        m_glowRedrawTimer = nullptr;
        m_glowStart.invalidate();
        update();
    }
}

float ButtonBarButton::glowStrengthAfter(double seconds)
{
    // Starts at 0, reaches 1 after π/7 s and repeats every 2π/7 s.
    const float d = float(-seconds);
    // Equals (1 − cos(7t)) / 2, since sin(x − π/2) is −cos(x); the cosine is even, so the sign of
    // d does not matter. After 0.2 s it is (1 − cos 1.4) / 2, about 0.42.
    return (std::sin(7 * d - std::numbers::pi_v<float> / 2) + 1) / 2;
}

float ButtonBarButton::glowStrength() const
{
    if (!glows() || !m_glowStart.isValid())
        return 0;
    return glowStrengthAfter(m_glowStart.nsecsElapsed() / 1e9);
}

bool ButtonBarButton::glowTimerIsRunning() const
{
    return m_glowRedrawTimer && m_glowRedrawTimer->isActive();
}

void ButtonBarButton::setDisplayLoadingIndicator(bool display)
{
    // A repeated true does not restart the turn. Switching on asks for no repaint itself, so the
    // spinner appears with the first timeout or with an earlier repaint from elsewhere.
    if (display && !m_loadingIndicatorDrawTimer) {
        m_loadingIndicatorDrawTimer = new QTimer(this);
        m_loadingIndicatorDrawTimer->setInterval(100);
        connect(m_loadingIndicatorDrawTimer, &QTimer::timeout, this, [this] { update(); });
        m_loadingIndicatorDrawTimer->start();
        m_loadingIndicatorStart.start();
    } else if (!display && m_loadingIndicatorDrawTimer) {
        m_loadingIndicatorStart.invalidate();
        delete m_loadingIndicatorDrawTimer;
        m_loadingIndicatorDrawTimer = nullptr;
        update();
    }
}

void ButtonBarButton::stopTimers()
{
    delete m_glowRedrawTimer;
    m_glowRedrawTimer = nullptr;
    delete m_loadingIndicatorDrawTimer;
    m_loadingIndicatorDrawTimer = nullptr;
}

// Target and action

void ButtonBarButton::setTarget(QObject *target)
{
    m_target = target;
    // Tells a button without a target, whose action runs, from one whose target has become null,
    // whose action is skipped.
    m_hadTarget = target != nullptr;
}

// Does not look at isEnabled: a disabled button emits no clicks, and the bar disables its menu
// entry along with it.
void ButtonBarButton::performAction(QWidget *sender)
{
    if (!m_action || (m_hadTarget && !m_target))
        return;
    m_action(sender);
}

// Widgets hanging from the button

void ButtonBarButton::floatingWidgetDidShowAttached(BaseFloatingWidget *widget)
{
    // The button is drawn down until each attached widget has been reported closed, so every show
    // needs its matching close. The pointers serve only as keys here.
    m_attachedFloatingWidgets.insert(widget);
    update();
}

void ButtonBarButton::floatingWidgetDidCloseAttached(BaseFloatingWidget *widget)
{
    m_attachedFloatingWidgets.remove(widget);
    update();
}

int ButtonBarButton::attachedFloatingWidgetCount() const
{
    return int(m_attachedFloatingWidgets.size());
}

// Size

qint64 ButtonBarButton::requiredWidth() const
{
    // The wider of label and icon counts, each with 12 of padding; the icon enters with half its
    // width. A label 50.6 wide gives 62 and an image 44 wide gives 22 + 12 = 34, so the result is
    // 62. With neither it is 0.
    const qint64 labelWidth = m_label.isEmpty()
        ? 0
        : qint64(std::trunc(BRDrawing_StringDrawingHelper::sizeOfString(m_label, m_labelFont).width() + 12));
    const qint64 imageWidth = m_normalImage.isNull()
        ? 0
        : qint64(std::trunc(BRDrawing_ImagesHelper::sizeOfPlattformImage(m_normalImage).width() / 2)) + 12;
    return std::max(labelWidth, imageWidth);
}

QSize ButtonBarButton::sizeHint() const
{
    return QSize(int(requiredWidth()), height());
}

// Drawing

bool ButtonBarButton::isDrawnPressed() const
{
    return isDown();
}

bool ButtonBarButton::isDrawnDown() const
{
    // Unlike isDrawnPressed, this also holds while a floating widget is attached, which keeps the
    // button highlighted after the mouse is released.
    return isDrawnPressed() || !m_attachedFloatingWidgets.isEmpty();
}

float ButtonBarButton::drawingAlpha() const
{
    // In the main window this gives 1.0 enabled and 0.3 disabled, elsewhere 0.35 and 0.2, so a
    // disabled button stays distinguishable in both.
    const float enabled = isEnabled() ? 1.0f : 0.0f;
    return MainWindowStatus::isMainWindow(this) ? 0.7f * enabled + 0.3f : 0.15f * enabled + 0.2f;
}

void ButtonBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const bool pressed = isDrawnPressed();
    const bool down = isDrawnDown();
    const float alpha = drawingAlpha();
    // The border goes first, as the content is drawn on it; the spinner and then the badge come
    // last and cover the icon.
    if (m_borderStyle >= 2)
        ButtonBar::drawButtonBorderInRect(&painter, bounds, down, isEnabled(), pressed,
            MainWindowStatus::isMainWindow(this), m_borderStyle);
    ButtonBar::drawButtonInRect(&painter, bounds, m_normalImage, m_invertedImage, m_label, m_labelFont, down,
        alpha, m_glowImage, glowStrength(), m_borderStyle, m_imageInset, m_imageOffset, this);
    drawLoadingIndicatorWithAlpha(&painter, alpha);
    drawBadge(&painter);
}

void ButtonBarButton::drawBadge(QPainter *painter) const
{
    if (m_badgeString.isEmpty())
        return;
    const QRectF bounds(rect());
    const QRectF area(bounds.x(), bounds.y() + 4, bounds.width(), bounds.height() - 23);
    const QRectF fit = BRDrawing_GeometryHelper::fittedRectInBounds(
        area, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_normalImage));
    const QFont font = BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(10);
    const QSizeF textSize = BRDrawing_StringDrawingHelper::sizeOfString(m_badgeString, font);
    // Aligned with the right edge of the fitted icon and growing to the left: text 12 wide over an
    // icon from 10 to 40 gives a badge from 18 to 40. The inset of 5 and 2 leaves just the text
    // width and a height of 12. The badge does not use drawingAlpha, so it keeps its full colour
    // on a dimmed button.
    const QRectF badge(fit.x() + fit.width() - textSize.width() - 10, fit.y(), textSize.width() + 10, 16);
    const QPainterPath path = BRDrawing_CGContextPathHelper::roundRectPath(badge, 5);
    painter->save();
    BRDrawing_CGContextDrawingHelper::drawShadowForPath(
        painter, path, QPointF(1, 1), 4, QColor(0, 0, 0, 110));
    painter->fillPath(path, QColor(255, 0, 0));
    QPen outline(Qt::white);
    outline.setWidthF(2);
    painter->setPen(outline);
    painter->drawPath(path);
    BRDrawing_StringDrawingHelper::drawString(painter, m_badgeString, badge.adjusted(5, 2, -5, -2), font,
        Qt::white, BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByClipping);
    painter->restore();
}

void ButtonBarButton::drawLoadingIndicatorWithAlpha(QPainter *painter, float alpha) const
{
    if (!m_loadingIndicatorDrawTimer || !m_loadingIndicatorStart.isValid())
        return;
    const QImage spinner = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ButtonBarLoadingIndicator"));
    if (spinner.isNull())
        return;
    const QRectF bounds(rect());
    // Right of the centre, with its lower edge 16 above the bottom, where the label strip begins.
    const QRectF target(bounds.x() + bounds.width() / 2 + 8, bounds.y() + bounds.height() - 28, 12, 12);
    // A full turn takes 3.6 s, about 10 degrees per timeout. Taken from the elapsed time, the
    // angle stays right when a timeout comes late.
    const double angle = 100.0 * (m_loadingIndicatorStart.nsecsElapsed() / 1e9);
    painter->save();
    // Moving the origin to the spinner's centre and back makes it turn in place; rotate alone
    // would swing it around the button's corner.
    painter->translate(target.center());
    painter->rotate(angle);
    painter->translate(-target.center());
    BRDrawing_ImagesHelper::drawPlattformImage(
        painter, spinner, target, BRDrawing_ImagesHelper::CompositeSourceOver, alpha);
    painter->restore();
}

void ButtonBarButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

// Qt sends ParentChange after the new parent is set, so parentWidget() is null here exactly when
// the button has none. ButtonBar relies on this when it releases a button and deletes it later.
bool ButtonBarButton::event(QEvent *event)
{
    // Taken out of every window: no more redraws for the glow or the spinner (their states stay).
    if (event->type() == QEvent::ParentChange && !parentWidget())
        stopTimers();
    // Drawn dimmed outside the active window: redrawn when the window's state changes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QAbstractButton::event(event);
}
