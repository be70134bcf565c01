#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class SavedChart : public ManagedObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "title"), value); }
    QByteArray diagramObjectsContainerData() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "diagramObjectsContainerData")).toByteArray(); }
    void setDiagramObjectsContainerData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "diagramObjectsContainerData"), value); }
    QByteArray thumbnailData() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "thumbnailData")).toByteArray(); }
    void setThumbnailData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "thumbnailData"), value); }
    QDateTime creationDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedChart", "creationDate"), value); }

    static void registerDerivedKeys();
};
