/*
 * Paints the emblem well and tells whether a picture is a PNG or JPEG. The base class holds the
 * picture; paintEvent() draws it fitted and centred, or the dashed frame with its message while
 * there is none. Both checks, for bytes and for a file, end in the same helper, so they accept the
 * same two formats.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportEmblemSelectView.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

KW_REGISTER_CLASS(WebSiteExportEmblemSelectView, QWidget, QWidget *)

namespace {
bool isPngOrJpeg(QImageReader &reader)
{
    // Only the format is asked for and no pixels are decoded, so a picture damaged further on can
    // still pass.
    const QByteArray format = reader.format();
    return format == "png" || format == "jpeg";
}
} // namespace

WebSiteExportEmblemSelectView::WebSiteExportEmblemSelectView(QWidget *parent)
    : DropTargetImageView(parent)
{
}

bool WebSiteExportEmblemSelectView::isEmblemPicture(const QByteArray &bytes)
{
    // The reader keeps a pointer to the buffer, so the buffer is declared first and destroyed
    // last. Its data has to be set before open(), as QBuffer refuses new data while open.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return isPngOrJpeg(reader);
}

bool WebSiteExportEmblemSelectView::isEmblemPictureFile(const QString &path)
{
    QImageReader reader(path);
    return isPngOrJpeg(reader);
}

void WebSiteExportEmblemSelectView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = image();
    if (!picture.isNull()) {
        // Small pictures are enlarged too. A 400 × 200 picture in a 100 × 100 well becomes 100 ×
        // 50 and starts at y = 25.
        const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
            fitted.height());
        painter.drawImage(target, picture);
        return;
    }
    // The pen is 5 wide and reaches 2.5 to each side of its path, so the inset keeps the whole
    // stroke inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(5, 5, -5, -5);
    QPen pen(QColor(Qt::lightGray), 5);
    // Qt counts dashes in pen widths: 6 points on, 6 off.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({6.0 / 5, 6.0 / 5});
    painter.setPen(pen);
    painter.drawRoundedRect(frame, 10, 10);
    const QRectF inner = frame.adjusted(5, 5, -5, -5);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(Qt::lightGray));
    const QString message = L("CoreWebSiteExport", "_WebSiteExport_NoEmblenSelectedMessage");
    // The wrapped text is measured first, so that the band is as high as the text and centred in
    // the frame.
    const QRectF needed = painter.boundingRect(inner, Qt::AlignCenter | Qt::TextWordWrap, message);
    const QRectF band(
        inner.x(), inner.y() + inner.height() / 2 - needed.height() / 2, inner.width(), needed.height());
    painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, message);
}
