#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Person;

class AdditionalName : public ManagedObject
{
public:
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "type"), value); }
    QString firstName() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "firstName")).toString(); }
    void setFirstName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "firstName"), value); }
    QString lastName() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "lastName")).toString(); }
    void setLastName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "lastName"), value); }
    QString nameMiddle() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "nameMiddle")).toString(); }
    void setNameMiddle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "nameMiddle"), value); }
    QString namePrefix() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "namePrefix")).toString(); }
    void setNamePrefix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "namePrefix"), value); }
    QString nameSuffix() const { return attributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "nameSuffix")).toString(); }
    void setNameSuffix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AdditionalName", "nameSuffix"), value); }
    Person *person() const;
    void setPerson(Person *value);

    static void registerDerivedKeys();
};
