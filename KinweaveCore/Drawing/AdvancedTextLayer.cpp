/*
 * Measures a text block and paints it into its frame, shadow first and text on top. Drawing reuses
 * the measured height to place the block vertically, so both must pass the same font and line
 * height to the drawing helper.
 */
#include "KinweaveCore/Drawing/AdvancedTextLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>

#include <cmath>

AdvancedTextLayer::AdvancedTextLayer()
    : m_font(BRDrawing_FontsHelper::defaultPlattformFontOfSize(BRDrawing_FontsHelper::standardSystemFontSize))
{
}

float AdvancedTextLayer::calculateMinimumRequiredHeightForWidth(float width) const
{
    if (m_string.isEmpty() || width <= 0)
        return 0;
    const QSizeF size =
        BRDrawing_StringDrawingHelper::sizeOfString(m_string, m_font, m_maximumLineHeight, QSizeF(width, 0));
    // Rounding up, such as 40.2 to 41, keeps a frame of this height from cutting the last line.
    return float(std::ceil(size.height()));
}

void AdvancedTextLayer::draw(QPainter *painter) const
{
    if (!painter || m_string.isEmpty() || m_frame.isEmpty())
        return;
    QRectF rect = m_frame;
    if (m_verticalAlignment != VerticalAlignmentTop) {
        const qreal needed = calculateMinimumRequiredHeightForWidth(float(m_frame.width()));
        // Text taller than the frame keeps the top edge, so its beginning stays visible. With a
        // frame 100 high and text needing 40, the top moves down 30 when centred and 60 at the
        // bottom.
        if (needed < rect.height()) {
            const qreal spare = rect.height() - needed;
            rect.setTop(rect.top() + (m_verticalAlignment == VerticalAlignmentCenter ? spare / 2 : spare));
        }
    }
    using Strings = BRDrawing_StringDrawingHelper;
    if (m_textShadowOpacity > 0) {
        QColor shadow(Qt::black);
        // The shadow fades with the text: opacity 0.5 under a half-transparent colour gives 0.25.
        shadow.setAlphaF(float(std::min<qreal>(1, m_textShadowOpacity) * m_color.alphaF()));
        Strings::drawString(painter, m_string, rect.translated(0, 1), m_font, shadow, m_alignment,
            Strings::LineBreakByWordWrapping, m_maximumLineHeight);
    }
    Strings::drawString(painter, m_string, rect, m_font, m_color, m_alignment,
        Strings::LineBreakByWordWrapping, m_maximumLineHeight);
}
