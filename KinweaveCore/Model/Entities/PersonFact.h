#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class ConclusionType;
class Person;

class PersonFact : public SourceContainer
{
public:
    KW_ENTITY(PersonFact)
    QString value() const { return attributeValue(KW_ATTRIBUTE_INDEX("value")).toString(); }
    void setValue(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("value"), value); }
    Person *person() const;
    void setPerson(Person *value);
    ConclusionType *conclusionType() const;
    void setConclusionType(ConclusionType *value);
    // The type and the value ("Occupation: Carpenter").
    QString objectDescription() const override;
    // No value and nothing attached (notes, media, citations, labels, to-dos).
    bool isEmpty() const override;

    static void registerDerivedKeys();
};
