/*
 * Gives typed access to a cited source whose values live in the inherited key-based attribute
 * store, not in members. Each text getter looks up its key and converts the QVariant to QString,
 * and the matching setter writes under the same key. The links to a repository and to source
 * relations go through separate accessors defined out of line.
 */
#pragma once

#include "MediaContainer.h"

class SourceRelation;
class SourceRepository;

class Source : public MediaContainer
{
public:
    /* The key literal must be the same in getter and setter, since nothing ties the two together
       at compile time. An invalid or null variant reads as an empty string, so callers cannot tell
       it from stored empty text. */
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QString author() const { return attributeValue(QStringLiteral("author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(QStringLiteral("author"), value); }
    QString publication() const { return attributeValue(QStringLiteral("publication")).toString(); }
    void setPublication(const QString &value) { setAttributeValue(QStringLiteral("publication"), value); }
    QString abbreviation() const { return attributeValue(QStringLiteral("abbreviation")).toString(); }
    void setAbbreviation(const QString &value) { setAttributeValue(QStringLiteral("abbreviation"), value); }
    /* Plain text like the others: nothing here parses it or checks that it is a calendar date. */
    QString date() const { return attributeValue(QStringLiteral("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(QStringLiteral("date"), value); }
    QString place() const { return attributeValue(QStringLiteral("place")).toString(); }
    void setPlace(const QString &value) { setAttributeValue(QStringLiteral("place"), value); }
    QString agency() const { return attributeValue(QStringLiteral("agency")).toString(); }
    void setAgency(const QString &value) { setAttributeValue(QStringLiteral("agency"), value); }
    QString referenceNumber() const { return attributeValue(QStringLiteral("referenceNumber")).toString(); }
    void setReferenceNumber(const QString &value) { setAttributeValue(QStringLiteral("referenceNumber"), value); }
    QString referenceType() const { return attributeValue(QStringLiteral("referenceType")).toString(); }
    void setReferenceType(const QString &value) { setAttributeValue(QStringLiteral("referenceType"), value); }
    QString text() const { return attributeValue(QStringLiteral("text")).toString(); }
    void setText(const QString &value) { setAttributeValue(QStringLiteral("text"), value); }
    SourceRepository *sourceRepository() const;
    void setSourceRepository(SourceRepository *value);
    QList<SourceRelation *> sourceRelations() const;

    static void registerDerivedKeys();
};
