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
    void setQualitySource(int value) { setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("qualitySource"), value); }
    int qualityInformation() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("qualityInformation")).toInt();
    }
    void setQualityInformation(int value)
    {
        setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("qualityInformation"), value);
    }
    int qualityEvidence() const { return attributeValue(KW_ATTRIBUTE_INDEX("qualityEvidence")).toInt(); }
    void setQualityEvidence(int value)
    {
        setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("qualityEvidence"), value);
    }
    Source *source() const;
    void setSource(Source *value);
    SourceContainer *sourceContainer() const;
    void setSourceContainer(SourceContainer *value);

    // The texts of the values of "qualitySource" (0-2), "qualityInformation" (0-2) and
    // "qualityEvidence" (0-3); empty for other values (SourceRelationCertainty.cpp).
    static QString localizedStringForSourceRelationQuality(int quality);
    static QString localizedStringForSourceRelationInformation(int information);
    static QString localizedStringForSourceRelationEvidence(int evidence);

    // "No notes", "1 note", "n notes".
    QString localizedNotesCountString() const;
    // The three qualities as one line.
    QString localizedCertaintyDescription() const;
    // Orders citations by certainty; 0 while nothing is set beyond the lowest values.
    int valueToSortByCertainty() const;

    static void registerDerivedKeys();
};
