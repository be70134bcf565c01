/*
 * Describes a source as a set of text attributes plus links to one repository and to many
 * citations. The attribute accessors convert in place, while the relationship accessors are
 * defined in the .cpp, where the related classes are complete. Text is stored as given: no setter
 * trims or checks it, and isEmpty does its own trimming.
 */
#pragma once

#include "KinweaveCore/Model/Entities/MediaContainer.h"

// Declared only, since the header uses pointers to these classes; code that calls their methods
// must include their headers.
class SourceContainer;
class SourceRelation;
class SourceRepository;

class Source : public MediaContainer
{
public:
    KW_ENTITY(Source)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString author() const { return attributeValue(KW_ATTRIBUTE_INDEX("author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("author"), value); }
    QString publication() const { return attributeValue(KW_ATTRIBUTE_INDEX("publication")).toString(); }
    void setPublication(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("publication"), value); }
    QString abbreviation() const { return attributeValue(KW_ATTRIBUTE_INDEX("abbreviation")).toString(); }
    void setAbbreviation(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("abbreviation"), value);
    }
    // A QString, not a QDate, so the date may be free text and must be parsed before it is
    // compared or sorted as a date.
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("date"), value); }
    QString place() const { return attributeValue(KW_ATTRIBUTE_INDEX("place")).toString(); }
    void setPlace(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("place"), value); }
    QString agency() const { return attributeValue(KW_ATTRIBUTE_INDEX("agency")).toString(); }
    void setAgency(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("agency"), value); }
    QString referenceNumber() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("referenceNumber")).toString();
    }
    void setReferenceNumber(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("referenceNumber"), value);
    }
    QString referenceType() const { return attributeValue(KW_ATTRIBUTE_INDEX("referenceType")).toString(); }
    void setReferenceType(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("referenceType"), value);
    }
    QString text() const { return attributeValue(KW_ATTRIBUTE_INDEX("text")).toString(); }
    void setText(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("text"), value); }
    SourceRepository *sourceRepository() const;
    // Replaces the single repository link of this source; several sources may share one
    // repository, which lists them through SourceRepository::sources.
    void setSourceRepository(SourceRepository *value);
    // These are the citations, not the citing records; ask each relation for its sourceContainer
    // to reach the record.
    QList<SourceRelation *> sourceRelations() const;

    // The title, or the unnamed text for a source without one.
    QString objectDescription() const override;
    // No text, repository, citation, medium or note.
    bool isEmpty() const override;

    // A new citation of this source by container (none without a living container).
    SourceRelation *addObjectToSource(SourceContainer *container);

    static void registerDerivedKeys();
};
