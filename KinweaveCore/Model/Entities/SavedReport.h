/*
 * Gives typed access to a stored report, with each setter storing under the key its getter reads.
 * The controller state and the thumbnail are kept as plain bytes that are not parsed here, so
 * writer and reader must agree on their format. The class overrides awakeFromInsert to fill in
 * creationDate.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class SavedReport : public ManagedObject
{
public:
    KW_ENTITY(SavedReport)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QByteArray reportControllerData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("reportControllerData")).toByteArray();
    }
    void setReportControllerData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("reportControllerData"), value);
    }
    QByteArray thumbnailData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("thumbnailData")).toByteArray();
    }
    void setThumbnailData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("thumbnailData"), value);
    }
    QDateTime creationDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("creationDate")).toDateTime(); }
    // Replaces the date that awakeFromInsert set, so code that copies or imports a report must
    // call this after the insertion.
    void setCreationDate(const QDateTime &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("creationDate"), value);
    }

    static void registerDerivedKeys();

    // The list of saved reports shows when each was made; only records get their dates stamped.
    void awakeFromInsert() override;
};
