/*
 * Lays out plain text with Qt's text layout, then measures the result or paints it. The public
 * methods work through layoutText, which splits the text into paragraphs, turns each into one or
 * more lines according to the break mode, and gathers them in a TextBlock with a common line
 * height and baseline. measuredSize reduces that block to a size, and drawBlock paints it line by
 * line. Measured and drawn text therefore match only when both calls get the same font, break mode
 * and line height cap.
 */
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Stands for "no limit". The layout code tests for it with std::isfinite before it wraps, shortens
// or counts lines.
constexpr qreal unlimited = std::numeric_limits<qreal>::infinity();
// Room for floating-point noise when comparing measured widths and heights with a rectangle.
constexpr qreal tolerance = 0.01;

// A line as it is shown: trailing spaces cut, any "…" already in place, and the width measured on
// that final text.
struct TextLine
{
    QString text;
    qreal width = 0;
};

struct TextBlock
{
    QList<TextLine> lines;
    qreal lineHeight = 0;
    qreal baseline = 0; // from the top of a line
    qreal width = 0; // widest line
};

// One laid-out line of plain text; measuring and drawing both go through it, so they agree.
void prepareLineLayout(QTextLayout &layout, const QString &text)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setText(text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

qreal widthOfLine(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    prepareLineLayout(layout, text);
    return layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
}

// Trailing white space would count in the line's width and shift centred or right-aligned text.
// Leading spaces stay.
QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QStringList paragraphsOf(const QString &text)
{
    // "\r\n" comes first in the pattern so that it counts as one break, not two. A break at the
    // end yields a last empty paragraph: "a\n" gives "a" and "", hence two lines.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    return text.split(breaks);
}

QList<TextLine> wrappedLines(const QString &paragraph, const QFont &font, qreal width, bool anywhere)
{
    QList<TextLine> lines;
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (paragraph.isEmpty() || !std::isfinite(width)) {
        const QString text = withoutTrailingSpaces(paragraph);
        lines.append({text, widthOfLine(text, font)});
        return lines;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    // In word mode, a word wider than the whole line is broken inside rather than left to
    // overflow.
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The layout's own line includes the space it wrapped at, so the line is cut out of the
        // paragraph, trimmed and measured again.
        const QString text = withoutTrailingSpaces(paragraph.mid(line.textStart(), line.textLength()));
        lines.append({text, widthOfLine(text, font)});
    }
    return lines;
}

// Returns the paragraph unchanged when it fits, otherwise elided at the head, middle or tail.
// After four attempts the last result is taken even if it is still slightly too wide.
TextLine shortenedLine(const QString &paragraph, const QFont &font, qreal width, int mode)
{
    const QString text = withoutTrailingSpaces(paragraph);
    const qreal natural = widthOfLine(text, font);
    if (!std::isfinite(width) || natural <= width + tolerance)
        return {text, natural};
    const Qt::TextElideMode elide = mode == BRDrawing_StringDrawingHelper::LineBreakByTruncatingHead
        ? Qt::ElideLeft
        : mode == BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle ? Qt::ElideMiddle
                                                                             : Qt::ElideRight;
    const QFontMetricsF metrics(font);
    // The metrics' elision and the layout's measure can differ by a hair; shrink until it fits.
    qreal target = width;
    TextLine result;
    for (int attempt = 0; attempt < 4; ++attempt) {
        result.text = metrics.elidedText(text, elide, std::max<qreal>(target, 0));
        result.width = widthOfLine(result.text, font);
        if (result.width <= width + tolerance)
            break;
        // Takes off the overshoot plus half a unit: with a width of 100 and a result of 100.3, the
        // next target is 100 - 0.8 = 99.2.
        target -= result.width - width + 0.5;
    }
    return result;
}

TextBlock layoutText(
    const QString &text, const QFont &font, qreal width, qreal height, int mode, qreal maximumLineHeight)
{
    TextBlock block;
    const QFontMetricsF metrics(font);
    const qreal natural = metrics.lineSpacing();
    // With a natural spacing of 20, an ascent of 15 and a cap of 16, the line height is 16 and the
    // baseline lies 16 - 5 = 11 below the top. A cap of 0 or less is ignored.
    block.lineHeight = maximumLineHeight > 0 ? std::min(natural, maximumLineHeight) : natural;
    // A capped line keeps its descent at the bottom; the ascent gives way at the top.
    block.baseline = block.lineHeight - (natural - metrics.ascent());
    if (text.isEmpty())
        return block;

    const bool wraps = mode == BRDrawing_StringDrawingHelper::LineBreakByWordWrapping
        || mode == BRDrawing_StringDrawingHelper::LineBreakByCharWrapping;
    const bool shortens = mode == BRDrawing_StringDrawingHelper::LineBreakByTruncatingHead
        || mode == BRDrawing_StringDrawingHelper::LineBreakByTruncatingTail
        || mode == BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle;
    // Whole lines only: a height of 50 with lines of 20 allows 2. A height of 10 gives 0, which is
    // raised to 1.
    const qsizetype maximumLines = std::isfinite(height) && block.lineHeight > 0
        ? std::max<qsizetype>(1, qsizetype(std::floor((height + tolerance) / block.lineHeight)))
        : std::numeric_limits<qsizetype>::max();

    for (const QString &paragraph : paragraphsOf(text)) {
        QList<TextLine> lines;
        // The tolerance keeps a line that just fills the width from wrapping because of rounding.
        if (wraps)
            lines = wrappedLines(paragraph, font, width + tolerance,
                mode == BRDrawing_StringDrawingHelper::LineBreakByCharWrapping);
        else if (shortens)
            lines.append(shortenedLine(paragraph, font, width, mode));
        else {
            const QString line = withoutTrailingSpaces(paragraph);
            lines.append({line, widthOfLine(line, font)});
        }
        for (const TextLine &line : lines) {
            if (block.lines.size() >= maximumLines)
                break;
            block.lines.append(line);
            block.width = std::max(block.width, line.width);
        }
        // The inner break leaves only the current paragraph; this one stops the remaining
        // paragraphs from being laid out.
        if (block.lines.size() >= maximumLines)
            break;
    }
    return block;
}

// Turns a public constraint into a layout limit; zero, negative and NaN values all become
// unlimited.
qreal limitOf(qreal constraint)
{
    return constraint > 0 && std::isfinite(constraint) ? constraint : unlimited;
}

QSizeF measuredSize(const TextBlock &block, qreal widthLimit)
{
    if (block.lines.isEmpty())
        return QSizeF(0, 0);
    // Rounding up must not exceed the limit: a width of 50.2 within 50.5 becomes 51, then 50.5.
    // The height is not capped this way, as the first line is kept even when it is too tall.
    qreal width = std::ceil(block.width);
    if (std::isfinite(widthLimit))
        width = std::min(width, widthLimit);
    return QSizeF(std::max<qreal>(width, 0), std::ceil(block.lines.size() * block.lineHeight));
}

void drawBlock(QPainter *painter, const TextBlock &block, const QString &text, const QRectF &rect,
    const QFont &font, const QColor &color, int alignment, int mode)
{
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(color);
    if (mode == BRDrawing_StringDrawingHelper::LineBreakByClipping) {
        // Clipping cuts at the sides only: ascenders and descenders of the lines stay whole.
        const qreal extra = block.lineHeight * 2;
        painter->setClipRect(QRectF(rect.left(), rect.top() - extra, rect.width(), rect.height() + 2 * extra),
            Qt::IntersectClip);
    }
    // The direction is decided once from the whole text, so all lines align to the same side.
    if (alignment == BRDrawing_StringDrawingHelper::AlignmentNatural)
        alignment = text.isRightToLeft() ? BRDrawing_StringDrawingHelper::AlignmentRight
                                         : BRDrawing_StringDrawingHelper::AlignmentLeft;
    QTextLayout layout;
    layout.setFont(font);
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        const TextLine &line = block.lines.at(i);
        // Skipping an empty line still advances i, so the lines below keep their place.
        if (line.text.isEmpty())
            continue;
        qreal x = rect.left();
        // A line wider than the rectangle starts at the left edge whatever the alignment, so its
        // beginning stays visible.
        if (line.width <= rect.width() + tolerance) {
            if (alignment == BRDrawing_StringDrawingHelper::AlignmentCenter)
                x += (rect.width() - line.width) / 2;
            else if (alignment == BRDrawing_StringDrawingHelper::AlignmentRight)
                x += rect.width() - line.width;
        }
        prepareLineLayout(layout, line.text);
        if (layout.lineCount() == 0)
            continue;
        // The layout is drawn from its top, so its ascent is subtracted to put the text on the
        // block's baseline, also when the line height is capped.
        const qreal baselineY = rect.top() + i * block.lineHeight + block.baseline;
        layout.draw(painter, QPointF(x, baselineY - layout.lineAt(0).ascent()));
    }
    painter->restore();
}
} // namespace

QSizeF BRDrawing_StringDrawingHelper::sizeOfString(const QString &string, const QFont &font)
{
    // Clipping mode neither wraps nor shortens, which gives the natural size.
    return measuredSize(layoutText(string, font, unlimited, unlimited, LineBreakByClipping, 0), unlimited);
}

QSizeF BRDrawing_StringDrawingHelper::sizeOfString(
    const QString &string, const QFont &font, const QSizeF &constrainedToSize)
{
    return sizeOfString(string, font, 0, constrainedToSize);
}

QSizeF BRDrawing_StringDrawingHelper::sizeOfString(
    const QString &string, const QFont &font, qreal andMaximumLineHeight, const QSizeF &constrainedToSize)
{
    const qreal width = limitOf(constrainedToSize.width());
    const qreal height = limitOf(constrainedToSize.height());
    return measuredSize(
        layoutText(string, font, width, height, LineBreakByWordWrapping, andMaximumLineHeight), width);
}

QStringList BRDrawing_StringDrawingHelper::displayedLinesOfString(
    const QString &string, const QFont &font, const QSizeF &size, int wordWrap, qreal maximumLineHeight)
{
    QStringList lines;
    // Here an empty size shows nothing, whereas in sizeOfString a zero constraint means no limit.
    if (size.width() <= 0 || size.height() <= 0)
        return lines;
    const TextBlock block =
        layoutText(string, font, size.width(), size.height(), wordWrap, maximumLineHeight);
    for (const TextLine &line : block.lines)
        lines.append(line.text);
    return lines;
}

void BRDrawing_StringDrawingHelper::drawString(QPainter *context, const QString &string, const QRectF &inRect,
    const QFont &font, const QColor &color, int alignment, int wordWrap, qreal andMaximumLineHeight)
{
    if (!context || string.isEmpty() || !color.isValid())
        return;
    // A rectangle with negative width or height is flipped to cover the same area before its size
    // is tested.
    const QRectF rect = inRect.normalized();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const TextBlock block =
        layoutText(string, font, rect.width(), rect.height(), wordWrap, andMaximumLineHeight);
    drawBlock(context, block, string, rect, font, color, alignment, wordWrap);
}

void BRDrawing_StringDrawingHelper::drawBlackEmbossedString(QPainter *context, const QString &string,
    const QRectF &inRect, const QFont &font, int alignment, int wordWrap, qreal withEmbossStrength,
    qreal withOpacity, qreal andMaximumLineHeight)
{
    const qreal strength = std::clamp<qreal>(withEmbossStrength, 0, 1);
    const qreal opacity = std::clamp<qreal>(withOpacity, 0, 1);
    // The highlight goes first so that the ink covers it. Its alpha depends on the strength alone
    // (0.5 gives 0.4); withOpacity affects only the black text.
    if (strength > 0) {
        QColor highlight(Qt::white);
        highlight.setAlphaF(float(0.8 * strength));
        drawString(context, string, inRect.translated(0, 1), font, highlight, alignment, wordWrap,
            andMaximumLineHeight);
    }
    QColor ink(Qt::black);
    ink.setAlphaF(float(opacity));
    drawString(context, string, inRect, font, ink, alignment, wordWrap, andMaximumLineHeight);
}
