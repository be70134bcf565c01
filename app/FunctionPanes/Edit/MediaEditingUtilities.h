#pragma once

#include <QPointF>

class QPainter;

// Drawing shared by the editors that let the user drag parts of a picture or a chart.
class MediaEditingUtilities
{
public:
    MediaEditingUtilities() = delete;

    static constexpr double handleDiameter = 12;
    static constexpr double handleDotDiameter = 4;
    // How far the handle's soft shadow reaches beyond it.
    static constexpr double handleShadowBlur = 3;

    // A round drag handle centred on point: a dark translucent disc with a soft shadow and a white
    // dot in its middle, so it shows on light and dark ground alike.
    static void drawHandleAtPoint(QPainter *context, const QPointF &point);
};
