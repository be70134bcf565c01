/*
 * Paints the round drag handle in three layers, shadow, disc and dot, and restores the painter's
 * state afterwards.
 */
#include "app/FunctionPanes/Edit/MediaEditingUtilities.h"

#include <QPainter>
#include <QRadialGradient>

void MediaEditingUtilities::drawHandleAtPoint(QPainter *context, const QPointF &point)
{
    if (!context)
        return;
    const double radius = handleDiameter / 2;
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(Qt::NoPen);

    // The shadow falls half a point to the lower right and fades over the blur.
    const QPointF shadowCentre = point + QPointF(0.5, 0.5);
    const double shadowRadius = radius + handleShadowBlur;
    QRadialGradient shadow(shadowCentre, shadowRadius);
    shadow.setColorAt(0, QColor(0, 0, 0, 128));
    // With a radius of 6 and a blur of 3 the shadow's radius is 9, so this stop lies at (6 - 1.5)
    // / 9 = 0.5: nearly even darkness out to 4.5 points, then a fade to nothing at 9.
    shadow.setColorAt((radius - handleShadowBlur / 2) / shadowRadius, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    context->setBrush(shadow);
    context->drawEllipse(shadowCentre, shadowRadius, shadowRadius);

    context->setBrush(QColor(0, 0, 0, 128));
    context->drawEllipse(point, radius, radius);
    context->setBrush(Qt::white);
    context->drawEllipse(point, handleDotDiameter / 2, handleDotDiameter / 2);
    context->restore();
}
