/*
 * Ties a book section to one person through a relationship.
 */
#pragma once

#include "BookBaseObjectSection.h"

class Person;

class BookPersonSection : public BookBaseObjectSection
{
public:
    Person *person() const;
    void setPerson(Person *value);

    static void registerDerivedKeys();
};
