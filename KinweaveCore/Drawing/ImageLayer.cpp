/*
 * Draws an image fitted into a frame and, if asked, a pale mirror image below it. One rectangle
 * from imageRect places both, so they meet at the image's lower edge. The reflection is composed
 * in an offscreen image first and then painted in one go.
 */
#include "KinweaveCore/Drawing/ImageLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF ImageLayer::imageRect() const
{
    if (m_image.isNull() || m_frame.isEmpty())
        return QRectF();
    return BRDrawing_GeometryHelper::fittedRectInBounds(
        m_frame, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_image));
}

void ImageLayer::draw(QPainter *painter) const
{
    const QRectF target = imageRect();
    if (!painter || target.isEmpty())
        return;
    BRDrawing_ImagesHelper::drawPlattformImage(
        painter, m_image, target, BRDrawing_ImagesHelper::CompositeSourceOver, m_opacity);
    if (m_reflectionEnabled) {
        painter->save();
        // The picture gets m_opacity as an argument, the reflection through the painter, so both
        // fade together.
        painter->setOpacity(painter->opacity() * m_opacity);
        drawReflection(painter, m_image, reflectionRect(target));
        painter->restore();
    }
}

void ImageLayer::drawReflection(QPainter *painter, const QImage &image, const QRectF &rect)
{
    if (!painter || image.isNull() || rect.isEmpty())
        return;
    // Made apart, so that the white fill lands only where the mirror image is, whatever lies under it.
    const qreal scale = std::max<qreal>(1, painter->device() ? painter->device()->devicePixelRatioF() : 1);
    const QSize pixels(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
    QImage mirror(pixels, QImage::Format_ARGB32_Premultiplied);
    mirror.setDevicePixelRatio(scale);
    mirror.fill(Qt::transparent);
    {
        const QRectF local(QPointF(), rect.size());
        QPainter context(&mirror);
        context.setRenderHint(QPainter::SmoothPixmapTransform);
        // Together these map y to height - y, so the picture's bottom edge comes out on top.
        context.translate(0, local.height());
        context.scale(1, -1);
        context.drawImage(local, image);
        // SourceAtop keeps the alpha laid down by the first drawing, so transparent parts stay
        // transparent. An opaque black pixel turns white, then about 191 after the picture is
        // added at a quarter.
        context.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        context.fillRect(local, Qt::white);
        context.setOpacity(0.25);
        context.drawImage(local, image);
    }
    painter->drawImage(rect, mirror);
}
