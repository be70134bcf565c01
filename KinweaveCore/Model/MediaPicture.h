/*
 * Adds typed access to two attributes stored by name; the class caches nothing, so each call goes
 * through attributeValue or setAttributeValue.
 */
#pragma once

#include "BaseMedia.h"

class MediaPicture : public BaseMedia
{
public:
    /* An invalid variant converts to an empty array. */
    QByteArray pictureData() const { return attributeValue(QStringLiteral("pictureData")).toByteArray(); }
    void setPictureData(const QByteArray &value) { setAttributeValue(QStringLiteral("pictureData"), value); }
    QString pictureFileIdentifier() const { return attributeValue(QStringLiteral("pictureFileIdentifier")).toString(); }
    void setPictureFileIdentifier(const QString &value) { setAttributeValue(QStringLiteral("pictureFileIdentifier"), value); }

    static void registerDerivedKeys();
};
