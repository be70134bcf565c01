#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Scope : public ManagedObject
{
public:
    KW_ENTITY(Scope)
    QString scopeEntity() const { return attributeValue(KW_ATTRIBUTE_INDEX("scopeEntity")).toString(); }
    void setScopeEntity(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("scopeEntity"), value); }
    QString scopeName() const { return attributeValue(KW_ATTRIBUTE_INDEX("scopeName")).toString(); }
    void setScopeName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("scopeName"), value); }
    QByteArray scopeFilters() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("scopeFilters")).toByteArray();
    }
    void setScopeFilters(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("scopeFilters"), value);
    }

    static void registerDerivedKeys();
};
