/*
 * Draws a label's dot afresh on each call and fetches the shared picture for private records by
 * name.
 */
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

QImage Label::icon() const
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 the 32 pixels span 16 points, so the painter below works in points: the circle
    // runs from 2.5 to 13.5.
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QColor color = BRDrawing_ColorsHelper::plattformColorFromString(colorString());
    if (!color.isValid())
        color = Qt::gray;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(QPen(color.darker(130), 1));
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return image;
}

QImage BaseObject::privateLabelImage()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PrivateLabel"));
}
