#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class AssociateContainer;
class Person;

class AssociateRelation : public ManagedObject
{
public:
    KW_ENTITY(AssociateRelation)
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("date"), value); }
    AssociateContainer *associatedContainer() const;
    void setAssociatedContainer(AssociateContainer *value);
    Person *associatedPerson() const;
    void setAssociatedPerson(Person *value);

    static void registerDerivedKeys();
};
