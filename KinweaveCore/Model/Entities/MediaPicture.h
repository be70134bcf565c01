#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaPicture : public BaseMedia
{
public:
    QByteArray pictureData() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaPicture", "pictureData")).toByteArray(); }
    void setPictureData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaPicture", "pictureData"), value); }
    QString pictureFileIdentifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaPicture", "pictureFileIdentifier")).toString(); }
    void setPictureFileIdentifier(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaPicture", "pictureFileIdentifier"), value); }

    static void registerDerivedKeys();
};
