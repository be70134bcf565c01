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
QImage read(const QByteArray &bytes, const QString &path, const QSize &fitInto = QSize());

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
