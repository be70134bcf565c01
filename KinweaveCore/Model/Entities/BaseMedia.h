#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class MediaRelation;

class BaseMedia : public SourceContainer
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("BaseMedia", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BaseMedia", "title"), value); }
    QString fileIdentifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("BaseMedia", "fileIdentifier")).toString(); }
    void setFileIdentifier(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BaseMedia", "fileIdentifier"), value); }
    QList<MediaRelation *> mediaContainerRelations() const;

    static void registerDerivedKeys();
};
