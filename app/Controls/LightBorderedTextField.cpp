/*
 * Paints a line edit in layers: the fill below, the inherited text and cursor drawing over it, and
 * the frame last so nothing covers it.
 */
#include "app/Controls/LightBorderedTextField.h"

#include "app/Controls/LightBorderedTextFieldCell.h"

#include "platform/ClassRegistry.h"

#include <QPainter>

LightBorderedTextField::LightBorderedTextField(QWidget *parent)
    : QLineEdit(parent)
{
    LightBorderedTextFieldCell::prepareLineEdit(this);
}

void LightBorderedTextField::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void LightBorderedTextField::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class opens its own, because a widget
        // takes one active painter at a time.
        QPainter painter(this);
        LightBorderedTextFieldCell::drawBackground(&painter, rect(), m_backgroundColor);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    LightBorderedTextFieldCell::drawFrame(&painter, rect());
}

KW_REGISTER_CLASS(LightBorderedTextField, QWidget, QWidget *)
