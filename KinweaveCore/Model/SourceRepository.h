/*
 * Wraps a repository's name, kept as a keyed attribute, and its to-many link to Source objects.
 */
#pragma once

#include "BaseObject.h"

class Source;

class SourceRepository : public BaseObject
{
public:
    QString name() const { return attributeValue(QStringLiteral("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(QStringLiteral("name"), value); }
    QList<Source *> sources() const;

    static void registerDerivedKeys();
};
