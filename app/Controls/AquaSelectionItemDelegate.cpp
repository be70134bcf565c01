#include "app/Controls/AquaSelectionItemDelegate.h"

void AquaSelectionItemDelegate::unhighlight(QStyleOptionViewItem &option)
{
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    option.features &= ~QStyleOptionViewItem::Alternate;
}

void AquaSelectionItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    unhighlight(plain);
    QStyledItemDelegate::paint(painter, plain, index);
}
