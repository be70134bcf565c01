#pragma once

#include "KinweaveCore/Model/Entities/Event.h"

class Person;

class PersonEvent : public Event
{
public:
    KW_ENTITY(PersonEvent)
    Person *person() const;
    void setPerson(Person *value);

    static void registerDerivedKeys();
};
