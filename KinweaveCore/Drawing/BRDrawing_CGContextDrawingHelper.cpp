/*
 * Fills gradients and paints soft shadows on a painter given by the caller; nothing is drawn when
 * the painter is missing or inactive or a colour is invalid. A blurred shadow takes shape off
 * screen: the moved path is filled in black, boxBlurAlpha runs over the bitmap three times, the
 * black gives way to the shadow colour, and the bitmap is drawn back in place. The bitmap is
 * measured in device pixels, the path, offset and blur radius in the painter's units.
 */
#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"

#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

void BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(const QPointF &fromPoint, const QPointF &toPoint,
    const QColor &withPlattformStartColor, const QColor &andPlattformEndColor, QPainter *inContext)
{
    if (!inContext || !inContext->isActive() || !withPlattformStartColor.isValid()
        || !andPlattformEndColor.isValid())
        return;
    QRectF area;
    if (inContext->hasClipping()) {
        area = inContext->clipBoundingRect();
    } else if (QPaintDevice *device = inContext->device()) {
        const QRectF deviceRect(0, 0, device->width(), device->height());
        // fillRect works in the painter's own coordinates, so the device rectangle is mapped back
        // through the inverse transform. Under a rotation this gives a bounding box, which still
        // covers the device.
        area = inContext->combinedTransform().inverted().mapRect(deviceRect);
    }
    if (area.isEmpty())
        return;
    QLinearGradient gradient(fromPoint, toPoint);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, withPlattformStartColor);
    gradient.setColorAt(1, andPlattformEndColor);
    inContext->fillRect(area, gradient);
}

namespace {
// One horizontal and one vertical box pass over the alpha channel of a premultiplied image.
void boxBlurAlpha(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    QList<int> line(std::max(width, height));
    const int window = 2 * radius + 1;
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? width : height;
        const int lines = horizontal ? height : width;
        for (int l = 0; l < lines; ++l) {
            auto pixel = [&](int i) -> QRgb & {
                const int x = horizontal ? i : l;
                const int y = horizontal ? l : i;
                return reinterpret_cast<QRgb *>(image.scanLine(y))[x];
            };
            // The pass overwrites the pixels it reads, so the line's alphas are copied out first.
            for (int i = 0; i < length; ++i)
                line[i] = qAlpha(pixel(i));
            int sum = 0;
            // Places beyond the ends count as transparent while the divisor stays the full window,
            // so alpha fades towards the border.
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? line[i] : 0;
            for (int i = 0; i < length; ++i) {
                const int alpha = sum / window;
                pixel(i) = qRgba(0, 0, 0, alpha);
                const int out = i - radius;
                const int in = i + radius + 1;
                // Slides the window on by one: with radius 1, after pixel 3 the alpha of pixel 5
                // comes in and that of pixel 2 goes out.
                sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    };
    pass(true);
    pass(false);
}
} // namespace

void BRDrawing_CGContextDrawingHelper::drawShadowForPath(QPainter *inContext, const QPainterPath &path,
    const QPointF &offset, qreal blurRadius, const QColor &color)
{
    if (!inContext || !inContext->isActive() || path.isEmpty() || !color.isValid() || color.alpha() == 0)
        return;
    const QPainterPath moved = path.translated(offset);
    if (blurRadius <= 0) {
        inContext->save();
        inContext->setRenderHint(QPainter::Antialiasing);
        inContext->fillPath(moved, color);
        inContext->restore();
        return;
    }
    // The shape is drawn into a bitmap with room for the blur, blurred there and drawn back.
    const qreal scale =
        inContext->device() ? std::max<qreal>(1, inContext->device()->devicePixelRatioF()) : 1;
    // The margin matches the reach of the three passes below: a blur radius of 6 at scale 2 gives
    // passes of radius 4, together 12 pixels or 6 units.
    const QRectF area = moved.boundingRect().adjusted(-blurRadius, -blurRadius, blurRadius, blurRadius);
    const QSize pixels((area.size() * scale).toSize() + QSize(2, 2));
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 64 * 1024 * 1024)
        return;
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        painter.fillPath(moved, Qt::black);
    }
    // Three box passes come close to a Gaussian of the blur radius.
    const int radius = std::max(1, qRound(blurRadius * scale / 3));
    for (int i = 0; i < 3; ++i)
        boxBlurAlpha(shadow, radius);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), color);
    }
    // Set only after the painting above, which counts in pixels; from here on the bitmap has its
    // size in the painter's units.
    shadow.setDevicePixelRatio(scale);
    inContext->drawImage(area.topLeft(), shadow);
}
