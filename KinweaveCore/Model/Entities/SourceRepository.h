#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class Source;

class SourceRepository : public BaseObject
{
public:
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("SourceRepository", "name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("SourceRepository", "name"), value); }
    QList<Source *> sources() const;

    static void registerDerivedKeys();
};
