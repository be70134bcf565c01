#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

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

    static void registerDerivedKeys();
};
