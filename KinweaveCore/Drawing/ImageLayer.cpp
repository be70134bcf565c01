#include "KinweaveCore/Drawing/ImageLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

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
}
