#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

#include <QUrl>

class MediaURL : public BaseMedia
{
public:
    KW_ENTITY(MediaURL)
    QString url() const { return attributeValue(KW_ATTRIBUTE_INDEX("url")).toString(); }
    void setUrl(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("url"), value); }

    // The link as a web address: http and https only, a bare host taken as https. Invalid for
    // anything else (other schemes, a mail address, text that is no address).
    QUrl validWebsiteURL() const;
    static QUrl validWebsiteURLForString(const QString &link);
    // The link as a mailto URL when it is a mail address (with or without "mailto:"); invalid
    // otherwise.
    QUrl mailToURL() const;
    static QUrl mailToURLForString(const QString &link);

    static void registerDerivedKeys();
};
