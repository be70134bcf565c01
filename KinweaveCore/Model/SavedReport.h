/*
 * Gives typed access to a report's title, controller data, thumbnail and creation date, which are
 * kept as variants under text keys by ManagedObject. A getter and its setter must use the same key
 * text. An unset attribute does not fail but reads as an empty string, empty bytes or an invalid
 * date.
 */
#pragma once

#include "ManagedObject.h"

class SavedReport : public ManagedObject
{
public:
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QByteArray reportControllerData() const { return attributeValue(QStringLiteral("reportControllerData")).toByteArray(); }
    void setReportControllerData(const QByteArray &value) { setAttributeValue(QStringLiteral("reportControllerData"), value); }
    QByteArray thumbnailData() const { return attributeValue(QStringLiteral("thumbnailData")).toByteArray(); }
    void setThumbnailData(const QByteArray &value) { setAttributeValue(QStringLiteral("thumbnailData"), value); }
    QDateTime creationDate() const { return attributeValue(QStringLiteral("creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &value) { setAttributeValue(QStringLiteral("creationDate"), value); }

    static void registerDerivedKeys();
};
