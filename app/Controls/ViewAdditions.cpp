/*
 * Renders a widget and its children into an image; without a widget or an area the image is null.
 */
#include "app/Controls/ViewAdditions.h"

#include <QPixmap>
#include <QWidget>

QImage ViewAdditions::imageWithSubviews(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return QImage();
    return view->grab().toImage();
}
