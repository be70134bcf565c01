#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QList>

class Person;

class AdditionalName : public ManagedObject
{
public:
    KW_ENTITY(AdditionalName)
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toInt(); }
    void setType(int value) { setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }
    QString firstName() const { return attributeValue(KW_ATTRIBUTE_INDEX("firstName")).toString(); }
    void setFirstName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("firstName"), value); }
    QString lastName() const { return attributeValue(KW_ATTRIBUTE_INDEX("lastName")).toString(); }
    void setLastName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("lastName"), value); }
    QString nameMiddle() const { return attributeValue(KW_ATTRIBUTE_INDEX("nameMiddle")).toString(); }
    void setNameMiddle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("nameMiddle"), value); }
    QString namePrefix() const { return attributeValue(KW_ATTRIBUTE_INDEX("namePrefix")).toString(); }
    void setNamePrefix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("namePrefix"), value); }
    QString nameSuffix() const { return attributeValue(KW_ATTRIBUTE_INDEX("nameSuffix")).toString(); }
    void setNameSuffix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("nameSuffix"), value); }
    Person *person() const;
    void setPerson(Person *value);

    // The name parts that are not blank, in reading order, joined by blanks.
    QString fullAdditionalName() const;
    // The text of the name's type ("Married Name" …).
    QString typeString() const { return typeStringForType(type()); }
    // No part of the name holds more than blanks: such a name is removed when it is emptied.
    bool isEmpty() const;

    // The types 0 to 10 (0 maiden name, 3 married name, 7 nickname …).
    static QList<int> allTypes();
    // The text of a type; empty for a value that is no type.
    static QString typeStringForType(int type);

    static void registerDerivedKeys();
};
