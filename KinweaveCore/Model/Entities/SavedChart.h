/*
 * Gives typed access to a stored chart: a getter converts the attribute's variant to its Qt type,
 * and the matching setter stores under the same key. Both byte arrays pass through without being
 * parsed, so their format is a matter for the callers. Unlike SavedReport, the class declares no
 * awakeFromInsert and does not stamp creationDate itself.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class SavedChart : public ManagedObject
{
public:
    KW_ENTITY(SavedChart)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QByteArray diagramObjectsContainerData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("diagramObjectsContainerData")).toByteArray();
    }
    void setDiagramObjectsContainerData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("diagramObjectsContainerData"), value);
    }
    QByteArray thumbnailData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("thumbnailData")).toByteArray();
    }
    void setThumbnailData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("thumbnailData"), value);
    }
    /* A value that is missing or cannot be converted gives an invalid QDateTime, so check isValid
       before formatting it. */
    QDateTime creationDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("creationDate"), value);
    }

    static void registerDerivedKeys();
};
