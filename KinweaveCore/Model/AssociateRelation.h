/*
 * Links an associate container to the associated person, with a type and a date held as attributes
 * by key.
 */
#pragma once

#include "ManagedObject.h"

class AssociateContainer;
class Person;

class AssociateRelation : public ManagedObject
{
public:
    int type() const { return attributeValue(QStringLiteral("type")).toInt(); }
    void setType(int value) { setAttributeValue(QStringLiteral("type"), value); }
    /* The date is plain text here and is neither parsed nor checked. */
    QString date() const { return attributeValue(QStringLiteral("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(QStringLiteral("date"), value); }
    AssociateContainer *associatedContainer() const;
    void setAssociatedContainer(AssociateContainer *value);
    Person *associatedPerson() const;
    void setAssociatedPerson(Person *value);

    static void registerDerivedKeys();
};
