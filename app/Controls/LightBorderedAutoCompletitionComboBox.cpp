/*
 * Paints an editable combo box by hand in place of the style's frame and button. The line edit's
 * place comes from one static rectangle function and is applied again after each resize and show.
 * Text changes repaint the whole box, since whether the arrow shows depends on the text.
 */
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"

#include "app/Controls/LightBorderedTextFieldCell.h"

#include "platform/ClassRegistry.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>

void LightBorderedAutoCompletitionComboBoxCell::drawArrow(QPainter *painter, const QRectF &bounds)
{
    // x counts from 0, y from bounds.y(). In bounds 100 wide and 22 high from y 0, x0 is 88 and y0
    // is 9, so the triangle runs from (88, 9) and (94, 9) down to its tip at (91, 14).
    const qreal x0 = bounds.width() - 12;
    const qreal y0 = bounds.height() / 2 + bounds.y() - 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(LightBorderedTextFieldCell::arrowColor());
    painter->drawPolygon(QPolygonF({{x0 + 3, y0 + 5}, {x0, y0}, {x0 + 6, y0}}));
    painter->restore();
}

LightBorderedAutoCompletitionComboBox::LightBorderedAutoCompletitionComboBox(QWidget *parent)
    : AutoCompletitionComboBox(parent)
{
    setFrame(false);
    LightBorderedTextFieldCell::prepareLineEdit(lineEdit());
    // The line edit sits inside the cell's text room, which already holds the inset.
    lineEdit()->setTextMargins(0, 0, 0, 0);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { update(); });
}

void LightBorderedAutoCompletitionComboBox::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

QRect LightBorderedAutoCompletitionComboBox::editRectForBounds(const QRect &bounds)
{
    // The line edit adds 2 points of its own on the left.
    return LightBorderedTextFieldCell::textRectForBounds(bounds).adjusted(-2, 0, -12, 0);
}

bool LightBorderedAutoCompletitionComboBox::showsArrow() const
{
    return !currentText().isEmpty();
}

void LightBorderedAutoCompletitionComboBox::placeLineEdit()
{
    lineEdit()->setGeometry(editRectForBounds(rect()));
}

void LightBorderedAutoCompletitionComboBox::resizeEvent(QResizeEvent *event)
{
    AutoCompletitionComboBox::resizeEvent(event);
    // Must follow the base handler, which lays the line edit out by the style and would overwrite
    // this place.
    placeLineEdit();
}

void LightBorderedAutoCompletitionComboBox::showEvent(QShowEvent *event)
{
    AutoCompletitionComboBox::showEvent(event);
    placeLineEdit();
}

void LightBorderedAutoCompletitionComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bounds = rect();
    LightBorderedTextFieldCell::drawBackground(&painter, bounds, m_backgroundColor);
    // The line edit draws the text; an empty box shows neither text nor arrow.
    if (showsArrow())
        LightBorderedAutoCompletitionComboBoxCell::drawArrow(&painter, bounds);
    // Drawn last, so that the frame lies over the background's edge.
    LightBorderedTextFieldCell::drawFrame(&painter, bounds);
}

KW_REGISTER_CLASS(LightBorderedAutoCompletitionComboBox, QWidget, QWidget *)
