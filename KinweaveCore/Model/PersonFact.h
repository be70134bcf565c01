/*
 * Describes a fact as one text value plus links to a person and a conclusion type, all kept by key
 * in its base class.
 */
#pragma once

#include "SourceContainer.h"

class ConclusionType;
class Person;

class PersonFact : public SourceContainer
{
public:
    QString value() const { return attributeValue(QStringLiteral("value")).toString(); }
    void setValue(const QString &value) { setAttributeValue(QStringLiteral("value"), value); }
    Person *person() const;
    void setPerson(Person *value);
    ConclusionType *conclusionType() const;
    void setConclusionType(ConclusionType *value);

    static void registerDerivedKeys();
};
