#include "app/FunctionPanes/View/SlideshowPictureLayer.h"

#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal mountInset = 50;
constexpr qreal pictureInset = 20;
constexpr qreal shadowBlur = 8;
const QPointF shadowOffset(3, 3);
} // namespace

SlideshowPictureLayer::SlideshowPictureLayer(BaseObject *object, SlideshowView *slideshowView, qreal tilt)
    : SlideshowBaseLayer(slideshowView)
    , m_object(object)
    , m_slideshowView(slideshowView)
    , m_tilt(tilt)
{
    setNeedsDisplay();
}

void SlideshowPictureLayer::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_hasPicture = true;
    setNeedsDisplay();
}

QRectF SlideshowPictureLayer::mountRect() const
{
    // The layer reaches past the space the picture stands in, so that the tilted corners still
    // lie inside what it draws.
    const qreal margin = SlideshowView::pictureLayerMarginForSize(bounds().size());
    const QRectF space = bounds().adjusted(margin + mountInset, margin + mountInset, -margin - mountInset,
        -margin - mountInset);
    if (space.isEmpty())
        return QRectF();
    QSizeF size = m_picture.isNull() ? QSizeF(4, 3) : QSizeF(m_picture.size());
    const bool upscale = !m_slideshowView || m_slideshowView->upscaleImages();
    // Without enlarging, a small picture keeps its own size on a mount as small.
    if (upscale || size.width() > space.width() || size.height() > space.height())
        return BRDrawing_GeometryHelper::fittedRectInBounds(space, size);
    return BRDrawing_GeometryHelper::centerRect(QRectF(QPointF(), size), space);
}

QRectF SlideshowPictureLayer::pictureRect() const
{
    const QRectF mount = mountRect();
    const QRectF inner = mount.adjusted(pictureInset, pictureInset, -pictureInset, -pictureInset);
    // The inset changes the proportions a little; the picture keeps its own.
    return m_picture.isNull() || inner.isEmpty()
        ? inner
        : BRDrawing_GeometryHelper::fittedRectInBounds(inner, QSizeF(m_picture.size()));
}

void SlideshowPictureLayer::drawInContext(QPainter *context)
{
    if (!m_hasPicture)
        return;
    const QRectF mount = mountRect();
    if (mount.isEmpty())
        return;
    context->save();
    const QPointF centre = bounds().center();
    context->translate(centre);
    context->rotate(qRadiansToDegrees(m_tilt));
    context->translate(-centre);

    // A soft shadow below and to the right: rings of falling strength around the mount.
    context->setPen(Qt::NoPen);
    const QRectF shadow = mount.translated(shadowOffset);
    for (int ring = int(shadowBlur); ring >= 1; --ring) {
        const qreal spread = ring * 0.75;
        const int alpha = int(std::round(60.0 / (ring + 1)));
        context->setBrush(QColor(0, 0, 0, alpha));
        context->drawRoundedRect(shadow.adjusted(-spread, -spread, spread, spread), spread, spread);
    }
    context->fillRect(mount, Qt::white);
    if (!m_picture.isNull())
        context->drawImage(pictureRect(), m_picture);
    context->restore();
}
