#pragma once

#include <QColor>
#include <QRectF>

class BookBaseItem;
class QPainter;

// The background of one row of the book's outline: the selection and the line below the row. The
// lines separate the chapters: a collapsed chapter always gets one, any other row (an expanded
// chapter too) only when the next row is a chapter, and the last row none.
class BookContentsListOutlineRowView
{
public:
    BookContentsListOutlineRowView() = delete;

    static bool drawsSeparator(BookBaseItem *item, bool isExpanded, BookBaseItem *nextRowItem);
    // With a tint colour: the tint mixed with light gray while the outline has the focus, else a
    // light gray; without one the standard selection colour.
    static QColor selectionColor(const QColor &tint, bool emphasized, const QColor &systemSelection);
    static void drawSelectionInRect(QPainter *painter, const QRectF &rect, const QColor &color);
    // A line 1 point wide from 10 points right of the row's left edge to its right edge, along its
    // bottom.
    static void drawSeparatorInRect(QPainter *painter, const QRectF &rowRect);
};
