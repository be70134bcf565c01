/*
 * The fade is a small state machine: None, Waiting while the delay timer runs, Running while an
 * animation lowers the opacity, then Done. Pointer, show, resize and value changes come together
 * in forceShow, which drops any fade and returns to None; checkIfShouldFadeOut then starts the
 * delay, and only from None. Painting reads the opacity in overlay mode alone. The proportion
 * methods map shares of a whole onto the integer range, page step and position of the base class.
 */
#include "app/Controls/OverlayScroller.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

OverlayScroller::OverlayScroller(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    m_fadeDelay.setSingleShot(true);
    m_fadeDelay.setInterval(fadeOutDelayMilliseconds);
    connect(&m_fadeDelay, &QTimer::timeout, this, [this] {
        m_fadeState = FadeState::Running;
        auto *animation = new QPropertyAnimation(this, "opacity", this);
        animation->setDuration(fadeOutDurationMilliseconds);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        // A forceShow in the meantime has put the state back to None, and a finish must not turn
        // that into Done.
        connect(animation, &QPropertyAnimation::finished, this, [this] {
            if (m_fadeState == FadeState::Running)
                m_fadeState = FadeState::Done;
        });
        m_fadeAnimation = animation;
        // The animation deletes itself when it stops; the guarded pointer then reads null, so
        // forceShow cannot touch a dead object.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool OverlayScroller::systemPrefersOverlayScrollers()
{
    return QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient) != 0;
}

double OverlayScroller::knobProportion() const
{
    if (maximum() <= minimum())
        return 1;
    // With a range of 0 to 300 and a page step of 100 the knob takes 100 / 400 = 0.25 of the
    // track.
    return double(pageStep()) / (maximum() - minimum() + pageStep());
}

double OverlayScroller::proportionalValue() const
{
    if (maximum() <= minimum())
        return 0;
    return double(sliderPosition() - minimum()) / (maximum() - minimum());
}

void OverlayScroller::setKnobProportionAndValue(double proportion, double value)
{
    // Only signals are silenced. A changed position still reaches the virtual sliderChange, so the
    // knob shows and its fade starts afresh.
    const QSignalBlocker blocker(this);
    // Written as a negation so that NaN lands here too, along with 1 and more: nothing to scroll.
    if (!(proportion < 1)) {
        setRange(0, 0);
        setPageStep(1);
        return;
    }
    // The knob takes pageStep / (range + pageStep) of the track.
    proportion = std::max(proportion, 1e-6);
    // The range must come before the position, which the base class clamps to it.
    setRange(0, proportionalResolution);
    // Solves the knob formula for the page step: 0.25 gives 0.25 * 1000000 / 0.75 = 333333, and
    // knobProportion reads back 333333 / 1333333, about 0.25.
    setPageStep(std::max(1, int(std::lround(proportion * proportionalResolution / (1 - proportion)))));
    setSliderPosition(int(std::lround(std::clamp(value, 0.0, 1.0) * proportionalResolution)));
}

void OverlayScroller::setIsOverlayScroller(bool overlay)
{
    if (overlay == m_isOverlayScroller)
        return;
    m_isOverlayScroller = overlay;
    update();
}

void OverlayScroller::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void OverlayScroller::forceShow()
{
    m_fadeDelay.stop();
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
    m_fadeState = FadeState::None;
    setOpacity(1);
}

void OverlayScroller::checkIfShouldFadeOut()
{
    if (m_mouseIsInside || !m_isOverlayScroller || m_fadeState != FadeState::None)
        return;
    m_fadeState = FadeState::Waiting;
    m_fadeDelay.start();
}

void OverlayScroller::mouseEntered()
{
    m_mouseIsInside = true;
    forceShow();
}

void OverlayScroller::mouseExited()
{
    m_mouseIsInside = false;
    // Returns the state to None first; after a finished fade the check below would otherwise do
    // nothing.
    forceShow();
    checkIfShouldFadeOut();
}

void OverlayScroller::enterEvent(QEnterEvent *event)
{
    QScrollBar::enterEvent(event);
    mouseEntered();
}

void OverlayScroller::leaveEvent(QEvent *event)
{
    QScrollBar::leaveEvent(event);
    mouseExited();
}

void OverlayScroller::updateTrackingArea()
{
    // Bounds can appear or change under a resting pointer, so its position is asked for here
    // instead of waiting for an enter or leave event.
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        mouseEntered();
    else
        mouseExited();
}

void OverlayScroller::showEvent(QShowEvent *event)
{
    QScrollBar::showEvent(event);
    updateTrackingArea();
}

void OverlayScroller::resizeEvent(QResizeEvent *event)
{
    QScrollBar::resizeEvent(event);
    // A hidden scroller can skip this, as showEvent does the same check later.
    if (isVisible())
        updateTrackingArea();
}

void OverlayScroller::sliderChange(SliderChange change)
{
    QScrollBar::sliderChange(change);
    if (change == SliderValueChange) {
        forceShow();
        checkIfShouldFadeOut();
    }
}

void OverlayScroller::paintEvent(QPaintEvent *event)
{
    if (!m_isOverlayScroller) {
        QScrollBar::paintEvent(event);
        return;
    }
    if (m_opacity <= 0)
        return;
    // Only the knob, over the content.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF inset = QRectF(knob).adjusted(2, 2, -2, -2);
    // Half the shorter side rounds the ends fully: a knob 16 wide is inset to 12 and gets a radius
    // of 6.
    const qreal radius = qMin(inset.width(), inset.height()) / 2;
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRoundedRect(inset, radius, radius);
}
