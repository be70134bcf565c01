#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

class Person;

class BookPersonSection : public BookBaseObjectSection
{
public:
    KW_ENTITY(BookPersonSection)
    Person *person() const;
    void setPerson(Person *value);

    static void registerDerivedKeys();
};
