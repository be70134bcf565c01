#pragma once

// Pictures as cameras write them, with EXIF data, for tests of reading and showing them. A test that
// includes this links libexif.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace CameraPictures {

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return data;
}

inline ExifEntry *addEntry(ExifData *data, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned components)
{
    ExifEntry *entry = exif_entry_new();
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    entry->size = exif_format_get_size(format) * components;
    entry->data = static_cast<unsigned char *>(calloc(1, entry->size));
    exif_content_add_entry(data->ifd[ifd], entry);
    exif_entry_unref(entry);
    return entry;
}

inline void setDegrees(ExifEntry *entry, double degrees, ExifByteOrder order)
{
    const double minutes = (degrees - std::floor(degrees)) * 60;
    const ExifRational parts[3] = {{unsigned(std::floor(degrees)), 1}, {unsigned(std::floor(minutes)), 1},
        {unsigned(std::lround((minutes - std::floor(minutes)) * 60 * 1000)), 1000}};
    for (int i = 0; i < 3; ++i)
        exif_set_rational(entry->data + i * 8, order, parts[i]);
}

inline void setText(ExifEntry *entry, const char *text)
{
    memcpy(entry->data, text, std::min<size_t>(entry->size, strlen(text) + 1));
}

// A JPEG as a camera writes it: the picture stored sideways with the orientation 6 ("turn a quarter
// clockwise to show"), a position, and the time it was taken.
inline QByteArray cameraJPEG(const QImage &stored, double latitude, double longitude)
{
    ExifData *data = exif_data_new();
    const ExifByteOrder order = EXIF_BYTE_ORDER_INTEL;
    exif_data_set_byte_order(data, order);
    exif_set_short(addEntry(data, EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, 1)->data, order, 6);
    setText(addEntry(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_FORMAT_ASCII, 20),
        "1987:06:14 15:30:00");
    setText(addEntry(data, EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LATITUDE_REF), EXIF_FORMAT_ASCII, 2),
        latitude < 0 ? "S" : "N");
    setDegrees(addEntry(data, EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LATITUDE), EXIF_FORMAT_RATIONAL, 3),
        std::abs(latitude), order);
    setText(addEntry(data, EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LONGITUDE_REF), EXIF_FORMAT_ASCII, 2),
        longitude < 0 ? "W" : "E");
    setDegrees(addEntry(data, EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LONGITUDE), EXIF_FORMAT_RATIONAL, 3),
        std::abs(longitude), order);
    unsigned char *block = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &block, &size);
    exif_data_unref(data);
    // The EXIF block goes in an APP1 segment right after the start of the picture.
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((size + 2) >> 8)).append(char((size + 2) & 0xFF));
    app1.append(reinterpret_cast<const char *>(block), int(size));
    free(block);
    QByteArray jpeg = encoded(stored, "JPEG");
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// A PNG file that declares its size and holds next to no pixels (a decompression bomb, as far as a
// reader that trusts the header can tell): a header, one short compressed run and the end.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    const auto crc32 = [](const QByteArray &data) {
        quint32 crc = 0xffffffffu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto bigEndian = [](quint32 value) {
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
    };
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // qCompress puts the length in front of the zlib stream.
    const QByteArray pixels = qCompress(QByteArray(64, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels)
        + chunk("IEND", QByteArray());
}

} // namespace CameraPictures
