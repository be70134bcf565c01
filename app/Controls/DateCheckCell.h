#pragma once

#include <QStyledItemDelegate>

// The cell of date columns: a text the date parser cannot read gets the alert sign at the right end
// and its text gives up that room.
class DateCheckCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Whether the value gets the sign.
    static bool isRejectedValue(const QVariant &value);
};
