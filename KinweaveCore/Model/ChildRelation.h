/*
 * Describes the join object between a person and a family, with an integer type that reads as 0
 * without a number.
 */
#pragma once

#include "ManagedObject.h"

class Family;
class Person;

class ChildRelation : public ManagedObject
{
public:
    int type() const { return attributeValue(QStringLiteral("type")).toInt(); }
    void setType(int value) { setAttributeValue(QStringLiteral("type"), value); }
    Person *child() const;
    void setChild(Person *value);
    Family *family() const;
    void setFamily(Family *value);

    static void registerDerivedKeys();
};
