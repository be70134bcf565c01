/*
 * Draws a wheel of twelve spokes that seems to turn: a repeating timer advances one step counter,
 * and painting derives each spoke's shade from it.
 */
#include "app/Controls/ProgressSpinner.h"

#include "platform/ClassRegistry.h"

#include <QPainter>

#include <algorithm>

// Interface files place spinners by name.
KW_REGISTER_CLASS(ProgressSpinner, QWidget, QWidget *)

ProgressSpinner::ProgressSpinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make a turn of about 0.96 s.
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = std::min(width(), height()) / 2.0;
    QPen pen;
    pen.setWidthF(outer / 5);
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < 12; ++spoke) {
        // At step 2, spoke 2 has age 0 and alpha 0.75, spoke 3 age 11 and alpha 0.145.
        const int age = (m_step - spoke + 12) % 12;
        pen.setColor(QColor::fromRgbF(0, 0, 0, float(0.75 - age * 0.055)));
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer * 0.9));
        painter.rotate(30);
    }
}
