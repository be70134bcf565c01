#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class AssociateContainer;
class Person;

class AssociateRelation : public ManagedObject
{
public:
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("AssociateRelation", "type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AssociateRelation", "type"), value); }
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("AssociateRelation", "date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("AssociateRelation", "date"), value); }
    AssociateContainer *associatedContainer() const;
    void setAssociatedContainer(AssociateContainer *value);
    Person *associatedPerson() const;
    void setAssociatedPerson(Person *value);

    static void registerDerivedKeys();
};
