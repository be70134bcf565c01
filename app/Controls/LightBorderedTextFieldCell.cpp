#include "app/Controls/LightBorderedTextFieldCell.h"

#include <QLineEdit>
#include <QPainter>

QColor LightBorderedTextFieldCell::frameColor()
{
    return QColor::fromRgbF(0.81f, 0.81f, 0.81f);
}

QColor LightBorderedTextFieldCell::arrowColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.3f);
}

QRect LightBorderedTextFieldCell::textRectForBounds(const QRect &bounds)
{
    return bounds.adjusted(5, 3, -5, -3);
}

void LightBorderedTextFieldCell::drawBackground(
    QPainter *painter, const QRect &bounds, const QColor &background)
{
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    if (background.isValid())
        painter->fillRect(bounds, background);
}

void LightBorderedTextFieldCell::drawFrame(QPainter *painter, const QRect &bounds)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(frameColor(), 1));
    painter->setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers x … x + width, so one less keeps the line inside.
    painter->drawRect(bounds.adjusted(0, 0, -1, -1));
    painter->restore();
}

void LightBorderedTextFieldCell::prepareLineEdit(QLineEdit *edit)
{
    edit->setFrame(false);
    QPalette palette = edit->palette();
    // The flat face shows nothing for an empty text, not even a placeholder.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText, Qt::transparent);
    }
    edit->setPalette(palette);
    edit->setAutoFillBackground(false);
    // The line edit keeps 2 points of its own on each side; 3 more make the cell's 5.
    edit->setTextMargins(3, 0, 3, 0);
}
