/*
 * Paints one tile's background and places its labels and icon. setIndex() decides the tint and
 * asks for a repaint, while a resize leads to layoutParts().
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMantenancePaneFunctionBackgroundView.h"

#include "app/Controls/TintColorAdditions.h"

#include <QLabel>
#include <QPainter>

DatabaseMantenancePaneFunctionBackgroundView::DatabaseMantenancePaneFunctionBackgroundView(
    const QRect &frame, QWidget *parent)
    : FlippedNSView(parent)
{
    setGeometry(frame);
}

void DatabaseMantenancePaneFunctionBackgroundView::setIndex(qint64 index)
{
    m_index = index;
    update();
}

void DatabaseMantenancePaneFunctionBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_index % 2 == 1) {
        // The tint falls back to a default when the view has none, then is thinned to 5 percent.
        QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
        if (!tint.isValid())
            tint = TintColorAdditions::fallbackDefaultTintColor();
        tint.setAlphaF(0.05);
        painter.fillRect(rect(), tint);
    }
    QPen pen(QColor(0, 0, 0, 51));
    pen.setWidthF(1);
    painter.setPen(pen);
    // Half a pixel up centres the line on the last pixel row: 149.5 at height 150.
    const double y = height() - 0.5;
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void DatabaseMantenancePaneFunctionBackgroundView::resizeEvent(QResizeEvent *event)
{
    FlippedNSView::resizeEvent(event);
    layoutParts();
}

// Called only on a resize, so a label set later waits for the next one.
void DatabaseMantenancePaneFunctionBackgroundView::layoutParts()
{
    // Labels widen with the tile (24 left, room for the icon and its margins on the right); the icon
    // keeps its distance to the right edge.
    const int labelWidth = std::max(0, width() - 198);
    if (m_title)
        m_title->setGeometry(24, 16, labelWidth, 24);
    if (m_description)
        m_description->setGeometry(24, 48, labelWidth, 54);
    // At width 600 the labels end at 426 and the icon spans 476 to 576.
    if (m_icon)
        m_icon->setGeometry(width() - 124, 16, 100, 118);
}
