/*
 * Models the link between one Source and one SourceContainer, carrying a page text and three
 * integer quality ratings. Attributes and both ends are looked up by key in the inherited storage.
 */
#pragma once

#include "NoteContainer.h"

class Source;
class SourceContainer;

class SourceRelation : public NoteContainer
{
public:
    QString page() const { return attributeValue(QStringLiteral("page")).toString(); }
    void setPage(const QString &value) { setAttributeValue(QStringLiteral("page"), value); }
    /* toInt() gives 0 for a missing or non-numeric value, so a stored 0 and no value look the same
       to callers. */
    int qualitySource() const { return attributeValue(QStringLiteral("qualitySource")).toInt(); }
    void setQualitySource(int value) { setAttributeValue(QStringLiteral("qualitySource"), value); }
    int qualityInformation() const { return attributeValue(QStringLiteral("qualityInformation")).toInt(); }
    void setQualityInformation(int value) { setAttributeValue(QStringLiteral("qualityInformation"), value); }
    int qualityEvidence() const { return attributeValue(QStringLiteral("qualityEvidence")).toInt(); }
    void setQualityEvidence(int value) { setAttributeValue(QStringLiteral("qualityEvidence"), value); }
    Source *source() const;
    void setSource(Source *value);
    SourceContainer *sourceContainer() const;
    void setSourceContainer(SourceContainer *value);

    static void registerDerivedKeys();
};
