#include "KinweaveCore/Drawing/DropShadowLayer.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

DropShadowLayer::DropShadowLayer(DrawingLayer *source, QObject *parent)
    : DrawingLayer(parent)
    , m_source(source)
{
    // It follows its source, so it draws at every paint.
    setCachesContents(false);
    setNeedsDisplay();
}

void DropShadowLayer::setShadow(const QColor &color, qreal opacity, qreal radius, const QPointF &offset)
{
    m_color = color;
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    m_radius = std::max(0.0, radius);
    m_offset = offset;
    m_shadow = QImage();
    setNeedsDisplay();
}

bool DropShadowLayer::containsPoint(const QPointF &) const
{
    return false;
}

namespace {
// One pass of a box blur along the rows (or the columns) of a premultiplied image.
void boxBlur(QImage &image, int radius, bool alongRows)
{
    const int width = image.width(), height = image.height();
    const int lines = alongRows ? height : width, length = alongRows ? width : height;
    // Windows read from this copy, because pixel() overwrites the line while later positions still
    // need its old values.
    std::vector<QRgb> copy(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const auto pixel = [&](int i) -> QRgb & {
            return reinterpret_cast<QRgb *>(image.scanLine(alongRows ? l : i))[alongRows ? i : l];
        };
        for (int i = 0; i < length; ++i)
            copy[size_t(i)] = pixel(i);
        // The sums slide along the line, so the cost per pixel doesn't grow with the radius. With
        // radius 1, pixel 0 becomes (c0 + c1) / 3 and pixel 1 becomes (c0 + c1 + c2) / 3, after
        // which c0 leaves. Positions outside count as transparent but the divisor stays the full
        // window, so content at the border fades.
        int sums[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb value = copy[size_t(i)];
            sums[0] += sign * qAlpha(value);
            sums[1] += sign * qRed(value);
            sums[2] += sign * qGreen(value);
            sums[3] += sign * qBlue(value);
        };
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            pixel(i) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            add(i - radius, -1);
        }
    }
}
} // namespace

void DropShadowLayer::blur(QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    // Three box passes come close to a Gaussian.
    const int passRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, passRadius, true);
        boxBlur(image, passRadius, false);
    }
}

void DropShadowLayer::drawInContext(QPainter *context)
{
    DrawingLayer *source = m_source;
    if (!source || source->isHidden() || source->opacity() <= 0 || m_opacity <= 0
        || source->frame().isEmpty())
        return;
    const qreal scale = std::max<qreal>(1, context->device() ? context->device()->devicePixelRatioF() : 1);
    const int radius = int(std::ceil(m_radius * scale));
    const int pad = 2 * radius + 1;
    const QRectF sourceFrame = source->frame();
    QImage mask(int(std::ceil(sourceFrame.width() * scale)) + 2 * pad,
        int(std::ceil(sourceFrame.height() * scale)) + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(pad, pad);
        painter.scale(scale, scale);
        // The source paints at its frame in its superlayer's space; bring that to the image's origin.
        painter.translate(-sourceFrame.topLeft());
        source->render(&painter, sourceFrame);
    }
    // The source is drawn at every paint (the globe's overlay repaints with each frame), but it
    // rarely changes: the blur, by far the larger cost, is done again only when its pixels do.
    if (m_shadow.isNull() || mask != m_mask || radius != m_blurredRadius) {
        QImage shadow = mask;
        {
            QPainter painter(&shadow);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(shadow.rect(), m_color);
        }
        blur(shadow, radius);
        m_mask = std::move(mask);
        m_shadow = std::move(shadow);
        m_blurredRadius = radius;
    }
    const QImage &shadow = m_shadow;
    context->save();
    context->setOpacity(context->opacity() * m_opacity);
    const QPointF origin = sourceFrame.topLeft() - frame().topLeft() + m_offset - QPointF(pad, pad) / scale;
    context->drawImage(QRectF(origin, QSizeF(shadow.width() / scale, shadow.height() / scale)), shadow);
    context->restore();
}
