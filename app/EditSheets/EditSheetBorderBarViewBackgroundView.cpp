#include "app/EditSheets/EditSheetBorderBarViewBackgroundView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/EditSheets/EditSheetGeometry.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QEvent>
#include <QPainter>

EditSheetBorderBarViewBackgroundView::EditSheetBorderBarViewBackgroundView(QWidget *parent)
    : QWidget(parent)
{
}

void EditSheetBorderBarViewBackgroundView::setIsFlippedVertically(bool flipped)
{
    m_isFlippedVertically = flipped;
    update();
}

void EditSheetBorderBarViewBackgroundView::keyWindowChanged()
{
    update();
}

bool EditSheetBorderBarViewBackgroundView::event(QEvent *event)
{
    // The active state of the window stands in for being the main window.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        keyWindowChanged();
    return QWidget::event(event);
}

void EditSheetBorderBarViewBackgroundView::paintEvent(QPaintEvent *)
{
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    const bool main = isActiveWindow();
    const QColor pale = BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.9f, Qt::white);
    const auto blend = [&](qreal alpha) {
        QColor color = pale;
        color.setAlphaF(float(alpha));
        return color;
    };
    const QColor start = blend(main ? 0.7 : 0.2);
    const QColor end = blend(main ? 0.45 : 0.2);
    const qreal h = height();
    // Measured from the bottom: the upper ground runs from its bottom edge upward, the lower one from
    // its top edge downward, so the start colour lies against the content.
    const qreal fromY = EditSheetGeometry::toDownwardY(m_isFlippedVertically ? h : 0, h);
    const qreal toY = EditSheetGeometry::toDownwardY(m_isFlippedVertically ? 0 : h, h);
    QPainter painter(this);
    BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(
        QPointF(0, fromY), QPointF(0, toY), start, end, &painter);
}
