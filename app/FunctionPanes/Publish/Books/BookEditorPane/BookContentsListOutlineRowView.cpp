/*
 * Decides and paints the background of one outline row, as static functions without state.
 * BookContentsListOutlineView::drawRow() fills the selection first, paints the row's content, and
 * draws the separator last.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineRowView.h"

#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include <QPainter>

bool BookContentsListOutlineRowView::drawsSeparator(
    BookBaseItem *item, bool isExpanded, BookBaseItem *nextRowItem)
{
    // Holds for the last row too, where nextRowItem is null. A null item fails the cast and leaves
    // the choice to the next row.
    if (dynamic_cast<BookChapter *>(item) && !isExpanded)
        return true;
    return nextRowItem && dynamic_cast<BookChapter *>(nextRowItem);
}

QColor BookContentsListOutlineRowView::selectionColor(
    const QColor &tint, bool emphasized, const QColor &systemSelection)
{
    if (!tint.isValid())
        return systemSelection;
    if (!emphasized)
        return QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    // The tint blended with 0.6 of a light gray.
    const QColor gray = QColor::fromRgbF(0.85f, 0.85f, 0.85f);
    // A tint red of 0.2 gives 0.2 * 0.4 + 0.85 * 0.6 = 0.59.
    const auto mix = [](float a, float b) {
        return a * 0.4f + b * 0.6f;
    };
    return QColor::fromRgbF(mix(tint.redF(), gray.redF()), mix(tint.greenF(), gray.greenF()),
        mix(tint.blueF(), gray.blueF()), 1.0f);
}

void BookContentsListOutlineRowView::drawSelectionInRect(
    QPainter *painter, const QRectF &rect, const QColor &color)
{
    painter->fillRect(rect, color);
}

void BookContentsListOutlineRowView::drawSeparatorInRect(QPainter *painter, const QRectF &rowRect)
{
    painter->save();
    QColor line = QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.5f);
    painter->setPen(QPen(line, 1));
    // Half the pen's width above the edge: with bottom 64 the line covers 63 to 64, inside the
    // row.
    const double y = rowRect.bottom() - 0.5;
    painter->drawLine(QPointF(rowRect.left() + 10, y), QPointF(rowRect.right(), y));
    painter->restore();
}
