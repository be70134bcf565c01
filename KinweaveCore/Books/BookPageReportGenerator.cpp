/*
 * Holds the book a page generator works for and prepares the pictures such pages keep. Picture
 * data of a readable format is brought to PNG with a limited longest side when it is set in
 * Stored, and decoded on the first call of image(). After that the decoded picture is reused until
 * different data is set.
 */
#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"

#include <QBuffer>
#include <QImageReader>

BookPageReportGenerator::BookPageReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseReportGenerator(context, parent)
{
}

BookPageReportGenerator::~BookPageReportGenerator() = default;

Book *BookPageReportGenerator::book() const
{
    // A book that is no longer alive counts as none, so callers have to handle null even after
    // setBook.
    return m_book && m_book->isAlive() ? m_book : nullptr;
}

void BookPageReportGenerator::setBook(Book *book)
{
    m_book = book;
}

namespace BookPagePicture {

QSize pictureSizeOfData(const QByteArray &imageData)
{
    if (imageData.isEmpty())
        return QSize();
    QBuffer buffer;
    buffer.setData(imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Turned a quarter by its EXIF orientation, a picture is as tall as it was wide.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

QByteArray pngDataAtPrintResolution(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QImage kept = image;
    // A picture of 4800 by 3000 becomes 2400 by 1500; a smaller one is not enlarged.
    if (std::max(kept.width(), kept.height()) > maximumPrintEdge)
        kept = kept.scaled(maximumPrintEdge, maximumPrintEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return BRDrawing_ImagesHelper::pngDataFromPlatformImage(kept);
}

QByteArray pngDataAtPrintResolution(const QByteArray &imageData)
{
    if (imageData.isEmpty())
        return QByteArray();
    const QSize size = pictureSizeOfData(imageData);
    const bool isPNG = imageData.startsWith("\x89PNG\r\n\x1a\n");
    // A PNG within the limit is returned byte for byte, which spares it a decode and a new
    // encoding.
    if (isPNG && size.isValid() && std::max(size.width(), size.height()) <= maximumPrintEdge)
        return imageData;
    // Decoded at the size printed: a photograph of many megapixels never lies whole in memory.
    return pngDataAtPrintResolution(
        MediaPictureReading::read(imageData, QString(), QSize(maximumPrintEdge, maximumPrintEdge)));
}

QSizeF fittedSize(const QSizeF &size, const QSizeF &bounds)
{
    if (size.isEmpty() || bounds.isEmpty())
        return QSizeF();
    // This also enlarges: 100 by 50 in a box of 400 by 400 becomes 400 by 200.
    return size.scaled(bounds, Qt::KeepAspectRatio);
}

void Stored::setData(const QByteArray &data)
{
    // The comparison is with the converted data, so setting back what data() returned keeps the
    // decoded picture.
    if (data == m_data)
        return;
    m_data = pngDataAtPrintResolution(data);
    m_image = QImage();
    m_read = false;
}

QImage Stored::image() const
{
    // The flag is separate from the picture, so data that gives a null image is not decoded again
    // on each call.
    if (!m_read) {
        m_image = m_data.isEmpty() ? QImage() : BRDrawing_ImagesHelper::createImageRefFromData(m_data);
        m_read = true;
    }
    return m_image;
}
} // namespace BookPagePicture
