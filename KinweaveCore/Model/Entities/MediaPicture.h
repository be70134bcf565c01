#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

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
    QString pictureFileIdentifier() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pictureFileIdentifier")).toString();
    }
    void setPictureFileIdentifier(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pictureFileIdentifier"), value);
    }

    // The picture scaled to fit size (never enlarged), or a null image when it cannot be read.
    QImage thumbnailWithSize(const QSize &size) const;

    static void registerDerivedKeys();
};
