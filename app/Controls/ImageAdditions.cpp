/*
 * Makes changed copies of images: scaled at the source's pixel ratio, or with the hue rotated.
 */
#include "app/Controls/ImageAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

#include <algorithm>

QImage ImageAdditions::scaledImageWithSize(const QImage &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    // A size of 10.4 by 0.2 at ratio 2 rounds to 21 by 0 pixels, so each side is raised to at
    // least 1.
    const qreal ratio = std::max<qreal>(1, image.devicePixelRatio());
    // Transparent areas stay transparent.
    QImage result((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(ratio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source mode copies the alpha of the image instead of blending it with the cleared
    // background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return result;
}

QImage ImageAdditions::imageByApplyingHue(const QImage &image, float angle)
{
    if (angle == 0)
        return image.copy();
    return BRDrawing_ImagesHelper::platformImageFromCGImage(BRDrawing_ImagesHelper::createColorHueAdjustImage(
        BRDrawing_ImagesHelper::createImageRefFromPlattformImage(image), angle));
}
