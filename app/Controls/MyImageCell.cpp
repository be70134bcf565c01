/*
 * Paints an item's image, scaled into the cell, over the style's normal item panel. The image may
 * be stored as any of three Qt types; when none is found, the inherited delegate paints the cell.
 */
#include "app/Controls/MyImageCell.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
QImage imageOf(const QModelIndex &index, const QSize &size)
{
    // The decoration is asked first and wins over an image stored as the value. A decoration of
    // type image or pixmap ends the search even when it is null.
    for (const int role : {int(Qt::DecorationRole), int(Qt::DisplayRole)}) {
        const QVariant value = index.data(role);
        if (value.typeId() == QMetaType::QImage)
            return value.value<QImage>();
        if (value.typeId() == QMetaType::QPixmap)
            return value.value<QPixmap>().toImage();
        if (value.typeId() == QMetaType::QIcon) {
            const QIcon icon = value.value<QIcon>();
            const QList<QSize> sizes = icon.availableSizes();
            // Takes the last size the icon lists; an icon that lists none is rendered at the
            // cell's size.
            return icon.pixmap(sizes.isEmpty() ? size : sizes.last()).toImage();
        }
    }
    return QImage();
}
} // namespace

QRectF MyImageCell::imageRectForFrame(const QRectF &frame, const QSizeF &imageSize)
{
    const QSizeF scaled = BRDrawing_GeometryHelper::proportionallyScaleSize(imageSize, frame.size());
    const QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(frame, scaled);
    // Whole points keep the image sharp.
    return QRectF(std::round(fitted.x()), std::round(fitted.y()), std::round(fitted.width()),
        std::round(fitted.height()));
}

void MyImageCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QImage image = imageOf(index, option.rect.size());
    if (image.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    // Fills the copy with the item's own data, such as its background brush. Only the panel is
    // then drawn from it, so no text appears beside the image.
    initStyleOption(&background, index);
    QStyle *style = background.widget ? background.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, background.widget);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(imageRectForFrame(QRectF(option.rect), QSizeF(image.size())), image);
    painter->restore();
}
