/*
 * Gives media two text values held as generic attributes under string keys, and a list of
 * relations that has no setter here. The getter and setter of a pair must keep the same key, or a
 * written value is no longer read back.
 */
#pragma once

#include "SourceContainer.h"

class MediaRelation;

class BaseMedia : public SourceContainer
{
public:
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QString fileIdentifier() const { return attributeValue(QStringLiteral("fileIdentifier")).toString(); }
    void setFileIdentifier(const QString &value) { setAttributeValue(QStringLiteral("fileIdentifier"), value); }
    QList<MediaRelation *> mediaContainerRelations() const;

    static void registerDerivedKeys();
};
