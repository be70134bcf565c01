/*
 * Gives typed access to the attributes of an additional name, which are held by key in the
 * ManagedObject base and not in fields of its own.
 */
#pragma once

#include "ManagedObject.h"

class Person;

class AdditionalName : public ManagedObject
{
public:
    /* Stored as a plain number; a value that cannot be converted reads as 0. */
    int type() const { return attributeValue(QStringLiteral("type")).toInt(); }
    void setType(int value) { setAttributeValue(QStringLiteral("type"), value); }
    /* The key must be spelt the same in getter and setter, as the compiler cannot check it. */
    QString firstName() const { return attributeValue(QStringLiteral("firstName")).toString(); }
    void setFirstName(const QString &value) { setAttributeValue(QStringLiteral("firstName"), value); }
    QString lastName() const { return attributeValue(QStringLiteral("lastName")).toString(); }
    void setLastName(const QString &value) { setAttributeValue(QStringLiteral("lastName"), value); }
    QString nameMiddle() const { return attributeValue(QStringLiteral("nameMiddle")).toString(); }
    void setNameMiddle(const QString &value) { setAttributeValue(QStringLiteral("nameMiddle"), value); }
    QString namePrefix() const { return attributeValue(QStringLiteral("namePrefix")).toString(); }
    void setNamePrefix(const QString &value) { setAttributeValue(QStringLiteral("namePrefix"), value); }
    QString nameSuffix() const { return attributeValue(QStringLiteral("nameSuffix")).toString(); }
    void setNameSuffix(const QString &value) { setAttributeValue(QStringLiteral("nameSuffix"), value); }
    Person *person() const;
    void setPerson(Person *value);

    /* Has an empty body: this class registers no derived keys. */
    static void registerDerivedKeys();
};
