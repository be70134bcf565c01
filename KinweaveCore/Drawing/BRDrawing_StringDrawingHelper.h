#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// Measures and draws plain text in rectangles, plain or "black embossed" (black text over a
// white highlight one unit below, the engraved look of bar titles).
//
// Layout: the text's lines start at the top of the rectangle; each line is aligned on its own.
// Line breaks in the text always start a new line. With the wrapping modes the lines wrap at the
// rectangle's width; with the other modes each paragraph stays one line, which is clipped or
// shortened with "…" where it is wider than the rectangle. Only the lines that fit the
// rectangle's height are drawn, but always the first one. A maximum line height above 0 caps the
// height of each line (lines keep their baseline distance from the line's bottom).
//
// Measured sizes are rounded up to whole units, and a text drawn into a rectangle of the size
// measured for it shows the same lines, unshortened.
class BRDrawing_StringDrawingHelper
{
public:
    BRDrawing_StringDrawingHelper() = delete;

    enum Alignment : int {
        AlignmentLeft = 0,
        AlignmentCenter = 1,
        AlignmentRight = 2,
        AlignmentJustified = 3, // drawn left-aligned
        AlignmentNatural = 4, // left, or right for right-to-left text
    };
    enum LineBreakMode : int {
        LineBreakByWordWrapping = 0,
        LineBreakByCharWrapping = 1,
        LineBreakByClipping = 2,
        LineBreakByTruncatingHead = 3,
        LineBreakByTruncatingTail = 4,
        LineBreakByTruncatingMiddle = 5,
    };

    static constexpr qreal defaultEmbossStrength = 1.0;
    static constexpr qreal defaultEmbossOpacity = 0.75;

    // One line per paragraph, nothing wrapped.
    static QSizeF sizeOfString(const QString &string, const QFont &font);
    // Wrapped at words to the constrained width; only the lines that fit the constrained height
    // (at least one) count. A constraint of 0 or less in a dimension means no limit there.
    static QSizeF sizeOfString(const QString &string, const QFont &font, const QSizeF &constrainedToSize);
    static QSizeF sizeOfString(const QString &string, const QFont &font, qreal andMaximumLineHeight,
        const QSizeF &constrainedToSize);

    // The lines drawString shows for the text in a rectangle of that size (with "…" where shortened).
    static QStringList displayedLinesOfString(const QString &string, const QFont &font, const QSizeF &size,
        int wordWrap, qreal maximumLineHeight = 0);

    static void drawString(QPainter *context, const QString &string, const QRectF &inRect, const QFont &font,
        const QColor &color, int alignment, int wordWrap, qreal andMaximumLineHeight = 0);

    static void drawBlackEmbossedString(QPainter *context, const QString &string, const QRectF &inRect,
        const QFont &font, int alignment, int wordWrap, qreal withEmbossStrength = defaultEmbossStrength,
        qreal withOpacity = defaultEmbossOpacity, qreal andMaximumLineHeight = 0);
};
