/*
 * Paints a date cell like any other unless its text fails the date check, in which case a 16 pixel
 * strip at the right goes to the alert sign.
 */
#include "app/Controls/DateCheckCell.h"

#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Controls/DateCheckSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

bool DateCheckCell::isRejectedValue(const QVariant &value)
{
    // Only strings are checked; a value of another type, such as a real date or a missing one, is
    // painted plainly.
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    return !text.isEmpty() && !DateCheckSupport::isValidDateText(text);
}

void DateCheckCell::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    // In the selection lists the list draws the selection.
    if (option.widget
        && (option.widget->inherits("AquaSelectionTableView")
            || option.widget->inherits("AquaSelectionOutlineView")))
        AquaSelectionItemDelegate::unhighlight(cell);
    if (!isRejectedValue(index.data(Qt::DisplayRole))) {
        QStyledItemDelegate::paint(painter, cell, index);
        return;
    }
    const QRect frame = option.rect;
    const QImage alert =
        BRDrawing_ImagesHelper::imageNamed(QString::fromUtf8(DateCheckSupport::alertImageName));
    // In a cell at x 100 and 80 wide the sign takes 164 to 180, and the text below is laid out in
    // the remaining 64.
    const QRectF signRect(frame.x() + frame.width() - 16, frame.y(), 16, frame.height());
    // The view's painter goes on to other cells, so the smoothing hint must not outlast this one.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(BRDrawing_GeometryHelper::fittedRectInBounds(signRect, QSizeF(alert.size())), alert);
    painter->restore();
    cell.rect = frame.adjusted(0, 0, -16, 0);
    QStyledItemDelegate::paint(painter, cell, index);
}
