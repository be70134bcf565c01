#include "KinweaveCore/Media/MediaPictureReading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace MediaPictureReading {

namespace {
// A reader over the bytes, or over the file when there are none. The buffer lives beside the reader.
struct Source
{
    QByteArray bytes;
    QBuffer buffer;
    QFile file;
    std::unique_ptr<QImageReader> reader;

    // A file to be decoded is read at once (the decoder's thousands of small reads of a large picture
    // cost more); one asked only about its header is read as far as that.
    Source(const QByteArray &data, const QString &path, bool decodes)
        : bytes(data)
    {
        QIODevice *device = nullptr;
        if (!bytes.isEmpty()) {
            buffer.setBuffer(&bytes);
            device = &buffer;
        } else if (!path.isEmpty()) {
            file.setFileName(path);
            device = &file;
            if (decodes && file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
                file.close();
                buffer.setBuffer(&bytes);
                device = &buffer;
            }
        }
        if (device && device->open(QIODevice::ReadOnly)) {
            reader = std::make_unique<QImageReader>(device);
            reader->setDecideFormatFromContent(true);
            reader->setAutoTransform(true);
        }
    }
};

// The image reader refuses to allocate more than its limit (128 MB by default: less than a
// 48-megapixel photograph needs). Our own check of the declared size (isTooLarge) stands in front of
// every decoding, so the reader may take whatever that check lets through, at up to 8 bytes a
// pixel. Set as the library loads, before any picture is read anywhere in the program.
const struct ReaderLimit
{
    ReaderLimit() { QImageReader::setAllocationLimit(int(largestPixelCount * 8 / (1024 * 1024)) + 1); }
} readerLimit;

bool turnsSideways(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The EXIF block lies at the start of a JPEG file; the rest of the picture is not needed.
constexpr qint64 exifSearchLength = 256 * 1024;

double degreesOf(ExifEntry *entry, ExifByteOrder order)
{
    if (!entry || entry->format != EXIF_FORMAT_RATIONAL || entry->components < 1)
        return NAN;
    const unsigned size = exif_format_get_size(EXIF_FORMAT_RATIONAL);
    double value = 0;
    double unit = 1;
    for (unsigned i = 0; i < std::min<unsigned>(3, unsigned(entry->components)); ++i) {
        if ((i + 1) * size > entry->size)
            return NAN;
        const ExifRational r = exif_get_rational(entry->data + i * size, order);
        if (r.denominator == 0)
            return i == 0 ? NAN : value;
        value += double(r.numerator) / double(r.denominator) / unit;
        unit *= 60;
    }
    return value;
}

QString textOf(ExifEntry *entry)
{
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char *>(entry->data), int(entry->size))
        .section(QChar(0), 0, 0)
        .trimmed();
}
} // namespace

bool isTooLarge(const QSize &size)
{
    return size.isValid() && qint64(size.width()) * qint64(size.height()) > largestPixelCount;
}

QImage read(const QByteArray &bytes, const QString &path, const QSize &fitInto, bool *refused)
{
    if (refused)
        *refused = false;
    Source source(bytes, path, true);
    if (!source.reader)
        return QImage();
    QImageReader &reader = *source.reader;
    const QSize stored = reader.size();
    if (isTooLarge(stored)) {
        if (refused)
            *refused = true;
        return QImage();
    }
    if (fitInto.isValid() && !fitInto.isEmpty()) {
        if (stored.isValid()) {
            QSize target = fitInto;
            if (turnsSideways(reader.transformation()))
                target.transpose();
            if (stored.width() > target.width() || stored.height() > target.height()) {
                reader.setScaledSize(stored.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
                // A picture made much smaller loses nothing to the quicker decoding.
                if (std::max(target.width(), target.height()) * 4
                    <= std::max(stored.width(), stored.height()))
                    reader.setQuality(49);
            }
        }
    }
    return reader.read();
}

QSize shownSize(const QByteArray &bytes, const QString &path)
{
    Source source(bytes, path, false);
    if (!source.reader)
        return QSize();
    QSize size = source.reader->size();
    if (size.isValid() && turnsSideways(source.reader->transformation()))
        size.transpose();
    return size;
}

ExifFacts exifFacts(const QByteArray &bytes, const QString &path)
{
    ExifFacts facts;
    QByteArray head = bytes.left(exifSearchLength);
    if (head.isEmpty() && !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            head = file.read(exifSearchLength);
    }
    if (head.isEmpty())
        return facts;
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
        exif_data_new_from_data(
            reinterpret_cast<const unsigned char *>(head.constData()), unsigned(head.size())),
        &exif_data_unref);
    if (!data)
        return facts;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    ExifContent *gps = data->ifd[EXIF_IFD_GPS];
    if (gps) {
        double latitude = degreesOf(exif_content_get_entry(gps, ExifTag(EXIF_TAG_GPS_LATITUDE)), order);
        double longitude = degreesOf(exif_content_get_entry(gps, ExifTag(EXIF_TAG_GPS_LONGITUDE)), order);
        const QString latitudeRef = textOf(exif_content_get_entry(gps, ExifTag(EXIF_TAG_GPS_LATITUDE_REF)));
        const QString longitudeRef = textOf(exif_content_get_entry(gps, ExifTag(EXIF_TAG_GPS_LONGITUDE_REF)));
        if (std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
            && std::abs(longitude) <= 180) {
            if (latitudeRef.startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
                latitude = -latitude;
            if (longitudeRef.startsWith(QLatin1Char('W'), Qt::CaseInsensitive))
                longitude = -longitude;
            facts.hasCoordinate = true;
            facts.latitude = latitude;
            facts.longitude = longitude;
        }
    }
    QString date;
    if (ExifContent *exif = data->ifd[EXIF_IFD_EXIF])
        date = textOf(exif_content_get_entry(exif, EXIF_TAG_DATE_TIME_ORIGINAL));
    if (date.isEmpty() && data->ifd[EXIF_IFD_0])
        date = textOf(exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME));
    if (!date.isEmpty()) {
        // Cameras write "YYYY:MM:DD HH:MM:SS"; blanks or zeros mean they did not know.
        const QDateTime taken = QDateTime::fromString(date, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (taken.isValid())
            facts.date = taken;
    }
    return facts;
}

} // namespace MediaPictureReading
