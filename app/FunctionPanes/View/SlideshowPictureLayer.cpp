#include "app/FunctionPanes/View/SlideshowPictureLayer.h"

#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <QPainter>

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

void SlideshowPictureLayer::setSpace(const QRectF &space)
{
    m_margin = SlideshowView::pictureLayerMarginForSize(space.size());
    setFrame(space.adjusted(-m_margin, -m_margin, m_margin, m_margin));
}

QRectF SlideshowPictureLayer::mountRect() const
{
    const qreal margin = m_margin;
    const QRectF space = bounds().adjusted(
        margin + mountInset, margin + mountInset, -margin - mountInset, -margin - mountInset);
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

    // A soft shadow below and to the right: thin rings of falling strength around the mount's
    // shifted outline (outlines only: a filled shadow would cover the whole large picture again).
    context->setBrush(Qt::NoBrush);
    const QRectF shadow = mount.translated(shadowOffset);
    // From inside the shifted outline (the strip the mount leaves uncovered) outwards.
    for (int ring = -int(shadowOffset.x()); ring <= int(shadowBlur); ++ring) {
        const qreal spread = ring + 0.5;
        const int alpha = int(std::round(90.0 * (1 - std::max(0, ring) / (shadowBlur + 1))));
        context->setPen(QPen(QColor(0, 0, 0, alpha), 1));
        context->drawRect(shadow.adjusted(-spread, -spread, spread, spread));
    }
    context->setPen(Qt::NoPen);
    context->fillRect(mount, Qt::white);
    if (!m_picture.isNull())
        context->drawImage(pictureRect(), m_picture);
    context->restore();
}
