#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class ConclusionType;
class Person;

class PersonFact : public SourceContainer
{
public:
    QString value() const { return attributeValue(KW_ATTRIBUTE_INDEX("PersonFact", "value")).toString(); }
    void setValue(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("PersonFact", "value"), value); }
    Person *person() const;
    void setPerson(Person *value);
    ConclusionType *conclusionType() const;
    void setConclusionType(ConclusionType *value);

    static void registerDerivedKeys();
};
