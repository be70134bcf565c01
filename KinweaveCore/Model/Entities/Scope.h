#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Scope : public ManagedObject
{
public:
    QString scopeEntity() const { return attributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeEntity")).toString(); }
    void setScopeEntity(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeEntity"), value); }
    QString scopeName() const { return attributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeName")).toString(); }
    void setScopeName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeName"), value); }
    QByteArray scopeFilters() const { return attributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeFilters")).toByteArray(); }
    void setScopeFilters(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Scope", "scopeFilters"), value); }

    static void registerDerivedKeys();
};
