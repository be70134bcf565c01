#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class SavedReport : public ManagedObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "title"), value); }
    QByteArray reportControllerData() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "reportControllerData")).toByteArray(); }
    void setReportControllerData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "reportControllerData"), value); }
    QByteArray thumbnailData() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "thumbnailData")).toByteArray(); }
    void setThumbnailData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "thumbnailData"), value); }
    QDateTime creationDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SavedReport", "creationDate"), value); }

    static void registerDerivedKeys();
};
