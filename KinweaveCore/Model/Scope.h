/*
 * Gives typed access to a scope's entity, name and filters, kept as attributes of ManagedObject.
 * The filters are passed through as raw bytes and are not parsed here. An unset attribute reads as
 * an empty value.
 */
#pragma once

#include "ManagedObject.h"

class Scope : public ManagedObject
{
public:
    QString scopeEntity() const { return attributeValue(QStringLiteral("scopeEntity")).toString(); }
    void setScopeEntity(const QString &value) { setAttributeValue(QStringLiteral("scopeEntity"), value); }
    QString scopeName() const { return attributeValue(QStringLiteral("scopeName")).toString(); }
    void setScopeName(const QString &value) { setAttributeValue(QStringLiteral("scopeName"), value); }
    QByteArray scopeFilters() const { return attributeValue(QStringLiteral("scopeFilters")).toByteArray(); }
    void setScopeFilters(const QByteArray &value) { setAttributeValue(QStringLiteral("scopeFilters"), value); }

    static void registerDerivedKeys();
};
