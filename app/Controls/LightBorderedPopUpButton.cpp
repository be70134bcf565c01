/*
 * Paints the closed face of a combo box by hand and leaves the menu to QComboBox. The cell's
 * static functions give the places of icon and title, scaled from a 12-point font, and draw the
 * arrows. paintEvent then fits these places to the real icon and to the arrows' room before it
 * draws the title.
 */
#include "app/Controls/LightBorderedPopUpButton.h"

#include "app/Controls/LightBorderedTextFieldCell.h"

#include "platform/ClassRegistry.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

QRectF LightBorderedPopUpButtonCell::imageRectForBounds(const QRectF &bounds, qreal pointSize)
{
    // At 12 points the room starts at x 4 and is 20 wide; at 10 points the rounding down gives 3
    // and 16.
    const float scale = float(pointSize) / 12.0f;
    return QRectF(std::floor(scale * 4.0f), bounds.y() - 1, std::floor(scale * 20.0f), bounds.height());
}

QRectF LightBorderedPopUpButtonCell::titleRectForBounds(const QRectF &bounds, qreal pointSize)
{
    // At 12 points in bounds 100 wide, this runs from 22 to 118; paintEvent pulls the right end
    // back to 86, clear of the arrows at 88.
    return QRectF(pointSize / 12 * 22, bounds.y(), bounds.width() - 4, bounds.height() + 1);
}

void LightBorderedPopUpButtonCell::drawArrows(QPainter *painter, const QRectF &bounds)
{
    const qreal x0 = bounds.width() - 12;
    // With bounds 22 high from y 0, y0 is 6: the upper arrow spans 6 to 10, the lower 12 to 16.
    const qreal y0 = bounds.y() + bounds.height() / 2 - 5;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(LightBorderedTextFieldCell::arrowColor());
    painter->drawPolygon(QPolygonF({{x0 + 3, y0}, {x0, y0 + 4}, {x0 + 6, y0 + 4}}));
    painter->drawPolygon(QPolygonF({{x0 + 3, y0 + 10}, {x0, y0 + 6}, {x0 + 6, y0 + 6}}));
    painter->restore();
}

LightBorderedPopUpButton::LightBorderedPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    setFrame(false);
}

void LightBorderedPopUpButton::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void LightBorderedPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bounds = rect();
    LightBorderedTextFieldCell::drawBackground(&painter, bounds, m_backgroundColor);
    // pointSizeF() is -1 for a font set in pixels; 16 pixels then count as 12 points.
    const qreal pointSize = font().pointSizeF() > 0 ? font().pointSizeF() : font().pixelSize() * 0.75;
    const QIcon icon = itemIcon(currentIndex());
    qreal iconRight = 0;
    if (!icon.isNull()) {
        const QRectF imageRect = LightBorderedPopUpButtonCell::imageRectForBounds(bounds, pointSize);
        const QSize size = iconSize().boundedTo(imageRect.size().toSize());
        const QPointF origin(imageRect.x() + (imageRect.width() - size.width()) / 2,
            imageRect.y() + (imageRect.height() - size.height()) / 2);
        painter.drawPixmap(origin, icon.pixmap(size, devicePixelRatio()));
        iconRight = origin.x() + size.width();
    }
    // At 9 points a 16-pixel icon is held to 15 and ends at 18, so the title's left edge moves
    // from 16.5 to 21.
    QRectF titleRect = LightBorderedPopUpButtonCell::titleRectForBounds(bounds, pointSize);
    // At small font sizes the title's place would run under a full-size icon.
    if (iconRight + 3 > titleRect.left())
        titleRect.setLeft(iconRight + 3);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // The arrows keep their room at the right end.
    const QRectF textRoom = titleRect.adjusted(0, 0, -(titleRect.right() - (bounds.width() - 14)), 0);
    painter.drawText(textRoom, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(currentText(), Qt::ElideRight, int(textRoom.width())));
    LightBorderedPopUpButtonCell::drawArrows(&painter, bounds);
    LightBorderedTextFieldCell::drawFrame(&painter, bounds);
}

KW_REGISTER_CLASS(LightBorderedPopUpButton, QWidget, QWidget *)
