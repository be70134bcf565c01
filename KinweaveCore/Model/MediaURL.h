/*
 * Adds one text attribute, url, to what BaseMedia provides; an unset url reads as an empty string.
 */
#pragma once

#include "BaseMedia.h"

class MediaURL : public BaseMedia
{
public:
    QString url() const { return attributeValue(QStringLiteral("url")).toString(); }
    void setUrl(const QString &value) { setAttributeValue(QStringLiteral("url"), value); }

    static void registerDerivedKeys();
};
