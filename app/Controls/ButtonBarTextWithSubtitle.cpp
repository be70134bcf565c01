/*
 * Draws a text above a subtitle, both embossed and centred, and asks for the width of the wider
 * one. The setters store a value and request a repaint. No layout is kept: textRect and
 * subtitleRect work it out from the current height and both fonts on each call, so a change to
 * either font can move both lines.
 */
#include "app/Controls/ButtonBarTextWithSubtitle.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using Strings = BRDrawing_StringDrawingHelper;

ButtonBarTextWithSubtitle::ButtonBarTextWithSubtitle(QWidget *parent)
    : QWidget(parent)
    , m_text(QStringLiteral("NO TEXT SET"))
    , m_font(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12))
    , m_subtitle(QStringLiteral("NO SUBTITLE SET"))
    , m_subtitleFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(9))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ButtonBarTextWithSubtitle::setText(const QString &text)
{
    m_text = text;
    update();
}

void ButtonBarTextWithSubtitle::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void ButtonBarTextWithSubtitle::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    update();
}

void ButtonBarTextWithSubtitle::setSubtitleFont(const QFont &font)
{
    m_subtitleFont = font;
    update();
}

void ButtonBarTextWithSubtitle::setOpacity(float opacity)
{
    m_opacity = opacity;
    update();
}

void ButtonBarTextWithSubtitle::setEmbossStrength(float strength)
{
    m_embossStrength = strength;
    update();
}

// Both widths are cut to whole units before they are compared: 80.7 and 64.2 give 80.
qint64 ButtonBarTextWithSubtitle::requiredWidth() const
{
    const qreal text = Strings::sizeOfString(m_text, m_font).width();
    const qreal subtitle = Strings::sizeOfString(m_subtitle, m_subtitleFont).width();
    return std::max(qint64(std::trunc(text)), qint64(std::trunc(subtitle)));
}

// The two lines are placed on their glyphs, not on their line boxes: the subtitle's capitals start
// a little below the text's baseline and the pair is centred in the bar. (Placing the line boxes
// with fixed offsets works only for one font's metrics and lets other fonts' lines run together.)
namespace {
struct TwoLineLayout
{
    qreal textTop = 0;
    qreal subtitleTop = 0;
};

// For a height of 40, a text with ascent 12, descent 3 and capitals 9 high, and a subtitle with
// ascent 9 and capitals 7 high, the gap is 2 and the block 18. The baselines fall at 20 and 29,
// the line tops at 8 and 20.
TwoLineLayout twoLineLayout(qreal height, const QFont &textFont, const QFont &subtitleFont)
{
    const QFontMetricsF text(textFont);
    const QFontMetricsF subtitle(subtitleFont);
    // At least 1, so that a font with almost no descent still leaves the lines apart.
    const qreal gap = std::max<qreal>(1, std::round(text.descent() * 0.7));
    const qreal block = text.capHeight() + gap + subtitle.capHeight();
    const qreal textBaseline = std::round(height / 2 - block / 2 + text.capHeight());
    const qreal subtitleBaseline = textBaseline + gap + subtitle.capHeight();
    return {textBaseline - text.ascent(), subtitleBaseline - subtitle.ascent()};
}
} // namespace

QRectF ButtonBarTextWithSubtitle::textRect() const
{
    const qreal t = Strings::sizeOfString(m_text, m_font).height();
    return QRectF(0, twoLineLayout(height(), m_font, m_subtitleFont).textTop, width(), t);
}

// This rectangle may overlap textRect: in the example above a text box 15 high reaches down to 23,
// while the subtitle's box starts at 20. Only the glyphs are kept apart.
QRectF ButtonBarTextWithSubtitle::subtitleRect() const
{
    const qreal s = Strings::sizeOfString(m_subtitle, m_subtitleFont).height();
    return QRectF(0, twoLineLayout(height(), m_font, m_subtitleFont).subtitleTop, width(), s);
}

void ButtonBarTextWithSubtitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An empty line is skipped but keeps its place, since the layout depends on the fonts and not
    // on the strings; the other line does not move to the middle.
    if (!m_text.isEmpty())
        Strings::drawBlackEmbossedString(&painter, m_text, textRect(), m_font, Strings::AlignmentCenter,
            Strings::LineBreakByTruncatingMiddle, m_embossStrength, m_opacity);
    if (!m_subtitle.isEmpty())
        Strings::drawBlackEmbossedString(&painter, m_subtitle, subtitleRect(), m_subtitleFont,
            Strings::AlignmentCenter, Strings::LineBreakByTruncatingMiddle, m_embossStrength, m_opacity);
}
