#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class MediaRelation;

class BaseMedia : public SourceContainer
{
public:
    KW_ENTITY(BaseMedia)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString fileIdentifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("fileIdentifier")).toString(); }
    void setFileIdentifier(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("fileIdentifier"), value);
    }
    QList<MediaRelation *> mediaContainerRelations() const;

    static void registerDerivedKeys();
};
