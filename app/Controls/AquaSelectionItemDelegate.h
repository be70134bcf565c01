#pragma once

#include <QStyledItemDelegate>

// The cell drawing of the selection tables and outlines: cells never draw a selection or focus
// frame of their own (the list draws the tinted selection behind them).
class AquaSelectionItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static void unhighlight(QStyleOptionViewItem &option);

protected:
    // Answers a tool-tip event with tip, or hides the tool tip where tip is empty (a cell's text
    // that is not cut has none).
    static bool showToolTip(const QHelpEvent *event, QAbstractItemView *view, const QString &tip);
};
