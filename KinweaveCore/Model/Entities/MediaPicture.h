#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

#include <QDateTime>
#include <QImage>
#include <QSize>

class MediaPicture : public BaseMedia
{
public:
    KW_ENTITY(MediaPicture)
    QByteArray pictureData() const { return attributeValue(KW_ATTRIBUTE_INDEX("pictureData")).toByteArray(); }
    void setPictureData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pictureData"), value);
    }
    // The picture's bytes as a camera or a scanner gives them.
    void setPictureJPEGData(const QByteArray &value) { setPictureData(value); }
    QString pictureFileIdentifier() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pictureFileIdentifier")).toString();
    }
    void setPictureFileIdentifier(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pictureFileIdentifier"), value);
    }
    // The file of a picture kept in the package's media folder; empty for one kept in the database.
    QString pictureFilePath() const;
    QStringList storedFileIdentifiers() const override;

    // Every picture is read turned as its EXIF orientation says. Bytes of the database come before a
    // file (an edited picture keeps its new bytes there).
    //
    // The thumbnail for tiles (at most MediaThumbnails::edge pixels a side), made on worker threads:
    // null until the first is ready, when "thumbnail" announces a change.
    QImage thumbnail() const override;
    QImage picture() const override;
    // The picture scaled to fit size (never enlarged), or a null image when it cannot be read; small
    // sizes come from the thumbnail, made here if it is not ready.
    QImage thumbnailWithSize(const QSize &size) const;

    // What the picture's EXIF data say about where and when it was taken.
    bool hasCoordinateFromExif() const;
    double latitudeFromExifData() const;
    double longitudeFromExifData() const;
    QDateTime dateFromExifData() const;

    static void registerDerivedKeys();
};
