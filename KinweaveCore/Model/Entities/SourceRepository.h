/*
 * Describes a named repository and the sources linked to it. The link is set from the other side,
 * through Source::setSourceRepository. Even a repository without a name is not empty while a
 * source refers to it.
 */
#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class Source;

class SourceRepository : public BaseObject
{
public:
    KW_ENTITY(SourceRepository)
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("name"), value); }
    QList<Source *> sources() const;
    // No name and no source kept there.
    bool isEmpty() const override { return name().trimmed().isEmpty() && sources().isEmpty(); }

    static void registerDerivedKeys();
};
