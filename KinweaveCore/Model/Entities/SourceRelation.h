#pragma once

#include "KinweaveCore/Model/Entities/NoteContainer.h"

class Source;
class SourceContainer;

class SourceRelation : public NoteContainer
{
public:
    QString page() const { return attributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "page")).toString(); }
    void setPage(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "page"), value); }
    int qualitySource() const { return attributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualitySource")).toInt(); }
    void setQualitySource(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualitySource"), value); }
    int qualityInformation() const { return attributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualityInformation")).toInt(); }
    void setQualityInformation(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualityInformation"), value); }
    int qualityEvidence() const { return attributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualityEvidence")).toInt(); }
    void setQualityEvidence(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SourceRelation", "qualityEvidence"), value); }
    Source *source() const;
    void setSource(Source *value);
    SourceContainer *sourceContainer() const;
    void setSourceContainer(SourceContainer *value);

    static void registerDerivedKeys();
};
