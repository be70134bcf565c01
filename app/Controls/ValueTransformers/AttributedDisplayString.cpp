/*
 * Keeps a line as an ordered list of text and picture parts, measures it and paints it from left
 * to right. Measuring and painting advance by the same widths, so a rectangle as wide as the
 * measured size shows the line unshortened. Pictures keep their full width when room is short, and
 * the texts share what remains.
 */
#include "app/Controls/ValueTransformers/AttributedDisplayString.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Room between a picture and what follows it.
constexpr qreal kImageSpacing = 2.0;
} // namespace

bool AttributedDisplayString::Part::operator==(const Part &other) const
{
    // Pictures are compared by cache key, not by pixels: copies sharing their data are equal,
    // while the same file loaded twice is not.
    return text == other.text && imageSize == other.imageSize && baselineOffset == other.baselineOffset
        && image.cacheKey() == other.image.cacheKey();
}

void AttributedDisplayString::appendText(const QString &text, qreal baselineOffset)
{
    if (text.isEmpty())
        return;
    Part part;
    part.text = text;
    part.baselineOffset = baselineOffset;
    m_parts.append(part);
}

void AttributedDisplayString::appendImage(const QImage &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return;
    Part part;
    part.image = image;
    part.imageSize = size;
    m_parts.append(part);
}

QString AttributedDisplayString::string() const
{
    QString text;
    for (const Part &part : m_parts)
        text += part.text;
    return text;
}

int AttributedDisplayString::imageCount() const
{
    return int(std::count_if(m_parts.cbegin(), m_parts.cend(), [](const Part &p) { return p.isImage(); }));
}

QSizeF AttributedDisplayString::sizeWithFont(const QFont &font) const
{
    const QFontMetricsF metrics(font);
    qreal width = 0;
    qreal height = metrics.height();
    for (const Part &part : m_parts) {
        if (part.isImage()) {
            // The spacing follows every picture, even the last one.
            width += part.imageSize.width() + kImageSpacing;
            // A picture stands on the baseline, so the font's descent still lies below it: 16 high
            // with a descent of 4 needs 20.
            height = std::max(height, part.imageSize.height() + metrics.descent());
        } else {
            width += metrics.horizontalAdvance(part.text);
            height = std::max(height, metrics.height() + std::fabs(part.baselineOffset));
        }
    }
    return QSizeF(std::ceil(width), std::ceil(height));
}

void AttributedDisplayString::drawInRect(
    QPainter *painter, const QRectF &rect, const QFont &font, const QColor &color) const
{
    if (!painter || m_parts.isEmpty())
        return;
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->setClipRect(rect, Qt::IntersectClip);
    const QFontMetricsF metrics(font);
    // The font's line is centred in the rectangle: with top 0, height 20, font height 16 and
    // ascent 12, the baseline is at 14.
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    // Room for all pictures is set aside first, including those after a text: a width of 100 with
    // one picture 16 wide leaves 82 for text.
    qreal textRoom = rect.width();
    for (const Part &part : m_parts) {
        if (part.isImage())
            textRoom -= part.imageSize.width() + kImageSpacing;
    }
    qreal x = rect.left();
    for (const Part &part : m_parts) {
        if (part.isImage()) {
            const QRectF target(
                x, baseline - part.imageSize.height(), part.imageSize.width(), part.imageSize.height());
            painter->drawImage(target, part.image);
            x += part.imageSize.width() + kImageSpacing;
            continue;
        }
        // Earlier texts take their room first, so later ones are shortened sooner.
        const QString shown = metrics.elidedText(part.text, m_elideMode, std::max<qreal>(0, textRoom));
        // Y grows downwards, so a positive offset raises the text.
        painter->drawText(QPointF(x, baseline - part.baselineOffset), shown);
        const qreal advance = metrics.horizontalAdvance(shown);
        x += advance;
        textRoom -= advance;
    }
    painter->restore();
}

bool AttributedDisplayString::operator==(const AttributedDisplayString &other) const
{
    return m_elideMode == other.m_elideMode && m_parts == other.m_parts;
}
