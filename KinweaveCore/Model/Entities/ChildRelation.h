/*
 * Describes the link between a person and a family as an object of its own, so that it can carry a
 * type number for that pairing.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Family;
class Person;

class ChildRelation : public ManagedObject
{
public:
    KW_ENTITY(ChildRelation)
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toInt(); }
    void setType(int value) { setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }
    Person *child() const;
    void setChild(Person *value);
    Family *family() const;
    void setFamily(Family *value);

    static void registerDerivedKeys();
};
