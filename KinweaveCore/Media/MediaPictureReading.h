#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// Reading pictures as people took them: every read turns the picture as its EXIF orientation says,
// so that a portrait shot stands upright in thumbnails, viewers and exports alike. Safe on any thread.
namespace MediaPictureReading {

// The picture in bytes (or, with no bytes, in the file at path), turned upright. With a valid
// fitInto the picture comes fitted into that size (never enlarged), decoded at a reduced size where
// the format allows it, which makes thumbnails of large photographs cheap. Null when unreadable.
// A picture that declares more pixels than largestPixelCount (a decompression bomb: a PNG of a few
// kilobytes may claim 60000 × 60000) is refused before anything is allocated: null, with refused set.
QImage read(
    const QByteArray &bytes, const QString &path, const QSize &fitInto = QSize(), bool *refused = nullptr);

// More than any camera or scanner makes (a 600-dpi scan of A2 has 70 million): refused unread.
inline constexpr qint64 largestPixelCount = 250'000'000;
// Whether a picture of that size is refused.
bool isTooLarge(const QSize &size);

// The size of the picture as shown (turned upright), without decoding it; invalid when unreadable.
QSize shownSize(const QByteArray &bytes, const QString &path);

// What a picture's EXIF data tell: where (degrees, north and east positive) and when it was taken.
struct ExifFacts
{
    bool hasCoordinate = false;
    double latitude = 0;
    double longitude = 0;
    QDateTime date; // local time of the camera; invalid when none
};
ExifFacts exifFacts(const QByteArray &bytes, const QString &path);

} // namespace MediaPictureReading
