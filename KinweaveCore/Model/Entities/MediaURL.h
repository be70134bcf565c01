#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaURL : public BaseMedia
{
public:
    KW_ENTITY(MediaURL)
    QString url() const { return attributeValue(KW_ATTRIBUTE_INDEX("url")).toString(); }
    void setUrl(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("url"), value); }

    static void registerDerivedKeys();
};
