/*
 * Paints a white bar at 217 of 255, about 85 % opacity, under a faint dark line.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowBottomBarView.h"

#include <QPainter>

WelcomeWindowBottomBarView::WelcomeWindowBottomBarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomBarView"));
}

void WelcomeWindowBottomBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 217));
    painter.setPen(QPen(QColor(0, 0, 0, 51), 1));
    // Centred on y 0.5, the one-pixel pen fills exactly the top row.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}
