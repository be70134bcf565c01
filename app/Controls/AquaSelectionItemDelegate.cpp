/*
 * Paints cells without selection, focus or alternate-row look, so that the ground the list drew
 * behind them stays visible, and shows or hides tool tips.
 */
#include "app/Controls/AquaSelectionItemDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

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

bool AquaSelectionItemDelegate::showToolTip(
    const QHelpEvent *event, QAbstractItemView *view, const QString &tip)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
    // True in both cases, so an event that only hid the tip counts as handled too.
    return true;
}
