#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QLineEdit;

// The flat face of the editors' controls: a plain background, a one-point light grey frame and text
// inset a few points, in place of the style's bezel.
class LightBorderedTextFieldCell
{
public:
    LightBorderedTextFieldCell() = delete;

    static QColor frameColor();
    // Arrows of pop-ups and combo boxes.
    static QColor arrowColor();
    // The room of the drawn text: bounds inset by 5 horizontally and 3 vertically.
    static QRect textRectForBounds(const QRect &bounds);

    // Before the control's own drawing: smoothing on, the background (when one is set).
    static void drawBackground(QPainter *painter, const QRect &bounds, const QColor &background);
    // After it: the frame line along the bounds inset by half a point.
    static void drawFrame(QPainter *painter, const QRect &bounds);

    // Makes a line edit draw no bezel or background of its own and puts its text where the cell
    // draws it.
    static void prepareLineEdit(QLineEdit *edit);
};
