/*
 * Holds a whole number between two bounds and draws it as an up and a down arrow. Mouse, keys and
 * wheel go through stepUp and stepDown to setValueByUser, which ignores a disabled widget, and on
 * to setValue, the one place that clamps, stores, repaints and signals.
 */
#include "app/Controls/Stepper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "platform/ClassRegistry.h"

#include <algorithm>

KW_REGISTER_CLASS(Stepper, QWidget, QWidget *)

Stepper::Stepper(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Stepper::setValue(int value)
{
    // Clamping needs minimum <= maximum, which both bound setters keep.
    value = std::clamp(value, m_minimum, m_maximum);
    // An unchanged value sends no signal, so two values bound to each other settle.
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueChanged(m_value);
}

void Stepper::setMinimum(int minimum)
{
    m_minimum = minimum;
    // A minimum above the maximum takes it along: from 0 to 99, setMinimum(120) gives 120 to 120
    // and the value becomes 120.
    m_maximum = std::max(m_maximum, minimum);
    setValue(m_value);
}

void Stepper::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    setValue(m_value);
}

// Only steps by the user depend on the enabled state; code may still call setValue on a disabled
// stepper.
void Stepper::setValueByUser(int value)
{
    if (isEnabled())
        setValue(value);
}

void Stepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(bounds, 3, 3);
    painter.drawLine(
        QPointF(bounds.left() + 1, bounds.center().y()), QPointF(bounds.right() - 1, bounds.center().y()));
    const auto arrow = [&](bool up, bool enabled) {
        // At the 11 by 16 size hint the bounds are 10 by 15, so half is min(3, 2.4) = 2.4.
        const qreal half = std::min(bounds.width() * 0.3, bounds.height() * 0.16);
        const qreal x = bounds.center().x();
        const qreal y = up ? bounds.top() + bounds.height() * 0.25 : bounds.top() + bounds.height() * 0.75;
        QPainterPath path;
        path.moveTo(x - half, y + (up ? half / 2 : -half / 2));
        path.lineTo(x + half, y + (up ? half / 2 : -half / 2));
        path.lineTo(x, y + (up ? -half / 2 : half / 2));
        path.closeSubpath();
        painter.fillPath(path,
            palette().color(
                isEnabled() && enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    };
    // An arrow is dimmed when its bound is reached.
    arrow(true, m_value < m_maximum);
    arrow(false, m_value > m_minimum);
}

void Stepper::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (event->position().y() < height() / 2.0)
        stepUp();
    else
        stepDown();
    event->accept();
}

void Stepper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void Stepper::wheelEvent(QWheelEvent *event)
{
    // One event makes one step however large its delta; a purely sideways turn gives 0 and no
    // step.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        stepUp();
    else if (delta < 0)
        stepDown();
    event->accept();
}
