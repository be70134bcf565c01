/*
 * Draws an item view cell as text with an image at its right edge and turns a press on that image
 * into a callback. Painting and hit testing take the button's strip from the same function, so the
 * picture and the area that reacts to the mouse stay aligned. The size hint and the text rectangle
 * allow for the same width.
 */
#include "app/Controls/TextAndButtonCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

QRect TextAndButtonCell::buttonRectForCellFrame(const QRect &frame)
{
    // A frame at x 10 that is 100 wide gives a strip from x 94, 16 wide and as high as the frame.
    return QRect(frame.x() + frame.width() - buttonWidth, frame.y(), buttonWidth, frame.height());
}

void TextAndButtonCell::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem full = option;
    initStyleOption(&full, index);
    QStyle *style = full.widget ? full.widget->style() : QApplication::style();
    // The row's background spans the whole cell; the text stops before the button.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &full, painter, full.widget);
    QStyleOptionViewItem text = full;
    // In a cell narrower than the button the text gets no width rather than a negative one.
    text.rect.setWidth(qMax(0, option.rect.width() - buttonWidth));
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, text.widget);
    if (m_buttonIcon.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect button = buttonRectForCellFrame(option.rect);
    // Square and centred in the button's column.
    const int side = qMin(button.width(), button.height());
    // In a cell 24 high the side is 16 and the image starts 4 below the top.
    painter->drawImage(
        QRect(button.x(), button.y() + (button.height() - side) / 2, side, side), m_buttonIcon);
    painter->restore();
}

QSize TextAndButtonCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(buttonWidth, 0);
}

bool TextAndButtonCell::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (buttonRectForCellFrame(option.rect).contains(mouse->position().toPoint())) {
            // Qt reports the second press of a double click as its own event type, so a double
            // click fires the action once.
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && m_buttonAction)
                m_buttonAction(this, index);
            // Handled: the view neither selects the row nor edits the cell.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
