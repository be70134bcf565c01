#pragma once

#include "KinweaveCore/Model/Entities/NoteContainer.h"

class Source;
class SourceContainer;

class SourceRelation : public NoteContainer
{
public:
    KW_ENTITY(SourceRelation)
    QString page() const { return attributeValue(KW_ATTRIBUTE_INDEX("page")).toString(); }
    void setPage(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("page"), value); }
    int qualitySource() const { return attributeValue(KW_ATTRIBUTE_INDEX("qualitySource")).toInt(); }
    void setQualitySource(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("qualitySource"), value); }
    int qualityInformation() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("qualityInformation")).toInt();
    }
    void setQualityInformation(int value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("qualityInformation"), value);
    }
    int qualityEvidence() const { return attributeValue(KW_ATTRIBUTE_INDEX("qualityEvidence")).toInt(); }
    void setQualityEvidence(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("qualityEvidence"), value); }
    Source *source() const;
    void setSource(Source *value);
    SourceContainer *sourceContainer() const;
    void setSourceContainer(SourceContainer *value);

    static void registerDerivedKeys();

    // The names of the certainty codes: quality 0 unreliable, 1 questionable, 2 reliable; information
    // 0 unknown, 1 primary, 2 secondary; evidence 0 unknown, 1 direct, 2 indirect, 3 negative. An
    // empty string for any other code.
    static QString localizedStringForSourceRelationQuality(int quality);
    static QString localizedStringForSourceRelationInformation(int information);
    static QString localizedStringForSourceRelationEvidence(int evidence);
};
