/*
 * Decides whether dragged data is a usable picture, hands a dropped one to the delegate and paints
 * the current image in a rounded well. The drag events and the drop all go through the same
 * acceptance test, which looks at URLs first and at image data only when there are none. A drop
 * does not change the shown image here: the delegate gets the path or the bytes, and the picture
 * changes when setImage is called.
 */
#include "app/Controls/DropTargetImageView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {
// Dropped files are the paths of the drag; only local files count.
QStringList droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data->hasUrls())
        return paths;
    // A URL that is not a local file becomes an empty path instead of being skipped, so that
    // acceptsDrag sees it and refuses the whole drag.
    for (const QUrl &url : data->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : QString());
    return paths;
}

bool hasPictureExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const char *extension : {"jpg", "jpeg", "png"}) {
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool hasImageData(const QMimeData *data)
{
    if (data->hasImage())
        return true;
    for (const QString &format : data->formats()) {
        if (format.startsWith(QLatin1String("image/")))
            return true;
    }
    return false;
}

QByteArray imageBytes(const QMimeData *data)
{
    // The first image format with content is passed on as it is, which spares the picture a new
    // encoding.
    for (const QString &format : data->formats()) {
        if (format.startsWith(QLatin1String("image/")) && !data->data(format).isEmpty())
            return data->data(format);
    }
    // Data the platform already decoded: handed on as PNG.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    return image.isNull() ? QByteArray() : BRDrawing_ImagesHelper::pngDataFromPlatformImage(image);
}
} // namespace

DropTargetImageView::DropTargetImageView(QWidget *parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(72, 72);
}

void DropTargetImageView::setImage(const QImage &image)
{
    // The image is kept here and not as the label's pixmap, because paintEvent draws everything
    // itself.
    m_image = image;
    update();
}

bool DropTargetImageView::acceptsDrag(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList paths = droppedPaths(data);
    if (!paths.isEmpty()) {
        // Every file must be a picture of a kind the well reads.
        for (const QString &path : paths) {
            if (path.isEmpty() || !hasPictureExtension(path))
                return false;
        }
        return true;
    }
    return hasImageData(data);
}

bool DropTargetImageView::performDrop(const QMimeData *data)
{
    if (!m_delegate || !acceptsDrag(data))
        return false;
    const QStringList paths = droppedPaths(data);
    if (!paths.isEmpty()) {
        bool taken = false;
        // The call stands before "|| taken" so that the delegate is asked about every path; the
        // other way round, the first file taken would stop the rest from being offered.
        for (const QString &path : paths)
            taken = m_delegate->dropTargetImageViewWantsToSetImageFromFilePath(this, path) || taken;
        return taken;
    }
    const QByteArray bytes = imageBytes(data);
    return !bytes.isEmpty() && m_delegate->dropTargetImageViewWantsToSetImageFromData(this, bytes);
}

void DropTargetImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // Copy is set whatever the source proposes, so a source that offers a move is not told to
    // remove its original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_dragInside = true;
    update();
}

void DropTargetImageView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropTargetImageView::dropEvent(QDropEvent *event)
{
    m_dragInside = false;
    update();
    if (performDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropTargetImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the frame, whose pen is up to 2 wide and reaches 1 beyond the
    // rectangle.
    const QRectF well = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(m_dragInside ? palette().highlight().color() : QColor(0, 0, 0, 60),
        m_dragInside ? 2 : 1, m_image.isNull() ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(QColor(255, 255, 255, isEnabled() ? 255 : 120));
    painter.drawRoundedRect(well, 6, 6);
    if (m_image.isNull())
        return;
    // Measured in device-independent units: 200 pixels at a pixel ratio of 2 count as 100.
    QSizeF size = m_image.deviceIndependentSize();
    const QSizeF room = well.size() - QSizeF(16, 16);
    // Images are only ever scaled down. In a 72 × 72 widget the well is 69 × 69 and the room 53 ×
    // 53, so a 106 × 53 image is drawn at 53 × 26.5.
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    const QRectF target(well.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}
