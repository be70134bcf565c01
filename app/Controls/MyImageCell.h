#pragma once

#include <QRectF>
#include <QSizeF>
#include <QStyledItemDelegate>

// A table cell that draws its image (the item's decoration, or an image as its value) scaled to fit,
// centred and on whole points; without an image it draws as usual.
class MyImageCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRectF imageRectForFrame(const QRectF &frame, const QSizeF &imageSize);
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
