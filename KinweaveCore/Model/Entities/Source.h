#pragma once

#include "KinweaveCore/Model/Entities/MediaContainer.h"

class SourceRelation;
class SourceRepository;

class Source : public MediaContainer
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "title"), value); }
    QString author() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "author"), value); }
    QString publication() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "publication")).toString(); }
    void setPublication(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "publication"), value); }
    QString abbreviation() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "abbreviation")).toString(); }
    void setAbbreviation(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "abbreviation"), value); }
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "date"), value); }
    QString place() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "place")).toString(); }
    void setPlace(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "place"), value); }
    QString agency() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "agency")).toString(); }
    void setAgency(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "agency"), value); }
    QString referenceNumber() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "referenceNumber")).toString(); }
    void setReferenceNumber(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "referenceNumber"), value); }
    QString referenceType() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "referenceType")).toString(); }
    void setReferenceType(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "referenceType"), value); }
    QString text() const { return attributeValue(KW_ATTRIBUTE_INDEX("Source", "text")).toString(); }
    void setText(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Source", "text"), value); }
    SourceRepository *sourceRepository() const;
    void setSourceRepository(SourceRepository *value);
    QList<SourceRelation *> sourceRelations() const;

    static void registerDerivedKeys();
};
