#pragma once

#include "KinweaveCore/Model/Entities/BaseMedia.h"

class MediaURL : public BaseMedia
{
public:
    QString url() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaURL", "url")).toString(); }
    void setUrl(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaURL", "url"), value); }

    static void registerDerivedKeys();
};
