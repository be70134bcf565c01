/*
 * Starts a drag of the selected rows with data from the model's mimeData() and a fixed picture
 * under the pointer. With no selection, no model or no data, no drag begins.
 */
#include "app/Application/Preferences/PreferencePaneDateFormatsTableView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/ClassRegistry.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>

KW_REGISTER_CLASS(PreferencePaneDateFormatsTableView, QWidget, QWidget *)

PreferencePaneDateFormatsTableView::PreferencePaneDateFormatsTableView(QWidget *parent)
    : AquaSelectionTableView(parent)
{
}

void PreferencePaneDateFormatsTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(rows);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PreferencePaneDateFormats"));
    // Without the image the drag still runs, just without this picture. The hot spot is the middle
    // of the 32 by 32 box the image is scaled to fit.
    if (!image.isNull()) {
        drag->setPixmap(
            QPixmap::fromImage(image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        drag->setHotSpot(QPoint(16, 16));
    }
    // The model moves the entry itself when it is dropped: nothing is removed here afterwards.
    drag->exec(supportedActions, Qt::MoveAction);
}
